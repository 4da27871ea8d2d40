#pragma once

#include "CoreMinimal.h"
#include "KestraneMarking.generated.h"

class UMaterialInterface;

/** One painted line running along a road. */
USTRUCT(BlueprintType)
struct KESTRANE_API FKestraneMarking
{
	GENERATED_BODY()

	/** Lateral offset of the line's centre from the centre line, cm; positive to the right. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	float Offset = 0.0f;

	/** Line width, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	float Width = 12.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	bool bDashed = false;

	/** Dash length, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	float DashLength = 300.0f;

	/** Gap between dashes, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	float GapLength = 600.0f;

	/** Also draw the line at the mirrored offset on the other side. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	bool bMirror = false;

	/** Line material; none takes the profile's marking material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Marking")
	UMaterialInterface* Material = nullptr;
};
