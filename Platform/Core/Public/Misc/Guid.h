#pragma once

// A 128-bit identifier as four 32-bit words.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	/** The invalid all-zero guid. */
	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	/** Any word non-zero. */
	constexpr bool IsValid() const { return (A | B | C | D) != 0; }
	/** Back to all zero. */
	constexpr void Invalidate() { A = B = C = D = 0; }

	constexpr bool operator==(const FGuid& Other) const { return A == Other.A && B == Other.B && C == Other.C && D == Other.D; }
	constexpr bool operator!=(const FGuid& Other) const { return !(*this == Other); }
};

constexpr uint32 GetTypeHash(const FGuid& Guid)
{
	return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
}
