#pragma once

// UInterface: the base of interface classes (UINTERFACE); objects of them are never made.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class COREUOBJECT_API UInterface : public UObject
{
	DECLARE_INTRINSIC_CLASS(UInterface, UObject)

public:
	UInterface() = default;
};
