#pragma once

// TSoftObjectPtr and TSoftClassPtr: a path plus a cached weak pointer to the object once loaded.

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

class UClass;

/** A soft reference: keeps the path, finds the object when it is in memory; never keeps it alive. */
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	FSoftObjectPtr(const UObject* Object) { *this = Object; }

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InPath);

	/** The object when it is in memory, else nullptr (nothing is loaded). */
	UObject* Get() const;
	/** The object, loaded through LoadObject when needed. */
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }
	FString GetLongPackageName() const { return Path.GetLongPackageName(); }
	FString GetAssetName() const { return Path.GetAssetName(); }
	/** The object is in memory. */
	bool IsValid() const { return Get() != nullptr; }
	/** No path. */
	bool IsNull() const { return Path.IsNull(); }
	/** A path whose object is not in memory. */
	bool IsPending() const { return !IsNull() && !IsValid(); }
	void Reset() { Path.Reset(); Cached.Reset(); }

	bool operator==(const FSoftObjectPtr& Other) const { return Path == Other.Path; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.Path); }

private:
	FSoftObjectPath Path;
	mutable FWeakObjectPtr Cached;
};

/** A soft reference to a T (a UObject class, may be incomplete where declared). */
template <typename T>
class TSoftObjectPtr
{
public:
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& Path) : SoftPtr(Path) {}
	TSoftObjectPtr(const T* Object) : SoftPtr(reinterpret_cast<const UObject*>(Object)) {}

	TSoftObjectPtr& operator=(const T* Object) { SoftPtr = reinterpret_cast<const UObject*>(Object); return *this; }
	TSoftObjectPtr& operator=(const FSoftObjectPath& Path) { SoftPtr = Path; return *this; }

	/** The object when it is in memory and a T, else nullptr. */
	T* Get() const { return Checked(SoftPtr.Get()); }
	T* operator->() const { return Get(); }
	T* LoadSynchronous() const { return Checked(SoftPtr.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftPtr.ToSoftObjectPath(); }
	FString ToString() const { return SoftPtr.ToString(); }
	FString GetLongPackageName() const { return SoftPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftPtr.IsNull(); }
	bool IsPending() const { return SoftPtr.IsPending(); }
	void Reset() { SoftPtr.Reset(); }
	explicit operator bool() const { return IsValid(); }

	bool operator==(const TSoftObjectPtr& Other) const { return SoftPtr == Other.SoftPtr; }
	bool operator!=(const TSoftObjectPtr& Other) const { return SoftPtr != Other.SoftPtr; }
	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftPtr); }

private:
	static T* Checked(UObject* Object);

	FSoftObjectPtr SoftPtr;
};

/** A soft reference to a class that is T or one of its children. */
template <typename T>
class TSoftClassPtr
{
public:
	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const FSoftObjectPath& Path) : SoftPtr(Path) {}
	TSoftClassPtr(const UClass* Class) : SoftPtr(reinterpret_cast<const UObject*>(Class)) {}

	TSoftClassPtr& operator=(const UClass* Class) { SoftPtr = reinterpret_cast<const UObject*>(Class); return *this; }

	/** The class when it is in memory and a child of T, else nullptr. */
	UClass* Get() const { return Checked(SoftPtr.Get()); }
	UClass* LoadSynchronous() const { return Checked(SoftPtr.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftPtr.ToSoftObjectPath(); }
	FString ToString() const { return SoftPtr.ToString(); }
	FString GetLongPackageName() const { return SoftPtr.GetLongPackageName(); }
	FString GetAssetName() const { return SoftPtr.GetAssetName(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsNull() const { return SoftPtr.IsNull(); }
	bool IsPending() const { return SoftPtr.IsPending(); }
	void Reset() { SoftPtr.Reset(); }

	bool operator==(const TSoftClassPtr& Other) const { return SoftPtr == Other.SoftPtr; }
	bool operator!=(const TSoftClassPtr& Other) const { return SoftPtr != Other.SoftPtr; }

private:
	static UClass* Checked(UObject* Object);

	FSoftObjectPtr SoftPtr;
};

static_assert(sizeof(TSoftObjectPtr<UObject>) == sizeof(FSoftObjectPtr), "soft object properties treat TSoftObjectPtr as FSoftObjectPtr");
static_assert(sizeof(TSoftClassPtr<UObject>) == sizeof(FSoftObjectPtr), "soft class properties treat TSoftClassPtr as FSoftObjectPtr");
