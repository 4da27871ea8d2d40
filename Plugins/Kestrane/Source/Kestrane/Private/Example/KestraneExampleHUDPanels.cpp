// The example HUD's two information panels: the road under the player and the network.

#include "Example/KestraneExampleHUD.h"

#include "Engine/World.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleHUDFrame.h"
#include "Ground/KestraneGroundQuery.h"
#include "Library/KestraneLibrary.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

namespace
{
	/** How far from the pawn the road panel looks for a road, cm. */
	constexpr float RoadSearchDistance = 5000.0f;
	/** cm/s to km/h, as the car's own speedometer rounds it. */
	constexpr float KmhPerCmPerSecond = 0.035999972f;
	constexpr float CmToM = 0.01f;
	constexpr float RoadPanelWidth = 330.0f;
	constexpr float MinNetworkPanelWidth = 330.0f;

	/** "Path", or "<n> lane(s) each way". */
	FString LaneText(int32 Lanes)
	{
		if (Lanes < 1)
		{
			return TEXT("Path");
		}
		return FString::Printf(TEXT("%d lane%s each way"), Lanes, Lanes != 1 ? TEXT("s") : TEXT(""));
	}

	/** The lines about Road at Distance along it: its profile, lanes and width, and how far along it is. */
	void AddRoadLines(const AKestraneRoad& Road, float Distance, TArray<FString>& Lines)
	{
		Lines.Add(ProfileDisplayName(&Road));
		// The road gives half its width in cm: 350 shows as 7.0 m.
		Lines.Add(FString::Printf(TEXT("%s%s, %.1f m wide"), *LaneText(Road.GetLanesPerSide()), Road.IsBridgeAt(Distance) ? TEXT(", bridge") : TEXT(""), 2.0f * Road.GetHalfWidthAt(Distance) * CmToM));
		// Distance counts from StartDistance, not from 0: with a start of 20000, a distance of
		// 25000 shows as 50 m.
		Lines.Add(FString::Printf(TEXT("%.0f m of %.0f m"), (Distance - static_cast<float>(Road.StartDistance)) * CmToM, Road.GetRoadLength() * CmToM));
	}
}

void AKestraneExampleHUD::DrawRoadPanel(const FKestraneExampleHUDFrame& Frame)
{
	if (!Frame.Pawn)
	{
		return;
	}
	TArray<FString> Lines;
	if (Frame.Car)
	{
		// The absolute value shows reversing as a positive speed: -500 cm/s reads 18 km/h.
		Lines.Add(FString::Printf(TEXT("%.0f km/h%s"), FMath::Abs(Frame.Car->Speed * KmhPerCmPerSecond), Frame.Car->bOnRoad ? TEXT("") : TEXT("  (off road)")));
	}
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector SurfaceLocation;
	if (const AKestraneRoad* Road = UKestraneLibrary::FindNearestRoad(this, Frame.Pawn->GetActorLocation(), RoadSearchDistance, Distance, Lateral, SurfaceLocation))
	{
		AddRoadLines(*Road, Distance, Lines);
	}
	// On foot with no road in range there is nothing to report, so not even an empty panel is
	// drawn.
	if (Lines.Num() == 0)
	{
		return;
	}
	const float Width = Frame.Scaled(RoadPanelWidth);
	// In the car near a road there are four lines, so 24 * 4 + 16 = 112. The panel sits on the
	// bottom margin and grows upwards.
	const float Height = Frame.Scaled(24.0f * Lines.Num() + 16.0f);
	const float Left = Frame.ClipX - Width - Frame.Margin;
	const float Top = Frame.ClipY - Height - Frame.Margin;
	DrawRect(KestraneExampleHUDColors::Panel, Left, Top, Width, Height);
	DrawPanelLines(Frame, Lines, Left + Frame.Inset, [&](int32 Index) { return Top + Frame.Scaled(24.0f * Index + 8.0f); }, Lines.Num());
}

void AKestraneExampleHUD::DrawNetworkPanel(const FKestraneExampleHUDFrame& Frame)
{
	UWorld* World = GetWorld();
	TArray<FString> Lines;
	if (const AKestraneNetwork* Network = FindNetwork(World))
	{
		Lines.Add(FString::Printf(TEXT("Seed %d"), Network->Seed));
		Lines.Add(FString::Printf(TEXT("%d roads, %d junctions"), Network->Roads.Num(), Network->Junctions.Num()));
		Lines.Add(TEXT("R  new network    Shift+R  previous seed"));
		if (!HasGround(World))
		{
			Lines.Add(TEXT("Landscape: roads follow it, it can't be reshaped in a running game"));
		}
		if (GetNetMode() != NM_Standalone)
		{
			Lines.Add(TEXT("Any player can press R; the server picks the seed"));
		}
		// Drawing is also where a changed network is noticed, so this must run on every draw that
		// finds one.
		CheckNetworkChange(Network->Seed, Network->Roads.Num(), Network->Junctions.Num());
	}
	else
	{
		Lines.Add(TEXT("Hand-laid map, no seed"));
		Lines.Add(TEXT("M  Seeded World, where R makes a new network"));
	}

	float Widest = 0.0f;
	for (const FString& Line : Lines)
	{
		float LineWidth = 0.0f;
		float LineHeight = 0.0f;
		GetTextSize(Line, LineWidth, LineHeight, Frame.SmallFont, Frame.Scale);
		Widest = FMath::Max(Widest, LineWidth);
	}
	// The 30 is the inset of 14 plus 16 on the right. At scale 1 a widest line of 400 gives 430,
	// and one of 200 stays at 330. The right edge is fixed, so the panel grows to the left.
	const float Width = FMath::Max(Frame.Scaled(MinNetworkPanelWidth), Widest + Frame.Scaled(30.0f));
	const float Left = Frame.ClipX - Width - Frame.Margin;
	DrawRect(KestraneExampleHUDColors::Panel, Left, Frame.Margin, Width, Frame.Scaled(24.0f * (Lines.Num() + 1)));
	// The heading gets a taller row: lines start at 8, 40, 64 and 88, so four lines fit the height
	// of 120. Lines from the third on are grey.
	DrawPanelLines(Frame, Lines, Left + Frame.Inset, [&](int32 Index) { return Frame.Margin + Frame.Scaled(Index == 0 ? 8.0f : 24.0f * Index + 16.0f); }, 2);
}

void AKestraneExampleHUD::CheckNetworkChange(int32 Seed, int32 RoadCount, int32 JunctionCount)
{
	// A network without roads is neither announced nor recorded. If seed 7 was recorded and seed 8
	// first appears with 0 roads, the message waits for the draw in which its roads exist.
	if ((Seed == LastSeed && RoadCount == LastRoadCount) || RoadCount <= 0)
	{
		return;
	}
	// A negative LastRoadCount means nothing has been recorded yet, so the first network is stored
	// silently. The same seed with another road count also updates the record without a message.
	if (LastRoadCount >= 0 && Seed != LastSeed)
	{
		// Grouping is off so that the seed reads 12345, as in the panel, and not 12,345.
		ShowMessage(NSLOCTEXT("KestraneExamples", "NewNetworkTitle", "New road network"),
			FText::Format(NSLOCTEXT("KestraneExamples", "NewNetworkText", "Seed {0}: {1} roads, {2} junctions. The same seed always gives the same network."),
				FText::AsNumber(Seed, &FNumberFormattingOptions::DefaultNoGrouping()), RoadCount, JunctionCount));
	}
	LastSeed = Seed;
	LastRoadCount = RoadCount;
}
