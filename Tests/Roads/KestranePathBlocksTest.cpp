#include "Road/KestranePathBlocks.h"

#include "Road/KestranePathSample.h"

#include <gtest/gtest.h>

namespace
{
	/** A path that doubles back beside itself (so far-apart segments nearly tie), with a repeated sample, far from the origin. */
	TArray<FKestranePathSample> FoldedPath()
	{
		TArray<FKestranePathSample> Samples;
		double Distance = 0.0;
		FVector Previous(0.0f);
		for (int32 Index = 0; Index < 200; ++Index)
		{
			// The second fold lies 400 cm beside the first, at the same heights.
			const int32 Step = Index < 100 ? Index : 199 - Index;
			FKestranePathSample Sample;
			Sample.Location = FVector(300000.0f + float(Step) * 250.0f, -200000.0f + (Index < 100 ? 0.0f : 400.0f), 50.0f * float(Step % 7));
			if (Index == 40 || Index == 41)
			{
				Sample.Location = FVector(300000.0f + 39.0f * 250.0f, -200000.0f, 0.0f);
			}
			Distance += Index > 0 ? double(FVector::Dist(Previous, Sample.Location)) : 0.0;
			Sample.Distance = Distance;
			Previous = Sample.Location;
			Samples.Add(Sample);
		}
		return Samples;
	}
}

TEST(KestranePathBlocksTest, BlocksGiveTheSameAnswerAsMeasuringEverySegment)
{
	const TArray<FKestranePathSample> Samples = FoldedPath();
	FKestranePathBlocks Blocks;
	Blocks.Build(Samples);
	ASSERT_EQ(Blocks.Boxes.Num(), (Samples.Num() - 1 + FKestranePathBlocks::SegmentsPerBlock - 1) / FKestranePathBlocks::SegmentsPerBlock);

	uint32 Seed = 3u;
	const auto Next = [&Seed]()
	{
		Seed = Seed * 196314165u + 907633515u;
		return float(Seed >> 8) / 16777216.0f;
	};
	for (int32 Query = 0; Query < 2000; ++Query)
	{
		// Around the path, on it, midway between its two folds (ties) and far off.
		const float Reach = Query % 4 == 3 ? 1.0e6f : 3000.0f;
		FVector Location(300000.0f + Next() * 25000.0f + (Next() - 0.5f) * Reach, -200000.0f + (Next() - 0.5f) * Reach, (Next() - 0.5f) * 600.0f);
		if (Query % 5 == 0)
		{
			// Midway between the folds, where the two nearly tie.
			Location.Y = -199800.0f;
		}
		const double Expected = FindClosestPathDistance(Samples, Location);
		EXPECT_EQ(FindClosestPathDistance(Samples, Location, &Blocks), Expected) << Location.X << ", " << Location.Y << ", " << Location.Z;
	}

	// Blocks built from other samples are not used.
	TArray<FKestranePathSample> Shorter = Samples;
	Shorter.SetNum(50);
	const FVector Location(300000.0f + 30.0f * 250.0f, -200000.0f, 0.0f);
	EXPECT_EQ(FindClosestPathDistance(Shorter, Location, &Blocks), FindClosestPathDistance(Shorter, Location));
}
