#include "Road/KestranePathBlocks.h"

#include "Road/KestranePathSample.h"

#include <algorithm>
#include <limits>

namespace
{
	/** A segment's nearest point in single precision, as every caller has always measured it. */
	struct FSegmentMeasure
	{
		float Squared;
		double Distance;
	};

	FSegmentMeasure MeasureSegment(const FKestranePathSample& A, const FKestranePathSample& B, const FVector& Location)
	{
		const FVector Segment = B.Location - A.Location;
		const float LengthSquared = Segment.SizeSquared();
		const float T = LengthSquared <= 0.0001f ? 0.0f : FMath::Clamp(FVector::DotProduct(Location - A.Location, Segment) / LengthSquared, 0.0f, 1.0f);
		return { FVector::DistSquared(A.Location + T * Segment, Location), A.Distance + T * (B.Distance - A.Distance) };
	}

	/**
	 * Squared distance from Location to Box, lowered for single-precision rounding: a segment's
	 * measured point may stray a few units in the last place outside the box of its ends, and its
	 * squared distance may be off by a few more.
	 */
	float LowerBoundSquared(const FBox& Box, const FVector& Location)
	{
		const auto AbsMax = [](const FVector& V) { return FMath::Max(FMath::Abs(V.X), FMath::Max(FMath::Abs(V.Y), FMath::Abs(V.Z))); };
		const float Slack = 1.0e-3f + 1.0e-6f * FMath::Max(AbsMax(Box.Min), AbsMax(Box.Max));
		const auto Gap = [Slack](float Value, float Min, float Max)
		{
			const float Outside = Value < Min ? Min - Value : (Value > Max ? Value - Max : 0.0f);
			return FMath::Max(Outside - Slack, 0.0f);
		};
		const float X = Gap(Location.X, Box.Min.X, Box.Max.X);
		const float Y = Gap(Location.Y, Box.Min.Y, Box.Max.Y);
		const float Z = Gap(Location.Z, Box.Min.Z, Box.Max.Z);
		const float Squared = (X * X + Y * Y + Z * Z) * (1.0f - 1.0e-5f);
		// Not a number (a point or a path that is not) bounds nothing: the block is measured.
		return Squared >= 0.0f ? Squared : 0.0f;
	}
}

void FKestranePathBlocks::Build(const TArray<FKestranePathSample>& Samples)
{
	Reset();
	NumSamples = Samples.Num();
	const int32 Segments = Samples.Num() - 1;
	for (int32 First = 0; First < Segments; First += SegmentsPerBlock)
	{
		FBox Box(ForceInit);
		const int32 Last = FMath::Min(First + SegmentsPerBlock, Segments);
		for (int32 Index = First; Index <= Last; ++Index)
		{
			Box += Samples[Index].Location;
		}
		Boxes.Add(Box);
	}
}

void FKestranePathBlocks::Reset()
{
	Boxes.Reset();
	NumSamples = 0;
}

double FindClosestPathDistance(const TArray<FKestranePathSample>& Samples, const FVector& Location, const FKestranePathBlocks* Blocks)
{
	double BestDistance = Samples[0].Distance;
	float BestSquared = std::numeric_limits<float>::max();
	int32 BestSegment = std::numeric_limits<int32>::max();
	const auto Measure = [&](int32 Index)
	{
		const FSegmentMeasure Result = MeasureSegment(Samples[Index], Samples[Index + 1], Location);
		// The first segment wins a tie, whichever order the segments are measured in.
		if (Result.Squared < BestSquared || (Result.Squared == BestSquared && Index < BestSegment))
		{
			BestSquared = Result.Squared;
			BestDistance = Result.Distance;
			BestSegment = Index;
		}
	};

	const int32 Segments = Samples.Num() - 1;
	if (!Blocks || Blocks->NumSamples != Samples.Num())
	{
		for (int32 Index = 0; Index < Segments; ++Index)
		{
			Measure(Index);
		}
		return BestDistance;
	}

	// Nearest box first; a box whose bound exceeds the best so far cannot hold the answer.
	struct FBlockBound
	{
		float Squared;
		int32 Block;
	};
	TArray<FBlockBound> Bounds;
	Bounds.Reserve(Blocks->Boxes.Num());
	for (int32 Block = 0; Block < Blocks->Boxes.Num(); ++Block)
	{
		Bounds.Add({ LowerBoundSquared(Blocks->Boxes[Block], Location), Block });
	}
	std::sort(Bounds.GetData(), Bounds.GetData() + Bounds.Num(), [](const FBlockBound& A, const FBlockBound& B) { return A.Squared < B.Squared; });
	for (const FBlockBound& Bound : Bounds)
	{
		if (Bound.Squared > BestSquared)
		{
			break;
		}
		const int32 First = Bound.Block * FKestranePathBlocks::SegmentsPerBlock;
		const int32 Last = FMath::Min(First + FKestranePathBlocks::SegmentsPerBlock, Segments);
		for (int32 Index = First; Index < Last; ++Index)
		{
			Measure(Index);
		}
	}
	return BestDistance;
}
