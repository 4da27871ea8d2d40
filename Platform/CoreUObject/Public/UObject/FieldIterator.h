#pragma once

// TFieldIterator: the properties (or functions) of a structure, derived type first.

#include "CoreMinimal.h"
#include "UObject/Class.h"

/**
 * Visits T fields of Struct: its own in declaration order, then (with IncludeSuper) each super
 * type's. For T = UFunction, the class's functions in the same order.
 */
template <typename T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags SuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), bIncludeSuper(SuperClassFlags == EFieldIteratorFlags::IncludeSuper)
	{
		Settle();
	}

	explicit operator bool() const { return Struct != nullptr; }
	bool operator!() const { return Struct == nullptr; }
	TFieldIterator& operator++()
	{
		++Index;
		Settle();
		return *this;
	}
	T* operator*() const { return Current(); }
	T* operator->() const { return Current(); }
	const UStruct* GetStruct() const { return Struct; }

private:
	static constexpr bool bFunctions = std::is_same_v<T, UFunction>;

	int32 NumHere() const
	{
		if constexpr (bFunctions)
		{
			return Struct->IsA(UClass::StaticClass()) ? static_cast<const UClass*>(Struct)->GetOwnFunctions().Num() : 0;
		}
		else
		{
			return Struct->GetOwnProperties().Num();
		}
	}

	T* Current() const
	{
		if constexpr (bFunctions)
		{
			return static_cast<const UClass*>(Struct)->GetOwnFunctions()[Index];
		}
		else
		{
			return static_cast<T*>(Struct->GetOwnProperties()[Index]);
		}
	}

	void Settle()
	{
		while (Struct != nullptr)
		{
			for (; Index < NumHere(); ++Index)
			{
				if constexpr (bFunctions)
				{
					return;
				}
				else if (CastField<T>(Struct->GetOwnProperties()[Index]) != nullptr)
				{
					return;
				}
			}
			Struct = bIncludeSuper ? Struct->GetSuperStruct() : nullptr;
			Index = 0;
		}
	}

	const UStruct* Struct;
	int32 Index = 0;
	bool bIncludeSuper;
};

/** The property named Name of type T (ignoring case), searched through super types; nullptr when absent or of another type. */
template <typename T>
T* FindFProperty(const UStruct* Owner, FName Name)
{
	return Owner != nullptr ? CastField<T>(Owner->FindPropertyByName(Name)) : nullptr;
}
