// The junction's corner sides: round each corner curve the donor arm's kerbs, sidewalks and verges
// go on, with the edge blend strip and a skirt below the outermost part, then the surface skirt
// below every corner. Each corner is laid out as a row of path samples (one per corner point, its
// Right the corner's outward normal) so the road's own surface stages build it.

#include "Junctions/KestraneJunctionBuild.h"

#include "Junctions/KestraneJunction.h"
#include "Junctions/KestraneJunctionGeometry.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneSideRows.h"
#include "Road/KestraneSurface.h"
#include "Road/KestraneSurfaceInputs.h"

namespace
{
	/** A donor must be wider outside its carriageway than this, cm, to take over a corner from the arm it follows. */
	constexpr float DonorWidthMargin = 1.0f;

	/** The surface skirt hangs at least this deep, cm, so the junction's edge never shows a gap. */
	constexpr float MinSurfaceSkirtDepth = 30.0f;

	/** The surface skirt's texture advances this much per corner point. */
	constexpr float SurfaceSkirtUStep = 0.25f;

	/** Where a corner's point stands and which way is out: one path sample per corner point, level (Up +Z). */
	struct FCornerFrames
	{
		TArray<FKestranePathSample> Samples;
	};

	/** Outward normals (away from the centre) and running lengths along the corner's points. */
	FCornerFrames MakeCornerFrames(const TArray<FVector>& Points, const FVector& Centre, float WidthScale)
	{
		FCornerFrames Frames;
		const int32 Count = Points.Num();
		Frames.Samples.SetNum(Count);
		double Length = 0.0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FVector Chord = Points[FMath::Min(Index + 1, Count - 1)] - Points[FMath::Max(Index - 1, 0)];
			const FVector2D Tangent = FVector2D(Chord.X, Chord.Y).GetSafeNormal();
			FVector Normal(-Tangent.Y, Tangent.X, 0.0f);
			if (((Points[Index] - Centre) | Normal) < 0.0f)
			{
				Normal = -Normal;
			}
			if (Index > 0)
			{
				Length += FVector::Dist(Points[Index - 1], Points[Index]);
			}
			FKestranePathSample& Sample = Frames.Samples[Index];
			Sample.Distance = Length;
			Sample.Location = Points[Index];
			Sample.Right = Normal;
			Sample.Forward = FVector(-Normal.Y, Normal.X, 0.0f);
			Sample.Up = FVector(0.0f, 0.0f, 1.0f);
			Sample.WidthScale = WidthScale;
		}
		return Frames;
	}

	/** The side of an arm's road that faces the corner: the arm's right looking out for the corner it starts, its left for the corner it ends. */
	bool FacingRoadRight(const FKestraneJunctionArm& Arm, bool bCornerStartsHere)
	{
		return bCornerStartsHere ? Arm.bAtStart : !Arm.bAtStart;
	}

	/** A cross-section with one side's parts as its right side and none on the left, so a stage that builds both sides builds that one. */
	FKestraneCrossSection OneSided(const FKestraneCrossSection& CrossSection, bool bRight)
	{
		FKestraneCrossSection Result;
		Result.RightParts = CrossSection.GetParts(bRight);
		Result.bSingleTrack = CrossSection.bSingleTrack;
		Result.bFadeVergeEdge = CrossSection.bFadeVergeEdge;
		return Result;
	}

	bool HasEdgeBlend(const UKestraneProfile& Profile)
	{
		return Profile.EdgeBlendMaterial && Profile.EdgeBlendWidth > 1.0f;
	}

	/**
	 * The road's edge blend round the corner, from the blend arm's side that faces it: its samples
	 * stand on the carriageway edge line pushed back by the edge's offset Ec, so the strip's lines
	 * land at the same distances from the corner as they do from the road's edge.
	 */
	void BuildCornerEdgeBlend(const FKestraneJunctionBuild& Build, const FKestraneJunctionCorner& Corner, int32 BlendArm, bool bCornerStartsHere, FKestraneMeshBuilder& Builder)
	{
		const FKestraneArmMouth& Mouth = Build.Mouths[BlendArm];
		const FKestraneJunctionArm& Arm = Build.Junction.Arms[BlendArm];
		const FKestraneCrossSection BlendSide = OneSided(Mouth.CrossSection, FacingRoadRight(Arm, bCornerStartsHere));
		const float WidthScale = Mouth.Frame.WidthScale;
		TArray<FKestraneCrossSectionSpan> Spans;
		BlendSide.GetSpans(true, WidthScale, 1.0f, false, Spans);
		const KestraneJunction::FCarriagewayEdge Edge = KestraneJunction::FindCarriagewayEdge(Spans);

		FCornerFrames Frames = MakeCornerFrames(Corner.Points, Build.Centre, WidthScale);
		for (FKestranePathSample& Sample : Frames.Samples)
		{
			Sample.Location = Sample.Location - Sample.Right * Edge.Offset - FVector(0.0f, 0.0f, Edge.Height);
		}
		const FKestraneSurfaceInputs Inputs{ BlendSide, *Mouth.Profile };
		KestraneSurface::BuildEdgeBlend(Inputs, Frames.Samples, 0, Frames.Samples.Num() - 1, Builder);
	}

	/** The donor's parts outside its carriageway round one corner, and the skirt below the outermost. */
	void BuildCornerParts(const FKestraneJunctionBuild& Build, const FKestraneJunctionCorner& Corner, int32 Donor, bool bCornerStartsHere, FKestraneMeshBuilder& Builder)
	{
		const FKestraneArmMouth& Mouth = Build.Mouths[Donor];
		const bool bRight = FacingRoadRight(Build.Junction.Arms[Donor], bCornerStartsHere);
		const float WidthScale = Mouth.Frame.WidthScale;
		TArray<FKestraneCrossSectionSpan> Spans;
		Mouth.CrossSection.GetSpans(bRight, WidthScale, 1.0f, false, Spans);
		// Heights land relative to the corner point, which stands at the carriageway edge's height e.
		const KestraneJunction::FCarriagewayEdge Edge = KestraneJunction::FindCarriagewayEdge(Spans);

		int32 FirstOuter = 0;
		while (FirstOuter < Spans.Num() && FKestraneCrossSection::IsCarriagewayKind(Spans[FirstOuter].Kind))
		{
			++FirstOuter;
		}
		const int32 NumOuter = Spans.Num() - FirstOuter;
		if (NumOuter == 0)
		{
			return;
		}

		// A part height y stands at p.Z - e + y.
		const FCornerFrames Frames = MakeCornerFrames(Corner.Points, Build.Centre, WidthScale);
		FKestraneSideRows Rows;
		Rows.SideSign = 1.0f;
		Rows.NumSamples = Frames.Samples.Num();
		Rows.NumSpans = NumOuter;
		Rows.Spans.Reserve(Rows.NumSamples * NumOuter);
		Rows.Points.Reserve(Rows.NumSamples * (NumOuter + 1));
		for (const FKestranePathSample& Sample : Frames.Samples)
		{
			const FVector Base = Sample.Location - FVector(0.0f, 0.0f, Edge.Height);
			Rows.Points.Add(Base + Sample.Right * (Spans[FirstOuter].InnerOffset - Edge.Offset));
			for (int32 Index = FirstOuter; Index < Spans.Num(); ++Index)
			{
				Rows.Spans.Add(Spans[Index]);
				Rows.Points.Add(Base + Sample.Right * (Spans[Index].OuterOffset - Edge.Offset));
			}
		}

		FKestraneSurfaceInputs Inputs{ Mouth.CrossSection, Build.Profile };
		Inputs.bCollision = Build.Junction.bCollision;
		Inputs.bPlainColours = true;
		Inputs.SkirtDepth = FMath::Max(Mouth.Profile->SkirtDepth, Build.Junction.MinSkirtDepth);
		KestraneSurface::BuildSpanStrips(Inputs, Frames.Samples, 0, Rows, Builder);
		KestraneSurface::BuildSkirt(Inputs, Frames.Samples, 0, false, Rows, Builder);
	}

	/** The skirt hung below every corner curve, facing away from the centre; the mouths join the roads and get none. */
	void BuildSurfaceSkirt(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder)
	{
		const AKestraneJunction& Junction = Build.Junction;
		if (Junction.bRoundabout && Junction.MinSkirtDepth <= 0.0f)
		{
			return;
		}
		// A zero-width span at the corner line in the surface material: its skirt hangs from the line itself.
		FKestraneCrossSectionSpan Edge;
		Edge.Material = Build.SurfaceMaterial;
		const FKestraneCrossSection NoParts;
		FKestraneSurfaceInputs Inputs{ NoParts, Build.Profile };
		Inputs.SkirtDepth = FMath::Max3(Build.Profile.SkirtDepth, MinSurfaceSkirtDepth, Junction.MinSkirtDepth);

		for (const FKestraneJunctionCorner& Corner : Build.Corners)
		{
			const int32 Count = Corner.Points.Num();
			TArray<FKestranePathSample> Samples;
			Samples.SetNum(Count);
			FKestraneSideRows Rows;
			Rows.NumSamples = Count;
			Rows.NumSpans = 1;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const FVector Radial = KestraneJunction::RadialDirection(Build.Centre, Corner.Points[Index]);
				FKestranePathSample& Sample = Samples[Index];
				// The skirt's texture runs a quarter repeat per point.
				Sample.Distance = SurfaceSkirtUStep * Index * Build.TextureRepeat;
				Sample.Location = Corner.Points[Index];
				Sample.Right = Radial;
				Sample.Forward = FVector(-Radial.Y, Radial.X, 0.0f);
				Sample.Up = FVector(0.0f, 0.0f, 1.0f);
				Rows.Spans.Add(Edge);
				Rows.Points.Add(Corner.Points[Index]);
				Rows.Points.Add(Corner.Points[Index]);
			}
			KestraneSurface::BuildSkirt(Inputs, Samples, 0, false, Rows, Builder);
		}
	}
}

namespace KestraneJunction
{
	void BuildCornerSides(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder)
	{
		const TArray<FKestraneJunctionArm>& Arms = Build.Junction.Arms;
		const int32 NumArms = Arms.Num();
		for (const FKestraneJunctionCorner& Corner : Build.Corners)
		{
			if (Corner.Points.Num() < 2)
			{
				continue;
			}
			const int32 Index = Corner.ArmIndex;
			const int32 Next = (Index + 1) % NumArms;
			// The corner continues the arm it starts at, unless the next arm is clearly wider outside its carriageway.
			const bool bNextDonates = NumArms >= 2 && Arms[Next].ExtraWidth > Arms[Index].ExtraWidth + DonorWidthMargin;
			const int32 Donor = bNextDonates ? Next : Index;
			const int32 Other = bNextDonates ? Index : Next;

			const bool bDonorBlends = HasEdgeBlend(*Build.Mouths[Donor].Profile);
			const int32 BlendArm = bDonorBlends ? Donor : Other;
			if (HasEdgeBlend(*Build.Mouths[BlendArm].Profile))
			{
				BuildCornerEdgeBlend(Build, Corner, BlendArm, BlendArm == Index, Builder);
			}
			BuildCornerParts(Build, Corner, Donor, Donor == Index, Builder);
		}
		BuildSurfaceSkirt(Build, Builder);
	}
}
