#include "Road/KestraneRoad.h"

#include "Road/KestraneCrossSection.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** Bridge decks keep the ground this much further below them than their own thickness, cm. */
	constexpr float BridgeClearanceMargin = 40.0f;

	/** A right vector with less horizontal length than this measures its bank over this length. */
	constexpr float MinBankRun = 0.01f;

	/** What one path sample gives the segments that end at it. */
	struct FShapeEnd
	{
		float Z = 0.0f;
		float Bank = 0.0f;
		/** Outer edge of the wider side, verges left out on bridges, cm. */
		float TotalHalfWidth = 0.0f;
		/** The wider side's carriageway, cm. */
		float CarriagewayHalfWidth = 0.0f;
		/** The right side's carriageway, cm. */
		float RightCarriagewayHalfWidth = 0.0f;
	};

	/** Outer offset of a side's last span; 0 for a side without spans. */
	float OuterEdge(const FKestraneCrossSection& CrossSection, bool bRight, const FKestranePathSample& Sample, TArray<FKestraneCrossSectionSpan>& Scratch)
	{
		CrossSection.GetSpans(bRight, Sample.WidthScale, Sample.TaperScale, Sample.bBridge, Scratch);
		return Scratch.Num() > 0 ? Scratch.Last().OuterOffset : 0.0f;
	}

	/** How far the lowest carriageway edge of the right side lies below the centre line, cm; 0 or more. */
	float CarriagewayDrop(const FKestraneCrossSection& CrossSection)
	{
		float Drop = 0.0f;
		for (const FKestraneCrossSectionPart& Part : CrossSection.RightParts)
		{
			if (FKestraneCrossSection::IsWidthScaledKind(Part.Kind))
			{
				Drop = FMath::Max(Drop, -FMath::Min(Part.InnerHeight, Part.OuterHeight));
			}
		}
		return Drop;
	}
}

void AKestraneRoad::BuildGroundShape(const UKestraneProfile& ActiveProfile)
{
	FKestraneGroundShape& Shape = GroundShape;
	Shape.Reset();
	Shape.Settings = ActiveProfile.Ground;
	Shape.PaintLayers = ActiveProfile.PaintLayers;
	Shape.GroundPriority = GroundPriority;
	Shape.ShapeSeed = Seed;

	// A path too short to build keeps the previous channel width and bridge clearance.
	if (Samples.Num() >= 2)
	{
		TArray<FKestraneCrossSectionSpan> Scratch;
		TArray<FShapeEnd> Ends;
		Ends.SetNum(Samples.Num());
		float ChannelHalfWidth = 0.0f;
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			const FKestranePathSample& Sample = Samples[Index];
			FShapeEnd& End = Ends[Index];
			// The widths depend on the scales and the bridge flag alone, which most neighbours share.
			const FKestranePathSample* const Previous = Index > 0 ? &Samples[Index - 1] : nullptr;
			if (Previous && Previous->WidthScale == Sample.WidthScale && Previous->TaperScale == Sample.TaperScale && Previous->bBridge == Sample.bBridge)
			{
				End = Ends[Index - 1];
			}
			else
			{
				End.RightCarriagewayHalfWidth = CarriagewayEdgeOffset(CrossSection, true, Sample.WidthScale, Sample.TaperScale);
				End.CarriagewayHalfWidth = FMath::Max(End.RightCarriagewayHalfWidth, CarriagewayEdgeOffset(CrossSection, false, Sample.WidthScale, Sample.TaperScale));
				End.TotalHalfWidth = FMath::Max(OuterEdge(CrossSection, false, Sample, Scratch), OuterEdge(CrossSection, true, Sample, Scratch));
			}
			End.Bank = Sample.Right.Z / FMath::Max(FVector2D(Sample.Right.X, Sample.Right.Y).Size(), MinBankRun);
			End.Z = Sample.Location.Z;
			ChannelHalfWidth = FMath::Max(ChannelHalfWidth, End.RightCarriagewayHalfWidth);
		}
		Shape.ChannelHalfWidth = ChannelHalfWidth;

		// A channel is cut as wide as the road's widest carriageway plus its banks, all along, at
		// the road's own height; flattened ground follows each end's full width, lowered to the
		// lowest carriageway edge.
		const FKestraneGroundSettings& Ground = Shape.Settings;
		const bool bChannel = Ground.Mode == EKestraneGroundMode::Channel;
		const float ChannelFlat = ChannelHalfWidth + Ground.ChannelBankWidth;
		const float HeightShift = bChannel ? 0.0f : Ground.HeightOffset - CarriagewayDrop(CrossSection);

		Shape.Segments.Reserve(Samples.Num() - 1);
		for (int32 Index = 1; Index < Samples.Num(); ++Index)
		{
			const FKestranePathSample& A = Samples[Index - 1];
			const FKestranePathSample& B = Samples[Index];
			const FShapeEnd& StartEnd = Ends[Index - 1];
			const FShapeEnd& EndEnd = Ends[Index];

			FKestraneShapeSegment& Segment = Shape.Segments[Shape.Segments.AddDefaulted()];
			Segment.StartPoint = FVector2D(A.Location.X, A.Location.Y);
			Segment.EndPoint = FVector2D(B.Location.X, B.Location.Y);
			Segment.StartZ = StartEnd.Z + HeightShift;
			Segment.EndZ = EndEnd.Z + HeightShift;
			Segment.StartBank = StartEnd.Bank;
			Segment.EndBank = EndEnd.Bank;
			Segment.StartFlatHalfWidth = bChannel ? ChannelFlat : StartEnd.TotalHalfWidth + Ground.ExtraFlatWidth;
			Segment.EndFlatHalfWidth = bChannel ? ChannelFlat : EndEnd.TotalHalfWidth + Ground.ExtraFlatWidth;
			Segment.StartCarriagewayHalfWidth = StartEnd.CarriagewayHalfWidth;
			Segment.EndCarriagewayHalfWidth = EndEnd.CarriagewayHalfWidth;
			Segment.bBridge = A.bBridge && B.bBridge ? 1 : 0;
		}
		Shape.BridgeClearance = ActiveProfile.Bridge.DeckThickness + BridgeClearanceMargin;
	}

	Shape.Finalize();
}
