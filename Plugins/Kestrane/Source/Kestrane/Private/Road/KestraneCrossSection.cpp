#include "Road/KestraneCrossSection.h"

#include "Road/KestranePathSample.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** A Surface span must be wider than this to count as a lane, cm: thinner ones are slivers. */
	constexpr float MinLaneWidth = 0.5f;

	/** Spans narrower than this are vertical steps (kerb faces) for the height walk, cm. */
	constexpr float StepWidth = 0.01f;

	/** Single-track lane coordinates need a carriageway wider than this, cm. */
	constexpr float MinSingleTrackWidth = 1.0f;

	/** A component at most this large counts as zero for the span normal. */
	constexpr float NearlyZero = 1.e-4f;

	/**
	 * The one place where a side's parts become lateral bands: calls Visit(Part, Inner, Outer) for
	 * every part kept, in order. GetSpans, HeightAtOffset and CarriagewayEdgeOffset all walk this,
	 * so the three never disagree about where a band lies.
	 */
	template <typename VisitorType>
	void WalkBands(const TArray<FKestraneCrossSectionPart>& Parts, float WidthScale, float TaperScale, bool bSkipVerge, VisitorType&& Visit)
	{
		float Offset = 0.0f;
		for (const FKestraneCrossSectionPart& Part : Parts)
		{
			if (bSkipVerge && Part.Kind == EKestranePartKind::Verge)
			{
				continue;
			}
			const float KindScale = FKestraneCrossSection::IsWidthScaledKind(Part.Kind) ? WidthScale : 1.0f;
			const float Width = Part.Width * TaperScale * KindScale;
			const float Outer = Offset + Width;
			if (!Visit(Part, Offset, Outer))
			{
				return;
			}
			Offset = Outer;
		}
	}

	/** E: the outer offset of the last band of the leading run of carriageway kinds. */
	float CarriagewayEdge(const TArray<FKestraneCrossSectionPart>& Parts, float WidthScale, float TaperScale, bool bSkipVerge)
	{
		float Edge = 0.0f;
		WalkBands(Parts, WidthScale, TaperScale, bSkipVerge, [&Edge](const FKestraneCrossSectionPart& Part, float Inner, float Outer)
		{
			if (!FKestraneCrossSection::IsCarriagewayKind(Part.Kind))
			{
				return false;
			}
			Edge = Outer;
			return true;
		});
		return Edge;
	}
}

void FKestraneCrossSection::Fill(const UKestraneProfile& Profile)
{
	Profile.GetParts(true, RightParts);
	Profile.GetParts(false, LeftParts);
	bSingleTrack = Profile.bSingleTrack;
	bFadeVergeEdge = Profile.bFadeVergeEdge;
}

bool FKestraneCrossSection::IsCarriagewayKind(EKestranePartKind Kind)
{
	return Kind == EKestranePartKind::Surface || Kind == EKestranePartKind::Shoulder || Kind == EKestranePartKind::Median || Kind == EKestranePartKind::Water;
}

bool FKestraneCrossSection::IsWidthScaledKind(EKestranePartKind Kind)
{
	return Kind == EKestranePartKind::Surface || Kind == EKestranePartKind::Shoulder || Kind == EKestranePartKind::Median;
}

void FKestraneCrossSection::GetSpans(bool bRight, float WidthScale, float TaperScale, bool bSkipVerge, TArray<FKestraneCrossSectionSpan>& OutSpans) const
{
	OutSpans.Reset();
	const TArray<FKestraneCrossSectionPart>& Parts = GetParts(bRight);
	WalkBands(Parts, WidthScale, TaperScale, bSkipVerge, [&OutSpans](const FKestraneCrossSectionPart& Part, float Inner, float Outer)
	{
		FKestraneCrossSectionSpan Span;
		Span.InnerOffset = Inner;
		Span.OuterOffset = Outer;
		Span.InnerHeight = Part.InnerHeight;
		Span.OuterHeight = Part.OuterHeight;
		Span.Kind = Part.Kind;
		Span.Material = Part.Material;
		Span.bCollision = Part.bCollision;
		OutSpans.Add(Span);
		return true;
	});

	if (bSingleTrack)
	{
		const float Edge = CarriagewayEdge(Parts, WidthScale, TaperScale, bSkipVerge);
		const float SideHalf = bRight ? 0.5f : -0.5f;
		for (FKestraneCrossSectionSpan& Span : OutSpans)
		{
			if (Edge > MinSingleTrackWidth)
			{
				Span.InnerLaneCoord = 0.5f + SideHalf * FMath::Clamp(Span.InnerOffset / Edge, 0.0f, 1.0f);
				Span.OuterLaneCoord = 0.5f + SideHalf * FMath::Clamp(Span.OuterOffset / Edge, 0.0f, 1.0f);
			}
			else
			{
				Span.InnerLaneCoord = 0.5f;
				Span.OuterLaneCoord = 0.5f;
			}
			Span.bLaneSurface = Span.Kind == EKestranePartKind::Surface || Span.Kind == EKestranePartKind::Shoulder;
		}
	}
	else
	{
		float Lanes = 0.0f;
		for (FKestraneCrossSectionSpan& Span : OutSpans)
		{
			Span.InnerLaneCoord = Lanes;
			if (Span.Kind == EKestranePartKind::Surface && Span.OuterOffset - Span.InnerOffset > MinLaneWidth)
			{
				Lanes += 1.0f;
				Span.bLaneSurface = true;
			}
			Span.OuterLaneCoord = Lanes;
		}
	}

	if (bFadeVergeEdge && OutSpans.Num() > 0 && OutSpans.Last().Kind == EKestranePartKind::Verge)
	{
		OutSpans.Last().bFadeEdge = true;
	}
}

float FKestraneCrossSection::HeightAtOffset(float Offset, float WidthScale, float TaperScale, bool bSkipVerge) const
{
	const float X = FMath::Abs(Offset);
	float Height = 0.0f;
	WalkBands(GetParts(Offset >= 0.0f), WidthScale, TaperScale, bSkipVerge, [X, &Height](const FKestraneCrossSectionPart& Part, float Inner, float Outer)
	{
		const float Width = Outer - Inner;
		if (Width >= StepWidth)
		{
			// At or beyond the outer edge the walk goes on, so a point exactly at a kerb line
			// reaches the step that follows and gets the raised height.
			if (X >= Outer)
			{
				Height = Part.OuterHeight;
				return true;
			}
			Height = Part.InnerHeight + (Part.OuterHeight - Part.InnerHeight) * FMath::Clamp((X - Inner) / Width, 0.0f, 1.0f);
			return false;
		}
		if (X >= Inner)
		{
			Height = Part.OuterHeight;
		}
		return true;
	});
	return Height;
}

float CarriagewayEdgeOffset(const FKestraneCrossSection& CrossSection, bool bRight, float WidthScale, float TaperScale)
{
	return CarriagewayEdge(CrossSection.GetParts(bRight), WidthScale, TaperScale, false);
}

FVector SpanNormal(const FKestranePathSample& Sample, float SideSign, float Width, float Rise)
{
	const FVector Normal = Sample.Right * (-SideSign * Rise) + Sample.Up * Width;
	if (Normal.IsNearlyZero(NearlyZero))
	{
		return Sample.Up;
	}
	return Normal.GetSafeNormal();
}
