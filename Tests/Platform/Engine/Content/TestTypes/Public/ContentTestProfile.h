/*
 * A data asset whose editable properties span plain numbers, text, an enum, Core and nested
 * structures, arrays, maps, and class, soft and hard object references. The initialisers give the
 * values that remain where an asset sets nothing.
 */
#pragma once

#include "CoreMinimal.h"
#include "ContentTestLayout.h"
#include "Engine/DataAsset.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "UObject/SoftObjectPtr.h"
#include "Templates/SubclassOf.h"
#include "ContentTestProfile.generated.h"

/** A data asset with one property of every kind content can set. */
UCLASS()
class UContentTestProfile : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Values")
	bool bEnabled = false;

	UPROPERTY(EditAnywhere, Category = "Values")
	int32 Count = 0;

	UPROPERTY(EditAnywhere, Category = "Values")
	uint8 Small = 0;

	UPROPERTY(EditAnywhere, Category = "Values")
	float Width = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Values")
	double Precise = 0.0;

	UPROPERTY(EditAnywhere, Category = "Values")
	FString Label;

	UPROPERTY(EditAnywhere, Category = "Values")
	FText Title;

	UPROPERTY(EditAnywhere, Category = "Values")
	FName Tag;

	UPROPERTY(EditAnywhere, Category = "Values")
	EContentTestShape Shape = EContentTestShape::Round;

	/* Non-zero from the start, so an asset that leaves it out reads (1, 2, 3), not zero. */
	UPROPERTY(EditAnywhere, Category = "Values")
	FVector Offset = FVector(1.0f, 2.0f, 3.0f);

	UPROPERTY(EditAnywhere, Category = "Values")
	FRotator Turn = FRotator(0.0f, 0.0f, 0.0f);

	UPROPERTY(EditAnywhere, Category = "Values")
	FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, Category = "Values")
	FContentTestLayout Layout;

	UPROPERTY(EditAnywhere, Category = "Values")
	TArray<FContentTestPart> Extras;

	UPROPERTY(EditAnywhere, Category = "Values")
	TArray<FName> Tags;

	UPROPERTY(EditAnywhere, Category = "Values")
	TMap<FName, float> Weights;

	UPROPERTY(EditAnywhere, Category = "Values")
	TMap<int32, FString> Names;

	UPROPERTY(EditAnywhere, Category = "Values")
	TSubclassOf<AActor> SpawnClass;

	/* A soft reference stores the path and does not keep the mesh loaded. */
	UPROPERTY(EditAnywhere, Category = "Values")
	TSoftObjectPtr<UStaticMesh> LazyMesh;

	/* A hard reference to another profile: the collector follows it, so the parent lives at least
	   as long as this asset. */
	UPROPERTY(EditAnywhere, Category = "Values")
	UContentTestProfile* Parent = nullptr;

	/* Transient, so it is not saved with the asset. */
	UPROPERTY(Transient)
	int32 Scratch = 0;
};
