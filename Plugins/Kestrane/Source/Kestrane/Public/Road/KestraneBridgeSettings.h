#pragma once

#include "CoreMinimal.h"
#include "KestraneBridgeSettings.generated.h"

class UMaterialInterface;
class UStaticMesh;

/** Bridge detection, deck and piers of a road profile. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneBridgeSettings
{
	GENERATED_BODY()

	/** Height above the ground from which the road counts as bridged, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float MinClearance = 450.0f;

	/** Shortest bridge kept, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float MinLength = 1200.0f;

	/** Bridge the road where it runs over water. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	bool bOverWater = true;

	/** Depth of the deck sides and underside, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float DeckThickness = 90.0f;

	/** Material of the deck sides and underside; none takes the kerb material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	UMaterialInterface* DeckMaterial = nullptr;

	/** Pier mesh; none builds no piers. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	UStaticMesh* PierMesh = nullptr;

	/** Distance between piers, cm (at least 200 is used). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float PierSpacing = 2400.0f;

	/** Piers shorter than this are left out, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float MinPierHeight = 150.0f;
};
