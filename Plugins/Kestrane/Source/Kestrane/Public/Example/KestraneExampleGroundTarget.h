#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "KestraneExampleGroundTarget.generated.h"

/**
 * The smallest ground target: an invisible, unbounded analytic ground (a plane with an optional
 * straight valley along world Y through the actor and an optional round hill at it) that keeps the
 * stamps handed to it, one list per shaper, and applies them only when asked for a shaped height.
 * Ground queries get the unshaped height everywhere. Takes no stamps on network clients. Only the
 * actor's X and Y are used; its Z, rotation and scale are not. Never ticks.
 */
UCLASS()
class KESTRANE_API AKestraneExampleGroundTarget : public AActor, public IKestraneGroundTarget
{
	GENERATED_BODY()

public:
	AKestraneExampleGroundTarget();

	/** World Z of the plane, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float GroundHeight = 0.0f;

	/** Depth of the valley, cm; 0 or less: no valley. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float ValleyDepth = 0.0f;

	/** Half width of the valley's flat floor, cm; its sides rise over a further 0.6 times this. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float ValleyHalfWidth = 2000.0f;

	/** Height of the hill, cm; 0 or less: no hill. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float HillHeight = 0.0f;

	/** Radius of the hill, cm; below 1 acts as 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	float HillRadius = 10000.0f;

	/** The analytic height with every stored stamp pulling it towards its own Z, one after another. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Example")
	float GetShapedHeight(FVector WorldLocation) const;

	/** Stored stamps, summed over all shapers. */
	UFUNCTION(BlueprintPure, Category = "Kestrane|Example")
	int32 GetStampCount() const;

	/** False: clients keep the unshaped ground. */
	virtual bool ShouldShapeKestraneGroundOnClients_Implementation() override;
	/** Forgets Shaper's list; a shaper never stored is no error. */
	virtual void RemoveKestraneStamps_Implementation(UObject* Shaper) override;
	/** Stores a copy of Stamps for Shaper, replacing its previous list. */
	virtual void ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps) override;
	/** The analytic height, without stamps, everywhere: always true. */
	virtual bool GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight) override;

private:
	/** The analytic height at the XY of Location. */
	float GetAnalyticHeight(const FVector& Location) const;

	/** The stamps per shaper. A destroyed shaper's entry stays (and keeps applying) until the actor goes. */
	TMap<TWeakObjectPtr<UObject>, TArray<FKestraneGroundStamp>> StampsByShaper;
};
