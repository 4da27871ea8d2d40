#pragma once

// The global object array: every live object at an index, with a serial number per use of the index.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

struct FUObjectItem
{
	UObject* Object = nullptr;
	/** Changes each time the index is given to a new object; 0 for a free index. */
	int32 SerialNumber = 0;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;
	bool bMarked = false;
};

/**
 * Indices are handed out in order and reused after their object is freed (most recently freed
 * first), so iteration order is index order, not creation order once objects have been freed.
 */
class COREUOBJECT_API FUObjectArray
{
public:
	/** Highest index in use + 1. */
	int32 GetObjectArrayNum() const { return Items.Num(); }
	/** The number of live objects. */
	int32 GetObjectArrayNumMinusAvailable() const { return Items.Num() - FreeIndices.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Items.Num(); }
	FUObjectItem* IndexToObject(int32 Index) { return IsValidIndex(Index) ? &Items[Index] : nullptr; }
	const FUObjectItem* IndexToObject(int32 Index) const { return IsValidIndex(Index) ? &Items[Index] : nullptr; }
	FUObjectItem* ObjectToObjectItem(const UObject* Object);

	// For the object system: an index for a new object, and its release.
	int32 AllocateIndex(UObject* Object);
	void FreeIndex(int32 Index);

private:
	TArray<FUObjectItem> Items;
	TArray<int32> FreeIndices;
	int32 NextSerialNumber = 1;
};

/** The process-wide object array. */
COREUOBJECT_API FUObjectArray& GetUObjectArray();
#define GUObjectArray (GetUObjectArray())
