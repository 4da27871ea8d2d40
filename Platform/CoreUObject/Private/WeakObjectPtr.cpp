/*
 * Refers to an object by table index and serial number, without keeping it alive. Assignment
 * records both, and Get checks them against the table on each call; the validity and staleness
 * tests are built on Get.
 */
#include "UObject/WeakObjectPtr.h"
#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

namespace
{
	constexpr EInternalObjectFlags GoneFlags = EInternalObjectFlags::Unreachable;
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object == nullptr)
	{
		Reset();
		return *this;
	}
	ObjectIndex = Object->GetUniqueID();
	ObjectSerialNumber = GUObjectArray.IndexToObject(ObjectIndex)->SerialNumber;
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	const FUObjectItem* Item = GUObjectArray.IndexToObject(ObjectIndex);
	// A different serial number means the slot now belongs to another object.
	if (Item == nullptr || Item->Object == nullptr || Item->SerialNumber != ObjectSerialNumber || (Item->Flags & GoneFlags) != EInternalObjectFlags::None)
	{
		return nullptr;
	}
	if (!bEvenIfPendingKill && (Item->Flags & EInternalObjectFlags::PendingKill) != EInternalObjectFlags::None)
	{
		return nullptr;
	}
	return Item->Object;
}

bool FWeakObjectPtr::IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest) const
{
	return Get(bEvenIfPendingKill) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	// A pointer with no index is not stale, merely unset. The argument is inverted because
	// counting pending-kill objects as stale means Get must refuse them.
	return ObjectIndex != INDEX_NONE && Get(!bIncludingIfPendingKill) == nullptr;
}

FWeakObjectPtr MakeDelegateWeakRef(const UObject* Object)
{
	return FWeakObjectPtr(Object);
}
