#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"
#include "UObject/ScriptInterface.h"

/** A TScriptInterface<IFoo>: a strong reference to an object implementing InterfaceClass. */
class COREUOBJECT_API FInterfaceProperty : public TProperty<FScriptInterface, FProperty>
{
	DECLARE_FIELD(FInterfaceProperty, FProperty)

public:
	FInterfaceProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass);
	FInterfaceProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass);

	UClass* InterfaceClass = nullptr;

	virtual FString GetCPPType() const override { return TEXT("TScriptInterface"); }
	virtual bool ContainsObjectReference() const override { return true; }
	/** A pending-kill object clears the whole value. */
	virtual void AddReferences(void* Value, FReferenceCollector& Collector) const override;
};
