#pragma once

// TOptional: a value that may be unset.

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <optional>

template <typename OptionalType>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const OptionalType& InValue) : Value(InValue) {}
	TOptional(OptionalType&& InValue) : Value(MoveTemp(InValue)) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }

	/** Checked: the value must be set. */
	OptionalType& GetValue()
	{
		checkf(IsSet(), "TOptional has no value");
		return *Value;
	}

	const OptionalType& GetValue() const
	{
		checkf(IsSet(), "TOptional has no value");
		return *Value;
	}

	/** The value, or DefaultValue when unset. */
	const OptionalType& Get(const OptionalType& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }
	/** The value's address, or nullptr when unset. */
	OptionalType* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }

	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }
	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }

	void Reset() { Value.reset(); }

	/** Replaces any value with one built from Args; returns it. */
	template <typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		return Value.emplace(Forward<ArgTypes>(Args)...);
	}

	/** Equal when both are unset, or both set with equal values. */
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }
	bool operator!=(const TOptional& Other) const { return !(*this == Other); }

private:
	std::optional<OptionalType> Value;
};
