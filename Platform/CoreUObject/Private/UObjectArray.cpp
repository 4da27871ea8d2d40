/*
 * Hands out slots in the object table. A freed index is reused before the table grows, and each
 * allocation stamps its slot with the next serial number, so a reused index can be told from its
 * former use.
 */
#include "UObject/UObjectArray.h"
#include "UObject/Object.h"

FUObjectArray& GetUObjectArray()
{
	// Never destroyed: objects may outlive static destruction order.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

FUObjectItem* FUObjectArray::ObjectToObjectItem(const UObject* Object)
{
	return Object != nullptr ? IndexToObject(Object->GetUniqueID()) : nullptr;
}

int32 FUObjectArray::AllocateIndex(UObject* Object)
{
	int32 Index;
	if (FreeIndices.Num() > 0)
	{
		Index = FreeIndices.Pop();
	}
	else
	{
		Index = Items.AddDefaulted();
	}
	FUObjectItem& Item = Items[Index];
	Item.Object = Object;
	// FWeakObjectPtr compares this number, so a weak pointer to the slot's former object stops
	// resolving.
	Item.SerialNumber = NextSerialNumber++;
	if (NextSerialNumber <= 0)
	{
		NextSerialNumber = 1;
	}
	Item.Flags = EInternalObjectFlags::None;
	Item.bMarked = false;
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	FUObjectItem& Item = Items[Index];
	Item = FUObjectItem();
	FreeIndices.Add(Index);
}
