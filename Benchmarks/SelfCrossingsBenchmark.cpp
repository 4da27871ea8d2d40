// The self-crossing search of a built path: a long serpentine road (its rows run side by side, so
// many segment boxes are near one another) and a path whose samples all stand at one point (what
// sampling far out of single precision left), at 10,000 to 200,000 samples.
//
// Arguments: samples, and the shape (0 serpentine, 1 piled up). Counters: crossings found.

#include "CoreMinimal.h"
#include "Road/KestranePath.h"

#include "SerpentineSpline.h"

#include <benchmark/benchmark.h>

namespace
{
	/** Samples 250 cm apart along the serpentine's polyline, or all at one far point. */
	TArray<FKestranePathSample> MakeSamples(int32 Count, bool bPiledUp)
	{
		constexpr double Spacing = 250.0;
		const TArray<FVector> Points = SerpentineSpline::MakePoints(Count * Spacing);
		TArray<FKestranePathSample> Samples;
		Samples.Reserve(Count);
		int32 Segment = 0;
		double SegmentStart = 0.0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FKestranePathSample& Sample = Samples.AddDefaulted_GetRef();
			Sample.Distance = Index * Spacing;
			if (bPiledUp)
			{
				Sample.Location = FVector(1.e38f, 1.e38f, 0.0f);
				continue;
			}
			while (Segment + 2 < Points.Num() && Sample.Distance > SegmentStart + FVector::Dist(Points[Segment], Points[Segment + 1]))
			{
				SegmentStart += FVector::Dist(Points[Segment], Points[Segment + 1]);
				++Segment;
			}
			const double Length = FVector::Dist(Points[Segment], Points[Segment + 1]);
			const float T = static_cast<float>(FMath::Min((Sample.Distance - SegmentStart) / Length, 1.0));
			Sample.Location = Points[Segment] + (Points[Segment + 1] - Points[Segment]) * T;
		}
		return Samples;
	}

	void BM_FindSelfCrossings(benchmark::State& State)
	{
		const TArray<FKestranePathSample> Samples = MakeSamples(static_cast<int32>(State.range(0)), State.range(1) != 0);
		TArray<FVector> Crossings;
		for (auto _ : State)
		{
			FindSelfCrossings(Samples, 1000.0, Crossings);
			benchmark::DoNotOptimize(Crossings.Num());
		}
		State.counters["crossings"] = Crossings.Num();
	}
}

BENCHMARK(BM_FindSelfCrossings)->ArgNames({ "samples", "piled" })->ArgsProduct({ { 10000, 50000, 200000 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
