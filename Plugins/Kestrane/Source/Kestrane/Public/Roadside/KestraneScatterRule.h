#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestraneScatterRule.generated.h"

class UMaterialInterface;
class UStaticMesh;

/** One kind of roadside mesh scattered along a road, optionally joined by sagging wires. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneScatterRule
{
	GENERATED_BODY()

	/** Label; its hash also seeds the rule's random stream. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	FName Name = TEXT("Posts");

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	UStaticMesh* Mesh = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	EKestraneSide Side = EKestraneSide::Both;

	/** Whether LateralOffset is measured from the road edge or the centre line. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	EKestraneOffsetFrom OffsetFrom = EKestraneOffsetFrom::RoadEdge;

	/** Lateral offset of each item, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float LateralOffset = 50.0f;

	/** Random lateral variation, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float LateralJitter = 0.0f;

	/** Distance between items along the road, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float Spacing = 2000.0f;

	/** Random variation of the spacing, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float SpacingJitter = 0.0f;

	/** Distance along the road to the first item, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float StartOffset = 0.0f;

	/** Chance that a candidate position gets an item, 0 to 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float Probability = 1.0f;

	/** Items face along the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bAlignToRoad = true;

	/** Added yaw, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float YawOffset = 0.0f;

	/** Random yaw range, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float RandomYaw = 0.0f;

	/** Smallest random uniform scale. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MinScale = 1.0f;

	/** Largest random uniform scale. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxScale = 1.0f;

	/** Items follow the ground rather than the road surface (never on bridges). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bConformToGround = false;

	/** Vertical offset, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float HeightOffset = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	EKestraneBridgeFilter Placement = EKestraneBridgeFilter::OffBridges;

	/** When above 0, items only where the curve radius is smaller than this, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float OnlyInCurvesTighterThan = 0.0f;

	/** No items this close to an end that meets a junction, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float JunctionClearance = 800.0f;

	/** Draw distance of the items and their wires, cm; 0 = no limit. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float CullDistance = 0.0f;

	/** Items collide (when the road has collision). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCollision = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCastShadow = true;

	/** Join neighbouring items with sagging wires. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bConnectWithWires = false;

	/** Wire attachment points on the mesh, in item space. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	TArray<FVector> WireAttachPoints;

	/** Sag of a wire as a fraction of its length. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float WireSag = 0.035f;

	/** Wire thickness, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float WireThickness = 2.4f;

	/** Longest wire, cm; 0 derives it from Spacing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxWireLength = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	UMaterialInterface* WireMaterial = nullptr;
};
