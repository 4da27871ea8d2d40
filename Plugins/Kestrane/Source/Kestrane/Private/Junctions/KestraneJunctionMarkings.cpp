// The junction's markings: the arm roads' lines carried across between arms that continue each
// other, stop lines (give-way dashes at roundabouts), zebra crosswalks and the ring's dashed line.
// Lines that run along a path (through lines, ring dashes) are drawn by the road's own marking
// stage over a path laid out for them; the bars across the arms are flat quads of their own.

#include "Junctions/KestraneJunctionBuild.h"

#include "Junctions/KestraneJunction.h"
#include "Junctions/KestraneJunctionGeometry.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMarking.h"
#include "Road/KestraneMarkingStyle.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

using namespace KestraneJunction;

namespace
{
	/** Only lines within this share of the carriageway half width are carried across (centre and lane lines, not edge lines). */
	constexpr float ThroughLineReach = 0.85f;

	/** A mirrored line this close to the centre line is drawn once, cm. */
	constexpr float MirrorMinOffset = 0.5f;

	/** Every junction marking floats this far above the surface, cm. */
	constexpr float MarkingLift = 1.5f;

	/** With crosswalks the stop line stands this far beyond the crosswalk's width, cm. */
	constexpr float StopLineCrosswalkGap = 150.0f;

	/** A stop line lies from this far in from the (shifted) mouth line towards the centre, cm. */
	constexpr float StopLineSetBack = 40.0f;

	/** A plain stop line is one bar over this part of the entering half, this deep, cm. */
	constexpr float StopBarStart = 0.04f;
	constexpr float StopBarEnd = 0.96f;
	constexpr float StopBarDepth = 45.0f;

	/** Give-way dashes: about one per this length of the entering half (at least two), each over 0.15 to 0.75 of its share, this deep, cm. */
	constexpr float GiveWaySpacing = 70.0f;
	constexpr int32 MinGiveWayDashes = 2;
	constexpr float GiveWayDashStart = 0.15f;
	constexpr float GiveWayDashEnd = 0.75f;
	constexpr float GiveWayDepth = 30.0f;

	/** Crosswalk stripes: 50 wide and 50 apart about the centre line, one per 50 cm of the narrower half beyond 20, from 60 out along the road. */
	constexpr float StripeWidth = 50.0f;
	constexpr float StripePitch = 100.0f;
	constexpr float StripeMargin = 20.0f;
	constexpr float StripesPerCm = 0.02f;
	constexpr float CrosswalkSetOut = 60.0f;
	/** Crosswalk stripes repeat their texture every metre along the road. */
	constexpr float CrosswalkUVPerCm = 0.01f;

	/** The ring gets a dashed middle line from this ring width on, cm; about one dash per 900 cm of the circle, at least 8, each 40 % of its share and 12 wide. */
	constexpr float MinDashedRingWidth = 700.0f;
	constexpr float RingDashSpacing = 900.0f;
	constexpr int32 MinRingDashes = 8;
	constexpr int32 RingDashPoints = 5;
	constexpr float RingDashStep = 0.1f;
	constexpr float RingLineWidth = 12.0f;

	/** Mirror-image candidates (20 degrees either side of straight) differ only by rounding: turns closer than this are equal, and the earlier arm wins. */
	constexpr float PairingTieTolerance = 1.e-5f;

	const FVector Up(0.0f, 0.0f, 1.0f);

	int32 RoundHalfUp(float X)
	{
		return FMath::FloorToInt(X + 0.5f);
	}

	/** A level path sample for the road's marking stage: the line runs along Forward, Right across it. */
	FKestranePathSample LineSample(double Distance, const FVector& Location, const FVector& Forward, const FVector& Right)
	{
		FKestranePathSample Sample;
		Sample.Distance = Distance;
		Sample.Location = Location;
		Sample.Forward = Forward;
		Sample.Right = Right;
		Sample.Up = Up;
		return Sample;
	}

	/**
	 * One marking drawn by the road's stage along Path (dashes phased from its start), on no
	 * cross-section: the path carries the heights, and the line floats Lift above it. Every piece
	 * is drawn, however short, with its texture once along it.
	 */
	void DrawAlong(const TArray<FKestranePathSample>& Path, const FKestraneMarking& Marking, float Lift, FKestraneMeshBuilder& Builder)
	{
		FKestraneMarking Line = Marking;
		Line.Offset = 0.0f;
		Line.bMirror = false;
		FKestraneMarkingStyle Style;
		Style.Lift = Lift;
		Style.MinLength = 0.0;
		Style.bUnitU = true;
		static const FKestraneCrossSection NoParts;
		AKestraneRoad::BuildMarkings(Path, 0, Path.Num() - 1, Path[0].Distance, NoParts, { Line }, Builder, Path[0].Distance, Path.Last().Distance, Style);
	}

	/** Where a through line meets a mouth: the surface at a lateral offset (cm, + right along the frame), lifted along the frame's Up. */
	FVector LinePoint(const FKestraneArmMouth& Mouth, float Offset)
	{
		const FKestranePathSample& Frame = Mouth.Frame;
		const float Height = Mouth.CrossSection.HeightAtOffset(Offset, Frame.WidthScale, 1.0f, false) + MarkingLift;
		return Frame.Location + Frame.Right * Offset + Frame.Up * Height;
	}

	/** A road line carried straight across from mouth A to mouth B at a pass's offset on A (and Sign times it on B). */
	void DrawThroughLine(const FKestraneArmMouth& A, const FKestraneArmMouth& B, float Offset, float Sign, const FKestraneMarking& Marking, FKestraneMeshBuilder& Builder)
	{
		// Lifted at each end along its own road's Up, so the line is straight between the lifted points.
		const FVector From = LinePoint(A, Offset * A.Frame.WidthScale);
		const FVector To = LinePoint(B, Offset * Sign * B.Frame.WidthScale);
		const float Length = FVector::Dist(From, To);
		if (Length <= 0.0f)
		{
			return;
		}
		const FVector Along = (To - From) / Length;
		const FVector Across = FVector(-Along.Y, Along.X, 0.0f).GetSafeNormal();
		const TArray<FKestranePathSample> Path = { LineSample(0.0, From, Along, Across), LineSample(Length, To, Along, Across) };
		DrawAlong(Path, Marking, 0.0f, Builder);
	}

	void DrawThroughLines(const FKestraneJunctionBuild& Build, const TArray<int32>& StraightPartner, FKestraneMeshBuilder& Builder)
	{
		TArray<FKestraneMarking> Markings;
		for (int32 Index = 0; Index < StraightPartner.Num(); ++Index)
		{
			const int32 Partner = StraightPartner[Index];
			if (Partner <= Index)
			{
				continue;
			}
			const FKestraneArmMouth& A = Build.Mouths[Index];
			const FKestraneArmMouth& B = Build.Mouths[Partner];
			A.Profile->GetMarkings(Markings);
			const float HalfWidth = CarriagewayEdgeOffset(A.CrossSection, true, A.Frame.WidthScale, 1.0f);
			// Two starts (or two ends) meet head to head: the roads run opposite ways, so B's offsets flip.
			const float Sign = Build.Junction.Arms[Index].bAtStart == Build.Junction.Arms[Partner].bAtStart ? -1.0f : 1.0f;
			for (const FKestraneMarking& Marking : Markings)
			{
				if (!Marking.Material || FMath::Abs(Marking.Offset) > ThroughLineReach * HalfWidth)
				{
					continue;
				}
				DrawThroughLine(A, B, Marking.Offset, Sign, Marking, Builder);
				if (Marking.bMirror && FMath::Abs(Marking.Offset) > MirrorMinOffset)
				{
					DrawThroughLine(A, B, -Marking.Offset, Sign, Marking, Builder);
				}
			}
		}
	}

	/** A flat quad of four corners in order, facing Normal, with its UVs. */
	void AddQuad(FKestraneMeshSection& Section, const FVector (&Corners)[4], const FVector2D (&UVs)[4], const FVector& Normal, const FVector& Tangent)
	{
		int32 Indices[4];
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Indices[Corner] = Section.AddVertex(Corners[Corner], Normal, UVs[Corner], Tangent, KestraneChunk::PlainColour);
		}
		Section.AddTriangle(Indices[0], Indices[1], Indices[2], Normal);
		Section.AddTriangle(Indices[0], Indices[2], Indices[3], Normal);
	}

	/** The mouth's outward direction along the road. */
	FVector OutAlongRoad(const FKestraneArmMouth& Mouth, const FKestraneJunctionArm& Arm)
	{
		return Arm.bAtStart ? Mouth.Frame.Forward : -Mouth.Frame.Forward;
	}

	void DrawStopLine(const FKestraneJunctionBuild& Build, int32 ArmIndex, FKestraneMeshBuilder& Builder)
	{
		const FKestraneArmMouth& Mouth = Build.Mouths[ArmIndex];
		const FKestraneJunctionArm& Arm = Build.Junction.Arms[ArmIndex];
		const UKestraneProfile& Profile = *Mouth.Profile;
		FKestraneMeshSection& Section = Builder.GetSection(Profile.MarkingMaterial, false);
		// With crosswalks the stop line stands on the road behind the crosswalk.
		const FVector Shift = Profile.bCrosswalks ? OutAlongRoad(Mouth, Arm) * (Profile.CrosswalkWidth + StopLineCrosswalkGap) : FVector::ZeroVector;
		const FVector Start = Mouth.MouthPoints[Mouth.StopFirst] + Shift;
		const FVector Edge = Mouth.MouthPoints[Mouth.StopLast] + Shift - Start;
		const FVector Inward(-Arm.Direction.X, -Arm.Direction.Y, 0.0f);

		const auto AddBar = [&](float From, float To, float Depth)
		{
			const FVector E0 = Start + Edge * From + Up * MarkingLift;
			const FVector E1 = Start + Edge * To + Up * MarkingLift;
			const FVector Corners[4] = { E0 + Inward * StopLineSetBack, E1 + Inward * StopLineSetBack, E1 + Inward * (StopLineSetBack + Depth), E0 + Inward * (StopLineSetBack + Depth) };
			const FVector2D UVs[4] = { FVector2D(0.0f, 0.0f), FVector2D(1.0f, 0.0f), FVector2D(1.0f, 1.0f), FVector2D(0.0f, 1.0f) };
			AddQuad(Section, Corners, UVs, Up, Inward);
		};
		if (!Build.Junction.bRoundabout)
		{
			AddBar(StopBarStart, StopBarEnd, StopBarDepth);
			return;
		}
		const int32 Count = FMath::Max(RoundHalfUp(Edge.Size() / GiveWaySpacing), MinGiveWayDashes);
		for (int32 Dash = 0; Dash < Count; ++Dash)
		{
			AddBar((Dash + GiveWayDashStart) / Count, (Dash + GiveWayDashEnd) / Count, GiveWayDepth);
		}
	}

	void DrawCrosswalk(const FKestraneJunctionBuild& Build, int32 ArmIndex, FKestraneMeshBuilder& Builder)
	{
		const FKestraneArmMouth& Mouth = Build.Mouths[ArmIndex];
		const UKestraneProfile& Profile = *Mouth.Profile;
		const FKestranePathSample& Frame = Mouth.Frame;
		FKestraneMeshSection& Section = Builder.GetSection(Profile.MarkingMaterial, false);
		const FVector Out = OutAlongRoad(Mouth, Build.Junction.Arms[ArmIndex]);
		const float HalfWidth = FMath::Min(CarriagewayEdgeOffset(Mouth.CrossSection, false, Frame.WidthScale, 1.0f), CarriagewayEdgeOffset(Mouth.CrossSection, true, Frame.WidthScale, 1.0f));
		const int32 Count = FMath::Max(RoundHalfUp((HalfWidth - StripeMargin) * StripesPerCm), 1);
		const float First = StripeWidth / 2.0f - StripeWidth * Count;
		const float Width = Profile.CrosswalkWidth;
		const float ULength = Width * CrosswalkUVPerCm;
		const auto StripePoint = [&](float Offset)
		{
			// Stripe offsets follow the centre line, not the width scale.
			const float Height = Mouth.CrossSection.HeightAtOffset(Offset, Frame.WidthScale, 1.0f, false) + MarkingLift;
			return Frame.Location + Frame.Right * Offset + Frame.Up * Height + Out * CrosswalkSetOut;
		};
		for (int32 Stripe = 0; Stripe < Count; ++Stripe)
		{
			const float Low = First + StripePitch * Stripe;
			const FVector P0 = StripePoint(Low);
			const FVector P1 = StripePoint(Low + StripeWidth);
			const FVector Corners[4] = { P0, P1, P1 + Out * Width, P0 + Out * Width };
			const FVector2D UVs[4] = { FVector2D(0.0f, 0.0f), FVector2D(0.0f, 1.0f), FVector2D(ULength, 1.0f), FVector2D(ULength, 0.0f) };
			AddQuad(Section, Corners, UVs, Frame.Up, Out);
		}
	}

	/** The ring's middle line: dashes along the circle, drawn by the road's marking stage over five points each. */
	void DrawRingDashes(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder)
	{
		const float Radius = Build.RingWidth / 2.0f + Build.Junction.IslandRadius;
		const int32 Count = FMath::Max(RoundHalfUp(Radius * UE_TWO_PI / RingDashSpacing), MinRingDashes);
		FKestraneMarking Line;
		Line.Width = RingLineWidth;
		Line.Material = Build.Profile.MarkingMaterial;
		TArray<FKestranePathSample> Path;
		for (int32 Dash = 0; Dash < Count; ++Dash)
		{
			Path.Reset();
			for (int32 Point = 0; Point < RingDashPoints; ++Point)
			{
				const float Angle = (UE_TWO_PI / Count) * (Dash + RingDashStep * Point);
				const FVector Radial(FMath::Cos(Angle), FMath::Sin(Angle), 0.0f);
				// The length along the ring in double, so the texture's quarters along a dash come out exact.
				const double Along = static_cast<double>(Radius) * UE_TWO_PI / Count * (Dash + static_cast<double>(RingDashStep) * Point);
				// Right points away from the centre: the line's low edge is the dash's inner edge.
				Path.Add(LineSample(Along, Build.Centre + Radial * Radius, FVector(-Radial.Y, Radial.X, 0.0f), Radial));
			}
			DrawAlong(Path, Line, MarkingLift, Builder);
		}
	}
}

void AKestraneJunction::FindStraightPartners(const TArray<FKestraneJunctionArm>& InArms, const TArray<const UKestraneProfile*>& ArmProfiles, TArray<int32>& OutStraightPartner)
{
	const int32 NumArms = InArms.Num();
	OutStraightPartner.Init(INDEX_NONE, NumArms);
	for (int32 Index = 0; Index < NumArms; ++Index)
	{
		if (OutStraightPartner[Index] != INDEX_NONE)
		{
			continue;
		}
		int32 Best = INDEX_NONE;
		float BestOff = StraightTolerance;
		for (int32 Other = 0; Other < NumArms; ++Other)
		{
			if (Other == Index || OutStraightPartner[Other] != INDEX_NONE || ArmProfiles[Other] != ArmProfiles[Index])
			{
				continue;
			}
			const float Off = FMath::Abs(WrapGap(InArms[Other].Angle - InArms[Index].Angle) - UE_PI);
			const bool bFirst = Best == INDEX_NONE && Off < StraightTolerance;
			if (bFirst || (Best != INDEX_NONE && Off < BestOff - PairingTieTolerance))
			{
				Best = Other;
				BestOff = Off;
			}
		}
		if (Best != INDEX_NONE)
		{
			OutStraightPartner[Index] = Best;
			OutStraightPartner[Best] = Index;
		}
	}
}

namespace KestraneJunction
{
	void BuildJunctionMarkings(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder)
	{
		const AKestraneJunction& Junction = Build.Junction;
		const TArray<FKestraneJunctionArm>& Arms = Junction.Arms;
		const int32 NumArms = Arms.Num();

		TArray<int32> StraightPartner;
		StraightPartner.Init(INDEX_NONE, NumArms);
		if (!Junction.bRoundabout && NumArms >= 2)
		{
			TArray<const UKestraneProfile*> Profiles;
			for (const FKestraneArmMouth& Mouth : Build.Mouths)
			{
				Profiles.Add(Mouth.Profile);
			}
			AKestraneJunction::FindStraightPartners(Arms, Profiles, StraightPartner);
		}

		DrawThroughLines(Build, StraightPartner, Builder);
		for (int32 Index = 0; Index < NumArms && NumArms >= 3; ++Index)
		{
			const FKestraneArmMouth& Mouth = Build.Mouths[Index];
			if (StraightPartner[Index] == INDEX_NONE && Mouth.Profile->bStopLines && Mouth.Profile->MarkingMaterial && Mouth.StopFirst < Mouth.StopLast)
			{
				DrawStopLine(Build, Index, Builder);
			}
		}
		for (int32 Index = 0; Index < NumArms && NumArms >= 3; ++Index)
		{
			const FKestraneArmMouth& Mouth = Build.Mouths[Index];
			if (Mouth.Profile->bCrosswalks && Mouth.Profile->MarkingMaterial && Mouth.MouthPoints.Num() >= 2)
			{
				DrawCrosswalk(Build, Index, Builder);
			}
		}
		if (Junction.bRoundabout && Build.Profile.MarkingMaterial && Build.RingWidth >= MinDashedRingWidth)
		{
			DrawRingDashes(Build, Builder);
		}
	}
}
