#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestraneGroundSettings.generated.h"

/** How the ground is shaped under and beside a road. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneGroundSettings
{
	GENERATED_BODY()

	/** Flatten the ground to the road, cut a channel, or leave it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	EKestraneGroundMode Mode = EKestraneGroundMode::Flatten;

	/** Flat ground added beyond the road's half width, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float ExtraFlatWidth = 100.0f;

	/** Width over which the shaped ground blends back into the terrain, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float FalloffWidth = 600.0f;

	/** Steepest side slope of the blend, degrees (5 to 85 is used). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float MaxSideSlope = 35.0f;

	/** Widest blend that a large height difference may need, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float MaxFalloffWidth = 4000.0f;

	/** Target ground height relative to the road surface, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float HeightOffset = -4.0f;

	/** Depth of a channel, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float ChannelDepth = 250.0f;

	/** Bank width of a channel beyond the carriageway, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float ChannelBankWidth = 200.0f;

	/** Stamps clear scattered foliage. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	bool bClearFoliage = true;

	/** Foliage is cleared this far beyond the road's edge (also extends the shape's reach), cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float FoliageClearance = 200.0f;
};
