#pragma once

// FGCObject: a non-object that holds references the collector must see.

#include "CoreMinimal.h"
#include "UObject/GarbageCollection.h"

/** Registers itself for its lifetime; every collection asks it for its references (roots). */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const { return TEXT("FGCObject"); }
};
