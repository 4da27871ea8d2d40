#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "KestranePaintLayer.generated.h"

/** A ground layer painted in a band along a road. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestranePaintLayer
{
	GENERATED_BODY()

	/** Terrain layer to paint. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	FName LayerName = TEXT("Dirt");

	/** Distances are measured from the centre line or the road edge. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	EKestraneOffsetFrom From = EKestraneOffsetFrom::Centre;

	/** Inner edge of the painted band, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	float InnerDistance = 0.0f;

	/** Outer edge of the painted band, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	float OuterDistance = 400.0f;

	/** Blend width outside the band, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	float Falloff = 150.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	float Strength = 1.0f;

	/** Noise amplitude applied to the band edge, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Paint")
	float EdgeNoise = 60.0f;
};
