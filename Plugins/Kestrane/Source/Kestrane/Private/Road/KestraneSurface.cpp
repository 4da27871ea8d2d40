// The surface stages of a road chunk: lane strips, skirts, bridge deck sides and underside.

#include "Road/KestraneSurface.h"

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

	// Uses the distance along the whole path rather than within the chunk, so the texture runs on
	// across chunk borders. The division is done in double before narrowing, which keeps precision
	// on long roads.
	float DistanceU(const FKestranePathSample& Sample, float TextureRepeat)
	{
		return static_cast<float>(Sample.Distance / TextureRepeat);
	}

	/** Vertex colour B of driving lanes: 0 at a junction end, 1 from JunctionFadeLength away; 1 throughout at free ends. */
	float JunctionFade(const FKestraneSurfaceInputs& Inputs, double Distance)
	{
		// With the start at 200 and a fade there, distance 650 gives (650 - 200) / 900 = 0.5.
		const double FromStart = Inputs.bFadeAtStart ? FMath::Clamp((Distance - Inputs.StartDistance) / JunctionFadeLength, 0.0, 1.0) : 1.0;
		const double FromEnd = Inputs.bFadeAtEnd ? FMath::Clamp((Inputs.EndDistance - Distance) / JunctionFadeLength, 0.0, 1.0) : 1.0;
		// The nearer junction wins. A road of 900 cm with a fade at both ends therefore peaks at
		// 0.5 in its middle and never reaches 1.
		return static_cast<float>(FMath::Min(FromStart, FromEnd));
	}

	// A step face has almost no width, so an offset-based v would smear the texture over its
	// height; a kerb from 0 to 15 with a repeat of 300 gets v from 0 to 0.05 instead. Wider spans
	// use the signed offset, which keeps v continuous across the centre: with a repeat of 350, the
	// edge at 350 gets 1 on the right and -1 on the left.
	FVector2D SurfaceUV(float TextureRepeat, const FKestranePathSample& Sample, const FKestraneCrossSectionSpan& Span, float SideSign, bool bOuter)
	{
		const float V = (Span.OuterOffset - Span.InnerOffset < StepFaceWidth)
			? (bOuter ? Span.OuterHeight : Span.InnerHeight) / TextureRepeat
			: (bOuter ? Span.OuterOffset : Span.InnerOffset) * SideSign / TextureRepeat;
		return FVector2D(DistanceU(Sample, TextureRepeat), V);
	}

	// Red is the offset as a share of the carriageway half width, green the lane coordinate, blue
	// the junction fade on lane surfaces, and alpha the edge fade. Plain colours drop the first
	// three but keep alpha, so fading edges still work.
	FLinearColor SurfaceColour(const FKestraneSurfaceInputs& Inputs, float CarriagewayHalfWidth, const FKestranePathSample& Sample, const FKestraneCrossSectionSpan& Span, bool bOuter, float Fade)
	{
		const float Alpha = (bOuter && Span.bFadeEdge) ? 0.0f : 1.0f;
		if (Inputs.bPlainColours)
		{
			return FLinearColor(0.0f, 0.0f, 0.0f, Alpha);
		}
		const float Offset = bOuter ? Span.OuterOffset : Span.InnerOffset;
		const float LaneCoord = bOuter ? Span.OuterLaneCoord : Span.InnerLaneCoord;
		// The half width comes in unscaled and is brought to this sample's scales to match the
		// span offsets: 350 at a taper of 0.5 becomes 175, so an offset of 87.5 gives 0.5. The
		// minimum of 1 avoids a division by zero where a taper closes the road.
		const float Across = Offset / FMath::Max(CarriagewayHalfWidth * Sample.WidthScale * Sample.TaperScale, 1.0f);
		return FLinearColor(
			FMath::Clamp(Across, 0.0f, 1.0f),
			FMath::Clamp(LaneCoord * LaneColourScale, 0.0f, 1.0f),
			Span.bLaneSurface ? Fade : 0.0f,
			Alpha);
	}

	/** The boundary row points with the fold guard: a line whose candidate does not advance along the sample's Forward keeps its stored point. */
	void BuildRowPoints(const TArray<FKestranePathSample>& Samples, int32 First, FKestraneSideRows& Rows)
	{
		const int32 Lines = Rows.NumSpans + 1;
		Rows.Points.Reserve(Rows.NumSamples * Lines);
		for (int32 Index = 0; Index < Rows.NumSamples; ++Index)
		{
			const FKestranePathSample& Sample = Samples[First + Index];
			for (int32 Line = 0; Line < Lines; ++Line)
			{
				const float Offset = (Line == 0) ? Rows.Span(Index, 0).InnerOffset : Rows.Span(Index, Line - 1).OuterOffset;
				const FVector Candidate = Sample.Location + Sample.Right * (Offset * Rows.SideSign);
				// The comparison is with the stored point, not the last candidate, so a held line
				// waits until the path has passed it. On the inside of a bend of radius 500, a
				// line at offset 600 would move back about 20 cm for every 100 cm of path, so it
				// is held. The first row has nothing to compare with.
				if (Index == 0 || ((Candidate - Rows.Point(Index - 1, Line)) | Sample.Forward) >= FoldGuardAdvance)
				{
					Rows.Points.Add(Candidate);
				}
				else
				{
					// TArray must not be given a reference into its own storage on Add, so the
					// point is copied first. Repeating it keeps the number of points in each row
					// equal, which the strips rely on.
					const FVector Stored = Rows.Point(Index - 1, Line);
					Rows.Points.Add(Stored);
				}
			}
		}
	}
}

namespace KestraneSurface
{
	// A bridge without a deck material of its own takes the profile's kerb material.
	UMaterialInterface* GetDeckMaterial(const UKestraneProfile& Profile)
	{
		return Profile.Bridge.DeckMaterial ? Profile.Bridge.DeckMaterial : Profile.GetMaterialForKind(EKestranePartKind::Curb);
	}

	// Collects the spans and boundary points of one side for samples First to Last, both included:
	// 10 to 14 gives five rows. Returns false when the side has no spans, and then no points are
	// built.
	bool GatherSideRows(const FKestraneCrossSection& CrossSection, const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, bool bRight, bool bSkipVerge, FKestraneSideRows& Rows)
	{
		Rows.SideSign = bRight ? 1.0f : -1.0f;
		Rows.NumSamples = Last - First + 1;
		Rows.NumSpans = 0;
		Rows.Spans.Reset();
		Rows.Points.Reset();
		// The rows are reused from run to run. Bottoms left from an earlier bridge could otherwise
		// pass the size test in BuildDeckUnderside.
		Rows.Bottoms.Reset();
		TArray<FKestraneCrossSectionSpan> Scratch;
		for (int32 Index = 0; Index < Rows.NumSamples; ++Index)
		{
			const FKestranePathSample& Sample = Samples[First + Index];
			// Spans depend on the two scales alone, and along most of a road they stay the same.
			const FKestranePathSample* const Previous = Index > 0 ? &Samples[First + Index - 1] : nullptr;
			if (!Previous || Previous->WidthScale != Sample.WidthScale || Previous->TaperScale != Sample.TaperScale)
			{
				CrossSection.GetSpans(bRight, Sample.WidthScale, Sample.TaperScale, bSkipVerge, Scratch);
			}
			if (Index == 0)
			{
				Rows.NumSpans = Scratch.Num();
				if (Rows.NumSpans == 0)
				{
					return false;
				}
				Rows.Spans.Reserve(Rows.NumSamples * Rows.NumSpans);
			}
			// One span per part, and one verge rule for the whole run, so every sample has as many.
			check(Scratch.Num() == Rows.NumSpans);
			// Appended even when Scratch was not refilled, so spans are stored sample by sample
			// with NumSpans entries each.
			Rows.Spans.Append(Scratch);
		}
		// Has to follow the loop, because the points are placed from the offsets of the gathered
		// spans.
		BuildRowPoints(Samples, First, Rows);
		return true;
	}

	// Builds one strip per span along the run. Neighbouring strips share boundary points but not
	// vertices, so each keeps its own normal, texture coordinates and material while their edges
	// still meet.
	void BuildSpanStrips(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, const FKestraneSideRows& Rows, FKestraneMeshBuilder& Builder)
	{
		const float TextureRepeat = GetTextureRepeat(Inputs.Profile);
		// The profile's carriageway half width, read from the cross-section filled from it (the same parts, summed the same way) without listing the profile's parts again.
		const float CarriagewayHalfWidth = FMath::Max(CarriagewayEdgeOffset(Inputs.CrossSection, true, 1.0f, 1.0f), 1.0f);
		for (int32 SpanIndex = 0; SpanIndex < Rows.NumSpans; ++SpanIndex)
		{
			// Material, kind and collision are taken from the first sample and hold for the whole
			// strip.
			const FKestraneCrossSectionSpan& FirstSpan = Rows.Span(0, SpanIndex);
			UMaterialInterface* const Material = ApplySurfaceOverride(FirstSpan.Material, FirstSpan.Kind, Inputs.Profile, Inputs.SurfaceMaterialOverride);
			FKestraneMeshSection& Section = Builder.GetSection(Material, Inputs.bCollision && FirstSpan.bCollision);
			// Two vertices per sample and two triangles between samples: five samples need 10
			// vertices and 24 indices.
			Section.ReserveMore(2 * Rows.NumSamples, 6 * (Rows.NumSamples - 1));

			int32 PreviousInner = INDEX_NONE;
			int32 PreviousOuter = INDEX_NONE;
			for (int32 Index = 0; Index < Rows.NumSamples; ++Index)
			{
				const FKestranePathSample& Sample = Samples[First + Index];
				const FKestraneCrossSectionSpan& Span = Rows.Span(Index, SpanIndex);
				const float Fade = JunctionFade(Inputs, Sample.Distance);
				const FVector Normal = SpanNormal(Sample, Rows.SideSign, Span.OuterOffset - Span.InnerOffset, Span.OuterHeight - Span.InnerHeight);
				// The stored points carry no height, so it is added here along Up. Two spans can
				// thus meet on the same line at different heights.
				const int32 Inner = Section.AddVertex(Rows.Point(Index, SpanIndex) + Sample.Up * Span.InnerHeight, Normal,
					SurfaceUV(TextureRepeat, Sample, Span, Rows.SideSign, false), Sample.Forward, SurfaceColour(Inputs, CarriagewayHalfWidth, Sample, Span, false, Fade));
				const int32 Outer = Section.AddVertex(Rows.Point(Index, SpanIndex + 1) + Sample.Up * Span.OuterHeight, Normal,
					SurfaceUV(TextureRepeat, Sample, Span, Rows.SideSign, true), Sample.Forward, SurfaceColour(Inputs, CarriagewayHalfWidth, Sample, Span, true, Fade));
				if (Index > 0)
				{
					// The left side mirrors the right but uses the same vertex order, so the order
					// alone does not tell which way a triangle faces; the normal is handed over
					// with it.
					Section.AddTriangle(PreviousInner, PreviousOuter, Outer, Normal);
					Section.AddTriangle(PreviousInner, Outer, Inner, Normal);
				}
				PreviousInner = Inner;
				PreviousOuter = Outer;
			}
		}
	}

	// Hangs a wall from the outermost boundary line and records its lower edge in Rows.Bottoms,
	// from which the deck underside is built. GatherSideRows must have filled Rows for the same
	// First.
	void BuildSkirt(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, bool bBridge, FKestraneSideRows& Rows, FKestraneMeshBuilder& Builder)
	{
		// A negative input depth means the profile's own depth, while zero means no skirt. Bridges
		// ignore both and use the deck thickness.
		const float Depth = bBridge ? Inputs.Profile.Bridge.DeckThickness : (Inputs.SkirtDepth >= 0.0f ? Inputs.SkirtDepth : Inputs.Profile.SkirtDepth);
		if (Depth <= 0.0f || Rows.NumSpans == 0)
		{
			return;
		}
		const float TextureRepeat = GetTextureRepeat(Inputs.Profile);
		const int32 Outermost = Rows.NumSpans - 1;
		const FKestraneCrossSectionSpan& FirstSpan = Rows.Span(0, Outermost);
		UMaterialInterface* const Material = bBridge
			? GetDeckMaterial(Inputs.Profile)
			: ApplySurfaceOverride(FirstSpan.Material, FirstSpan.Kind, Inputs.Profile, Inputs.SurfaceMaterialOverride);
		// Off a bridge the skirt never asks for collision; deck sides follow the input.
		FKestraneMeshSection& Section = Builder.GetSection(Material, bBridge && Inputs.bCollision);
		Section.ReserveMore(2 * Rows.NumSamples, 6 * (Rows.NumSamples - 1));

		Rows.Bottoms.Reserve(Rows.NumSamples);
		int32 PreviousTop = INDEX_NONE;
		int32 PreviousBottom = INDEX_NONE;
		for (int32 Index = 0; Index < Rows.NumSamples; ++Index)
		{
			const FKestranePathSample& Sample = Samples[First + Index];
			const FKestraneCrossSectionSpan& Span = Rows.Span(Index, Outermost);
			const FVector TopPoint = Rows.Point(Index, Rows.NumSpans) + Sample.Up * Span.OuterHeight;
			// A deck side follows the sample's Up, so a banked bridge keeps its thickness. A
			// ground skirt drops straight down whatever the banking.
			const FVector BottomPoint = bBridge ? TopPoint - Sample.Up * Depth : TopPoint - FVector(0.0f, 0.0f, Depth);
			const FVector Normal = HorizontalNormal(Sample.Right * Rows.SideSign);
			const float U = DistanceU(Sample, TextureRepeat);
			// Below a fading edge the skirt is fully faded too, or it would show as a hard border.
			// Deck sides stay opaque.
			const FLinearColor Colour(0.0f, 0.0f, 0.0f, (!bBridge && Span.bFadeEdge) ? 0.0f : 1.0f);
			const int32 Top = Section.AddVertex(TopPoint, Normal, FVector2D(U, 0.0f), Sample.Forward, Colour);
			const int32 Bottom = Section.AddVertex(BottomPoint, Normal, FVector2D(U, Depth / TextureRepeat), Sample.Forward, Colour);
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

	// Closes the deck from below by joining the lower edges of both sides, so both skirts of the
	// run must be built first.
	void BuildDeckUnderside(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, const FKestraneSideRows& RightRows, const FKestraneSideRows& LeftRows, FKestraneMeshBuilder& Builder)
	{
		const int32 Count = RightRows.NumSamples;
		// A side without spans or a deck without thickness leaves its Bottoms empty, and then
		// there is nothing to join.
		if (Count == 0 || RightRows.Bottoms.Num() != Count || LeftRows.Bottoms.Num() != Count)
		{
			return;
		}
		const float TextureRepeat = GetTextureRepeat(Inputs.Profile);
		FKestraneMeshSection& Section = Builder.GetSection(GetDeckMaterial(Inputs.Profile), Inputs.bCollision);
		int32 PreviousRight = INDEX_NONE;
		int32 PreviousLeft = INDEX_NONE;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FKestranePathSample& Sample = Samples[First + Index];
			const FVector Down = -Sample.Up;
			const FVector& RightPoint = RightRows.Bottoms[Index];
			const FVector& LeftPoint = LeftRows.Bottoms[Index];
			const float U = DistanceU(Sample, TextureRepeat);
			const int32 Right = Section.AddVertex(RightPoint, Down, FVector2D(U, 0.0f), Sample.Forward, PlainColour);
			// v is the measured width at this sample, so the texture does not stretch where the
			// deck widens: 800 cm with a repeat of 400 gives 2.
			const int32 Left = Section.AddVertex(LeftPoint, Down, FVector2D(U, FVector::Dist(LeftPoint, RightPoint) / TextureRepeat), Sample.Forward, PlainColour);
			if (Index > 0)
			{
				Section.AddTriangle(PreviousRight, PreviousLeft, Left, Down);
				Section.AddTriangle(PreviousRight, Left, Right, Down);
			}
			PreviousRight = Right;
			PreviousLeft = Left;
		}
	}

	// Splits the chunk into runs on and off bridges and builds both sides of each, since verges,
	// skirts and undersides differ between them. Caps and the edge blend come once for the whole
	// chunk. A range of fewer than two samples, or one outside the array, builds nothing.
	void BuildChunkSurface(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, bool bStartCap, bool bEndCap, FKestraneMeshBuilder& Builder)
	{
		if (First < 0 || First >= Last || Last >= Samples.Num())
		{
			return;
		}
		FKestraneSideRows RightRows;
		FKestraneSideRows LeftRows;
		for (int32 RunStart = First; RunStart < Last;)
		{
			const FBridgeRun Run = FindBridgeRun(Samples, RunStart, Last);
			// For each side the rows come first, then the strips and the skirt that read them.
			for (FKestraneSideRows* Rows : { &RightRows, &LeftRows })
			{
				if (GatherSideRows(Inputs.CrossSection, Samples, Run.First, Run.Last, Rows == &RightRows, Run.bBridge, *Rows))
				{
					BuildSpanStrips(Inputs, Samples, Run.First, *Rows, Builder);
					BuildSkirt(Inputs, Samples, Run.First, Run.bBridge, *Rows, Builder);
				}
			}
			if (Run.bBridge)
			{
				BuildDeckUnderside(Inputs, Samples, Run.First, RightRows, LeftRows, Builder);
			}
			// The next run starts on the sample where this one ended, so that sample is built
			// twice and no gap opens at the bridge end. Runs ending at samples 8, 14 and 20 cover
			// 0 to 8, 8 to 14 and 14 to 20. A run must end beyond its start, or the loop would not
			// advance.
			RunStart = Run.Last;
		}

		if (bStartCap)
		{
			BuildRoundedCap(Inputs, Samples[First], true, Builder);
		}
		if (bEndCap)
		{
			BuildRoundedCap(Inputs, Samples[Last], false, Builder);
		}
		BuildEdgeBlend(Inputs, Samples, First, Last, Builder);
	}
}
