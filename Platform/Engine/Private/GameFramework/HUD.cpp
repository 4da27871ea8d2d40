/*
 * Draws through a canvas that is held only while PostRender runs. PostRender sets it, calls
 * DrawHUD and clears it, so DrawText and DrawRect do nothing at other times; GetTextSize needs
 * only a font.
 */
#include "GameFramework/HUD.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD()
{
	PrimaryActorTick.bCanEverTick = true;
}

void AHUD::PostRender(UCanvas* InCanvas)
{
	Canvas = InCanvas;
	if (bShowHUD && Canvas)
	{
		DrawHUD();
	}
	Canvas = nullptr;
}

namespace
{
	const UFont* FontOrMedium(const UFont* Font)
	{
		// Null when there is neither a font nor an engine; GetTextSize then reports 0 by 0.
		return Font ? Font : (GEngine ? GEngine->GetMediumFont() : nullptr);
	}
}

void AHUD::DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font, float Scale, bool bScalePosition)
{
	if (!Canvas)
	{
		return;
	}
	// With bScalePosition the position grows with the text: x 100 at scale 2 is drawn at 200.
	const float PositionScale = bScalePosition ? Scale : 1.0f;
	Canvas->DrawText(FontOrMedium(Font), Text, TextColor, ScreenX * PositionScale, ScreenY * PositionScale, Scale);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
	if (Canvas)
	{
		Canvas->DrawRect(RectColor, ScreenX, ScreenY, ScreenW, ScreenH);
	}
}

void AHUD::GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font, float Scale) const
{
	const UFont* Measured = FontOrMedium(Font);
	const FVector2D Size = Measured ? Measured->MeasureText(Text, Scale) : FVector2D(0.0f, 0.0f);
	OutWidth = Size.X;
	OutHeight = Size.Y;
}

APlayerController* AHUD::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}

APawn* AHUD::GetOwningPawn() const
{
	const APlayerController* Controller = GetOwningPlayerController();
	return Controller ? Controller->GetPawn() : nullptr;
}
