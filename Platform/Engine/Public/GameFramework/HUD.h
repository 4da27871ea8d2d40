#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "HUD.generated.h"

class APawn;
class APlayerController;
class UCanvas;
class UFont;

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

	/**
	 * Draws Text on the canvas with its top-left corner at (ScreenX, ScreenY), in TextColor, in
	 * Font (the engine's medium font when null) at Scale; with bScalePosition the position is
	 * scaled too. Nothing outside DrawHUD (no canvas).
	 */
	void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font = nullptr, float Scale = 1.0f, bool bScalePosition = false);
	/** A filled rectangle on the canvas; nothing outside DrawHUD. */
	void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
	/**
	 * The size Text takes in Font (the medium font when null) at Scale, measured from the font
	 * alone, so it answers outside DrawHUD too; 0 by 0 without a font or an engine.
	 */
	void GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font = nullptr, float Scale = 1.0f) const;

	/** The owning player controller (the HUD's owner), or null. */
	APlayerController* GetOwningPlayerController() const;
	/** That controller's pawn, or null. */
	APawn* GetOwningPawn() const;

	void ShowHUD() { bShowHUD = !bShowHUD; }
};
