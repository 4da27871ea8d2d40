#pragma once

#include "CoreMinimal.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "ContentTestProfile.h"
#include "GameFramework/Actor.h"
#include "ContentTestActor.generated.h"

/** A road-like actor: a spline root, a mesh component and a profile reference. */
UCLASS()
class AContentTestActor : public AActor
{
	GENERATED_BODY()

public:
	AContentTestActor()
	{
		Spline = CreateDefaultSubobject<USplineComponent>(TEXT("Spline"));
		SetRootComponent(Spline);
		Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
		Mesh->SetupAttachment(Spline);
	}

	UPROPERTY(EditAnywhere, Category = "Test")
	UContentTestProfile* Profile = nullptr;

	UPROPERTY(EditAnywhere, Category = "Test")
	float Speed = 0.0f;

	/** Another actor of the same map, named in it. */
	UPROPERTY(EditAnywhere, Category = "Test")
	AContentTestActor* Next = nullptr;

	UPROPERTY()
	USplineComponent* Spline = nullptr;

	UPROPERTY()
	UStaticMeshComponent* Mesh = nullptr;

	/** What the construction step saw: the profile was set and the spline had its points. */
	UContentTestProfile* ProfileAtConstruction = nullptr;
	int32 PointsAtConstruction = -1;
	/** Actors in the level when BeginPlay ran; -1 until it does. */
	int32 ActorsAtBeginPlay = -1;
	/** What PostLoad saw: the spline's points, the actors in the level, and whether play had begun; -1 until it runs. */
	int32 PointsAtPostLoad = -1;
	int32 ActorsAtPostLoad = -1;
	bool bBegunPlayAtPostLoad = false;

	virtual void PostLoad() override
	{
		Super::PostLoad();
		PointsAtPostLoad = Spline->GetNumberOfSplinePoints();
		ActorsAtPostLoad = GetLevel()->Actors.Num();
		bBegunPlayAtPostLoad = HasActorBegunPlay();
	}

	virtual void BeginPlay() override
	{
		Super::BeginPlay();
		ActorsAtBeginPlay = GetLevel()->Actors.Num();
	}

	virtual void OnConstruction(const FTransform& Transform) override
	{
		ProfileAtConstruction = Profile;
		PointsAtConstruction = Spline->GetNumberOfSplinePoints();
	}
};
