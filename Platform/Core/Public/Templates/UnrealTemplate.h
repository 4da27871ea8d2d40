#pragma once

// Move, forward and swap helpers under the engine's names.

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

template <typename T>
struct TRemoveReference
{
	using Type = std::remove_reference_t<T>;
};

/** Casts to an rvalue; refuses (at compile time) const objects and rvalues, where a move would silently copy or do nothing. */
template <typename T>
FORCEINLINE std::remove_reference_t<T>&& MoveTemp(T&& Obj)
{
	using CastType = std::remove_reference_t<T>;
	static_assert(std::is_lvalue_reference_v<T>, "MoveTemp called on an rvalue");
	static_assert(!std::is_const_v<CastType>, "MoveTemp called on a const object");
	return static_cast<CastType&&>(Obj);
}

/** Like MoveTemp, but accepts const objects and rvalues (for generic code). */
template <typename T>
FORCEINLINE std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj)
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE T&& Forward(std::remove_reference_t<T>& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE T&& Forward(std::remove_reference_t<T>&& Obj)
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = static_cast<T&&>(A);
	A = static_cast<T&&>(B);
	B = static_cast<T&&>(Temp);
}

/** Swaps the two values (the engine's older name for Swap). */
template <typename T>
FORCEINLINE void Exchange(T& A, T& B)
{
	Swap(A, B);
}
