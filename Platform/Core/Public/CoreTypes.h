#pragma once

// Fixed-size integer types, the character type and the assertion macros every module uses.

#include <cstddef>
#include <cstdint>
#include <utility>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

/** A 16-bit character: strings are UTF-16 throughout. */
using TCHAR = char16_t;
using ANSICHAR = char;
using WIDECHAR = char16_t;

/** A UTF-16 string literal. */
#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))

/** Index value meaning "not found". */
enum { INDEX_NONE = -1 };

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };

#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))

namespace Kestrane::Private
{
	/** Prints the failed expression with its place and stops the process. */
	[[noreturn]] void AssertFailed(const char* Expression, const char* File, int Line, const char* Message = nullptr);

	/** Logs a failed ensure with its place when bFirstAtSite (each call site speaks once); returns false. */
	bool EnsureFailed(const char* Expression, const char* File, int Line, bool bFirstAtSite);
}

/** True the first time the call site it is written at evaluates it: each lambda expression has a static of its own. */
#define KESTRANE_FIRST_AT_SITE() ([]() { static bool bSeen = false; return !std::exchange(bSeen, true); }())

/** Invariant checks: a failed check is a programming error and stops the process, in every build. */
#define check(Expr) ((Expr) ? (void)0 : ::Kestrane::Private::AssertFailed(#Expr, __FILE__, __LINE__))
#define checkf(Expr, Message) ((Expr) ? (void)0 : ::Kestrane::Private::AssertFailed(#Expr, __FILE__, __LINE__, Message))
#define checkNoEntry() ::Kestrane::Private::AssertFailed("unreachable code", __FILE__, __LINE__)
#define verify(Expr) check(Expr)
/** A soft check: evaluates to the condition and never stops the process; a failure is logged, once per call site. */
#define ensure(Expr) (!!(Expr) || ::Kestrane::Private::EnsureFailed(#Expr, __FILE__, __LINE__, KESTRANE_FIRST_AT_SITE()))
#define ensureMsgf(Expr, ...) ensure(Expr)
