/*
 * Gathers the matching objects in one pass over the object table at construction, after processing
 * pending class registrations. The list is a snapshot: objects created later are not in it.
 */
#include "UObject/UObjectIterator.h"
#include "UObject/UObjectGlobals.h"

FObjectIterator::FObjectIterator(UClass* InClass, bool bOnlyGCedObjects, EObjectFlags AdditionalExclusionFlags, EInternalObjectFlags InternalExclusionFlags, bool bIncludeDerivedClasses)
{
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		ProcessNewlyLoadedUObjects();
	}
	const FUObjectArray& Array = GUObjectArray;
	// Unreachable objects are left out whatever exclusion flags the caller passes.
	const EInternalObjectFlags Excluded = InternalExclusionFlags | EInternalObjectFlags::Unreachable;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		const FUObjectItem& Item = *Array.IndexToObject(Index);
		UObject* Object = Item.Object;
		if (Object == nullptr || (Item.Flags & Excluded) != EInternalObjectFlags::None || Object->HasAnyFlags(AdditionalExclusionFlags))
		{
			continue;
		}
		// Rooted objects are not subject to collection, so this option skips them.
		if (bOnlyGCedObjects && (Item.Flags & EInternalObjectFlags::RootSet) != EInternalObjectFlags::None)
		{
			continue;
		}
		if (bIncludeDerivedClasses ? Object->IsA(InClass) : Object->GetClass() == InClass)
		{
			Objects.Add(Object);
		}
	}
}
