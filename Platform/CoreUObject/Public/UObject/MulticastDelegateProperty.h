#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"
#include "UObject/ScriptDelegates.h"

/** A dynamic multicast delegate member (UPROPERTY(BlueprintAssignable)); its bindings are weak, so the collector does not follow them. */
class COREUOBJECT_API FMulticastDelegateProperty : public TProperty<FMulticastScriptDelegate, FProperty>
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)

public:
	using TProperty<FMulticastScriptDelegate, FProperty>::TProperty;

	virtual FString GetCPPType() const override { return TEXT("FMulticastScriptDelegate"); }
};
