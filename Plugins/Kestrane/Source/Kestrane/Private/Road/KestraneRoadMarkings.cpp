// Line markings: thin strips laid just above the surface, dashes phased from the road's start so
// they run on seamlessly from chunk to chunk.

#include "Road/KestraneRoad.h"

#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMarking.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"

using namespace KestraneChunk;

namespace
{
	/** Shortest dash period, so tiny dash and gap lengths cannot flood a road with pieces, cm. */
	constexpr double MinDashPeriod = 20.0;

	/** A mirrored line this close to the centre line is drawn only once, cm. */
	constexpr float MirrorMinOffset = 0.5f;

	/** A line narrows with a taper but keeps at least this fraction of its width. */
	constexpr float MinTaperedLineWidth = 0.3f;

	/** The samples bracketing [From, To]: the last at or before From and the first at or after To, searched forward from Cursor within First..Last. */
	void FindBracket(const TArray<FKestranePathSample>& Samples, int32 Last, double From, double To, int32& Cursor, int32& OutFirst, int32& OutLast)
	{
		while (Cursor < Last && Samples[Cursor + 1].Distance <= From)
		{
			++Cursor;
		}
		OutFirst = Cursor;
		OutLast = Cursor;
		while (OutLast < Last && Samples[OutLast].Distance < To)
		{
			++OutLast;
		}
	}

	/** One strip of a line from Slice's first sample to its last, at the pass's signed offset. */
	void DrawStrip(const TArray<FKestranePathSample>& Slice, const FKestraneCrossSection& CrossSection, float Offset, float Width, const FKestraneMarkingStyle& Style, FKestraneMeshSection& Section)
	{
		Section.ReserveMore(2 * Slice.Num(), 6 * (Slice.Num() - 1));
		const double PieceStart = Slice[0].Distance;
		const double PieceLength = Slice.Last().Distance - PieceStart;
		int32 PreviousLow = INDEX_NONE;
		int32 PreviousHigh = INDEX_NONE;
		for (int32 Index = 0; Index < Slice.Num(); ++Index)
		{
			const FKestranePathSample& Sample = Slice[Index];
			const float WidthScale = Sample.WidthScale;
			const float Taper = Sample.TaperScale;
			const float Centre = Offset * WidthScale * Taper;
			const float HalfWidth = Width * FMath::Max(Taper, MinTaperedLineWidth) / 2.0f;
			const float U = static_cast<float>(Style.bUnitU ? (Sample.Distance - PieceStart) / PieceLength : Sample.Distance * MetresPerCm);
			int32 Edges[2];
			for (int32 Edge = 0; Edge < 2; ++Edge)
			{
				const float Lateral = Edge == 0 ? Centre - HalfWidth : Centre + HalfWidth;
				const float Height = CrossSection.HeightAtOffset(Lateral, WidthScale, Taper, Sample.bBridge) + Style.Lift;
				Edges[Edge] = Section.AddVertex(Sample.Location + Sample.Right * Lateral + Sample.Up * Height, Sample.Up,
					FVector2D(U, static_cast<float>(Edge)), Sample.Forward, PlainColour);
			}
			if (Index > 0)
			{
				Section.AddTriangle(PreviousLow, PreviousHigh, Edges[1], Sample.Up);
				Section.AddTriangle(PreviousLow, Edges[1], Edges[0], Sample.Up);
			}
			PreviousLow = Edges[0];
			PreviousHigh = Edges[1];
		}
	}

	/** Everything one pass of one line needs to draw its intervals. */
	struct FMarkingPass
	{
		const TArray<FKestranePathSample>& Samples;
		int32 First = 0;
		int32 Last = 0;
		const FKestraneCrossSection& CrossSection;
		float Offset = 0.0f;
		float Width = 0.0f;
		const FKestraneMarkingStyle& Style;
	};

	/** Draws [From, To] of one pass as one strip over the samples between them. */
	void DrawInterval(const FMarkingPass& Pass, double From, double To, int32& Cursor, TArray<FKestranePathSample>& Slice, FKestraneMeshSection& Section)
	{
		int32 SliceFirst = Pass.First;
		int32 SliceLast = Pass.Last;
		FindBracket(Pass.Samples, Pass.Last, From, To, Cursor, SliceFirst, SliceLast);
		SliceSamples(Pass.Samples, SliceFirst, SliceLast, From, To, Slice);
		DrawStrip(Slice, Pass.CrossSection, Pass.Offset, Pass.Width, Pass.Style, Section);
	}
}

void AKestraneRoad::BuildMarkings(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, double DashAnchor, const FKestraneCrossSection& InCrossSection,
	const TArray<FKestraneMarking>& Markings, FKestraneMeshBuilder& Builder, double StartLimit, double EndLimit, const FKestraneMarkingStyle& Style)
{
	if (First < 0 || First >= Last || Last >= PathSamples.Num())
	{
		return;
	}
	const double DrawFrom = FMath::Max(PathSamples[First].Distance, StartLimit);
	const double DrawTo = FMath::Min(PathSamples[Last].Distance, EndLimit);
	if (DrawTo - DrawFrom < Style.MinLength)
	{
		return;
	}

	TArray<FKestranePathSample> Slice;
	for (const FKestraneMarking& Marking : Markings)
	{
		if (!Marking.Material)
		{
			continue;
		}
		FKestraneMeshSection& Lines = Builder.GetSection(Marking.Material, false);
		const int32 NumPasses = (Marking.bMirror && FMath::Abs(Marking.Offset) > MirrorMinOffset) ? 2 : 1;
		for (int32 PassIndex = 0; PassIndex < NumPasses; ++PassIndex)
		{
			const FMarkingPass Pass{ PathSamples, First, Last, InCrossSection, PassIndex == 0 ? Marking.Offset : -Marking.Offset, Marking.Width, Style };
			int32 Cursor = First;
			if (!Marking.bDashed)
			{
				DrawInterval(Pass, DrawFrom, DrawTo, Cursor, Slice, Lines);
				continue;
			}
			// Dashes start at whole periods after the anchor, whichever chunk draws them.
			const double Period = FMath::Max(static_cast<double>(Marking.DashLength) + Marking.GapLength, MinDashPeriod);
			for (double DashIndex = FMath::FloorToDouble((DrawFrom - DashAnchor) / Period); DashAnchor + DashIndex * Period < DrawTo; DashIndex += 1.0)
			{
				const double DashStart = DashAnchor + DashIndex * Period;
				const double From = FMath::Max(DashStart, DrawFrom);
				const double To = FMath::Min(DashStart + Marking.DashLength, DrawTo);
				if (To - From > Style.MinLength)
				{
					DrawInterval(Pass, From, To, Cursor, Slice, Lines);
				}
			}
		}
	}
}
