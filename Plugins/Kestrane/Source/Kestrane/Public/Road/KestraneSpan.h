#pragma once

#include "CoreMinimal.h"
#include "KestraneSpan.generated.h"

/** A stretch along a road, as distances along it in cm. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneSpan
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Span")
	float Start = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Span")
	float End = 0.0f;
};
