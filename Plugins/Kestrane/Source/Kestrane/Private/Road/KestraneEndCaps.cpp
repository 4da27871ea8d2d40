// Finishing pieces of a chunk's surface: rounded half-disc caps at free ends and the edge blend strip.

#include "Road/KestraneSurface.h"

#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"

using namespace KestraneChunk;

namespace
{
	/** Rim points of a rounded cap, from the right edge round the tip to the left edge. */
	constexpr int32 CapRimSteps = 12;

	/** Angle between neighbouring rim points: twelve steps make the half circle, radians. */
	constexpr float CapRimStepAngle = 0.2617994f;

	/** The rim's height is sampled just inside the radius, so the outermost edge's drop counts but a step beyond it does not. */
	constexpr float CapRimHeightFraction = 0.99f;

	/** The rim sits at half the surface height near the edge: a cap is a gentle dome, not a copy of the cross-section. */
	constexpr float CapRimHeightScale = 0.5f;

	/** Rim vertices carry R = 1, as the carriageway edge does. */
	constexpr FLinearColor CapRimColour(1.0f, 0.0f, 0.0f, 1.0f);

	/** The edge blend strip breaks where the road has narrowed below this taper scale. */
	constexpr float EdgeBlendMinTaper = 0.35f;

	/** No strip where the edge lies this close to the centre line or closer, cm. */
	constexpr float EdgeBlendMinEdge = 1.0f;

	/** No strip at all for an EdgeBlendWidth of this or less, cm. */
	constexpr float EdgeBlendMinWidth = 1.0f;

	/** Fraction of the strip's width, beyond the edge, that stays fully opaque. */
	constexpr float EdgeBlendOpaqueFraction = 0.45f;

	/** The strip floats this far above the surface so it never fights with it, cm. */
	constexpr float EdgeBlendLift = 0.8f;

	/** Lines of the edge blend strip, centre outward. */
	constexpr int32 EdgeBlendLines = 4;

	/** The cap's material: the first right part's (with the surface override), or the override or surface material without right parts. */
	UMaterialInterface* GetCapMaterial(const FKestraneSurfaceInputs& Inputs)
	{
		const TArray<FKestraneCrossSectionPart>& RightParts = Inputs.CrossSection.RightParts;
		if (RightParts.Num() == 0)
		{
			return Inputs.SurfaceMaterialOverride ? Inputs.SurfaceMaterialOverride : Inputs.Profile.GetMaterialForKind(EKestranePartKind::Surface);
		}
		return ApplySurfaceOverride(RightParts[0].Material, RightParts[0].Kind, Inputs.Profile, Inputs.SurfaceMaterialOverride);
	}

	/** Outer offset of the side's last span, verges included; 0 for a side without spans. */
	float GetOuterEdge(const FKestraneCrossSection& CrossSection, bool bRight, const FKestranePathSample& Sample, TArray<FKestraneCrossSectionSpan>& Spans)
	{
		CrossSection.GetSpans(bRight, Sample.WidthScale, Sample.TaperScale, false, Spans);
		return Spans.Num() > 0 ? Spans.Last().OuterOffset : 0.0f;
	}

	/** The edge the strip is laid across: the outer offset of the last Surface span (or Surface or Shoulder span); 0 when there is none. */
	float GetEdgeBlendEdge(const TArray<FKestraneCrossSectionSpan>& Spans, bool bAtShoulder)
	{
		float Edge = 0.0f;
		for (const FKestraneCrossSectionSpan& Span : Spans)
		{
			if (Span.Kind == EKestranePartKind::Surface || (bAtShoulder && Span.Kind == EKestranePartKind::Shoulder))
			{
				Edge = Span.OuterOffset;
			}
		}
		return Edge;
	}

	/** The outer offset of the last Surface, Shoulder, Median or Water span; 0 when there is none. */
	float GetCarriagewayEdge(const TArray<FKestraneCrossSectionSpan>& Spans)
	{
		float Edge = 0.0f;
		for (const FKestraneCrossSectionSpan& Span : Spans)
		{
			if (FKestraneCrossSection::IsCarriagewayKind(Span.Kind))
			{
				Edge = Span.OuterOffset;
			}
		}
		return Edge;
	}

	/** One line of the edge blend strip at a sample: its offset along Right, its height along Up and its texture v. */
	struct FBlendLine
	{
		float Lateral = 0.0f;
		float Height = 0.0f;
		float V = 0.0f;
	};

	/**
	 * A road side's lines, centre outward from the blended edge, each on the surface; false where
	 * the side breaks the strip (a bridge, a taper below EdgeBlendMinTaper, no edge beyond
	 * EdgeBlendMinEdge).
	 */
	bool GetRoadBlendLines(const FKestraneSurfaceInputs& Inputs, const FKestranePathSample& Sample, float SideSign, TArray<FKestraneCrossSectionSpan>& Spans, FBlendLine (&Lines)[EdgeBlendLines])
	{
		const UKestraneProfile& Profile = Inputs.Profile;
		const float Taper = Sample.TaperScale;
		Inputs.CrossSection.GetSpans(SideSign > 0.0f, Sample.WidthScale, Taper, false, Spans);
		const float Edge = GetEdgeBlendEdge(Spans, Profile.bEdgeBlendAtShoulder);
		if (Sample.bBridge || Taper < EdgeBlendMinTaper || Edge <= EdgeBlendMinEdge)
		{
			return false;
		}
		const float Distances[EdgeBlendLines] = {
			FMath::Max(Edge - Taper * Profile.EdgeBlendOverlap, 0.0f),
			Edge,
			Edge + EdgeBlendOpaqueFraction * Taper * Profile.EdgeBlendWidth,
			Edge + Taper * Profile.EdgeBlendWidth };
		for (int32 Line = 0; Line < EdgeBlendLines; ++Line)
		{
			const float Offset = Distances[Line] * SideSign;
			Lines[Line].Lateral = Offset;
			Lines[Line].Height = Inputs.CrossSection.HeightAtOffset(Offset, Sample.WidthScale, Taper, false) + EdgeBlendLift;
			Lines[Line].V = Distances[Line] * MetresPerCm;
		}
		return true;
	}

	/**
	 * A junction corner's lines, measured out from the carriageway edge Ec the sample stands on:
	 * -d - overlap, -d, 0.45 width - d and width - d, where d is how far the blended edge Es lies
	 * inside Ec. Beyond Ec they follow the right side's surface relative to its height at Ec; inside
	 * it they lie flat on the junction's surface. A corner is never tapered, and has an edge even
	 * without a Surface span (Es 0).
	 */
	void GetCornerBlendLines(const FKestraneSurfaceInputs& Inputs, const FKestranePathSample& Sample, TArray<FKestraneCrossSectionSpan>& Spans, FBlendLine (&Lines)[EdgeBlendLines])
	{
		const UKestraneProfile& Profile = Inputs.Profile;
		const FKestraneCrossSection& CrossSection = Inputs.CrossSection;
		CrossSection.GetSpans(true, Sample.WidthScale, Sample.TaperScale, false, Spans);
		const float Blended = GetEdgeBlendEdge(Spans, Profile.bEdgeBlendAtShoulder);
		const float Carriageway = GetCarriagewayEdge(Spans);
		const float Inset = FMath::Max(Carriageway - Blended, 0.0f);
		const float Offsets[EdgeBlendLines] = {
			-Inset - Profile.EdgeBlendOverlap,
			-Inset,
			EdgeBlendOpaqueFraction * Profile.EdgeBlendWidth - Inset,
			Profile.EdgeBlendWidth - Inset };
		const float EdgeHeight = CrossSection.HeightAtOffset(Carriageway, Sample.WidthScale, Sample.TaperScale, false);
		for (int32 Line = 0; Line < EdgeBlendLines; ++Line)
		{
			const float Offset = Offsets[Line];
			const float Rise = Offset > 0.0f ? CrossSection.HeightAtOffset(Carriageway + Offset, Sample.WidthScale, Sample.TaperScale, false) - EdgeHeight : 0.0f;
			Lines[Line].Lateral = Offset;
			Lines[Line].Height = Rise + EdgeBlendLift;
			Lines[Line].V = Offset * MetresPerCm;
		}
	}

	/** The lines of one side at a sample by the inputs' origin; false where the strip breaks. */
	bool GetBlendLines(const FKestraneSurfaceInputs& Inputs, const FKestranePathSample& Sample, float SideSign, TArray<FKestraneCrossSectionSpan>& Spans, FBlendLine (&Lines)[EdgeBlendLines])
	{
		if (Inputs.EdgeBlendOrigin == EKestraneEdgeBlendOrigin::CarriagewayEdge)
		{
			GetCornerBlendLines(Inputs, Sample, Spans, Lines);
			return true;
		}
		return GetRoadBlendLines(Inputs, Sample, SideSign, Spans, Lines);
	}
}

void KestraneSurface::BuildRoundedCap(const FKestraneSurfaceInputs& Inputs, const FKestranePathSample& Sample, bool bStart, FKestraneMeshBuilder& Builder)
{
	const UKestraneProfile& ActiveProfile = Inputs.Profile;
	const FKestraneCrossSection& CrossSection = Inputs.CrossSection;
	const float TextureRepeat = GetTextureRepeat(ActiveProfile);
	const FVector Outward = bStart ? -Sample.Forward : Sample.Forward;

	TArray<FKestraneCrossSectionSpan> Spans;
	const float Radius = FMath::Max(GetOuterEdge(CrossSection, true, Sample, Spans), GetOuterEdge(CrossSection, false, Sample, Spans));
	const float RimHeight = CrossSection.HeightAtOffset(CapRimHeightFraction * Radius, Sample.WidthScale, Sample.TaperScale, false);
	const FVector Lift = Sample.Up * (CapRimHeightScale * RimHeight);

	FVector Rim[CapRimSteps + 1];
	for (int32 Step = 0; Step <= CapRimSteps; ++Step)
	{
		const float Angle = Step * CapRimStepAngle;
		Rim[Step] = Sample.Location + Sample.Right * (Radius * FMath::Cos(Angle)) + Outward * (Radius * FMath::Sin(Angle)) + Lift;
	}

	UMaterialInterface* const Material = GetCapMaterial(Inputs);
	{
		FKestraneMeshSection& Top = Builder.GetSection(Material, Inputs.bCollision);
		const int32 Centre = Top.AddVertex(Sample.Location, Sample.Up, FVector2D(static_cast<float>(Sample.Distance / TextureRepeat), 0.0f), Sample.Forward, PlainColour);
		int32 Previous = INDEX_NONE;
		for (int32 Step = 0; Step <= CapRimSteps; ++Step)
		{
			// Continues the lane strips' mapping: u along the path, v across it.
			const FVector Local = Rim[Step] - Sample.Location;
			const FVector2D UV(static_cast<float>(((Local | Sample.Forward) + Sample.Distance) / TextureRepeat), (Local | Sample.Right) / TextureRepeat);
			const int32 Current = Top.AddVertex(Rim[Step], Sample.Up, UV, Sample.Forward, CapRimColour);
			if (Step > 0)
			{
				Top.AddTriangle(Centre, Previous, Current, Sample.Up);
			}
			Previous = Current;
		}
	}

	if (ActiveProfile.SkirtDepth <= 0.0f)
	{
		return;
	}
	// A second section: the top's reference is gone by now, as appending may move it.
	FKestraneMeshSection& Skirt = Builder.GetSection(Material, false);
	const FVector Drop(0.0f, 0.0f, ActiveProfile.SkirtDepth);
	int32 PreviousTop = INDEX_NONE;
	int32 PreviousBottom = INDEX_NONE;
	for (int32 Step = 0; Step <= CapRimSteps; ++Step)
	{
		const FVector Normal = HorizontalNormal(Rim[Step] - Sample.Location);
		const float U = static_cast<float>(Step) / CapRimSteps;
		const int32 Top = Skirt.AddVertex(Rim[Step], Normal, FVector2D(U, 0.0f), Sample.Forward, PlainColour);
		const int32 Bottom = Skirt.AddVertex(Rim[Step] - Drop, Normal, FVector2D(U, 1.0f), Sample.Forward, PlainColour);
		if (Step > 0)
		{
			Skirt.AddTriangle(PreviousTop, PreviousBottom, Bottom, Normal);
			Skirt.AddTriangle(PreviousTop, Bottom, Top, Normal);
		}
		PreviousTop = Top;
		PreviousBottom = Bottom;
	}
}

void KestraneSurface::BuildEdgeBlend(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, FKestraneMeshBuilder& Builder)
{
	const UKestraneProfile& ActiveProfile = Inputs.Profile;
	if (!ActiveProfile.EdgeBlendMaterial || ActiveProfile.EdgeBlendWidth <= EdgeBlendMinWidth || First < 0 || First >= Last || Last >= PathSamples.Num())
	{
		return;
	}
	FKestraneMeshSection& Section = Builder.GetSection(ActiveProfile.EdgeBlendMaterial, false);
	constexpr float Alphas[EdgeBlendLines] = { 0.0f, 1.0f, 1.0f, 0.0f };
	// A road has two sides, right then left; a corner one, its outside along Right.
	const int32 NumSides = Inputs.EdgeBlendOrigin == EKestraneEdgeBlendOrigin::CentreLine ? 2 : 1;

	TArray<FKestraneCrossSectionSpan> Spans;
	for (int32 Side = 0; Side < NumSides; ++Side)
	{
		const float SideSign = Side == 0 ? 1.0f : -1.0f;
		int32 Previous[EdgeBlendLines] = {};
		bool bHasPrevious = false;
		for (int32 Index = First; Index <= Last; ++Index)
		{
			const FKestranePathSample& Sample = PathSamples[Index];
			FBlendLine Lines[EdgeBlendLines];
			if (!GetBlendLines(Inputs, Sample, SideSign, Spans, Lines))
			{
				bHasPrevious = false;
				continue;
			}

			const float U = static_cast<float>(Sample.Distance * MetresPerCm);
			int32 Current[EdgeBlendLines];
			for (int32 Line = 0; Line < EdgeBlendLines; ++Line)
			{
				Current[Line] = Section.AddVertex(Sample.Location + Sample.Right * Lines[Line].Lateral + Sample.Up * Lines[Line].Height, Sample.Up,
					FVector2D(U, Lines[Line].V), Sample.Forward, FLinearColor(0.0f, 0.0f, 0.0f, Alphas[Line]));
			}
			if (bHasPrevious)
			{
				for (int32 Line = 0; Line + 1 < EdgeBlendLines; ++Line)
				{
					Section.AddTriangle(Previous[Line], Previous[Line + 1], Current[Line + 1], Sample.Up);
					Section.AddTriangle(Previous[Line], Current[Line + 1], Current[Line], Sample.Up);
				}
			}
			for (int32 Line = 0; Line < EdgeBlendLines; ++Line)
			{
				Previous[Line] = Current[Line];
			}
			bHasPrevious = true;
		}
	}
}
