#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APawn;
class APlayerController;
class UCanvas;

/**
 * A player's heads-up display, owned by its player controller. The engine loop draws it every
 * frame, with or without rendering: PostRender gives it the frame's Canvas and calls DrawHUD
 * while bShowHUD is set.
 */
UCLASS()
class ENGINE_API AHUD : public AActor
{
	GENERATED_BODY()

public:
	AHUD();

	/** Drawn at all; "ShowHUD" flips it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "HUD")
	bool bShowHUD = true;

	/** The canvas of the frame being drawn; null outside PostRender. */
	UPROPERTY(Transient)
	UCanvas* Canvas = nullptr;

	/** The frame's drawing, on Canvas; the base draws nothing. */
	virtual void DrawHUD() {}

	/** Draws one frame on InCanvas: DrawHUD when bShowHUD. */
	void PostRender(UCanvas* InCanvas);

	/** The owning player controller (the HUD's owner), or null. */
	APlayerController* GetOwningPlayerController() const;
	/** That controller's pawn, or null. */
	APawn* GetOwningPawn() const;

	void ShowHUD() { bShowHUD = !bShowHUD; }
};
