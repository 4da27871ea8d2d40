#pragma once

#include "CoreMinimal.h"
#include "Components/SplineComponent.h"
#include "GameFramework/Actor.h"
#include "TestSplineActor.generated.h"

/** An actor whose root is a spline, as a road's is. */
UCLASS()
class ATestSplineActor : public AActor
{
	GENERATED_BODY()

public:
	ATestSplineActor()
	{
		Spline = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
		SetRootComponent(Spline);
	}

	UPROPERTY()
	USplineComponent* Spline = nullptr;

	/** The spline's length when the construction step ran; -1 before. */
	float LengthAtConstruction = -1.0f;

	virtual void OnConstruction(const FTransform& Transform) override { LengthAtConstruction = Spline->GetSplineLength(); }
};
