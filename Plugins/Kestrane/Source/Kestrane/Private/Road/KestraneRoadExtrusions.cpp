// Extrusions: a profile's 2D shapes (rails, walls, panels) swept along the stretches of a chunk
// where they belong, into the chunk's surface builder.

#include "Road/KestraneRoad.h"

#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneExtrusion.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"

using namespace KestraneChunk;

namespace
{
	/** Stretches of this length or less are not swept, cm. */
	constexpr double MinStretchLength = 10.0;

	/** Shape edges shorter than this are skipped and add nothing to the outline distance, cm. */
	constexpr float MinEdgeLength = 0.01f;

	/** The origin's height is taken this far inside it, so a shape placed on an edge stands on the surface it borders, cm. */
	constexpr float OriginHeightInset = 1.0f;

	/** Texture coordinate of an end cap's centre vertex. */
	constexpr FVector2D CapCentreUV(0.5f, 0.5f);

	/** Where the shape's origin lies on one side at one sample. */
	struct FShapeOrigin
	{
		/** Unsigned distance from the centre line, cm. */
		float Lateral = 0.0f;
		/** Height along the sample's Up, cm. */
		float Height = 0.0f;
	};

	bool TakesRun(EKestraneBridgeFilter Placement, bool bBridge)
	{
		switch (Placement)
		{
		case EKestraneBridgeFilter::OffBridges:
			return !bBridge;
		case EKestraneBridgeFilter::OnlyOnBridges:
			return bBridge;
		default:
			return true;
		}
	}

	/** Shoelace area of the shape as a closed polygon; positive when its points run counter-clockwise in (x outward, y up). */
	float SignedArea(const TArray<FVector2D>& Shape)
	{
		float Sum = 0.0f;
		for (int32 Index = 0; Index < Shape.Num(); ++Index)
		{
			const FVector2D& A = Shape[Index];
			const FVector2D& B = Shape[(Index + 1) % Shape.Num()];
			Sum += A.X * B.Y - A.Y * B.X;
		}
		return Sum / 2.0f;
	}

	/** The origin at every sample of the stretch on one side: b + Offset from the centre line (b the road edge or 0), at the surface height just inside it plus HeightOffset; bridge stretches skip verges for both. */
	void ComputeOrigins(const TArray<FKestranePathSample>& Stretch, const FKestraneCrossSection& CrossSection, const FKestraneExtrusion& Extrusion, bool bBridge, float SideSign,
		TArray<FKestraneCrossSectionSpan>& Spans, TArray<FShapeOrigin>& OutOrigins)
	{
		OutOrigins.Reset();
		OutOrigins.Reserve(Stretch.Num());
		for (int32 Index = 0; Index < Stretch.Num(); ++Index)
		{
			// The origin depends on the scales alone (the bridge flag is the stretch's), which most neighbours share.
			const FKestranePathSample& Sample = Stretch[Index];
			if (Index > 0 && Stretch[Index - 1].WidthScale == Sample.WidthScale && Stretch[Index - 1].TaperScale == Sample.TaperScale)
			{
				const FShapeOrigin Same = OutOrigins.Last();
				OutOrigins.Add(Same);
				continue;
			}
			float RoadEdge = 0.0f;
			if (Extrusion.OffsetFrom == EKestraneOffsetFrom::RoadEdge)
			{
				CrossSection.GetSpans(SideSign > 0.0f, Sample.WidthScale, Sample.TaperScale, bBridge, Spans);
				RoadEdge = Spans.Num() > 0 ? Spans.Last().OuterOffset : 0.0f;
			}
			FShapeOrigin Origin;
			Origin.Lateral = RoadEdge + Extrusion.Offset;
			const float Inside = FMath::Max(Origin.Lateral - OriginHeightInset, 0.0f);
			Origin.Height = CrossSection.HeightAtOffset(SideSign * Inside, Sample.WidthScale, Sample.TaperScale, bBridge) + Extrusion.HeightOffset;
			OutOrigins.Add(Origin);
		}
	}

	/** A shape point in the world: x outward from the origin (mirrored on the left), y up. */
	FVector ShapePoint(const FKestranePathSample& Sample, const FShapeOrigin& Origin, float SideSign, const FVector2D& Point)
	{
		return Sample.Location + Sample.Right * (SideSign * (Origin.Lateral + Point.X)) + Sample.Up * (Origin.Height + Point.Y);
	}

	/** One face per shape edge and pass, swept over the stretch. */
	void SweepEdges(const TArray<FKestranePathSample>& Stretch, const TArray<FShapeOrigin>& Origins, const FKestraneExtrusion& Extrusion, float Area, float SideSign, FKestraneMeshSection& Section)
	{
		const TArray<FVector2D>& Shape = Extrusion.Shape;
		const int32 NumEdges = Extrusion.bClosed ? Shape.Num() : Shape.Num() - 1;
		// Closed shapes face outward whatever their winding; open ones get both faces.
		const bool bCounterClockwise = Extrusion.bClosed && Area > 0.0f;
		const int32 NumPasses = Extrusion.bClosed ? 1 : 2;
		Section.ReserveMore(NumEdges * NumPasses * 2 * Stretch.Num(), NumEdges * NumPasses * 6 * (Stretch.Num() - 1));
		float Outline = 0.0f;
		for (int32 Edge = 0; Edge < NumEdges; ++Edge)
		{
			const FVector2D& P0 = Shape[Edge];
			const FVector2D& P1 = Shape[(Edge + 1) % Shape.Num()];
			const FVector2D Delta = P1 - P0;
			const float Length = Delta.Size();
			if (Length < MinEdgeLength)
			{
				continue;
			}
			const FVector2D Normal2D = bCounterClockwise ? FVector2D(Delta.Y, -Delta.X) / Length : FVector2D(-Delta.Y, Delta.X) / Length;
			const float V0 = Outline * MetresPerCm;
			const float V1 = (Outline + Length) * MetresPerCm;
			for (int32 Pass = 0; Pass < NumPasses; ++Pass)
			{
				const float PassSign = Pass == 0 ? 1.0f : -1.0f;
				int32 PreviousFirst = INDEX_NONE;
				int32 PreviousSecond = INDEX_NONE;
				for (int32 Index = 0; Index < Stretch.Num(); ++Index)
				{
					const FKestranePathSample& Sample = Stretch[Index];
					const FVector Normal = (Sample.Up * Normal2D.Y + Sample.Right * (SideSign * Normal2D.X)).GetSafeNormal() * PassSign;
					const float U = static_cast<float>(Sample.Distance * MetresPerCm);
					const int32 First = Section.AddVertex(ShapePoint(Sample, Origins[Index], SideSign, P0), Normal, FVector2D(U, V0), Sample.Forward, PlainColour);
					const int32 Second = Section.AddVertex(ShapePoint(Sample, Origins[Index], SideSign, P1), Normal, FVector2D(U, V1), Sample.Forward, PlainColour);
					if (Index > 0)
					{
						Section.AddTriangle(PreviousFirst, PreviousSecond, Second, Normal);
						Section.AddTriangle(PreviousFirst, Second, First, Normal);
					}
					PreviousFirst = First;
					PreviousSecond = Second;
				}
			}
			Outline += Length;
		}
	}

	/** A fan over the closed shape at one end of the stretch, facing Normal (along or against the path). */
	void BuildEndCap(const FKestranePathSample& Sample, const FShapeOrigin& Origin, const TArray<FVector2D>& Shape, float SideSign, const FVector& Normal, FKestraneMeshSection& Section)
	{
		FVector2D Centroid(0.0f, 0.0f);
		for (const FVector2D& Point : Shape)
		{
			Centroid += Point;
		}
		Centroid /= static_cast<float>(Shape.Num());
		const int32 Centre = Section.AddVertex(ShapePoint(Sample, Origin, SideSign, Centroid), Normal, CapCentreUV, Sample.Right, PlainColour);
		for (int32 Index = 0; Index < Shape.Num(); ++Index)
		{
			const FVector2D& A = Shape[Index];
			const FVector2D& B = Shape[(Index + 1) % Shape.Num()];
			const int32 First = Section.AddVertex(ShapePoint(Sample, Origin, SideSign, A), Normal, A * MetresPerCm, Sample.Right, PlainColour);
			const int32 Second = Section.AddVertex(ShapePoint(Sample, Origin, SideSign, B), Normal, B * MetresPerCm, Sample.Right, PlainColour);
			Section.AddTriangle(Centre, First, Second, Normal);
		}
	}
}

void AKestraneRoad::BuildChunkExtrusions(const TArray<FKestranePathSample>& PathSamples, const UKestraneProfile& ActiveProfile, int32 First, int32 Last, FKestraneMeshBuilder& Builder) const
{
	if (First < 0 || First >= Last || Last >= PathSamples.Num())
	{
		return;
	}
	TArray<FKestranePathSample> Stretch;
	for (const FKestraneExtrusion& Extrusion : ActiveProfile.Extrusions)
	{
		if (!Extrusion.bEnabled || Extrusion.Shape.Num() < 2)
		{
			continue;
		}
		const double From = StartDistance + (StartJunction ? Extrusion.JunctionClearance : 0.0);
		const double To = EndDistance - (EndJunction ? Extrusion.JunctionClearance : 0.0);
		for (int32 RunStart = First; RunStart < Last;)
		{
			const FBridgeRun Run = FindBridgeRun(PathSamples, RunStart, Last);
			RunStart = Run.Last;
			if (!TakesRun(Extrusion.Placement, Run.bBridge))
			{
				continue;
			}
			const double StretchFrom = FMath::Max(PathSamples[Run.First].Distance, From);
			const double StretchTo = FMath::Min(PathSamples[Run.Last].Distance, To);
			if (StretchTo - StretchFrom <= MinStretchLength)
			{
				continue;
			}
			SliceSamples(PathSamples, Run.First, Run.Last, StretchFrom, StretchTo, Stretch);
			BuildExtrusion(Stretch, CrossSection, Extrusion, Run.bBridge, bCollision, Builder);
		}
	}
}

void AKestraneRoad::BuildExtrusion(const TArray<FKestranePathSample>& Stretch, const FKestraneCrossSection& InCrossSection, const FKestraneExtrusion& Extrusion, bool bBridge,
	bool bRoadCollision, FKestraneMeshBuilder& Builder)
{
	const TArray<FVector2D>& Shape = Extrusion.Shape;
	if (Stretch.Num() < 2 || Shape.Num() < 2)
	{
		return;
	}
	FKestraneMeshSection& Section = Builder.GetSection(Extrusion.Material, bRoadCollision && Extrusion.bCollision);
	const float Area = SignedArea(Shape);
	const bool bCapped = Extrusion.bClosed && Shape.Num() > 2;

	TArray<FKestraneCrossSectionSpan> Spans;
	TArray<FShapeOrigin> Origins;
	const int32 NumSides = Extrusion.bBothSides ? 2 : 1;
	for (int32 Side = 0; Side < NumSides; ++Side)
	{
		const float SideSign = Side == 0 ? 1.0f : -1.0f;
		ComputeOrigins(Stretch, InCrossSection, Extrusion, bBridge, SideSign, Spans, Origins);
		SweepEdges(Stretch, Origins, Extrusion, Area, SideSign, Section);
		// Every stretch is capped at both ends on each side, so closed shapes are shut at chunk boundaries, bridge ends and junction clearances too.
		if (bCapped)
		{
			BuildEndCap(Stretch[0], Origins[0], Shape, SideSign, -Stretch[0].Forward, Section);
			BuildEndCap(Stretch.Last(), Origins.Last(), Shape, SideSign, Stretch.Last().Forward, Section);
		}
	}
}
