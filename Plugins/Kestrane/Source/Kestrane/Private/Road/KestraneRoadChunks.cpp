// AKestraneRoad::BuildChunks and the chunk surface: lane strips, skirts, bridge deck sides and underside.

#include "Road/KestraneRoad.h"

#include "Components/StaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneBuildChecks.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"

using namespace KestraneChunk;

namespace
{
	/** Driving lanes fade their vertex colour B from 1 to 0 over this distance before a junction end, cm. */
	constexpr double JunctionFadeLength = 900.0;

	/** Lane coordinate to vertex colour G: eight lanes span 0 to 1. */
	constexpr float LaneColourScale = 0.125f;

	/** A span narrower than this is a step face (a kerb): its texture v follows the edge height, cm. */
	constexpr float StepFaceWidth = 0.5f;

	/** A boundary line advancing less than this along the path keeps its previous point, so it never folds back in tight curves, cm. */
	constexpr float FoldGuardAdvance = 0.5f;

	/** Markings stop this far beyond a junction's crosswalk, leaving room for its stop line, cm. */
	constexpr float CrosswalkMarkingGap = 220.0f;

	/** What every stage of one chunk's surface reads, fixed for the whole chunk. */
	struct FSurfaceContext
	{
		const AKestraneRoad& Road;
		const UKestraneProfile& Profile;
		/** w: texture coordinates are distances divided by it. */
		float TextureRepeat = MinTextureSize;
		/** C: the profile's carriageway half width, at least 1. */
		float CarriagewayHalfWidth = 1.0f;
		UMaterialInterface* DeckMaterial = nullptr;
	};

	/** One side of one run: the spans and the boundary row points of each sample, and the skirt bottoms. */
	struct FSideRows
	{
		/** +1 right, -1 left. */
		float SideSign = 1.0f;
		/** Spans per sample, taken from the run's first sample; 0 builds nothing. */
		int32 NumSpans = 0;
		/** NumSpans spans per sample of the run, sample after sample. */
		TArray<FKestraneCrossSectionSpan> Spans;
		/** NumSpans + 1 boundary points per sample, heights not applied, after the fold guard. */
		TArray<FVector> Points;
		/** Bottom of the skirt or deck side at each sample; empty when the side made none. */
		TArray<FVector> Bottoms;

		const FKestraneCrossSectionSpan& Span(int32 Sample, int32 Index) const
		{
			return Spans[Sample * NumSpans + Index];
		}

		const FVector& Point(int32 Sample, int32 Line) const
		{
			return Points[Sample * (NumSpans + 1) + Line];
		}
	};

	int32 NumRunSamples(const FBridgeRun& Run)
	{
		return Run.Last - Run.First + 1;
	}

	float DistanceU(const FKestranePathSample& Sample, float TextureRepeat)
	{
		return static_cast<float>(Sample.Distance / TextureRepeat);
	}

	/** Vertex colour B of driving lanes: 0 at a junction end, 1 from JunctionFadeLength away; 1 throughout at free ends. */
	float JunctionFade(const AKestraneRoad& Road, double Distance)
	{
		const double FromStart = Road.StartJunction ? FMath::Clamp((Distance - Road.StartDistance) / JunctionFadeLength, 0.0, 1.0) : 1.0;
		const double FromEnd = Road.EndJunction ? FMath::Clamp((Road.EndDistance - Distance) / JunctionFadeLength, 0.0, 1.0) : 1.0;
		return static_cast<float>(FMath::Min(FromStart, FromEnd));
	}

	FVector2D SurfaceUV(const FSurfaceContext& Context, const FKestranePathSample& Sample, const FKestraneCrossSectionSpan& Span, float SideSign, bool bOuter)
	{
		const float V = (Span.OuterOffset - Span.InnerOffset < StepFaceWidth)
			? (bOuter ? Span.OuterHeight : Span.InnerHeight) / Context.TextureRepeat
			: (bOuter ? Span.OuterOffset : Span.InnerOffset) * SideSign / Context.TextureRepeat;
		return FVector2D(DistanceU(Sample, Context.TextureRepeat), V);
	}

	FLinearColor SurfaceColour(const FSurfaceContext& Context, const FKestranePathSample& Sample, const FKestraneCrossSectionSpan& Span, bool bOuter, float Fade)
	{
		const float Offset = bOuter ? Span.OuterOffset : Span.InnerOffset;
		const float LaneCoord = bOuter ? Span.OuterLaneCoord : Span.InnerLaneCoord;
		const float Across = Offset / FMath::Max(Context.CarriagewayHalfWidth * Sample.WidthScale * Sample.TaperScale, 1.0f);
		return FLinearColor(
			FMath::Clamp(Across, 0.0f, 1.0f),
			FMath::Clamp(LaneCoord * LaneColourScale, 0.0f, 1.0f),
			Span.bLaneSurface ? Fade : 0.0f,
			(bOuter && Span.bFadeEdge) ? 0.0f : 1.0f);
	}

	/** Fills the spans of every sample of the run on one side (verges skipped on bridge runs); false when the side has none. */
	bool GatherSideSpans(const FKestraneCrossSection& CrossSection, const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, bool bRight, FSideRows& Rows, TArray<FKestraneCrossSectionSpan>& Scratch)
	{
		Rows.SideSign = bRight ? 1.0f : -1.0f;
		Rows.Spans.Reset();
		Rows.Points.Reset();
		Rows.Bottoms.Reset();
		const int32 Count = NumRunSamples(Run);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FKestranePathSample& Sample = Samples[Run.First + Index];
			CrossSection.GetSpans(bRight, Sample.WidthScale, Sample.TaperScale, Run.bBridge, Scratch);
			if (Index == 0)
			{
				Rows.NumSpans = Scratch.Num();
				if (Rows.NumSpans == 0)
				{
					return false;
				}
				Rows.Spans.Reserve(Count * Rows.NumSpans);
			}
			// One span per part, and the run's bridge state decides the verges for all its samples.
			check(Scratch.Num() == Rows.NumSpans);
			Rows.Spans.Append(Scratch);
		}
		return true;
	}

	/** The boundary row points with the fold guard: a line whose candidate does not advance along the sample's Forward keeps its stored point. */
	void BuildRowPoints(const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, FSideRows& Rows)
	{
		const int32 Count = NumRunSamples(Run);
		const int32 Lines = Rows.NumSpans + 1;
		Rows.Points.Reserve(Count * Lines);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FKestranePathSample& Sample = Samples[Run.First + Index];
			for (int32 Line = 0; Line < Lines; ++Line)
			{
				const float Offset = (Line == 0) ? Rows.Span(Index, 0).InnerOffset : Rows.Span(Index, Line - 1).OuterOffset;
				const FVector Candidate = Sample.Location + Sample.Right * (Offset * Rows.SideSign);
				if (Index == 0 || ((Candidate - Rows.Point(Index - 1, Line)) | Sample.Forward) >= FoldGuardAdvance)
				{
					Rows.Points.Add(Candidate);
				}
				else
				{
					const FVector Stored = Rows.Point(Index - 1, Line);
					Rows.Points.Add(Stored);
				}
			}
		}
	}

	/** One strip per span, each with vertices of its own, two triangles per segment facing the span normal. */
	void BuildSpanStrips(const FSurfaceContext& Context, const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, const FSideRows& Rows, FKestraneMeshBuilder& Builder)
	{
		const int32 Count = NumRunSamples(Run);
		for (int32 SpanIndex = 0; SpanIndex < Rows.NumSpans; ++SpanIndex)
		{
			const FKestraneCrossSectionSpan& FirstSpan = Rows.Span(0, SpanIndex);
			UMaterialInterface* const Material = ApplySurfaceOverride(FirstSpan.Material, FirstSpan.Kind, Context.Profile, Context.Road.SurfaceMaterialOverride);
			FKestraneMeshSection& Section = Builder.GetSection(Material, Context.Road.bCollision && FirstSpan.bCollision);

			int32 PreviousInner = INDEX_NONE;
			int32 PreviousOuter = INDEX_NONE;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const FKestranePathSample& Sample = Samples[Run.First + Index];
				const FKestraneCrossSectionSpan& Span = Rows.Span(Index, SpanIndex);
				const float Fade = JunctionFade(Context.Road, Sample.Distance);
				const FVector Normal = SpanNormal(Sample, Rows.SideSign, Span.OuterOffset - Span.InnerOffset, Span.OuterHeight - Span.InnerHeight);
				const int32 Inner = Section.AddVertex(Rows.Point(Index, SpanIndex) + Sample.Up * Span.InnerHeight, Normal,
					SurfaceUV(Context, Sample, Span, Rows.SideSign, false), Sample.Forward, SurfaceColour(Context, Sample, Span, false, Fade));
				const int32 Outer = Section.AddVertex(Rows.Point(Index, SpanIndex + 1) + Sample.Up * Span.OuterHeight, Normal,
					SurfaceUV(Context, Sample, Span, Rows.SideSign, true), Sample.Forward, SurfaceColour(Context, Sample, Span, true, Fade));
				if (Index > 0)
				{
					Section.AddTriangle(PreviousInner, PreviousOuter, Outer, Normal);
					Section.AddTriangle(PreviousInner, Outer, Inner, Normal);
				}
				PreviousInner = Inner;
				PreviousOuter = Outer;
			}
		}
	}

	/**
	 * The skirt hung from the outermost edge (SkirtDepth, straight down in world Z, no collision) or,
	 * on bridge runs, the deck side (DeckThickness along Up, deck material, the road's collision).
	 * Keeps the bottoms for the deck underside.
	 */
	void BuildSkirt(const FSurfaceContext& Context, const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, FSideRows& Rows, FKestraneMeshBuilder& Builder)
	{
		const float Depth = Run.bBridge ? Context.Profile.Bridge.DeckThickness : Context.Profile.SkirtDepth;
		if (Depth <= 0.0f)
		{
			return;
		}
		const int32 Outermost = Rows.NumSpans - 1;
		const FKestraneCrossSectionSpan& FirstSpan = Rows.Span(0, Outermost);
		UMaterialInterface* const Material = Run.bBridge
			? Context.DeckMaterial
			: ApplySurfaceOverride(FirstSpan.Material, FirstSpan.Kind, Context.Profile, Context.Road.SurfaceMaterialOverride);
		FKestraneMeshSection& Section = Builder.GetSection(Material, Run.bBridge && Context.Road.bCollision);

		const int32 Count = NumRunSamples(Run);
		Rows.Bottoms.Reserve(Count);
		int32 PreviousTop = INDEX_NONE;
		int32 PreviousBottom = INDEX_NONE;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FKestranePathSample& Sample = Samples[Run.First + Index];
			const FKestraneCrossSectionSpan& Span = Rows.Span(Index, Outermost);
			const FVector TopPoint = Rows.Point(Index, Rows.NumSpans) + Sample.Up * Span.OuterHeight;
			const FVector BottomPoint = Run.bBridge ? TopPoint - Sample.Up * Depth : TopPoint - FVector(0.0f, 0.0f, Depth);
			const FVector Normal = HorizontalNormal(Sample.Right * Rows.SideSign);
			const float U = DistanceU(Sample, Context.TextureRepeat);
			const FLinearColor Colour(0.0f, 0.0f, 0.0f, (!Run.bBridge && Span.bFadeEdge) ? 0.0f : 1.0f);
			const int32 Top = Section.AddVertex(TopPoint, Normal, FVector2D(U, 0.0f), Sample.Forward, Colour);
			const int32 Bottom = Section.AddVertex(BottomPoint, Normal, FVector2D(U, Depth / Context.TextureRepeat), Sample.Forward, Colour);
			if (Index > 0)
			{
				Section.AddTriangle(PreviousTop, PreviousBottom, Bottom, Normal);
				Section.AddTriangle(PreviousTop, Bottom, Top, Normal);
			}
			PreviousTop = Top;
			PreviousBottom = Bottom;
			Rows.Bottoms.Add(BottomPoint);
		}
	}

	/** Closes a bridge run's deck between the two deck-side bottoms, facing down; only when both sides made deck sides. */
	void BuildDeckUnderside(const FSurfaceContext& Context, const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, const FSideRows& RightRows, const FSideRows& LeftRows, FKestraneMeshBuilder& Builder)
	{
		const int32 Count = NumRunSamples(Run);
		if (!Run.bBridge || RightRows.Bottoms.Num() != Count || LeftRows.Bottoms.Num() != Count)
		{
			return;
		}
		FKestraneMeshSection& Section = Builder.GetSection(Context.DeckMaterial, Context.Road.bCollision);
		int32 PreviousRight = INDEX_NONE;
		int32 PreviousLeft = INDEX_NONE;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FKestranePathSample& Sample = Samples[Run.First + Index];
			const FVector Down = -Sample.Up;
			const FVector& RightPoint = RightRows.Bottoms[Index];
			const FVector& LeftPoint = LeftRows.Bottoms[Index];
			const float U = DistanceU(Sample, Context.TextureRepeat);
			const int32 Right = Section.AddVertex(RightPoint, Down, FVector2D(U, 0.0f), Sample.Forward, PlainColour);
			const int32 Left = Section.AddVertex(LeftPoint, Down, FVector2D(U, FVector::Dist(LeftPoint, RightPoint) / Context.TextureRepeat), Sample.Forward, PlainColour);
			if (Index > 0)
			{
				Section.AddTriangle(PreviousRight, PreviousLeft, Left, Down);
				Section.AddTriangle(PreviousRight, Left, Right, Down);
			}
			PreviousRight = Right;
			PreviousLeft = Left;
		}
	}

	/** The side's spans, rows, strips and skirt or deck side for one run. */
	void BuildRunSide(const FSurfaceContext& Context, const TArray<FKestranePathSample>& Samples, const FBridgeRun& Run, bool bRight, FSideRows& Rows, TArray<FKestraneCrossSectionSpan>& Scratch, FKestraneMeshBuilder& Builder)
	{
		if (!GatherSideSpans(Context.Road.CrossSection, Samples, Run, bRight, Rows, Scratch))
		{
			return;
		}
		BuildRowPoints(Samples, Run, Rows);
		BuildSpanStrips(Context, Samples, Run, Rows, Builder);
		BuildSkirt(Context, Samples, Run, Rows, Builder);
	}

	/** How far the markings stay away from a junction end: clear of its crosswalk and stop line, when the profile draws crosswalks. */
	double CrosswalkClearance(const UKestraneProfile& Profile, bool bJunction)
	{
		return (Profile.bCrosswalks && bJunction) ? Profile.CrosswalkWidth + CrosswalkMarkingGap : 0.0;
	}

	/** Shows the baked static meshes instead of chunks; true when at least one was made. */
	bool BuildBakedComponents(AKestraneRoad& Road)
	{
		bool bMadeAny = false;
		for (UStaticMesh* Mesh : Road.BakedMeshes)
		{
			if (!Mesh)
			{
				continue;
			}
			UStaticMeshComponent* const Component = NewObject<UStaticMeshComponent>(&Road, NAME_None, RF_Transient);
			Component->SetStaticMesh(Mesh);
			Component->SetupAttachment(Road.GetRootComponent());
			Component->SetCollisionProfileName(GetCollisionProfileName(Road.bCollision));
			Component->RegisterComponent();
			Road.BakedComponents.Add(Component);
			bMadeAny = true;
		}
		return bMadeAny;
	}

	/** Turns one chunk builder into a component of the road (none without triangles) and counts its triangles. */
	void AddChunkComponent(AKestraneRoad& Road, FKestraneMeshBuilder& Builder, bool bMarkings)
	{
		const int32 Triangles = Builder.GetTriangleCount();
		const bool bRoadCollision = Road.bCollision;
		const float CullDistance = Road.MarkingCullDistance;
		UProceduralMeshComponent* const Component = Builder.CreateMeshComponent(Road, bMarkings ? false : bRoadCollision,
			[bMarkings, bRoadCollision, CullDistance](UProceduralMeshComponent& Mesh)
			{
				// Every generated component takes the road's profile; markings then switch collision off.
				Mesh.SetCollisionProfileName(GetCollisionProfileName(bRoadCollision));
				if (bMarkings)
				{
					Mesh.SetCollisionEnabled(ECollisionEnabled::NoCollision);
					Mesh.SetCastShadow(false);
					Mesh.SetCullDistance(CullDistance);
				}
			});
		if (Component)
		{
			Road.ChunkMeshes.Add(Component);
			Road.TriangleCount += Triangles;
		}
	}
}

void AKestraneRoad::BuildChunks(const UKestraneProfile& ActiveProfile)
{
	TriangleCount = 0;
	if (BuildBakedComponents(*this) || Samples.Num() < 2)
	{
		return;
	}

	TArray<FKestraneMarking> Markings;
	if (bLaneMarkings)
	{
		ActiveProfile.GetMarkings(Markings);
	}

	TArray<double> Breaks;
	Breaks.Reserve(ChunkBreaks.Num() + 2);
	Breaks.Add(Samples[0].Distance);
	Breaks.Append(ChunkBreaks);
	Breaks.Add(Samples.Last().Distance);

	// Only free ends of open splines get caps: the shape is Flat at a junction or on a closed loop.
	const bool bRoundedStart = GetEndCapShape(true, ActiveProfile) == EKestraneEndCap::Rounded;
	const bool bRoundedEnd = GetEndCapShape(false, ActiveProfile) == EKestraneEndCap::Rounded;
	const double MarkingStart = StartDistance + CrosswalkClearance(ActiveProfile, StartJunction != nullptr);
	const double MarkingEnd = EndDistance - CrosswalkClearance(ActiveProfile, EndJunction != nullptr);

	const int32 NumChunks = Breaks.Num() - 1;
	for (int32 Chunk = 0; Chunk < NumChunks; ++Chunk)
	{
		const int32 First = FindNearestSample(Samples, Breaks[Chunk]);
		const int32 Last = FindNearestSample(Samples, Breaks[Chunk + 1]);
		if (First >= Last)
		{
			continue;
		}

		const bool bStartCap = bRoundedStart && Chunk == 0;
		const bool bEndCap = bRoundedEnd && Chunk == NumChunks - 1;
		if (!Budget.Reserve(EKestraneBudget::Triangles, KestraneBuildChecks::EstimateChunkTriangles(Samples, First, Last, CrossSection, Markings, ActiveProfile, (bStartCap ? 1 : 0) + (bEndCap ? 1 : 0))))
		{
			break;
		}

		FKestraneMeshBuilder Surface;
		BuildChunkSurface(Samples, First, Last, bStartCap, bEndCap, Surface);
		BuildChunkExtrusions(Samples, ActiveProfile, First, Last, Surface);

		FKestraneMeshBuilder Lines;
		BuildMarkings(Samples, First, Last, StartDistance, CrossSection, Markings, Lines, MarkingStart, MarkingEnd);

		AddChunkComponent(*this, Surface, false);
		AddChunkComponent(*this, Lines, true);
	}
}

void AKestraneRoad::BuildChunkSurface(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, bool bStartCap, bool bEndCap, FKestraneMeshBuilder& Builder) const
{
	if (First < 0 || First >= Last || Last >= PathSamples.Num())
	{
		return;
	}
	const UKestraneProfile& ActiveProfile = ProfileOrFallback(Profile);
	UMaterialInterface* const DeckMaterial = ActiveProfile.Bridge.DeckMaterial
		? ActiveProfile.Bridge.DeckMaterial
		: ActiveProfile.GetMaterialForKind(EKestranePartKind::Curb);
	const FSurfaceContext Context{ *this, ActiveProfile, GetTextureRepeat(ActiveProfile),
		FMath::Max(ActiveProfile.GetCarriagewayHalfWidth(), 1.0f), DeckMaterial };

	FSideRows RightRows;
	FSideRows LeftRows;
	TArray<FKestraneCrossSectionSpan> Scratch;
	for (int32 RunStart = First; RunStart < Last;)
	{
		const FBridgeRun Run = FindBridgeRun(PathSamples, RunStart, Last);
		BuildRunSide(Context, PathSamples, Run, true, RightRows, Scratch, Builder);
		BuildRunSide(Context, PathSamples, Run, false, LeftRows, Scratch, Builder);
		BuildDeckUnderside(Context, PathSamples, Run, RightRows, LeftRows, Builder);
		RunStart = Run.Last;
	}

	if (bStartCap)
	{
		BuildRoundedCap(PathSamples[First], true, Builder);
	}
	if (bEndCap)
	{
		BuildRoundedCap(PathSamples[Last], false, Builder);
	}
	BuildEdgeBlend(PathSamples, First, Last, Builder);
}
