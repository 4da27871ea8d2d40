#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

/** A box collision shape around the component's origin. */
UCLASS()
class ENGINE_API UBoxComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	/** Half extents in the component's space, cm. */
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);

	FVector GetUnscaledBoxExtent() const { return BoxExtent; }

	/** Half extents times the component's world scale. */
	FVector GetScaledBoxExtent() const;

	/** The box of the scaled extents (by magnitude), Inflation added to each. */
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

private:
	UPROPERTY(EditAnywhere, Category = "Shape")
	FVector BoxExtent = FVector(32.0f, 32.0f, 32.0f);
};
