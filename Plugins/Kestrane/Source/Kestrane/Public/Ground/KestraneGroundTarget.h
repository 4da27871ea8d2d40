#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneGroundStamp.h"
#include "UObject/Interface.h"
#include "KestraneGroundTarget.generated.h"

UINTERFACE(Blueprintable)
class KESTRANE_API UKestraneGroundTarget : public UInterface
{
	GENERATED_BODY()
};

/**
 * A terrain actor that accepts ground stamps and answers ground heights, natively or in
 * Blueprints. Call the events through IKestraneGroundTarget::Execute_<Event>, so that a Blueprint
 * override is honoured; each native default below does nothing.
 */
class KESTRANE_API IKestraneGroundTarget
{
	GENERATED_BODY()

public:
	/** Whether the target also wants stamps on network clients, where it otherwise gets none. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Kestrane|Ground")
	bool ShouldShapeKestraneGroundOnClients();

	/** Forgets everything kept for Shaper. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Kestrane|Ground")
	void RemoveKestraneStamps(UObject* Shaper);

	/** Replaces whatever was kept for Shaper with Stamps (an empty list leaves nothing for it); nothing is removed first. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Kestrane|Ground")
	void ApplyKestraneStamps(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps);

	/** True with the ground height (cm) at the XY of WorldLocation where the target has ground; else false with OutHeight untouched. */
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Kestrane|Ground")
	bool GetKestraneGroundHeight(FVector WorldLocation, float& OutHeight);

	/** Native default: false. */
	virtual bool ShouldShapeKestraneGroundOnClients_Implementation();
	/** Native default: nothing. */
	virtual void RemoveKestraneStamps_Implementation(UObject* Shaper);
	/** Native default: nothing. */
	virtual void ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps);
	/** Native default: false, OutHeight untouched. */
	virtual bool GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight);

	virtual ~IKestraneGroundTarget() = default;
};
