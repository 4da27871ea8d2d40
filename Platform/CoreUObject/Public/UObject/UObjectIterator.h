#pragma once

// TObjectIterator: every live object of a class.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UObjectArray.h"

/**
 * Visits the objects of a class (and, by default, its children) in object-array index order,
 * as they were when the iterator was made (objects made meanwhile are not visited). Skips class
 * default objects (AdditionalExclusionFlags) and objects with InternalExclusionFlags; pending-kill
 * objects are visited unless excluded (EInternalObjectFlags::PendingKill), as in the engine.
 */
class COREUOBJECT_API FObjectIterator
{
public:
	explicit FObjectIterator(UClass* InClass = UObject::StaticClass(), bool bOnlyGCedObjects = false, EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
		EInternalObjectFlags InternalExclusionFlags = EInternalObjectFlags::None, bool bIncludeDerivedClasses = true);

	explicit operator bool() const { return Index < Objects.Num(); }
	bool operator!() const { return Index >= Objects.Num(); }
	FObjectIterator& operator++()
	{
		++Index;
		return *this;
	}
	UObject* operator*() const { return Objects[Index]; }
	UObject* operator->() const { return Objects[Index]; }

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};

template <typename T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InternalExclusionFlags = EInternalObjectFlags::None)
		: Iterator(T::StaticClass(), false, AdditionalExclusionFlags, InternalExclusionFlags, bIncludeDerivedClasses)
	{
	}

	explicit operator bool() const { return static_cast<bool>(Iterator); }
	bool operator!() const { return !Iterator; }
	TObjectIterator& operator++()
	{
		++Iterator;
		return *this;
	}
	T* operator*() const { return static_cast<T*>(*Iterator); }
	T* operator->() const { return static_cast<T*>(*Iterator); }

private:
	FObjectIterator Iterator;
};
