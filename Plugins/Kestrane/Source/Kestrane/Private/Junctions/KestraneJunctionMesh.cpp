// AKestraneJunction::BuildJunctionMesh: the arms' mouths, the outline with its corners, the
// surface (a fan, or a ring round a kerbed island) and the ground polygon.

#include "Junctions/KestraneJunction.h"

#include "Components/SplineComponent.h"
#include "Junctions/KestraneJunctionBuild.h"
#include "Junctions/KestraneJunctionGeometry.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"

using namespace KestraneJunction;

namespace
{
	/** Inner points of a quadratic corner: twelve segments. */
	constexpr int32 CurveSegments = 12;

	/** Inner points of a straight edge, at quarters. */
	constexpr int32 StraightSegments = 4;

	/** A plain outside arc has segments of at most 8 degrees (45 a turn), at least three. */
	constexpr float ArcSegmentsPerTurn = 45.0f;
	constexpr int32 MinArcSegments = 3;

	/** A ring arc has segments of at most 5 degrees (72 a turn), at least four. */
	constexpr float RingSegmentsPerTurn = 72.0f;
	constexpr int32 MinRingSegments = 4;

	/** The ring edge eases from a mouth to the ring radius over 0.45 of the sweep, at most 0.55 rad, at least 0.01 rad. */
	constexpr float RingBlendShare = 0.45f;
	constexpr float MaxRingBlend = 0.55f;
	constexpr float MinRingBlend = 0.01f;

	/** Edge lines this close to parallel meet nowhere useful: the corner bends about the midpoint instead. */
	constexpr float ParallelCross = 1.e-4f;

	/** Ring vertex colours: G is one lane in (0.125), B the full junction fade; the inner edge carries R 0.75. */
	constexpr float RingOuterG = 0.125f;
	constexpr float RingInnerR = 0.75f;

	/** The island kerb reaches this far below the centre, cm. */
	constexpr float IslandKerbDepth = 20.0f;
	/** The island's top rises this far above its rim in the middle, cm. */
	constexpr float IslandDome = 10.0f;
	/** The island is drawn in 48 steps of 7.5 degrees. */
	constexpr int32 IslandSteps = 48;
	constexpr float IslandStepAngle = 0.1308997f;
	/** The island kerb's texture advances this much per step. */
	constexpr float IslandKerbUStep = 0.125f;

	using KestraneChunk::PlainColour;
	const FVector Up(0.0f, 0.0f, 1.0f);
	const FVector TangentX(1.0f, 0.0f, 0.0f);

	/** The surface material: JunctionMaterial, else the surface (or its override) of the widest arm using the effective profile, else that profile's surface. */
	UMaterialInterface* ChooseSurfaceMaterial(const TArray<FKestraneJunctionArm>& Arms, const UKestraneProfile& EffectiveProfile)
	{
		if (EffectiveProfile.JunctionMaterial)
		{
			return EffectiveProfile.JunctionMaterial;
		}
		UMaterialInterface* Material = EffectiveProfile.GetMaterialForKind(EKestranePartKind::Surface);
		float BestWidth = -1.0f;
		for (const FKestraneJunctionArm& Arm : Arms)
		{
			const AKestraneRoad* const Road = Arm.Road.Get();
			if (!Road)
			{
				continue;
			}
			const UKestraneProfile& RoadProfile = KestraneChunk::ProfileOrFallback(Road->Profile);
			const float Width = Arm.RightHalfWidth + Arm.LeftHalfWidth;
			if (&RoadProfile == &EffectiveProfile && Width > BestWidth)
			{
				BestWidth = Width;
				Material = Road->SurfaceMaterialOverride ? Road->SurfaceMaterialOverride : RoadProfile.GetMaterialForKind(EKestranePartKind::Surface);
			}
		}
		return Material;
	}

	/** The road's frame where the arm meets the junction: its end sample, or, before the road is built, a level frame on the spline at the trim. */
	FKestranePathSample MouthFrame(const AKestraneRoad& Road, const FKestraneJunctionArm& Arm, const FVector& Centre)
	{
		if (Road.Samples.Num() >= 2)
		{
			return Arm.bAtStart ? Road.Samples[0] : Road.Samples.Last();
		}
		const float Exit = Road.FindExitDistance(Centre, Arm.TrimDistance, Arm.bAtStart);
		const float Distance = Arm.bAtStart ? Exit : Road.Spline->GetSplineLength() - Exit;
		FKestranePathSample Frame;
		Frame.Location = Road.Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
		Frame.Location.Z = Centre.Z;
		const FVector Along = Road.Spline->GetDirectionAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
		Frame.Forward = FVector(Along.X, Along.Y, 0.0f).GetSafeNormal();
		Frame.Right = FVector(-Frame.Forward.Y, Frame.Forward.X, 0.0f);
		Frame.Up = Up;
		Frame.WidthScale = Road.WidthMultiplier;
		return Frame;
	}

	/** Outer edges (offset and height) of the side's leading run of carriageway spans, centre outward. */
	void CarriagewayEdges(const FKestraneCrossSection& CrossSection, bool bRight, const FKestranePathSample& Frame, TArray<FKestraneCrossSectionSpan>& Scratch, TArray<FCarriagewayEdge>& OutEdges)
	{
		OutEdges.Reset();
		CrossSection.GetSpans(bRight, Frame.WidthScale, Frame.TaperScale, false, Scratch);
		for (const FKestraneCrossSectionSpan& Span : Scratch)
		{
			if (!FKestraneCrossSection::IsCarriagewayKind(Span.Kind))
			{
				break;
			}
			OutEdges.Add(FCarriagewayEdge{ Span.OuterOffset, Span.OuterHeight });
		}
	}

	FKestraneArmMouth BuildMouth(const FKestraneJunctionArm& Arm, const FVector& Centre, TArray<FKestraneCrossSectionSpan>& Scratch)
	{
		const AKestraneRoad& Road = *Arm.Road.Get();
		FKestraneArmMouth Mouth;
		Mouth.Profile = &KestraneChunk::ProfileOrFallback(Road.Profile);
		Mouth.CrossSection = Road.CrossSection;
		if (Mouth.CrossSection.RightParts.Num() == 0)
		{
			// Never built: measured from its profile, so a junction can be built before its roads.
			Mouth.CrossSection.Fill(*Mouth.Profile);
		}
		Mouth.Frame = MouthFrame(Road, Arm, Centre);

		// Looking out, the arm's left is the road's left at its start and its right at its end.
		const float Sign = Arm.bAtStart ? 1.0f : -1.0f;
		TArray<FCarriagewayEdge> LeftEdges;
		TArray<FCarriagewayEdge> RightEdges;
		CarriagewayEdges(Mouth.CrossSection, !Arm.bAtStart, Mouth.Frame, Scratch, LeftEdges);
		CarriagewayEdges(Mouth.CrossSection, Arm.bAtStart, Mouth.Frame, Scratch, RightEdges);

		// Signed along the frame's Right, from the arm's left edge (looking out) to its right edge,
		// each at the carriageway's own height there, so the mouth matches the road's last row.
		const FKestranePathSample& Frame = Mouth.Frame;
		TArray<FCarriagewayEdge> Edges;
		Edges.Reserve(LeftEdges.Num() + RightEdges.Num() + 1);
		for (int32 Index = LeftEdges.Num() - 1; Index >= 0; --Index)
		{
			Edges.Add(FCarriagewayEdge{ -Sign * LeftEdges[Index].Offset, LeftEdges[Index].Height });
		}
		Edges.Add(FCarriagewayEdge{ 0.0f, Mouth.CrossSection.HeightAtOffset(0.0f, Frame.WidthScale, Frame.TaperScale, false) });
		for (const FCarriagewayEdge& Edge : RightEdges)
		{
			Edges.Add(FCarriagewayEdge{ Sign * Edge.Offset, Edge.Height });
		}

		float Widest = 1.0f;
		for (const FCarriagewayEdge& Edge : Edges)
		{
			Widest = FMath::Max(Widest, FMath::Abs(Edge.Offset));
		}
		for (const FCarriagewayEdge& Edge : Edges)
		{
			Mouth.MouthPoints.Add(Frame.Location + Frame.Right * Edge.Offset + Frame.Up * Edge.Height);
			Mouth.EdgeCoords.Add(FMath::Abs(Edge.Offset) / Widest);
		}

		// Traffic enters on the half left of the centre looking out, or right of it when it keeps left.
		const int32 CentreIndex = LeftEdges.Num();
		Mouth.StopFirst = Mouth.Profile->bLeftHandTraffic ? CentreIndex : 0;
		Mouth.StopLast = Mouth.Profile->bLeftHandTraffic ? Edges.Num() - 1 : CentreIndex;
		return Mouth;
	}

	/** Point W of the quadratic corner from A to B about Control: XY on the curve, Z straight from A's to B's. */
	FVector CurvePoint(const FVector& A, const FVector2D& Control, const FVector& B, float W)
	{
		const float InvW = 1.0f - W;
		const float X = InvW * InvW * A.X + 2.0f * InvW * W * Control.X + W * W * B.X;
		const float Y = InvW * InvW * A.Y + 2.0f * InvW * W * Control.Y + W * W * B.Y;
		return FVector(X, Y, A.Z + (B.Z - A.Z) * W);
	}

	/** Whether the corner's points, from A to B, keep turning one way about the centre, so that the fan from the centre covers the corner once. */
	bool CurveTurnsAboutCentre(const FVector& Centre, const FVector& A, const FVector2D& Control, const FVector& B)
	{
		const FVector2D C(Centre.X, Centre.Y);
		FVector2D Previous = FVector2D(A.X, A.Y) - C;
		for (int32 Step = 1; Step <= CurveSegments; ++Step)
		{
			const FVector Point = Step < CurveSegments ? CurvePoint(A, Control, B, static_cast<float>(Step) / CurveSegments) : B;
			const FVector2D Current = FVector2D(Point.X, Point.Y) - C;
			if (FVector2D::CrossProduct(Previous, Current) < 0.0f)
			{
				return false;
			}
			Previous = Current;
		}
		return true;
	}

	/** A corner that needs the radius: a quadratic from A to B bent towards where the two carriageway edge lines meet. */
	void AddCurvePoints(const FVector& Centre, const FVector& A, const FVector& B, const FVector2D& DirectionA, const FVector2D& DirectionB, TArray<FVector>& OutPoints)
	{
		const FVector2D U = -DirectionA;
		const FVector2D V = -DirectionB;
		const float Cross = U.X * V.Y - U.Y * V.X;
		const FVector2D Midpoint((A.X + B.X) / 2.0f, (A.Y + B.Y) / 2.0f);
		FVector2D Control = Midpoint;
		if (FMath::Abs(Cross) >= ParallelCross)
		{
			const float T = ((B.X - A.X) * V.Y - (B.Y - A.Y) * V.X) / Cross;
			const FVector2D Meeting = FVector2D(A.X, A.Y) + U * T;
			// Lines that meet behind the first mouth point would bend the corner outwards. Mouths far
			// out on roads that curve away from their arms' directions can have lines that meet beyond
			// the centre: bent there the corner would turn back, and the fan would fold over ground
			// outside the outline, so it runs straight instead where that keeps it turning one way.
			if (T > 0.0f && (CurveTurnsAboutCentre(Centre, A, Meeting, B) || !CurveTurnsAboutCentre(Centre, A, Midpoint, B)))
			{
				Control = Meeting;
			}
		}
		for (int32 Step = 1; Step < CurveSegments; ++Step)
		{
			OutPoints.Add(CurvePoint(A, Control, B, static_cast<float>(Step) / CurveSegments));
		}
	}

	void AddStraightPoints(const FVector& A, const FVector& B, TArray<FVector>& OutPoints)
	{
		for (int32 Step = 1; Step < StraightSegments; ++Step)
		{
			OutPoints.Add(A + (B - A) * (static_cast<float>(Step) / StraightSegments));
		}
	}

	/** Angle and horizontal radius of A about the centre; the sweep from A's angle to B's in (0, 2 pi]. */
	struct FArcEnds
	{
		float Start = 0.0f;
		float Sweep = 0.0f;
		float RadiusA = 0.0f;
		float RadiusB = 0.0f;
	};

	FArcEnds MeasureArc(const FVector& Centre, const FVector& A, const FVector& B)
	{
		FArcEnds Ends;
		Ends.Start = FMath::Atan2(A.Y - Centre.Y, A.X - Centre.X);
		const float End = FMath::Atan2(B.Y - Centre.Y, B.X - Centre.X);
		Ends.Sweep = WrapGap(End - Ends.Start);
		Ends.RadiusA = FVector2D(A.X - Centre.X, A.Y - Centre.Y).Size();
		Ends.RadiusB = FVector2D(B.X - Centre.X, B.Y - Centre.Y).Size();
		return Ends;
	}

	/** An outside corner of a plain junction: an arc about the centre, its radius and height running from A's to B's. */
	void AddArcPoints(const FVector& Centre, const FVector& A, const FVector& B, TArray<FVector>& OutPoints)
	{
		const FArcEnds Ends = MeasureArc(Centre, A, B);
		const int32 Segments = FMath::Max(FMath::CeilToInt(Ends.Sweep * ArcSegmentsPerTurn / UE_TWO_PI), MinArcSegments);
		for (int32 Step = 1; Step < Segments; ++Step)
		{
			const float W = static_cast<float>(Step) / Segments;
			const float Angle = Ends.Start + Ends.Sweep * W;
			const float Radius = Ends.RadiusA + (Ends.RadiusB - Ends.RadiusA) * W;
			OutPoints.Add(FVector(Centre.X + Radius * FMath::Cos(Angle), Centre.Y + Radius * FMath::Sin(Angle), A.Z + (B.Z - A.Z) * W));
		}
	}

	/** A roundabout's edge between two mouths: the ring's outer radius at the centre's height, eased into each mouth. */
	void AddRingPoints(const FVector& Centre, float RingOuterRadius, const FVector& A, const FVector& B, TArray<FVector>& OutPoints)
	{
		const FArcEnds Ends = MeasureArc(Centre, A, B);
		const float Blend = FMath::Max(FMath::Min(RingBlendShare * Ends.Sweep, MaxRingBlend), MinRingBlend);
		const int32 Segments = FMath::Max(FMath::CeilToInt(Ends.Sweep * RingSegmentsPerTurn / UE_TWO_PI), MinRingSegments);
		for (int32 Step = 1; Step < Segments; ++Step)
		{
			const float Phi = Ends.Sweep * Step / Segments;
			const float EaseA = SmoothStep01(FMath::Clamp(Phi / Blend, 0.0f, 1.0f));
			const float EaseB = SmoothStep01(FMath::Clamp((Ends.Sweep - Phi) / Blend, 0.0f, 1.0f));
			const float Radius = RingOuterRadius + (1.0f - EaseA) * (Ends.RadiusA - RingOuterRadius) + (1.0f - EaseB) * (Ends.RadiusB - RingOuterRadius);
			const float Angle = Ends.Start + Phi;
			const float Z = Centre.Z + (1.0f - EaseA) * (A.Z - Centre.Z) + (1.0f - EaseB) * (B.Z - Centre.Z);
			OutPoints.Add(FVector(Centre.X + Radius * FMath::Cos(Angle), Centre.Y + Radius * FMath::Sin(Angle), Z));
		}
	}

	/** The corners between neighbouring mouths and the closed outline through mouths and corners. */
	void BuildOutline(const TArray<FKestraneJunctionArm>& Arms, bool bRoundabout, FKestraneJunctionBuild& Build)
	{
		const int32 NumArms = Arms.Num();
		for (int32 Index = 0; Index < NumArms; ++Index)
		{
			const int32 NextIndex = (Index + 1) % NumArms;
			const FKestraneArmMouth& Mouth = Build.Mouths[Index];
			const FVector A = Mouth.MouthPoints.Last();
			const FVector B = Build.Mouths[NextIndex].MouthPoints[0];
			Build.Outline.Append(Mouth.MouthPoints);
			Build.OutlineCoords.Append(Mouth.EdgeCoords);

			// A single arm's corner runs all the way round, from its right edge to its own left edge.
			const float Gap = NumArms == 1 ? UE_TWO_PI : WrapGap(Arms[NextIndex].Angle - Arms[Index].Angle);
			FKestraneJunctionCorner& Corner = Build.Corners.AddDefaulted_GetRef();
			Corner.ArmIndex = Index;
			Corner.Points.Add(A);
			if (bRoundabout)
			{
				AddRingPoints(Build.Centre, Build.RingOuterRadius, A, B, Corner.Points);
			}
			else if (Gap < CornerMaxGap)
			{
				AddCurvePoints(Build.Centre, A, B, Arms[Index].Direction, Arms[NextIndex].Direction, Corner.Points);
			}
			else if (Gap <= StraightMaxGap)
			{
				AddStraightPoints(A, B, Corner.Points);
			}
			else
			{
				AddArcPoints(Build.Centre, A, B, Corner.Points);
			}
			const int32 NumInner = Corner.Points.Num() - 1;
			Corner.Points.Add(B);
			for (int32 Inner = 1; Inner <= NumInner; ++Inner)
			{
				Build.Outline.Add(Corner.Points[Inner]);
				Build.OutlineCoords.Add(1.0f);
			}
		}
	}

	FVector2D TopUV(const FVector& Point, float TextureRepeat)
	{
		return FVector2D(Point.X / TextureRepeat, Point.Y / TextureRepeat);
	}

	/** A plain junction's surface: a fan from the centre over the outline, normals smoothed. */
	void BuildFan(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder)
	{
		FKestraneMeshSection& Section = Builder.GetSection(Build.SurfaceMaterial, Build.Junction.bCollision);
		const int32 FirstVertex = Section.Vertices.Num();
		const int32 FirstIndex = Section.Triangles.Num();
		const float T = Build.TextureRepeat;
		const int32 Centre = Section.AddVertex(Build.Centre, Up, TopUV(Build.Centre, T), TangentX, PlainColour);
		const int32 NumPoints = Build.Outline.Num();
		for (int32 Index = 0; Index < NumPoints; ++Index)
		{
			const FLinearColor Colour(FMath::Clamp(Build.OutlineCoords[Index], 0.0f, 1.0f), 0.0f, 0.0f, 1.0f);
			Section.AddVertex(Build.Outline[Index], Up, TopUV(Build.Outline[Index], T), TangentX, Colour);
		}
		for (int32 Index = 0; Index < NumPoints; ++Index)
		{
			Section.AddTriangle(Centre, Centre + 1 + Index, Centre + 1 + (Index + 1) % NumPoints, Up);
		}
		Section.RecomputeNormals(FirstVertex, FirstIndex);
	}

	/** A roundabout's ring: from the outline in to the island's radius, normals smoothed. */
	void BuildRing(const FKestraneJunctionBuild& Build, float IslandRadius, FKestraneMeshBuilder& Builder)
	{
		FKestraneMeshSection& Section = Builder.GetSection(Build.SurfaceMaterial, Build.Junction.bCollision);
		const int32 FirstVertex = Section.Vertices.Num();
		const int32 FirstIndex = Section.Triangles.Num();
		const float T = Build.TextureRepeat;
		const int32 NumPoints = Build.Outline.Num();
		// Outer and inner vertex of point k at FirstVertex + 2k and + 2k + 1.
		for (int32 Index = 0; Index < NumPoints; ++Index)
		{
			const FVector& Outer = Build.Outline[Index];
			const FVector Inner = Build.Centre + RadialDirection(Build.Centre, Outer) * IslandRadius;
			const FLinearColor OuterColour(FMath::Clamp(Build.OutlineCoords[Index], 0.0f, 1.0f), RingOuterG, 1.0f, 1.0f);
			Section.AddVertex(Outer, Up, TopUV(Outer, T), TangentX, OuterColour);
			Section.AddVertex(FVector(Inner.X, Inner.Y, Build.Centre.Z), Up, TopUV(Inner, T), TangentX, FLinearColor(RingInnerR, 0.0f, 1.0f, 1.0f));
		}
		for (int32 Index = 0; Index < NumPoints; ++Index)
		{
			const int32 Outer = FirstVertex + 2 * Index;
			const int32 NextOuter = FirstVertex + 2 * ((Index + 1) % NumPoints);
			Section.AddTriangle(Outer, NextOuter, NextOuter + 1, Up);
			Section.AddTriangle(Outer, NextOuter + 1, Outer + 1, Up);
		}
		Section.RecomputeNormals(FirstVertex, FirstIndex);
	}

	/** The roundabout's island: a kerb band round it from below the centre to kerb height, and a domed top. */
	void BuildIsland(const FKestraneJunctionBuild& Build, UMaterialInterface* IslandMaterial, float IslandRadius, FKestraneMeshBuilder& Builder)
	{
		const UKestraneProfile& Profile = Build.Profile;
		const bool bCollides = Build.Junction.bCollision;
		const float KerbHeight = Profile.CurbHeight > 0.0f ? Profile.CurbHeight : DefaultIslandKerbHeight;
		UMaterialInterface* const KerbMaterial = Profile.GetMaterialForKind(EKestranePartKind::Curb);
		UMaterialInterface* const TopMaterial = IslandMaterial ? IslandMaterial : Profile.GetMaterialForKind(EKestranePartKind::Verge);
		// Both sections exist before either is filled, kerb first: later lookups append nothing, so the references hold.
		Builder.GetSection(KerbMaterial, bCollides);
		Builder.GetSection(TopMaterial, bCollides);
		FKestraneMeshSection& Kerb = Builder.GetSection(KerbMaterial, bCollides);
		FKestraneMeshSection& Top = Builder.GetSection(TopMaterial, bCollides);

		const FVector& C = Build.Centre;
		const float T = Build.TextureRepeat;
		const int32 TopCentre = Top.AddVertex(FVector(C.X, C.Y, C.Z + KerbHeight + IslandDome), Up, FVector2D(0.5f, 0.5f), TangentX, PlainColour);
		int32 PreviousBottom = INDEX_NONE;
		int32 PreviousTop = INDEX_NONE;
		int32 PreviousRim = INDEX_NONE;
		for (int32 Step = 0; Step <= IslandSteps; ++Step)
		{
			const float Angle = Step * IslandStepAngle;
			const float Cos = FMath::Cos(Angle);
			const float Sin = FMath::Sin(Angle);
			const FVector Outward(Cos, Sin, 0.0f);
			const FVector Tangent(-Sin, Cos, 0.0f);
			const FVector Edge(C.X + IslandRadius * Cos, C.Y + IslandRadius * Sin, C.Z);
			const float U = IslandKerbUStep * Step;
			const int32 Bottom = Kerb.AddVertex(Edge - FVector(0.0f, 0.0f, IslandKerbDepth), Outward, FVector2D(U, 0.0f), Tangent, PlainColour);
			const int32 KerbTop = Kerb.AddVertex(Edge + FVector(0.0f, 0.0f, KerbHeight), Outward, FVector2D(U, KerbHeight / T), Tangent, PlainColour);
			const FVector RimPoint = Edge + FVector(0.0f, 0.0f, KerbHeight);
			const int32 Rim = Top.AddVertex(RimPoint, Up, TopUV(RimPoint, T), TangentX, PlainColour);
			if (Step > 0)
			{
				Kerb.AddTriangle(PreviousBottom, Bottom, KerbTop, Outward);
				Kerb.AddTriangle(PreviousBottom, KerbTop, PreviousTop, Outward);
				Top.AddTriangle(TopCentre, PreviousRim, Rim, Up);
			}
			PreviousBottom = Bottom;
			PreviousTop = KerbTop;
			PreviousRim = Rim;
		}
	}
}

void AKestraneJunction::BuildJunctionMesh(FKestraneMeshBuilder& Builder)
{
	CollectArms();
	OutlinePoints.Reset();
	if (Arms.Num() == 0)
	{
		GroundShape.Reset();
		GroundShape.Finalize();
		return;
	}

	const UKestraneProfile& EffectiveProfile = *GetEffectiveProfile();
	FKestraneJunctionBuild Build(*this, EffectiveProfile);
	Build.Centre = GetCentre();
	Build.TextureRepeat = KestraneChunk::GetTextureRepeat(EffectiveProfile);
	Build.RingWidth = GetEffectiveRingWidth();
	Build.RingOuterRadius = Build.RingWidth + IslandRadius;
	Build.SurfaceMaterial = ChooseSurfaceMaterial(Arms, EffectiveProfile);

	TArray<FKestraneCrossSectionSpan> Scratch;
	Build.Mouths.Reserve(Arms.Num());
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		Build.Mouths.Add(BuildMouth(Arm, Build.Centre, Scratch));
	}

	BuildOutline(Arms, bRoundabout, Build);
	OutlinePoints.Reserve(Build.Outline.Num());
	for (const FVector& Point : Build.Outline)
	{
		OutlinePoints.Add(FVector2D(Point.X, Point.Y));
	}

	if (bRoundabout)
	{
		BuildRing(Build, IslandRadius, Builder);
		BuildIsland(Build, IslandMaterial, IslandRadius, Builder);
	}
	else
	{
		BuildFan(Build, Builder);
	}
	BuildCornerSides(Build, Builder);
	if (bMarkings)
	{
		BuildJunctionMarkings(Build, Builder);
	}
	BuildJunctionGround(Build);
}

void AKestraneJunction::BuildJunctionGround(const FKestraneJunctionBuild& Build)
{
	const UKestraneProfile& EffectiveProfile = Build.Profile;
	GroundShape.Reset();
	GroundShape.Settings = EffectiveProfile.Ground;
	// A junction levels its area: a channel profile's cut belongs to its roads.
	if (GroundShape.Settings.Mode == EKestraneGroundMode::Channel)
	{
		GroundShape.Settings.Mode = EKestraneGroundMode::Flatten;
	}
	GroundShape.PaintLayers = EffectiveProfile.PaintLayers;
	GroundShape.GroundPriority = GroundPriority;
	GroundShape.ShapeSeed = static_cast<int32>(GetTypeHash(GetName()));

	const float HeightOffset = EffectiveProfile.Ground.HeightOffset;
	FKestraneShapePolygon& Polygon = GroundShape.Polygons.AddDefaulted_GetRef();
	Polygon.Outline = OutlinePoints;
	Polygon.OutlineHeights.Reserve(Build.Outline.Num());
	for (const FVector& Point : Build.Outline)
	{
		Polygon.OutlineHeights.Add(Point.Z + HeightOffset);
	}
	Polygon.BaseHeight = Build.Centre.Z + HeightOffset;
	float WidestSides = 0.0f;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		WidestSides = FMath::Max(WidestSides, Arm.ExtraWidth);
	}
	Polygon.Margin = WidestSides + EffectiveProfile.Ground.ExtraFlatWidth;
	GroundShape.Finalize();
}
