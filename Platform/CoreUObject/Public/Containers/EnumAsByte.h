/*
 * Converts the enum to a uint8 on the way in and back on the way out, so only values from 0 to 255
 * survive; 256 would be stored as 0.
 */
#pragma once

// TEnumAsByte: a plain enum stored in one byte (reflected as a byte property with its enum).

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <type_traits>

template <typename TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// Explicit, so a raw number does not silently become an enum value.
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value = 0;
};

namespace Kestrane::Private
{
	// An empty enum that exists only to instantiate the template for the size check below.
	enum class EEnumAsByteCheck : uint8
	{
	};
}
static_assert(sizeof(TEnumAsByte<Kestrane::Private::EEnumAsByteCheck>) == 1, "byte properties hold TEnumAsByte as a uint8");
