#pragma once

// UPackage: the outermost object of a group of objects ("/Script/Engine", "/Game/Maps/Demo").

#include "CoreMinimal.h"
#include "UObject/Object.h"

class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_INTRINSIC_CLASS(UPackage, UObject)

public:
	UPackage() = default;
};
