/*
 * Holds ground tiles in an editor-only actor and passes restore and forget commands to the editor
 * hook.
 */
#include "Editor/KestraneGroundBaseline.h"

#include "Components/SceneComponent.h"
#include "Editor/KestraneEditorHooks.h"

AKestraneGroundBaseline::AKestraneGroundBaseline()
{
	PrimaryActorTick.bCanEverTick = false;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	SetActorHiddenInGame(true);
}

void AKestraneGroundBaseline::RestoreOriginalGround()
{
	FKestraneEditorHooks::SendCommand(nullptr, TEXT("RestoreAll"));
}

void AKestraneGroundBaseline::ForgetOriginalGround()
{
	// Cleared before the command goes out, so the hook finds an empty baseline.
	Tiles.Reset();
	bEditorFlag = false;
	TileCount = 0;
	FKestraneEditorHooks::SendCommand(nullptr, TEXT("ForgetFootprints"));
}

void AKestraneGroundBaseline::PostLoad()
{
	Super::PostLoad();
	// Recounted from the loaded tiles, whatever value was saved.
	TileCount = Tiles.Num();
	bEditorFlag = false;
}

bool AKestraneGroundBaseline::IsEditorOnly() const
{
	return true;
}
