/*
 * Collects garbage by mark and sweep over GUObjectArray. CollectGarbage clears the marks, marks
 * the roots, lets the registered FGCObject instances report what they hold, then drains a work
 * stack until nothing new is reached. Objects left unmarked are flagged, told to begin and finish
 * destruction, unlinked and freed. References found in properties or native code come back through
 * HandleObjectReference, which feeds the same stack.
 */
#include "UObject/GarbageCollection.h"
#include "UObject/GCObject.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "ObjectInternals.h"

using Kestrane::Private::FObjectInternals;

namespace
{
	bool GCollecting = false;

	TArray<FGCObject*>& GCObjects()
	{
		// Built on first use and left allocated, so FGCObject instances with static lifetime can
		// register and unregister in whatever order statics are built and destroyed.
		static auto* List = new TArray<FGCObject*>();
		return *List;
	}

	/** Marks what it is handed and queues it for scanning; clears references to pending-kill objects. */
	class FMarkingCollector : public FReferenceCollector
	{
	public:
		virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
		{
			if (Object == nullptr)
			{
				return;
			}
			if (Object->IsPendingKill())
			{
				// Object is a reference to the holder's own slot, so this clears the field that
				// held the pointer.
				Object = nullptr;
				return;
			}
			Mark(Object);
		}

		void Mark(UObject* Object)
		{
			FUObjectItem& Item = FObjectInternals::Item(Object);
			// Testing the mark before pushing puts an object on the stack once, so reference
			// cycles come to an end.
			if (!Item.bMarked)
			{
				Item.bMarked = true;
				Stack.Add(Object);
			}
		}

		void Drain()
		{
			while (Stack.Num() > 0)
			{
				UObject* Object = Stack.Pop(false);
				UClass* Class = Object->GetClass();
				Mark(Class);
				// An object keeps its outer, even a pending-kill one: inners must never outlive it.
				if (UObject* Outer = Object->GetOuter())
				{
					Mark(Outer);
				}
				for (FProperty* Property : Class->GetReferenceProperties())
				{
					for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
					{
						Property->AddReferences(Property->ContainerPtrToValuePtr<void>(Object, Index), *this);
					}
				}
				Class->CallAddReferencedObjects(Object, *this);
			}
		}

	private:
		TArray<UObject*> Stack;
	};
}

FGCObject::FGCObject()
{
	GCObjects().Add(this);
}

FGCObject::FGCObject(const FGCObject&)
{
	GCObjects().Add(this);
}

FGCObject::~FGCObject()
{
	GCObjects().Remove(this);
}

bool IsGarbageCollecting()
{
	return GCollecting;
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	checkf(!GCollecting, "CollectGarbage was called while collecting");
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		// Reflection objects still waiting for registration may have no class yet, and Drain reads
		// the class of each object it pops.
		ProcessNewlyLoadedUObjects();
	}
	GCollecting = true;
	FUObjectArray& Array = GUObjectArray;
	FMarkingCollector Collector;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		Array.IndexToObject(Index)->bMarked = false;
	}
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		const FUObjectItem& Item = *Array.IndexToObject(Index);
		UObject* Object = Item.Object;
		if (Object == nullptr)
		{
			continue;
		}
		const bool bRooted = (Item.Flags & EInternalObjectFlags::RootSet) != EInternalObjectFlags::None;
		const bool bPendingKill = (Item.Flags & EInternalObjectFlags::PendingKill) != EInternalObjectFlags::None;
		// A rooted object is kept even when pending kill; KeepFlags alone does not save a
		// pending-kill object.
		if (bRooted || (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags) && !bPendingKill))
		{
			Collector.Mark(Object);
		}
	}
	for (FGCObject* Referencer : GCObjects())
	{
		Referencer->AddReferencedObjects(Collector);
	}
	Collector.Drain();

	TArray<UObject*> Unreachable;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem& Item = *Array.IndexToObject(Index);
		if (Item.Object != nullptr && !Item.bMarked)
		{
			Item.Flags |= EInternalObjectFlags::Unreachable;
			Unreachable.Add(Item.Object);
		}
	}
	// BeginDestroy has run on the whole unreachable set before the first FinishDestroy, and
	// nothing is freed until both passes are over. The flag tests skip objects that already went
	// through a stage.
	for (UObject* Object : Unreachable)
	{
		if (!Object->HasAnyFlags(RF_BeginDestroyed))
		{
			Object->BeginDestroy();
			checkf(Object->HasAnyFlags(RF_BeginDestroyed), "a BeginDestroy override did not call Super::BeginDestroy");
		}
	}
	for (UObject* Object : Unreachable)
	{
		if (!Object->HasAnyFlags(RF_FinishDestroyed))
		{
			Object->FinishDestroy();
			checkf(Object->HasAnyFlags(RF_FinishDestroyed), "a FinishDestroy override did not call Super::FinishDestroy");
		}
	}
	// Unlink all first, so no destructor touches an object freed before it.
	for (UObject* Object : Unreachable)
	{
		FObjectInternals::Unhash(Object);
	}
	for (UObject* Object : Unreachable)
	{
		FObjectInternals::DestroyAndFree(Object);
	}
	GCollecting = false;
}
