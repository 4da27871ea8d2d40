#pragma once

// Hash values for the built-in types, found by containers through GetTypeHash.

#include "CoreTypes.h"

#include <bit>
#include <type_traits>

/** Mixes two hash values into one (Bob Jenkins' 96-bit mix, with the golden ratio as third word). */
constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;

	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);

	return C;
}

/** Integers up to 32 bits hash to their value (sign-extended); wider ones fold their high word in as low + high * 23. */
template <typename T>
	requires std::is_integral_v<T>
constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (sizeof(T) <= 4)
	{
		return static_cast<uint32>(Value);
	}
	else
	{
		const uint64 Wide = static_cast<uint64>(Value);
		return static_cast<uint32>(Wide) + static_cast<uint32>(Wide >> 32) * 23;
	}
}

/** Enumerations hash as their underlying integer. */
template <typename T>
	requires std::is_enum_v<T>
constexpr uint32 GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

/** The bit pattern, with -0 taken as +0 so that values that compare equal hash equal. */
constexpr uint32 GetTypeHash(float Value)
{
	return std::bit_cast<uint32>(Value == 0.0f ? 0.0f : Value);
}

/** The bit pattern folded like a 64-bit integer, with -0 taken as +0. */
constexpr uint32 GetTypeHash(double Value)
{
	return GetTypeHash(std::bit_cast<uint64>(Value == 0.0 ? 0.0 : Value));
}

/** Hashes the address without its low 4 bits, which allocation alignment leaves zero; mixed with C. */
inline uint32 PointerHash(const void* Key, uint32 C = 0)
{
	return HashCombine(GetTypeHash(reinterpret_cast<UPTRINT>(Key) >> 4), C);
}

template <typename T>
inline uint32 GetTypeHash(T* Pointer)
{
	return PointerHash(Pointer);
}
