#pragma once

#include "CoreMinimal.h"
#include "ContentTestPart.h"
#include "ContentTestLayout.generated.h"

/** A structure nesting another structure and an array of them. */
USTRUCT()
struct FContentTestLayout
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Layout")
	int32 Lanes = 1;

	UPROPERTY(EditAnywhere, Category = "Layout")
	FContentTestPart Centre;

	UPROPERTY(EditAnywhere, Category = "Layout")
	TArray<FContentTestPart> Parts;
};
