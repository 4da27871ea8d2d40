#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** An FName; Identical ignores case, as names do. */
class COREUOBJECT_API FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty)

public:
	using TProperty<FName, FProperty>::TProperty;
	virtual FString GetCPPType() const override { return TEXT("FName"); }
};
