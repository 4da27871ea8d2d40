/*
 * Adds a static type to one FWeakObjectPtr. Index and serial number live in the wrapped pointer,
 * which also decides whether the object is still there; this template converts pointers on the way
 * in and out.
 */
#pragma once

// TWeakObjectPtr: a typed FWeakObjectPtr.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

/** A weak pointer to a T (a UObject class); see FWeakObjectPtr. T may be incomplete where the pointer is declared. */
template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	// Takes part in overload resolution only if U* converts to T*, so a child class pointer is
	// accepted and a parent class pointer is rejected at compile time.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : WeakPtr(reinterpret_cast<const UObject*>(static_cast<const T*>(Object))) {}
	// Copies index and serial number without resolving the object, so a stale pointer stays stale
	// instead of becoming explicitly null.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : WeakPtr(Other.GetWeakPtr()) {}

	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		// The reinterpret_cast adjusts no address, so UObject must sit at the very start of T; Get
		// relies on the same layout.
		WeakPtr = reinterpret_cast<const UObject*>(static_cast<const T*>(Object));
		return *this;
	}

	T* Get(bool bEvenIfPendingKill = false) const { return reinterpret_cast<T*>(WeakPtr.Get(bEvenIfPendingKill)); }
	T* operator->() const { return Get(); }
	// Needs a valid pointer, since Get() gives null for a gone or pending-kill object.
	T& operator*() const { return *Get(); }
	bool IsValid(bool bEvenIfPendingKill = false, bool bThreadsafeTest = false) const { return WeakPtr.IsValid(bEvenIfPendingKill, bThreadsafeTest); }
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const { return WeakPtr.IsStale(bIncludingIfPendingKill, bThreadsafeTest); }
	bool IsExplicitlyNull() const { return WeakPtr.IsExplicitlyNull(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { WeakPtr.Reset(); }

	const FWeakObjectPtr& GetWeakPtr() const { return WeakPtr; }

	bool operator==(const TWeakObjectPtr& Other) const { return WeakPtr == Other.WeakPtr; }
	bool operator!=(const TWeakObjectPtr& Other) const { return WeakPtr != Other.WeakPtr; }
	// Resolves pending-kill objects too, unlike the nullptr comparison below: a pointer to a
	// pending-kill object equals that object's raw pointer and also equals nullptr.
	bool operator==(const T* Other) const { return Get(true) == Other; }
	bool operator!=(const T* Other) const { return Get(true) != Other; }
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	bool operator!=(std::nullptr_t) const { return IsValid(); }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }

private:
	FWeakObjectPtr WeakPtr;
};

static_assert(sizeof(TWeakObjectPtr<UObject>) == sizeof(FWeakObjectPtr), "weak object properties treat TWeakObjectPtr as FWeakObjectPtr");

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
