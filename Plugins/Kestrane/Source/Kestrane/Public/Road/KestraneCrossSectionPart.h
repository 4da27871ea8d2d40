#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestraneCrossSectionPart.generated.h"

class UMaterialInterface;

/** One band of one side of a road's cross-section, listed from the centre outward. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneCrossSectionPart
{
	GENERATED_BODY()

	/** Label of the part. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	FName Name = TEXT("Lane");

	/** Decides width scaling, material fallback, carriageway extent and lane counting. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	EKestranePartKind Kind = EKestranePartKind::Surface;

	/** Lateral width, cm; 0 makes a vertical step (a kerb face). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	float Width = 350.0f;

	/** Height of the inner edge above the road's centre line, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	float InnerHeight = 0.0f;

	/** Height of the outer edge above the road's centre line, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	float OuterHeight = 0.0f;

	/** Material of the part; none takes the profile's material for its kind. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	UMaterialInterface* Material = nullptr;

	/** The part's mesh sections collide (when the road has collision). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Part")
	bool bCollision = true;
};
