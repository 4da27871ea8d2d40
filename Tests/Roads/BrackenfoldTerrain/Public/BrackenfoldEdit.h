#pragma once

#include "CoreMinimal.h"
#include "BrackenfoldEditMode.h"
#include "BrackenfoldEdit.generated.h"

/** One edit of the test terrain, as the outside terrain contract lays it out. Z of Center shows what a writer leaves alone. */
USTRUCT()
struct FBrackenfoldEdit
{
	GENERATED_BODY()

	UPROPERTY()
	FVector Center = FVector(0.0f, 0.0f, -7.0f);

	UPROPERTY()
	float Radius = 0.0f;

	UPROPERTY()
	float Strength = 0.0f;

	UPROPERTY()
	EBrackenfoldEditMode Mode = EBrackenfoldEditMode::Raise;

	UPROPERTY()
	float TargetHeight = 0.0f;

	UPROPERTY()
	bool bClearScatter = false;
};
