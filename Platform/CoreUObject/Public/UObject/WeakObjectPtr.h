#pragma once

// FWeakObjectPtr: a reference that does not keep its object alive and notices when it is gone.

#include "CoreMinimal.h"

class UObject;

/**
 * An object's index in the global object array and its serial number there. The pointer goes
 * invalid when the object is freed (the index is then reused with another serial number) and,
 * by default, while the object is pending kill.
 */
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	FWeakObjectPtr& operator=(const UObject* Object);

	/** The object, or nullptr when it is gone or (without bEvenIfPendingKill) pending kill. */
	UObject* Get(bool bEvenIfPendingKill = false) const;
	bool IsValid(bool bEvenIfPendingKill = false, bool bThreadsafeTest = false) const;
	/** It pointed at an object that is gone (or pending kill when bIncludingIfPendingKill). */
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const;
	/** It was set to null (or never set). */
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	void Reset() { ObjectIndex = INDEX_NONE; ObjectSerialNumber = 0; }

	/** Same index and serial number: two pointers to one object stay equal after it is gone. */
	bool operator==(const FWeakObjectPtr& Other) const { return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber; }
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectIndex) ^ (GetTypeHash(Ptr.ObjectSerialNumber) * 2654435761u); }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

/** The weak reference Core's delegates keep for CreateUObject, CreateWeakLambda and AddUObject (found by argument-dependent lookup). */
COREUOBJECT_API FWeakObjectPtr MakeDelegateWeakRef(const UObject* Object);
