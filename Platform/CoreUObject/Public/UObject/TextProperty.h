/*
 * Describes an FText member, leaving storage to TProperty and replacing just the type name and the
 * comparison of one element.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** An FText; Identical compares the display strings case-sensitively. */
class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)

public:
	using TProperty<FText, FProperty>::TProperty;
	virtual FString GetCPPType() const override { return TEXT("FText"); }

protected:
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};
