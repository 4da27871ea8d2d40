#pragma once

// TSubclassOf: a UClass* that is T or one of its children.

#include "CoreMinimal.h"
#include "UObject/Class.h"

/** A class that is T or derives from it; a class that is not reads back as nullptr. */
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(*Other) {}

	TSubclassOf& operator=(UClass* InClass)
	{
		Class = InClass;
		return *this;
	}

	/** The class, or nullptr when it is not T or a child of T. */
	UClass* Get() const { return Class != nullptr && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }
	/** The class default object, as a T. */
	T* GetDefaultObject() const { return Get() ? static_cast<T*>(Get()->GetDefaultObject()) : nullptr; }

	friend uint32 GetTypeHash(const TSubclassOf& Subclass) { return GetTypeHash(reinterpret_cast<UPTRINT>(Subclass.Class)); }

private:
	UClass* Class = nullptr;
};

static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*), "class properties treat TSubclassOf as a UClass*");
