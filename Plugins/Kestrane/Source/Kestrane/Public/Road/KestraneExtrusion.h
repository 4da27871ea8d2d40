#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestraneExtrusion.generated.h"

class UMaterialInterface;

/** A 2D shape swept along a road, such as a rail. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneExtrusion
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	FName Name = TEXT("Rail");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	bool bEnabled = true;

	/** Whether Offset is measured from the road's outer edge or from the centre line. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	EKestraneOffsetFrom OffsetFrom = EKestraneOffsetFrom::RoadEdge;

	/** Lateral offset of the shape's origin, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	float Offset = 0.0f;

	/** Vertical offset of the shape's origin, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	float HeightOffset = 0.0f;

	/** The shape's points (lateral, up), cm; fewer than 2 points build nothing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	TArray<FVector2D> Shape;

	/** The shape is a closed outline. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	bool bClosed = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	bool bBothSides = true;

	/** Where along the road the shape is swept. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	EKestraneBridgeFilter Placement = EKestraneBridgeFilter::Everywhere;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	UMaterialInterface* Material = nullptr;

	/** Collides when the road has collision. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	bool bCollision = true;

	/** The sweep stops this far from an end that meets a junction, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusion")
	float JunctionClearance = 300.0f;
};
