#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

/** A capsule collision shape standing along the component's Z axis, centred on its origin. */
UCLASS()
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()

public:
	/** Sizes in the component's space, cm: the radius at least 0, the half height (centre to cap tip) at least the radius, as in the engine. */
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	/** SetCapsuleSize, for constructors. */
	void InitCapsuleSize(float InRadius, float InHalfHeight) { SetCapsuleSize(InRadius, InHalfHeight); }

	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }

	/** The smallest of the world scale's axes by magnitude: the capsule scales uniformly so it stays round. */
	float GetShapeScale() const;
	float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
	float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }

	/** The scaled capsule, Inflation added to the radius and the half height. */
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

private:
	UPROPERTY(EditAnywhere, Category = "Shape")
	float CapsuleHalfHeight = 44.0f;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float CapsuleRadius = 22.0f;
};
