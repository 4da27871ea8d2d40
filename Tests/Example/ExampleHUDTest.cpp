/*
 * Plays the example game in a test world and checks what its HUD draws, item by item, on a canvas
 * held in memory. A test starts play, sets up the game state, calls Draw and then looks for texts
 * and rectangles by content, position, colour and font. Expected positions are written as sums of
 * margins and line heights at 1080 rows, where the layout scale is 1. The HUD carries state from
 * one draw to the next, such as the last seed seen and the current message, so the order of draws
 * matters in several tests. The last test joins a client to a listen server and draws the client's
 * HUD after every frame.
 */
#include "Example/KestraneExampleHUD.h"

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleShowcase.h"
#include "ExampleHUDTestUtils.h"
#include "ExamplePlayWorld.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <utility>

using namespace ExampleHUDTest;

namespace
{
	/**
	 * The example game as it plays: the example game mode's character and HUD for one player on a
	 * wide floor. Draw() runs the HUD's frame on a canvas of the given height (16:9) and returns
	 * what it drew.
	 */
	class ExampleHUDTest : public FExamplePlayWorld
	{
	protected:
		void SetUp() override
		{
			FExamplePlayWorld::SetUp();
			EnsureEngine();
			Canvas = NewObject<UCanvas>(GetTransientPackage());
			// The fixture is not a UObject, so the garbage collector can't see its pointer.
			// Rooting keeps the canvas alive while worlds tick.
			Canvas->AddToRoot();
		}

		void TearDown() override
		{
			// Pairs with AddToRoot in SetUp; without it every test would leave a canvas that can't
			// be collected.
			Canvas->RemoveFromRoot();
			FExamplePlayWorld::TearDown();
		}

		/** Starts play; the player's example HUD. */
		AKestraneExampleHUD* StartPlay()
		{
			FExamplePlayWorld::StartPlay();
			// Stays null when there is no player or the player has another HUD class, so tests
			// assert the result before they draw.
			HUD = Player ? Cast<AKestraneExampleHUD>(Player->GetHUD()) : nullptr;
			return HUD;
		}

		// Needs StartPlay first, as it uses HUD unchecked. The result refers to the canvas's own
		// list, so items found in it should not be kept across another Draw.
		const TArray<FRendererCanvasItem>& Draw(float ClipY = 1080.0f)
		{
			// The width follows from 16:9, so 1080 rows give 1920 columns and 720 rows give 1280.
			Canvas->Init(FMath::RoundToInt(ClipY * 16.0f / 9.0f), FMath::RoundToInt(ClipY));
			HUD->PostRender(Canvas);
			return Canvas->GetRendererCanvas().GetItems();
		}

		/** A network actor that builds nothing, holding RoadCount roads and JunctionCount (null) junctions. */
		AKestraneNetwork* SpawnNetwork(int32 Seed, int32 RoadCount, int32 JunctionCount)
		{
			AKestraneNetwork* Network = ExamplePlay::SpawnWaitingNetwork(World);
			SetNetwork(Network, Seed, RoadCount, JunctionCount);
			return Network;
		}

		// Changes the seed and the counts by hand, with no generation, so a test can step through
		// states such as a new seed whose roads have not arrived.
		void SetNetwork(AKestraneNetwork* Network, int32 Seed, int32 RoadCount, int32 JunctionCount)
		{
			Network->Seed = Seed;
			Network->Roads.SetNum(RoadCount);
			Network->Junctions.SetNum(JunctionCount);
		}

		UCanvas* Canvas = nullptr;
		// Set by StartPlay and null before it.
		AKestraneExampleHUD* HUD = nullptr;
	};
}

// The scale is the height over 1080, clamped: 1440 rows give 1.333, while 3240 rows would give 3
// and are held at 2.
TEST_F(ExampleHUDTest, TheLayoutScalesWithTheCanvasHeightBetweenThreeQuartersAndTwice)
{
	ASSERT_NE(StartPlay(), nullptr);
	struct FCase
	{
		float ClipY;
		float Scale;
	};
	// 720 rows would be 0.667 unclamped.
	const FCase Cases[] = {{720.0f, 0.75f}, {1080.0f, 1.0f}, {1440.0f, 1.3333333f}, {2160.0f, 2.0f}, {3240.0f, 2.0f}};
	for (const FCase& Case : Cases)
	{
		const TArray<FRendererCanvasItem>& Items = Draw(Case.ClipY);
		const float A = Case.Scale;
		const FRendererCanvasItem* Title = FindText(Items, TEXT("Kestrane"));
		ASSERT_NE(Title, nullptr) << Case.ClipY;
		// The title font has a factor of its own, 0.75, on top of the layout scale: 1.5 at 2160
		// rows.
		EXPECT_NEAR(Title->Scale, 0.75f * A, 1e-4f) << Case.ClipY;
		EXPECT_NEAR(Title->Position.X, 38.0f * A, 1e-3f) << Case.ClipY;
		EXPECT_NEAR(Title->Position.Y, 32.0f * A, 1e-3f) << Case.ClipY;
		EXPECT_EQ(Title->Font, GEngine->GetLargeFont()->GetFace());
		// The panel's corner is found from the 24 unit margin; the title sits 14 to the right of
		// it and 8 below, which gives the 38 and 32 above.
		const FRendererCanvasItem* HelpPanel = FindRectAt(Items, 24.0f * A, 24.0f * A);
		ASSERT_NE(HelpPanel, nullptr) << Case.ClipY;
		EXPECT_NEAR(HelpPanel->Size.X, 420.0f * A, 1e-3f) << Case.ClipY;
		EXPECT_NEAR(HelpPanel->Size.Y, 214.0f * A, 1e-3f) << Case.ClipY;
		EXPECT_TRUE(SameColor(HelpPanel->Color, FLinearColor(0.02f, 0.025f, 0.03f, 0.62f)));
		// The controls sit on the bottom edge whatever the height.
		const FRendererCanvasItem* Controls = FindText(Items, TEXT("W A S D  walk"));
		ASSERT_NE(Controls, nullptr);
		// Measured up from the bottom: at 720 rows this is 720 - 78 * 0.75 = 661.5.
		EXPECT_NEAR(Controls->Position.Y, Case.ClipY - 78.0f * A, 1e-3f) << Case.ClipY;
	}
}

TEST_F(ExampleHUDTest, AMessageShowsFiveSecondsFullFadesDuringTheSixthAndThenGoes)
{
	ASSERT_NE(StartPlay(), nullptr);
	// Moves the clock off 0, so that the time stored with the message can't be mistaken for a
	// field left at its default.
	TickWorld(10.0f);
	HUD->ShowMessage(FText::FromString(TEXT("Title")), FText::FromString(TEXT("Body")));
	EXPECT_DOUBLE_EQ(HUD->MessageTime, 10.0);
	struct FStep
	{
		// World time in seconds, not a duration; the message is shown at 10, so 15.5 is an age of
		// 5.5.
		float Until;
		/** Alpha of the title; negative when the banner is gone. */
		float Alpha;
		const TCHAR* Title;
	};
	// Covers both ends of the fade: at 15 the banner is still full, at 15.5 half is left, and at
	// exactly 16 it is already gone.
	const FStep Steps[] = {{10.0f, 1.0f, TEXT("Title")}, {15.0f, 1.0f, TEXT("Title")}, {15.5f, 0.5f, TEXT("Title")}, {15.99f, 0.01f, TEXT("Title")}, {16.0f, -1.0f, TEXT("")}, {20.0f, -1.0f, TEXT("")}};
	for (const FStep& Step : Steps)
	{
		// Ticks by what is missing to the step's time, so rounding in one step does not add up
		// over the later ones. The first step ticks by 0.
		TickWorld(Step.Until - World->GetTimeSeconds());
		const TArray<FRendererCanvasItem>& Items = Draw();
		// Once the banner has run out the title reads as empty too, so callers can't pick up an
		// expired message.
		EXPECT_EQ(HUD->GetMessageTitle(), FString(Step.Title)) << Step.Until;
		const FRendererCanvasItem* Title = FindText(Items, TEXT("Title"));
		const FRendererCanvasItem* Body = FindText(Items, TEXT("Body"));
		if (Step.Alpha < 0.0f)
		{
			EXPECT_EQ(Title, nullptr) << Step.Until;
			EXPECT_EQ(Body, nullptr) << Step.Until;
			continue;
		}
		ASSERT_NE(Title, nullptr) << Step.Until;
		ASSERT_NE(Body, nullptr) << Step.Until;
		EXPECT_NEAR(Title->Color.A, Step.Alpha, 2e-3f) << Step.Until;
		EXPECT_NEAR(Body->Color.A, Step.Alpha, 2e-3f) << Step.Until;
		// 760 wide, centred on the 1920 columns.
		EXPECT_NEAR(Title->Position.X, 580.0f + 18.0f, 1e-3f);
		EXPECT_NEAR(Title->Position.Y, 50.0f, 1e-3f);
		EXPECT_NEAR(Title->Scale, 0.8f, 1e-4f);
		EXPECT_NEAR(Body->Position.Y, 90.0f, 1e-3f);
		const FRendererCanvasItem* Banner = FindRectAt(Items, 580.0f, 40.0f);
		ASSERT_NE(Banner, nullptr);
		// The panel's own opacity of 0.62 is multiplied by the fade, which makes 0.31 at 15.5
		// seconds.
		EXPECT_NEAR(Banner->Color.A, 0.62f * Step.Alpha, 2e-3f);
	}

	// A new message replaces the old one at once; an empty title shows no banner.
	HUD->ShowMessage(FText::FromString(TEXT("Next")), FText::FromString(TEXT("Again")));
	EXPECT_EQ(HUD->GetMessageTitle(), FString(TEXT("Next")));
	HUD->ShowMessage(FText(), FText::FromString(TEXT("Untitled")));
	EXPECT_EQ(FindText(Draw(), TEXT("Untitled")), nullptr);
}

TEST_F(ExampleHUDTest, ANewSeedIsAnnouncedOnceAndTheFirstNetworkOrARoadCountAloneIsNot)
{
	// Spawned before play starts, so the HUD meets it on its first draw, the case that must stay
	// silent.
	AKestraneNetwork* Network = SpawnNetwork(5, 3, 2);
	ASSERT_NE(StartPlay(), nullptr);
	struct FStep
	{
		const char* Name;
		int32 Seed;
		int32 Roads;
		int32 Junctions;
		/** The announcement's text, or null for none. */
		const TCHAR* Announced;
	};
	// The steps depend on their order, since the HUD compares with the seed it last handled. With
	// 1234567 the announcement waits while there are no roads and comes when 6 arrive. Seed 7 is
	// announced a second time because another seed came between.
	const FStep Steps[] = {
		{"the first network seen", 5, 3, 2, nullptr},
		{"a new seed, the same road count", 7, 3, 1, TEXT("Seed 7: 3 roads, 1 junctions. The same seed always gives the same network.")},
		{"drawn again", 7, 3, 1, nullptr},
		{"the same seed with other roads", 7, 4, 1, nullptr},
		{"a new seed whose roads are not built yet", 1234567, 0, 0, nullptr},
		{"its roads arrive", 1234567, 6, 2, TEXT("Seed 1234567: 6 roads, 2 junctions. The same seed always gives the same network.")},
		{"back to an earlier seed", 7, 6, 2, TEXT("Seed 7: 6 roads, 2 junctions. The same seed always gives the same network.")},
	};
	for (const FStep& Step : Steps)
	{
		SetNetwork(Network, Step.Seed, Step.Roads, Step.Junctions);
		// Cleared before the draw, so any message found afterwards was made by this step and not
		// left by an earlier one.
		HUD->MessageTitle = FText();
		HUD->MessageText = FText();
		const TArray<FRendererCanvasItem>& Items = Draw();
		// The network panel shows the current seed in every step, whether or not it is announced.
		EXPECT_NE(FindText(Items, *FString::Printf(TEXT("Seed %d"), Step.Seed)), nullptr) << Step.Name;
		if (!Step.Announced)
		{
			EXPECT_TRUE(HUD->MessageTitle.IsEmpty()) << Step.Name;
			continue;
		}
		EXPECT_EQ(HUD->GetMessageTitle(), FString(TEXT("New road network"))) << Step.Name;
		EXPECT_EQ(HUD->MessageText.ToString(), FString(Step.Announced)) << Step.Name;
	}
	// The HUD ends up remembering the state of the last step, which is what a further draw would
	// be compared with.
	EXPECT_EQ(HUD->LastSeed, 7);
	EXPECT_EQ(HUD->LastRoadCount, 6);
}

TEST_F(ExampleHUDTest, TheNetworkPanelListsTheNetworkOrSaysTheMapIsHandLaid)
{
	ASSERT_NE(StartPlay(), nullptr);
	{
		const TArray<FRendererCanvasItem>& Items = Draw();
		const FRendererCanvasItem* First = FindText(Items, TEXT("Hand-laid map, no seed"));
		const FRendererCanvasItem* Second = FindText(Items, TEXT("M  Seeded World, where R makes a new network"));
		ASSERT_NE(First, nullptr);
		ASSERT_NE(Second, nullptr);
		EXPECT_EQ(First->Font, GEngine->GetMediumFont()->GetFace());
		EXPECT_TRUE(SameColor(First->Color, FLinearColor(1.0f, 0.62f, 0.2f, 1.0f)));
		EXPECT_EQ(Second->Font, GEngine->GetSmallFont()->GetFace());
		EXPECT_TRUE(SameColor(Second->Color, FLinearColor(0.95f, 0.95f, 0.93f, 1.0f)));
		EXPECT_NEAR(First->Position.Y, 32.0f, 1e-3f);
		EXPECT_NEAR(Second->Position.Y, 64.0f, 1e-3f);
		// Two lines: three line heights, at least 330 wide, right-aligned 24 from the edge.
		const FRendererCanvasItem* Panel = FindRectAt(Items, First->Position.X - 14.0f, 24.0f);
		ASSERT_NE(Panel, nullptr);
		// The panel is one line height taller than its text lines: 3 * 24 = 72 for two lines here,
		// and 5 * 24 = 120 for the four further down.
		EXPECT_NEAR(Panel->Size.Y, 72.0f, 1e-3f);
		EXPECT_NEAR(Panel->Position.X + Panel->Size.X, 1920.0f - 24.0f, 1e-3f);
		float Width = 0.0f;
		float Height = 0.0f;
		HUD->GetTextSize(Second->Text, Width, Height, GEngine->GetSmallFont());
		// The text's width plus 30 for the margins, with 330 as the least, so a short text does
		// not shrink the panel.
		EXPECT_NEAR(Panel->Size.X, FMath::Max(330.0f, Width + 30.0f), 1e-3f);
		// The checklist's last step names the map tour first.
		const FRendererCanvasItem* Last = FindText(Items, TEXT("[  ]  Press M, then R for a new road network"));
		ASSERT_NE(Last, nullptr);
		// The sixth row of the checklist: rows start at 24 + 66 = 90 and are 24 apart, so index 5
		// is at 210.
		EXPECT_NEAR(Last->Position.Y, 24.0f + 66.0f + 5.0f * 24.0f, 1e-3f);
		EXPECT_TRUE(SameColor(Last->Color, FLinearColor(0.95f, 0.95f, 0.93f, 1.0f)));
	}

	// With a network and no ground: seed, size, keys and the landscape note, in white then grey.
	SpawnNetwork(42, 0, 0);
	const TArray<FRendererCanvasItem>& Items = Draw();
	const TCHAR* const Lines[] = {TEXT("Seed 42"), TEXT("0 roads, 0 junctions"), TEXT("R  new network    Shift+R  previous seed"), TEXT("Landscape: roads follow it, it can't be reshaped in a running game")};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const FRendererCanvasItem* Line = FindText(Items, Lines[Index]);
		ASSERT_NE(Line, nullptr) << Index;
		// The first line uses the larger font and sits 8 below the panel's top. The others follow
		// at 64, 88 and 112, leaving extra room under the first.
		EXPECT_NEAR(Line->Position.Y, Index == 0 ? 32.0f : 24.0f + 24.0f * Index + 16.0f, 1e-3f) << Index;
		const FLinearColor Expected = Index == 0 ? FLinearColor(1.0f, 0.62f, 0.2f, 1.0f) : Index == 1 ? FLinearColor(0.95f, 0.95f, 0.93f, 1.0f) : FLinearColor(0.72f, 0.74f, 0.76f, 1.0f);
		EXPECT_TRUE(SameColor(Line->Color, Expected)) << Index;
	}
	// The line belongs to networked play; the client and server test at the end checks that it
	// shows there.
	EXPECT_EQ(FindText(Items, TEXT("Any player can press R")), nullptr) << "standalone";
	// The landscape note is the widest line: the panel fits it.
	const FRendererCanvasItem* Note = FindText(Items, Lines[3]);
	float Width = 0.0f;
	float Height = 0.0f;
	HUD->GetTextSize(Note->Text, Width, Height, GEngine->GetSmallFont());
	const FRendererCanvasItem* Panel = FindRectAt(Items, Note->Position.X - 14.0f, 24.0f);
	ASSERT_NE(Panel, nullptr);
	EXPECT_NEAR(Panel->Size.X, Width + 30.0f, 1e-3f);
	EXPECT_NEAR(Panel->Size.Y, 5.0f * 24.0f, 1e-3f);
	// With a network in the map R works at once, so the step no longer sends the player to another
	// map first.
	EXPECT_NE(FindText(Items, TEXT("[  ]  Press R for a new road network")), nullptr);
}

TEST_F(ExampleHUDTest, TheChecklistTicksTheCharactersTutorialStepsInOrder)
{
	ASSERT_NE(StartPlay(), nullptr);
	// Flags with gaps between them: rows 1, 3 and 6 must be ticked and the others not. A HUD that
	// merely counted finished steps would tick the first three and fail.
	Character->TutorialFlags = AKestraneExampleCharacter::TutorialLook | AKestraneExampleCharacter::TutorialFly | AKestraneExampleCharacter::TutorialNewNetwork;
	const TArray<FRendererCanvasItem>& Items = Draw();
	const TCHAR* const Steps[] = {TEXT("[x]  Look around with the mouse"), TEXT("[  ]  Walk with W A S D (Shift runs)"), TEXT("[x]  Press F to fly, Space / Ctrl up and down"),
		TEXT("[  ]  Press 1 - 9 to visit the showcase spots"), TEXT("[  ]  Press E to drive a car on the roads"), TEXT("[x]  Press M, then R for a new road network")};
	for (int32 Index = 0; Index < 6; ++Index)
	{
		const FRendererCanvasItem* Step = FindText(Items, Steps[Index]);
		ASSERT_NE(Step, nullptr) << Index;
		// FindText also accepts a part of a line, so the whole text is compared here.
		EXPECT_EQ(Step->Text, FString(Steps[Index])) << Index;
		EXPECT_NEAR(Step->Position.Y, 90.0f + 24.0f * Index, 1e-3f) << Index;
		// Takes the expected tick from the text itself: the second character is x in "[x]" and a
		// space in "[  ]".
		const bool bTicked = Steps[Index][1] == TEXT('x');
		EXPECT_TRUE(SameColor(Step->Color, bTicked ? FLinearColor(0.72f, 0.74f, 0.76f, 1.0f) : FLinearColor(0.95f, 0.95f, 0.93f, 1.0f))) << Index;
	}

	// H hides the help area, leaving the hint; H again brings it back.
	Tap(EKeys::H);
	EXPECT_FALSE(HUD->bShowHelp);
	const TArray<FRendererCanvasItem>& Hidden = Draw(720.0f);
	EXPECT_EQ(FindText(Hidden, TEXT("Look around")), nullptr);
	EXPECT_EQ(FindText(Hidden, TEXT("Kestrane")), nullptr);
	const FRendererCanvasItem* Hint = FindText(Hidden, TEXT("H  help"));
	ASSERT_NE(Hint, nullptr);
	EXPECT_NEAR(Hint->Position.X, 18.0f, 1e-3f);
	// At 720 rows the scale is 0.75, so the hint's offsets of 24 from the left and 40 from the
	// bottom become 18 and 30.
	EXPECT_NEAR(Hint->Position.Y, 720.0f - 30.0f, 1e-3f);
	Tap(EKeys::H);
	EXPECT_TRUE(HUD->bShowHelp);

	// A map title replaces "Kestrane".
	HUD->MapTitle = FText::FromString(TEXT("Seeded World"));
	EXPECT_NE(FindText(Draw(), TEXT("Seeded World")), nullptr);
}

TEST_F(ExampleHUDTest, TheShowcaseListStopsAtNineAsTheNumberKeysDo)
{
	// Spawned from the last to the first, so a list in spawn order would come out reversed; the
	// rows have to follow Order. Twelve spots leave three beyond the nine number keys.
	for (int32 Index = 12; Index >= 1; --Index)
	{
		AKestraneExampleShowcase* Showcase = Spawn<AKestraneExampleShowcase>(FVector(100.0f * Index, 0.0f, 100.0f));
		Showcase->Order = Index;
		// The third has no title: only its number shows.
		Showcase->Title = Index == 3 ? FText() : FText::FromString(FString::Printf(TEXT("Spot %d"), Index));
	}
	ASSERT_NE(StartPlay(), nullptr);
	const TArray<FRendererCanvasItem>& Items = Draw();
	// The list starts below the help area: margin, heading, six checklist rows and a gap, 24 + 66
	// + 144 + 16 = 250.
	const float Top = 24.0f + 66.0f + 6.0f * 24.0f + 16.0f;
	const FRendererCanvasItem* Heading = FindText(Items, TEXT("Showcase"));
	ASSERT_NE(Heading, nullptr);
	EXPECT_NEAR(Heading->Position.Y, Top + 8.0f, 1e-3f);
	const FRendererCanvasItem* Panel = FindRectAt(Items, 24.0f, Top);
	ASSERT_NE(Panel, nullptr);
	// Nine rows of 24 and 40 for the heading and margins make 256. All twelve spots would make
	// 328.
	EXPECT_NEAR(Panel->Size.Y, 9.0f * 24.0f + 40.0f, 1e-3f);
	for (int32 Index = 1; Index <= 9; ++Index)
	{
		const FString Expected = Index == 3 ? FString(TEXT("3   ")) : FString::Printf(TEXT("%d   Spot %d"), Index, Index);
		// Matched exactly, because the third row must hold its number and nothing after the
		// spaces.
		const FRendererCanvasItem* Line = FindExactText(Items, Expected);
		ASSERT_NE(Line, nullptr) << Index;
		// Rows run from 288 for the first spot to 480 for the ninth, inside a panel that ends at
		// 506.
		EXPECT_NEAR(Line->Position.Y, Top + 38.0f + 24.0f * (Index - 1), 1e-3f) << Index;
	}
	EXPECT_EQ(FindText(Items, TEXT("10   ")), nullptr);
	EXPECT_EQ(FindText(Items, TEXT("Spot 10")), nullptr);
}

TEST_F(ExampleHUDTest, TheRoadPanelDescribesTheNearestRoadWithinFiftyMetres)
{
	AKestraneRoad* Road = SpawnRoad(FVector::ZeroVector, 10000.0f);
	// Guards the positions used below: the player stands at 2500 along the road, which has to be
	// well inside its length.
	ASSERT_GT(Road->GetRoadLength(), 9000.0f);
	ASSERT_NE(StartPlay(), nullptr);
	Character->SetActorLocation(FVector(2500.0f, 0.0f, 200.0f));
	const TArray<FRendererCanvasItem>& Items = Draw();
	const FRendererCanvasItem* Name = FindExactText(Items, ProfileDisplayName(Road));
	ASSERT_NE(Name, nullptr);
	EXPECT_EQ(Name->Font, GEngine->GetMediumFont()->GetFace());
	// The full width is twice the half width, turned from centimetres to metres: a half width of
	// 350 would read 7.0 m.
	const FString Width = FString::Printf(TEXT("1 lane each way, %.1f m wide"), 2.0f * Road->GetHalfWidthAt(2500.0f) * 0.01f);
	const FRendererCanvasItem* Lanes = FindExactText(Items, Width);
	ASSERT_NE(Lanes, nullptr) << TCHAR_TO_UTF8(*Width);
	// The player's X of 2500 cm is 25 m along the road, as the road starts at the origin and runs
	// along X.
	const FRendererCanvasItem* Along = FindExactText(Items, FString::Printf(TEXT("25 m of %.0f m"), Road->GetRoadLength() * 0.01f));
	ASSERT_NE(Along, nullptr);
	// Three lines: (24 * 3 + 16) high, 330 wide, in the bottom right corner.
	const FRendererCanvasItem* Panel = FindRectAt(Items, 1920.0f - 330.0f - 24.0f, 1080.0f - 88.0f - 24.0f);
	ASSERT_NE(Panel, nullptr);
	EXPECT_NEAR(Panel->Size.X, 330.0f, 1e-3f);
	EXPECT_NEAR(Name->Position.Y, Panel->Position.Y + 8.0f, 1e-3f);
	// The third line: 8 of margin and two line heights of 24 make 56.
	EXPECT_NEAR(Along->Position.Y, Panel->Position.Y + 56.0f, 1e-3f);
	EXPECT_NEAR(Along->Position.X, Panel->Position.X + 14.0f, 1e-3f);

	// The lane text follows the quick layout's lanes per side.
	for (const auto& [PerSide, Text] : {std::pair<int32, const TCHAR*>{2, TEXT("2 lanes each way, ")}, std::pair<int32, const TCHAR*>{0, TEXT("Path, ")}})
	{
		UKestraneProfile* Profile = NewObject<UKestraneProfile>(GetTransientPackage());
		// Two lanes switch the text to the plural, and none at all makes the road a path, with no
		// "each way".
		Profile->LanesPerSide = PerSide;
		Road->Profile = Profile;
		Road->Rebuild();
		EXPECT_NE(FindText(Draw(), Text), nullptr) << PerSide;
	}
	// Back to the road's default profile with one lane each way, which the bridge text below
	// builds on.
	Road->Profile = nullptr;
	Road->Rebuild();

	// A bridge under the player says so; a road more than 50 m away is not described.
	Road->BridgeSpans = {FKestraneSpan{2000.0f, 3000.0f}};
	// The span from 2000 to 3000 contains the player's 2500. The road is not rebuilt here, so the
	// text has to come from the spans as they are set.
	EXPECT_NE(FindText(Draw(), TEXT("each way, bridge, ")), nullptr);
	// Straight above the same spot, 52 m up, so height counts in the distance; measured in plan
	// the road would still be near.
	Character->SetActorLocation(FVector(2500.0f, 0.0f, 5200.0f));
	EXPECT_EQ(FindText(Draw(), TEXT(" m of ")), nullptr);
	// The panel has to go as well, not just its text, when there is neither a road nor a car to
	// describe.
	EXPECT_EQ(FindRectAt(Draw(), 1920.0f - 330.0f - 24.0f, 1080.0f - 88.0f - 24.0f), nullptr);
}

TEST_F(ExampleHUDTest, InTheCarTheRoadPanelStartsWithTheSpeed)
{
	ASSERT_NE(StartPlay(), nullptr);
	// This test has no road, so the speed is the only line the panel can show.
	AKestraneExampleCar* Car = Spawn<AKestraneExampleCar>(FVector(0.0f, 9000.0f, 200.0f));
	// The player's pawn is about to be the car, so the HUD has to reach the character's tutorial
	// steps through the driver; the last check of this test relies on it.
	Car->Driver = Character;
	Character->TutorialFlags = AKestraneExampleCharacter::TutorialCar;
	Player->Possess(Car);
	struct FCase
	{
		float Speed;
		bool bOnRoad;
		const TCHAR* Line;
	};
	// 0.035999972 km/h per cm/s; reversing shows a positive number.
	const FCase Cases[] = {{2000.0f, true, TEXT("72 km/h")}, {-2000.0f, false, TEXT("72 km/h  (off road)")}, {0.0f, true, TEXT("0 km/h")}, {4180.0f, true, TEXT("150 km/h")}};
	for (const FCase& Case : Cases)
	{
		// Set directly with no tick before the draw, so the car's own movement can't change the
		// speed being checked.
		Car->Speed = Case.Speed;
		Car->bOnRoad = Case.bOnRoad;
		const TArray<FRendererCanvasItem>& Items = Draw();
		const FRendererCanvasItem* Speed = FindExactText(Items, Case.Line);
		ASSERT_NE(Speed, nullptr) << TCHAR_TO_UTF8(Case.Line);
		EXPECT_EQ(Speed->Font, GEngine->GetMediumFont()->GetFace());
		// No road within 50 m: the speed line alone, (24 + 16) high.
		const FRendererCanvasItem* Panel = FindRectAt(Items, Speed->Position.X - 14.0f, Speed->Position.Y - 8.0f);
		ASSERT_NE(Panel, nullptr);
		EXPECT_NEAR(Panel->Size.Y, 40.0f, 1e-3f);
		// The panel grows upwards: whatever its number of lines, its bottom edge stays 24 above
		// the canvas's.
		EXPECT_NEAR(Panel->Position.Y + Panel->Size.Y, 1080.0f - 24.0f, 1e-3f);
	}
	const TArray<FRendererCanvasItem>& Items = Draw();
	// The controls line changes with the pawn, so the walking keys must be gone while driving.
	EXPECT_NE(FindText(Items, TEXT("W / S  throttle and brake")), nullptr);
	EXPECT_EQ(FindText(Items, TEXT("W A S D  walk")), nullptr);
	EXPECT_NE(FindText(Items, TEXT("[x]  Press E to drive a car on the roads")), nullptr) << "the driver's steps";
}

TEST_F(ExampleHUDTest, TheExampleGamesKeysReportThroughTheBanner)
{
	AKestraneExampleShowcase* Showcase = Spawn<AKestraneExampleShowcase>(FVector(3000.0f, 0.0f, 300.0f));
	Showcase->Title = FText::FromString(TEXT("The bridge"));
	Showcase->Description = FText::FromString(TEXT("A road over the valley."));
	ASSERT_NE(StartPlay(), nullptr);
	struct FCase
	{
		FKey Key;
		const TCHAR* Title;
		const TCHAR* Text;
	};
	// On foot on a hand-laid map.
	const FCase OnFoot[] = {
		{EKeys::R, TEXT("This map is hand-laid: it has no seed"), TEXT("Press M for the Seeded World, where R makes a new road network.")},
		{EKeys::P, TEXT("Rain"), TEXT("Set Road Weather: one call wets every Kestrane surface and fills the puddles.")},
		{EKeys::P, TEXT("Drying up"), TEXT("Set Road Weather: one call wets every Kestrane surface and fills the puddles.")},
		{EKeys::One, TEXT("The bridge"), TEXT("A road over the valley.")},
	};
	// The order matters for P, which toggles the rain: the first press starts it and the second
	// dries it up, with the same text under both titles.
	for (const FCase& Case : OnFoot)
	{
		Tap(Case.Key);
		EXPECT_EQ(HUD->GetMessageTitle(), FString(Case.Title));
		EXPECT_EQ(HUD->MessageText.ToString(), FString(Case.Text));
	}

	// In the car, R names the car's way out.
	AKestraneExampleCar* Car = Spawn<AKestraneExampleCar>(FVector(0.0f, 9000.0f, 200.0f));
	// The same key gives another text in the car, because M has to wait until the player has got
	// out with E.
	Car->Driver = Character;
	Player->Possess(Car);
	Tap(EKeys::R);
	EXPECT_TRUE(HUD->GetMessageTitle().Contains(TEXT("hand-laid")));
	EXPECT_EQ(HUD->MessageText.ToString(), FString(TEXT("T puts the car back on the road. Press E, then M for the Seeded World, where R makes a new road network.")));
}

TEST_F(ExampleHUDTest, NothingIsDrawnWithoutTheEngineAndTheHUDIsFoundOnlyThroughAPlayer)
{
	ASSERT_NE(StartPlay(), nullptr);
	UEngine* Engine = GEngine;
	GEngine = nullptr;
	// An EXPECT and not an ASSERT: an ASSERT that failed here would leave the test with the engine
	// pointer still null, and the tests after it would inherit that.
	EXPECT_EQ(Draw().Num(), 0);
	GEngine = Engine;
	EXPECT_GT(Draw().Num(), 0);

	EXPECT_EQ(GetExampleHUD(Character), HUD);
	EXPECT_EQ(GetExampleHUD(nullptr), nullptr);
	AKestraneExampleCharacter* Uncontrolled = Spawn<AKestraneExampleCharacter>(FVector(500.0f, 0.0f, 100.0f));
	// A character with no controller has no player to reach a HUD through, so the lookup ends in
	// null, as it does for a null character.
	EXPECT_EQ(GetExampleHUD(Uncontrolled), nullptr);
	// Replaces the player's HUD with the base class. The fixture's HUD is no longer the player's
	// from here on, so nothing below draws with it.
	Player->ClientSetHUD(AHUD::StaticClass());
	EXPECT_EQ(GetExampleHUD(Character), nullptr) << "a plain HUD";

	// Without a HUD the character's messages go nowhere, and without a world a message is timed from 0.
	Character->ToggleRain();
	// Created in the transient package and not spawned, so it belongs to no world and has no clock
	// to read.
	AKestraneExampleHUD* Loose = NewObject<AKestraneExampleHUD>(GetTransientPackage());
	Loose->ShowMessage(FText::FromString(TEXT("T")), FText());
	EXPECT_DOUBLE_EQ(Loose->MessageTime, 0.0);
	// The title was set to "T" just above, yet the getter gives nothing for a HUD with no world.
	EXPECT_EQ(Loose->GetMessageTitle(), FString());
}

namespace
{
	/** A listen server and a client joined in memory, the client playing the example character with the example HUD. */
	class ExampleHUDNetTest : public FExampleNetWorlds
	{
	protected:
		void SetUp() override
		{
			FExampleNetWorlds::SetUp();
			EnsureEngine();
			Canvas = NewObject<UCanvas>(GetTransientPackage());
			Canvas->AddToRoot();
		}

		void TearDown() override
		{
			Canvas->RemoveFromRoot();
			FExampleNetWorlds::TearDown();
		}

		/** Frames of both worlds, the client's HUD drawn after each of the client's. */
		void TickAndDraw(AKestraneExampleHUD* HUD, int32 Frames)
		{
			// The HUD notices a new seed while drawing, so it is drawn every frame; a single draw
			// at the end would skip the states in between, such as a seed that arrives before its
			// roads.
			for (int32 Frame = 0; Frame < Frames; ++Frame)
			{
				TickBoth();
				Canvas->Init(1920, 1080);
				HUD->PostRender(Canvas);
			}
		}

		UCanvas* Canvas = nullptr;
	};
}

TEST_F(ExampleHUDNetTest, AJoiningClientGetsTheHUDAnnouncesNoNetworkButTheFirstNewSeedAfter)
{
	ExamplePlay::SpawnFloor(ServerWorld);
	AKestraneNetwork* ServerNetwork = ExamplePlay::SpawnSmallNetwork(ServerWorld);
	// Generated before the client joins, so that the client meets a finished network, which it
	// must not announce as new.
	ServerNetwork->Generate();
	ASSERT_GT(ServerNetwork->Roads.Num(), 0);
	Start(NM_ListenServer, false);
	TickBoth(2);
	APlayerController* ClientPlayer = ClientWorld->GetFirstLocalPlayerController();
	ASSERT_NE(ClientPlayer, nullptr);
	// The game mode's HUD class reaches the client, where the HUD draws; the server keeps none for it.
	AKestraneExampleHUD* HUD = Cast<AKestraneExampleHUD>(ClientPlayer->GetHUD());
	ASSERT_NE(HUD, nullptr);
	EXPECT_EQ(HUD->GetWorld(), ClientWorld);
	// The server's controller for the joined player is found by name, which is the same in both
	// worlds.
	APlayerController* ServerCopy = FindActor<APlayerController>(ServerWorld, *ClientPlayer->GetName());
	ASSERT_NE(ServerCopy, nullptr);
	EXPECT_EQ(ServerCopy->GetHUD(), nullptr);
	TickAndDraw(HUD, 5);
	AKestraneNetwork* ClientNetwork = FindActor<AKestraneNetwork>(ClientWorld, *ServerNetwork->GetName());
	ASSERT_NE(ClientNetwork, nullptr);
	// The client needs its roads before the silence below means anything, since a network without
	// roads would not be announced anyway.
	ASSERT_EQ(ClientNetwork->Roads.Num(), ServerNetwork->Roads.Num());
	EXPECT_EQ(HUD->GetMessageTitle(), FString()) << "the network that was there when the client joined";
	// The first network is remembered even though it is not announced; the next seed is compared
	// with it.
	EXPECT_EQ(HUD->LastSeed, ServerNetwork->Seed);

	// Pressed by the client's player, yet the new seed is made on the server and has to come back
	// before the client can rebuild.
	ExamplePlay::PressAndRelease(ClientPlayer, EKeys::R);
	TickAndDraw(HUD, 5);
	// Proves that the key press did change the seed, so the announcement checked next can't be
	// left from an earlier state.
	ASSERT_NE(ServerNetwork->Seed, ServerNetwork->PreviousSeed);
	ASSERT_EQ(ClientNetwork->Seed, ServerNetwork->Seed);
	EXPECT_EQ(HUD->GetMessageTitle(), FString(TEXT("New road network")));
	// The client announces the network it has rebuilt, not the one it had.
	const FString Expected = FString::Printf(TEXT("Seed %d: %d roads, %d junctions. The same seed always gives the same network."), ServerNetwork->Seed, ClientNetwork->Roads.Num(), ClientNetwork->Junctions.Num());
	EXPECT_EQ(HUD->MessageText.ToString(), Expected);
	// Reads the items left by the last frame of TickAndDraw, without a new draw.
	EXPECT_NE(FindText(Canvas->GetRendererCanvas().GetItems(), TEXT("Any player can press R; the server picks the seed")), nullptr);
}
