#pragma once

// FEnumProperty: a member of a UENUM type, stored as its underlying integer.

#include "CoreMinimal.h"
#include "UObject/Property.h"

class FNumericProperty;

class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)

public:
	FEnumProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum);
	FEnumProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum);

	UEnum* GetEnum() const { return Enum; }
	/** The integer property the value is read and written through (offset 0 within the value). */
	FNumericProperty* GetUnderlyingProperty() const;

	virtual FString GetCPPType() const override;
	virtual void AddInnerProperty(FProperty* Inner) override;

protected:
	virtual void ConstructElement(void* Dest) const override;
	virtual void DestructElement(void* Dest) const override {}
	virtual void CopyElement(void* Dest, const void* Src) const override;
	virtual bool IdenticalElement(const void* A, const void* B) const override;

private:
	UEnum* Enum = nullptr;
	// Registered from the inner's FProperty constructor, before it is a numeric property: kept as that.
	FProperty* UnderlyingProp = nullptr;
};
