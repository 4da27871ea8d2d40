#pragma once

// The mark-and-sweep garbage collector.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/**
 * Receives the references an object reports (reflected properties, AddReferencedObjects,
 * FGCObject). A reference to a pending-kill object is cleared (set to null) instead of followed.
 */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	/** Follows Object (keeps it alive) or, when it is pending kill, sets the reference to null. */
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) = 0;

	template <typename T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject, nullptr);
	}
	template <typename T>
	void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(const_cast<T**>(&Object)), ReferencingObject, nullptr);
	}
	/** Cleared entries stay in the array as nullptr. */
	template <typename T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	/** Pending-kill entries are removed from the set. */
	template <typename T>
	void AddReferencedObjects(TSet<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		TArray<T*> Dead;
		for (T* Object : Objects)
		{
			T* Copy = Object;
			AddReferencedObject(Copy, ReferencingObject);
			if (Copy == nullptr && Object != nullptr)
			{
				Dead.Add(Object);
			}
		}
		for (T* Object : Dead)
		{
			Objects.Remove(Object);
		}
	}
};

/**
 * Frees every object that is not reachable, or is pending kill. Roots: the root set, objects with
 * any of KeepFlags, classes and other reflection types (with their class default objects) and
 * FGCObject instances. From them it follows each object's class, outer, reflected strong
 * references (object and class pointers, interfaces, arrays, maps, sets and structures of them)
 * and AddReferencedObjects. Outers are kept alive by their inners (even when pending kill);
 * inners are not kept by their outer. Freed objects get BeginDestroy, then (all of them)
 * FinishDestroy, then their destructor, and their memory back. Runs only when called.
 */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
/** Collecting is running (BeginDestroy and FinishDestroy run inside it). */
COREUOBJECT_API bool IsGarbageCollecting();
