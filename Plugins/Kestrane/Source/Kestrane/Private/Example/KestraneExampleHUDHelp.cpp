// The example HUD's help area: title, tutorial checklist, showcase list and controls.

#include "Example/KestraneExampleHUD.h"

#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUDFrame.h"
#include "Example/KestraneExampleShowcase.h"
#include "Networks/KestraneNetwork.h"

namespace
{
	constexpr float HelpPanelWidth = 420.0f;
	// Must cover the checklist: 66 + 6 * 24 = 210 of these 214 units, so a seventh step needs a
	// taller panel.
	constexpr float HelpPanelHeight = 214.0f;
	/** Where the checklist starts below the panel's top, and its line spacing. */
	constexpr float ChecklistTop = 66.0f;
	constexpr float LineSpacing = 24.0f;
	constexpr int32 ChecklistLines = 6;
	/** The number keys reach this many showcases. */
	constexpr int32 MaxListedShowcases = 9;
	constexpr float ControlsWidth = 860.0f;
	constexpr float ControlsHeight = 64.0f;

	// Fixed text, not read from the input bindings: a key that changes there must be changed here
	// and in the checklist steps too.
	const TCHAR* const WalkingControls = TEXT("W A S D  walk    Shift  run    Space  jump    F  fly (Space / Ctrl up, down)    E  drive a car\n"
											  "R  new road network    G  next road surface    P  rain    M  next map    1 - 9  showcase    H  hide help");
	const TCHAR* const DrivingControls = TEXT("W / S  throttle and brake    A / D  steer    Space  handbrake    T  back on the road\n"
											  "R  new road network    G  next road surface    P  rain    E  get out    H  hide help");
}

void AKestraneExampleHUD::DrawHelp(const FKestraneExampleHUDFrame& Frame)
{
	// Hidden help leaves just this hint in the bottom left corner, so the player can still find
	// the key that brings it back.
	if (!bShowHelp)
	{
		DrawText(TEXT("H  help"), KestraneExampleHUDColors::Grey, Frame.Margin, Frame.ClipY - Frame.Scaled(40.0f), Frame.SmallFont, Frame.Scale);
		return;
	}
	const float X = Frame.Margin + Frame.Inset;
	DrawRect(KestraneExampleHUDColors::Panel, Frame.Margin, Frame.Margin, Frame.Scaled(HelpPanelWidth), Frame.Scaled(HelpPanelHeight));
	const FString Title = MapTitle.IsEmpty() ? FString(TEXT("Kestrane")) : MapTitle.ToString();
	DrawText(Title, KestraneExampleHUDColors::Orange, X, Frame.Margin + Frame.Scaled(8.0f), Frame.LargeFont, Frame.Scaled(0.75f));
	DrawText(TEXT("Procedural roads that shape the ground"), KestraneExampleHUDColors::Grey, X, Frame.Margin + Frame.Scaled(40.0f), Frame.SmallFont, Frame.Scale);
	DrawChecklist(Frame);
	DrawShowcaseList(Frame);
	DrawControls(Frame);
}

// Keeps no progress of its own: every draw reads the character's TutorialFlags, so a step is
// ticked as soon as its bit is set elsewhere.
void AKestraneExampleHUD::DrawChecklist(const FKestraneExampleHUDFrame& Frame)
{
	struct FStep
	{
		uint8 Bit;
		const TCHAR* Text;
	};
	// ChecklistLines sizes this array, bounds the loop below and places the showcase list, so
	// adding a step means raising it. The last step's text depends on the world: without a network
	// the player is told to change the map first.
	const FStep Steps[ChecklistLines] = {
		{AKestraneExampleCharacter::TutorialLook, TEXT("Look around with the mouse")},
		{AKestraneExampleCharacter::TutorialMove, TEXT("Walk with W A S D (Shift runs)")},
		{AKestraneExampleCharacter::TutorialFly, TEXT("Press F to fly, Space / Ctrl up and down")},
		{AKestraneExampleCharacter::TutorialShowcase, TEXT("Press 1 - 9 to visit the showcase spots")},
		{AKestraneExampleCharacter::TutorialCar, TEXT("Press E to drive a car on the roads")},
		{AKestraneExampleCharacter::TutorialNewNetwork, FindNetwork(GetWorld()) ? TEXT("Press R for a new road network") : TEXT("Press M, then R for a new road network")},
	};
	// Without a character, for example when the pawn is of another class, every step shows as not
	// done.
	const uint8 Flags = Frame.Character ? Frame.Character->TutorialFlags : 0;
	const float X = Frame.Margin + Frame.Inset;
	for (int32 Index = 0; Index < ChecklistLines; ++Index)
	{
		const bool bDone = (Flags & Steps[Index].Bit) != 0;
		DrawText(FString::Printf(TEXT("%s  %s"), bDone ? TEXT("[x]") : TEXT("[  ]"), Steps[Index].Text), bDone ? KestraneExampleHUDColors::Grey : KestraneExampleHUDColors::White, X,
			Frame.Margin + Frame.Scaled(ChecklistTop + LineSpacing * Index), Frame.SmallFont, Frame.Scale);
	}
}

void AKestraneExampleHUD::DrawShowcaseList(const FKestraneExampleHUDFrame& Frame)
{
	TArray<AKestraneExampleShowcase*> Showcases;
	GetShowcasesInOrder(this, Showcases);
	if (Showcases.Num() == 0)
	{
		return;
	}
	const int32 Listed = FMath::Min(Showcases.Num(), MaxListedShowcases);
	// 66 + 24 * 6 + 16 = 226 below the margin, which leaves a gap of 12 under the title panel's
	// 214.
	const float Top = Frame.Margin + Frame.Scaled(ChecklistTop + LineSpacing * ChecklistLines + 16.0f);
	const float X = Frame.Margin + Frame.Inset;
	// The height follows the number of rows: three showcases give 112, with rows at 38, 62 and 86
	// below the top.
	DrawRect(KestraneExampleHUDColors::Panel, Frame.Margin, Top, Frame.Scaled(HelpPanelWidth), Frame.Scaled(LineSpacing * Listed + 40.0f));
	DrawText(TEXT("Showcase"), KestraneExampleHUDColors::Orange, X, Top + Frame.Scaled(8.0f), Frame.MediumFont, Frame.Scale);
	for (int32 Index = 0; Index < Listed; ++Index)
	{
		const FString Title = Showcases[Index] ? Showcases[Index]->Title.ToString() : FString();
		// JumpToShowcase indexes the same sorted list from 0, so the row numbered 3 here is its
		// index 2. Both must keep using GetShowcasesInOrder or the numbers stop matching.
		DrawText(FString::Printf(TEXT("%d   %s"), Index + 1, *Title), KestraneExampleHUDColors::White, X, Top + Frame.Scaled(38.0f + LineSpacing * Index), Frame.SmallFont, Frame.Scale);
	}
}

void AKestraneExampleHUD::DrawControls(const FKestraneExampleHUDFrame& Frame)
{
	// Measured up from the bottom edge, so the bar stays there at any canvas height: at scale 1
	// with 1080 rows its top is 1080 - 64 - 24 = 992.
	const float Top = Frame.ClipY - Frame.Scaled(ControlsHeight) - Frame.Margin;
	DrawRect(KestraneExampleHUDColors::Panel, Frame.Margin, Top, Frame.Scaled(ControlsWidth), Frame.Scaled(ControlsHeight));
	// At scale 1 with 1080 rows the text starts at 1002, which is 10 below the top of the bar.
	DrawText(Frame.Car ? DrivingControls : WalkingControls, KestraneExampleHUDColors::White, Frame.Margin + Frame.Inset, Frame.ClipY - Frame.Scaled(ControlsHeight) - Frame.Scaled(14.0f), Frame.SmallFont, Frame.Scale);
}
