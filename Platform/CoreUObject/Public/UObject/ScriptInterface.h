#pragma once

// TScriptInterface: an object together with its native interface pointer.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/** An object and, when it implements the interface natively, the object as that interface. */
class FScriptInterface
{
public:
	FScriptInterface() = default;
	FScriptInterface(UObject* InObject, void* InInterface) : ObjectPointer(InObject), InterfacePointer(InInterface) {}

	UObject* GetObject() const { return ObjectPointer; }
	UObject*& GetObjectRef() { return ObjectPointer; }
	void* GetInterface() const { return InterfacePointer; }
	void SetObject(UObject* InObject) { ObjectPointer = InObject; if (!InObject) { InterfacePointer = nullptr; } }
	void SetInterface(void* InInterface) { InterfacePointer = InInterface; }

	bool operator==(const FScriptInterface& Other) const { return ObjectPointer == Other.ObjectPointer && InterfacePointer == Other.InterfacePointer; }
	bool operator!=(const FScriptInterface& Other) const { return !(*this == Other); }
	explicit operator bool() const { return ObjectPointer != nullptr; }

private:
	UObject* ObjectPointer = nullptr;
	void* InterfacePointer = nullptr;
};

/** A typed FScriptInterface for interface InterfaceType (IFoo); the interface pointer is null for interfaces implemented in script only. */
template <typename InterfaceType>
class TScriptInterface : public FScriptInterface
{
public:
	TScriptInterface() = default;
	TScriptInterface(std::nullptr_t) {}
	template <typename ObjectType>
	TScriptInterface(ObjectType* Object)
	{
		*this = Object;
	}

	template <typename ObjectType>
	TScriptInterface& operator=(ObjectType* Object)
	{
		UObject* AsObject = Object;
		SetObject(AsObject);
		SetInterface(AsObject ? AsObject->GetInterfaceAddress(InterfaceType::UClassType::StaticClass()) : nullptr);
		return *this;
	}

	InterfaceType* operator->() const { return static_cast<InterfaceType*>(GetInterface()); }
	InterfaceType& operator*() const { return *static_cast<InterfaceType*>(GetInterface()); }
};
