#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneFootprint.h"
#include "Ground/KestraneGroundShape.h"
#include "Ground/KestraneGroundStamp.h"
#include "KestraneShaper.generated.h"

/**
 * Abstract base of roads and junctions: everything that changes the ground under it. Holds the
 * ground-shaping switches, the ground shape each subclass rebuilds on every rebuild, the stamps
 * last handed to ground targets, what the editor module applied to the landscape, and a one-line
 * ground status. Does not tick.
 */
UCLASS(Abstract)
class KESTRANE_API AKestraneShaper : public AActor
{
	GENERATED_BODY()

public:
	AKestraneShaper();

	/** Master switch for ground shaping. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Ground")
	bool bShapeGround = true;

	/** In editor worlds, ask the editor module to re-apply the ground after a rebuild that left it out of date. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Ground")
	bool bAutoApplyGround = true;

	/** The editor module's landscape editing switch; the plug-in itself never reads it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Ground")
	bool bShapeLandscape = true;

	/** Hand stamps to ground targets and outside terrains. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Ground")
	bool bShapeOtherTerrains = true;

	/** Copied into the ground shape on every rebuild. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Ground")
	int32 GroundPriority = 0;

	/** One-line ground status, refreshed after every rebuild. */
	UPROPERTY(VisibleInstanceOnly, Transient, Category = "Ground")
	FString GroundStatus;

	/** Checksum of the ground shape as last applied to the landscape; written by the editor module. */
	UPROPERTY()
	uint32 AppliedGroundHash = 0;

	/** Landscape tiles the editor module changed for this shaper. */
	UPROPERTY()
	TArray<FKestraneFootprint> LandscapeFootprint;

	/** The stamps last handed to ground targets and outside terrains. */
	UPROPERTY()
	TArray<FKestraneGroundStamp> AppliedStamps;

	/** Apply the stamps at BeginPlay and take them back when destroyed during play. */
	UPROPERTY(BlueprintReadWrite, Category = "Ground")
	bool bApplyStampsOnBeginPlay = false;

	/** Rebuilds everything the shaper generates. Does nothing here; roads and junctions implement it. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane")
	virtual void Rebuild();

	/** With shaping on: the shape has content and differs from what was applied to the landscape. Off: something applied earlier awaits restoring. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Ground")
	bool IsGroundOutOfDate() const;

	/** Editor button: asks the editor module to apply this shaper's ground. */
	UFUNCTION(CallInEditor, Category = "Ground")
	void ApplyToGround();

	/** Editor button: asks the editor module to clear foliage under this shaper. */
	UFUNCTION(CallInEditor, Category = "Ground")
	void ClearFoliage();

	/** Editor button: asks the editor module to re-apply every road. */
	UFUNCTION(CallInEditor, Category = "Ground")
	void ReapplyAllRoads();

	/** Editor button: asks the editor module to restore the ground this shaper changed. */
	UFUNCTION(CallInEditor, Category = "Ground")
	void RestoreGround();

	/** Refreshes the status and, in editor worlds, lets the editor module re-apply an out-of-date ground. Ends every rebuild (and notes the shape as changed). */
	void NotifyGroundChanged();

	/**
	 * Says that GroundShape (or a road's path) changed: the world's registry reads this shaper's
	 * bounds again before its next spatial query, and the kept shape hash is forgotten. A rebuild
	 * calls it as soon as its shape is built.
	 */
	void NoteShapeChanged();

	/** GroundShape.GetHash(), computed once after each NoteShapeChanged, so other roads' path keys do not rehash this shape. */
	uint32 GetGroundShapeHash() const;

	/** Hands this shaper's stamps to every ground target and outside terrain; with shaping or terrain shaping off, or an empty shape, takes the applied ones back. Nothing without a world. Rebuilds never call it. */
	void ApplyGroundTargets();

	/** See AActor::PostLoad. */
	virtual void PostLoad() override;

	/** See AActor::BeginPlay. Then applies the stamps when bApplyStampsOnBeginPlay. */
	virtual void BeginPlay() override;

	/** See AActor::EndPlay. With bApplyStampsOnBeginPlay, destruction during play first takes the applied stamps back; every other reason leaves them where they are. */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** The ground corridor, rebuilt by the subclass on every rebuild; not saved. */
	FKestraneGroundShape GroundShape;

protected:
	/** Writes GroundStatus. */
	void UpdateGroundStatus();

private:
	void SendEditorCommand(const TCHAR* Command);

	mutable uint32 GroundShapeHash = 0;
	mutable bool bGroundShapeHashKept = false;

	/** Platform clock times in seconds kept for the editor module. */
	double LastGroundApplyTime = -1.0;
	double LoadTime = -100.0;
};
