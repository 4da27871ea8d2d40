#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "KestraneExampleShowcase.generated.h"

/**
 * A point of the example map that the player visits with the number keys (1 for the first in
 * showcase order). Its root's world location and rotation are where the visitor arrives and the way
 * it looks; its title and description are shown on arrival. Placed content: it never changes at
 * run time and never ticks.
 */
UCLASS(config = Engine)
class KESTRANE_API AKestraneExampleShowcase : public AActor
{
	GENERATED_BODY()

public:
	AKestraneExampleShowcase();

	/** Banner title on arrival; the showcase's name in the HUD's list. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Showcase")
	FText Title;

	/** Banner text on arrival. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Showcase")
	FText Description;

	/** Place in the showcase order, lowest first; equal values come in no defined order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Showcase")
	int32 Order = 1;

	/** Arrive flying instead of falling. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Showcase")
	bool bFly = false;

	/** Arrive driving a car (when the visitor has a car class); otherwise as a plain showcase. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Showcase")
	bool bDriveHere = false;
};

/**
 * Every showcase of the world of WorldContextObject, sorted by Order, lowest first, with the
 * engine's unstable sort; OutShowcases is emptied first and stays empty without a world.
 */
KESTRANE_API void GetShowcasesInOrder(const UObject* WorldContextObject, TArray<AKestraneExampleShowcase*>& OutShowcases);
