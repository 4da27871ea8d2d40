/*
 * Describes a reflected string member, taking construction from TProperty and supplying its own
 * type name and comparison.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** An FString; Identical compares case-sensitively. */
class COREUOBJECT_API FStrProperty : public TProperty<FString, FProperty>
{
	DECLARE_FIELD(FStrProperty, FProperty)

public:
	using TProperty<FString, FProperty>::TProperty;
	virtual FString GetCPPType() const override { return TEXT("FString"); }

protected:
	/* FString's == ignores case, so it cannot serve here. */
	virtual bool IdenticalElement(const void* A, const void* B) const override;
};
