#pragma once

#include "CoreMinimal.h"

class AKestraneExampleCar;
class AKestraneExampleCharacter;
class APawn;
class UFont;

/** What every drawing stage of one example HUD frame shares. Lengths are canvas pixels. */
struct FKestraneExampleHUDFrame
{
	float ClipX = 0.0f;
	float ClipY = 0.0f;
	/** The layout's scale: ClipY / 1080, clamped to 0.75..2. */
	float Scale = 1.0f;
	/** Space between the screen's edge and the panels: 24 at scale 1. */
	float Margin = 24.0f;
	/** Space between a panel's left edge and its text: 14 at scale 1. */
	float Inset = 14.0f;
	UFont* SmallFont = nullptr;
	UFont* MediumFont = nullptr;
	UFont* LargeFont = nullptr;
	APawn* Pawn = nullptr;
	/** The pawn, when it is the example car. */
	AKestraneExampleCar* Car = nullptr;
	/** Whose tutorial flags the checklist shows: the car's driver, or the pawn when it is the example character. */
	AKestraneExampleCharacter* Character = nullptr;
	/** World game time, s. */
	double Now = 0.0;

	/** Lengths are given at scale 1. */
	float Scaled(float Length) const { return Length * Scale; }
};

namespace KestraneExampleHUDColors
{
	const FLinearColor Orange(1.0f, 0.62f, 0.2f, 1.0f);
	const FLinearColor White(0.95f, 0.95f, 0.93f, 1.0f);
	const FLinearColor Grey(0.72f, 0.74f, 0.76f, 1.0f);
	const FLinearColor Panel(0.02f, 0.025f, 0.03f, 0.62f);
}
