/*
 * Draws the example HUD from a 1080-row layout scaled to the canvas. DrawHUD builds one frame
 * record per draw and hands it to each stage, so they agree on sizes, fonts, pawn and time.
 * ShowMessage stores a text with its start time, and DrawMessage and GetMessageTitle compare that
 * with the world's clock, so a message expires without a timer.
 */
#include "Example/KestraneExampleHUD.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUDFrame.h"
#include "GameFramework/PlayerController.h"

namespace
{
	/** 1 / 1080: the layout is drawn for 1080 rows and scaled to the canvas. */
	constexpr float ScalePerRow = 0.0009259259f;
	constexpr float MinScale = 0.75f;
	constexpr float MaxScale = 2.0f;

	FKestraneExampleHUDFrame MakeFrame(const AKestraneExampleHUD& HUD, const UCanvas& Canvas, const UEngine& Engine)
	{
		FKestraneExampleHUDFrame Frame;
		Frame.ClipX = Canvas.ClipX;
		Frame.ClipY = Canvas.ClipY;
		// 1440 rows give a scale of about 1.33; 720 rows would give 0.67 and are raised to 0.75 to
		// keep the text readable.
		Frame.Scale = FMath::Clamp(Canvas.ClipY * ScalePerRow, MinScale, MaxScale);
		Frame.Margin = Frame.Scaled(24.0f);
		Frame.Inset = Frame.Scaled(14.0f);
		Frame.SmallFont = Engine.GetSmallFont();
		Frame.MediumFont = Engine.GetMediumFont();
		Frame.LargeFont = Engine.GetLargeFont();
		Frame.Pawn = HUD.GetOwningPawn();
		Frame.Car = Cast<AKestraneExampleCar>(Frame.Pawn);
		Frame.Character = Frame.Car ? Frame.Car->Driver : Cast<AKestraneExampleCharacter>(Frame.Pawn);
		const UWorld* World = HUD.GetWorld();
		Frame.Now = World ? World->GetTimeSeconds() : 0.0;
		return Frame;
	}
}

void AKestraneExampleHUD::ShowMessage(const FText& Title, const FText& Text)
{
	// There is no queue: a new message replaces the one on screen and starts its time again.
	MessageTitle = Title;
	MessageText = Text;
	const UWorld* World = GetWorld();
	MessageTime = World ? World->GetTimeSeconds() : 0.0;
}

FString AKestraneExampleHUD::GetMessageTitle() const
{
	const UWorld* World = GetWorld();
	if (!World || World->GetTimeSeconds() - MessageTime >= MessageSeconds)
	{
		return FString();
	}
	return MessageTitle.ToString();
}

void AKestraneExampleHUD::DrawHUD()
{
	Super::DrawHUD();
	if (!Canvas || !GEngine)
	{
		return;
	}
	const FKestraneExampleHUDFrame Frame = MakeFrame(*this, *Canvas, *GEngine);
	DrawRoadPanel(Frame);
	// Runs before DrawMessage because it may call ShowMessage when the network has changed; the
	// new message then shows in this same frame.
	DrawNetworkPanel(Frame);
	DrawMessage(Frame);
	DrawHelp(Frame);
}

void AKestraneExampleHUD::DrawMessage(const FKestraneExampleHUDFrame& Frame)
{
	const double Age = Frame.Now - MessageTime;
	// Negated so that an age of NaN also draws nothing. A message without a title is not drawn,
	// even if it has text.
	if (!(Age < MessageSeconds) || MessageTitle.IsEmpty())
	{
		return;
	}
	// Full strength until the last second, then a linear fade: 0.25 s before the end gives 0.25.
	const float Fade = static_cast<float>(FMath::Clamp(MessageSeconds - Age, 0.0, 1.0));
	const float Width = Frame.Scaled(760.0f);
	const float X = (Frame.ClipX - Width) * 0.5f;
	FLinearColor Background = KestraneExampleHUDColors::Panel;
	// The panel colour is already translucent, so its alpha is multiplied, while the text colours
	// are opaque and take Fade directly.
	Background.A *= Fade;
	DrawRect(Background, X, Frame.Scaled(40.0f), Width, Frame.Scaled(86.0f));
	FLinearColor TitleColor = KestraneExampleHUDColors::Orange;
	TitleColor.A = Fade;
	FLinearColor TextColor = KestraneExampleHUDColors::White;
	TextColor.A = Fade;
	DrawText(MessageTitle.ToString(), TitleColor, X + Frame.Scaled(18.0f), Frame.Scaled(50.0f), Frame.LargeFont, Frame.Scaled(0.8f));
	DrawText(MessageText.ToString(), TextColor, X + Frame.Scaled(18.0f), Frame.Scaled(90.0f), Frame.SmallFont, Frame.Scale);
}

void AKestraneExampleHUD::DrawPanelLines(const FKestraneExampleHUDFrame& Frame, const TArray<FString>& Lines, float X, const TFunction<float(int32)>& LineY, int32 FirstGreyLine)
{
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const FLinearColor& Color = Index == 0 ? KestraneExampleHUDColors::Orange : (Index >= FirstGreyLine ? KestraneExampleHUDColors::Grey : KestraneExampleHUDColors::White);
		DrawText(Lines[Index], Color, X, LineY(Index), Index == 0 ? Frame.MediumFont : Frame.SmallFont, Frame.Scale);
	}
}

AKestraneExampleHUD* GetExampleHUD(const APawn* Pawn)
{
	// Gives null for a null pawn, a pawn without a player controller, or another HUD class, so
	// callers must check the result.
	const APlayerController* Controller = Pawn ? Cast<APlayerController>(Pawn->GetController()) : nullptr;
	return Controller ? Cast<AKestraneExampleHUD>(Controller->GetHUD()) : nullptr;
}
