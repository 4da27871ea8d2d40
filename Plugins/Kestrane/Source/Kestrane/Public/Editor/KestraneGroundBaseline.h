#pragma once

#include "CoreMinimal.h"
#include "Editor/KestraneBaselineTile.h"
#include "GameFramework/Actor.h"
#include "KestraneGroundBaseline.generated.h"

/**
 * The landscape's heights and layer weights, tile by tile, as they were before roads changed
 * them, saved with the level for the editor module, which spawns this actor and fills it. Hidden,
 * editor-only, does not tick; its root is a scene component named "Root". Without the editor
 * module it stays as saved.
 */
UCLASS(NotPlaceable)
class KESTRANE_API AKestraneGroundBaseline : public AActor
{
	GENERATED_BODY()

public:
	AKestraneGroundBaseline();

	/** Which landscape the tiles belong to. */
	UPROPERTY(VisibleAnywhere, Category = "Baseline")
	FGuid LandscapeGuid;

	/** The landscape edit layer the editor module works on. */
	UPROPERTY(EditAnywhere, Category = "Baseline")
	FName EditLayer;

	/** Side of a tile, in landscape samples. */
	UPROPERTY(VisibleAnywhere, Category = "Baseline")
	int32 TileSize = 64;

	/** The captured tiles. */
	UPROPERTY()
	TArray<FKestraneBaselineTile> Tiles;

	/** Number of Tiles, for display; counted again on load. */
	UPROPERTY(VisibleAnywhere, Transient, Category = "Baseline")
	int32 TileCount = 0;

	/** Editor button: asks the editor module to restore the whole landscape ("RestoreAll", no actor). */
	UFUNCTION(CallInEditor, Category = "Baseline")
	void RestoreOriginalGround();

	/** Editor button: empties Tiles (each tile's arrays freed, the list's storage kept), then tells the editor module ("ForgetFootprints", no actor). */
	UFUNCTION(CallInEditor, Category = "Baseline")
	void ForgetOriginalGround();

	/** See AActor::PostLoad. Then counts the tiles and clears bEditorFlag. */
	virtual void PostLoad() override;

	/** Always true: the baseline is left out of cooked builds. */
	virtual bool IsEditorOnly() const override;

	/** The editor module's own data beside the tiles: never filled or read by the plug-in, not saved. */
	TMap<uint64, uint32> EditorMap;
	/** The editor module's own flag: cleared on load and when the tiles are forgotten, not saved. */
	bool bEditorFlag = false;
};
