#include "Road/KestraneRoad.h"

#include "Components/SplineComponent.h"
#include "Junctions/KestraneJunction.h"
#include "Road/KestraneBuildChecks.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** Paths shorter than this after the junction trims are not built, cm. */
	constexpr double MinPathLength = 50.0;

	/** Sampling ends once within this of the end distance, cm. */
	constexpr double EndTolerance = 0.01;

	/** Breaks this close ahead of the current distance count as already reached, cm. */
	constexpr double BreakTolerance = 0.5;

	/** Paths shorter than this are not sampled at all, cm. */
	constexpr double MinSampledLength = 1.0;

	/** The longest step is at least this, cm. */
	constexpr float MinLongestStep = 10.0f;

	/** Bends halve the step down to this fraction of the longest step... */
	constexpr float ShortestStepDivisor = 16.0f;

	/** ...but never below this, cm. */
	constexpr float MinShortestStep = 5.0f;

	/** Halving a step in a bend stops after this many times. */
	constexpr int32 MaxHalvings = 8;

	/** The heading change allowed per step is clamped to this range, degrees. */
	constexpr float MinAngleStep = 0.25f;
	constexpr float MaxAngleStepLimit = 45.0f;

	/** A direction with every component at most this counts as none: the turn test treats it as straight. */
	constexpr float NearlyZero = 1.e-4f;

	/** Width from the spline scale never falls below this factor. */
	constexpr float MinSplineWidthScale = 0.05f;

	/** Curvature of the built path is smoothed over this length, cm. */
	constexpr float CurvatureWindow = 1500.0f;

	/** Self-crossings closer along the path than this many total half widths are the road's own width, not a crossing. */
	constexpr float CrossingGapHalfWidths = 4.0f;

	/** ...and never closer than this, cm. */
	constexpr double MinCrossingGap = 1000.0;

	/** The flat heading of the spline at a distance, normalised; zero where it has none. */
	FVector FlatDirectionAt(const USplineComponent& Spline, double Distance)
	{
		const FVector Direction = Spline.GetDirectionAtDistanceAlongSpline(static_cast<float>(Distance), ESplineCoordinateSpace::World);
		return FVector(Direction.X, Direction.Y, 0.0f).GetSafeNormal();
	}
}

void AKestraneRoad::BuildPath(const UKestraneProfile& ActiveProfile)
{
	Samples.Reset();
	BridgeSpans.Reset();
	SelfCrossings.Reset();
	ChunkBreaks.Reset();
	StartDistance = 0.0;
	EndDistance = 0.0;
	if (!Spline || Budget.IsExceeded())
	{
		return;
	}
	// Far-out or non-finite points would sample to the step cap without moving: refused up front.
	BuildProblem = KestraneBuildChecks::FindBadSpline(*Spline);
	if (!BuildProblem.IsEmpty())
	{
		return;
	}

	const double SplineLength = Spline->GetSplineLength();
	const bool bClosedLoop = Spline->IsClosedLoop();
	double StartTrim = 0.0;
	double EndTrim = 0.0;
	if (!bClosedLoop)
	{
		StartTrim = StartJunction ? StartJunction->GetTrimDistance(this, true) : 0.0;
		EndTrim = EndJunction ? EndJunction->GetTrimDistance(this, false) : 0.0;
	}
	FitJunctionTrims(SplineLength, StartTrim, EndTrim);
	StartDistance = StartTrim;
	EndDistance = SplineLength - EndTrim;
	if (EndDistance - StartDistance < MinPathLength)
	{
		return;
	}

	MakeChunkBreaks(StartDistance, EndDistance, ChunkLength, ChunkBreaks);
	SampleSpline(Spline, StartDistance, EndDistance, ActiveProfile.SampleSpacing, ActiveProfile.MaxAngleStep, bWidthFromSplineScale, ChunkBreaks, Samples);
	if (Samples.Num() < 2)
	{
		Samples.Reset();
		return;
	}

	const bool bTaperStart = GetEndCapShape(true, ActiveProfile) == EKestraneEndCap::Taper;
	const bool bTaperEnd = GetEndCapShape(false, ActiveProfile) == EKestraneEndCap::Taper;
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.WidthScale *= WidthMultiplier;
		Sample.TaperScale = TaperScaleAt(Sample.Distance, StartDistance, EndDistance, ActiveProfile.TaperLength, bTaperStart, bTaperEnd);
	}
	// A non-finite width or part would reach every vertex (and the ground queries): build nothing.
	if (RefuseBadPath(KestraneBuildChecks::FindBadPath(Samples)) || RefuseBadPath(KestraneBuildChecks::FindBadCrossSection(CrossSection, Samples)))
	{
		return;
	}

	// A junction's height counts only on an open spline: its actor's Z (0 without a root component).
	const AKestraneJunction* const HeightStart = bClosedLoop ? nullptr : StartJunction;
	const AKestraneJunction* const HeightEnd = bClosedLoop ? nullptr : EndJunction;
	ComputeHeights(ActiveProfile, HeightStart ? HeightStart->GetActorLocation().Z : 0.0f, HeightEnd ? HeightEnd->GetActorLocation().Z : 0.0f, HeightStart != nullptr, HeightEnd != nullptr);

	if (RefuseBadPath(KestraneBuildChecks::FindBadPath(Samples)))
	{
		return;
	}

	ComputeCurvature(Samples, CurvatureWindow);

	const double CrossingGap = FMath::Max(static_cast<double>(CrossingGapHalfWidths * ActiveProfile.GetTotalHalfWidth() * WidthMultiplier), MinCrossingGap);
	FindSelfCrossings(Samples, CrossingGap, SelfCrossings);
}

bool AKestraneRoad::RefuseBadPath(const FString& Problem)
{
	if (Problem.IsEmpty())
	{
		return false;
	}
	BuildProblem = Problem;
	Samples.Reset();
	BridgeSpans.Reset();
	return true;
}

EKestraneEndCap AKestraneRoad::GetEndCapShape(bool bAtStart, const UKestraneProfile& ActiveProfile) const
{
	const AKestraneJunction* const Junction = bAtStart ? StartJunction : EndJunction;
	if ((Spline && Spline->IsClosedLoop()) || Junction)
	{
		return EKestraneEndCap::Flat;
	}
	if (bOverrideEndCaps)
	{
		return bAtStart ? StartCap : EndCap;
	}
	return ActiveProfile.EndCap;
}

void AKestraneRoad::SampleSpline(const USplineComponent* InSpline, double FromDistance, double ToDistance, float MaxStep, float MaxAngleStep, bool bWidthFromScale, const TArray<double>& Breaks, TArray<FKestranePathSample>& OutSamples)
{
	OutSamples.Reset();
	if (!InSpline || InSpline->GetNumberOfSplinePoints() <= 1)
	{
		return;
	}

	const double Length = InSpline->GetSplineLength();
	const double From = FMath::Clamp(FromDistance, 0.0, Length);
	const double To = FMath::Clamp(ToDistance, From, Length);
	if (To - From < MinSampledLength)
	{
		return;
	}

	const float AngleLimit = FMath::Clamp(MaxAngleStep, MinAngleStep, MaxAngleStepLimit);
	const float CosLimit = FMath::Cos(FMath::DegreesToRadians(AngleLimit));
	const double LongestStep = FMath::Max(MaxStep, MinLongestStep);
	const double ShortestStep = FMath::Max(static_cast<float>(LongestStep) / ShortestStepDivisor, MinShortestStep);

	TArray<double> SortedBreaks = Breaks;
	SortedBreaks.Sort();
	int32 NextBreak = 0;

	AddSampleAt(*InSpline, From, bWidthFromScale, OutSamples);
	double X = From;
	for (int32 StepIndex = 0; StepIndex < KestraneMaxPathSteps && X < To - EndTolerance; ++StepIndex)
	{
		double Step = FMath::Min(To - X, LongestStep);

		while (NextBreak < SortedBreaks.Num() && SortedBreaks[NextBreak] <= X + BreakTolerance)
		{
			++NextBreak;
		}
		double Target = To;
		if (NextBreak < SortedBreaks.Num())
		{
			const double Break = SortedBreaks[NextBreak];
			if (Break < X + Step && Break < To)
			{
				Step = Break - X;
				Target = Break;
			}
		}

		const FVector Before = FlatDirectionAt(*InSpline, X);
		for (int32 Halving = 0; Halving < MaxHalvings && Step > ShortestStep; ++Halving)
		{
			const FVector After = FlatDirectionAt(*InSpline, X + Step);
			if (Before.IsNearlyZero(NearlyZero) || After.IsNearlyZero(NearlyZero) || (Before | After) >= CosLimit)
			{
				break;
			}
			Step = FMath::Max(Step * 0.5, ShortestStep);
		}

		if (To - (X + Step) < ShortestStep * 0.5)
		{
			Step = To - X;
			Target = To;
		}
		// X + (Break - X) can miss the break by a rounding step: land on it exactly.
		X = Step == Target - X ? Target : X + Step;
		AddSampleAt(*InSpline, X, bWidthFromScale, OutSamples);
	}

	UpdateFrames(OutSamples);
}

void AKestraneRoad::AddSampleAt(const USplineComponent& InSpline, double Distance, bool bWidthFromScale, TArray<FKestranePathSample>& OutSamples)
{
	const float SplineDistance = static_cast<float>(Distance);
	FKestranePathSample Sample;
	Sample.Distance = Distance;
	Sample.Location = InSpline.GetLocationAtDistanceAlongSpline(SplineDistance, ESplineCoordinateSpace::World);
	Sample.Forward = InSpline.GetDirectionAtDistanceAlongSpline(SplineDistance, ESplineCoordinateSpace::World).GetSafeNormal();
	if (bWidthFromScale)
	{
		Sample.WidthScale = FMath::Max(InSpline.GetScaleAtDistanceAlongSpline(SplineDistance).Y, MinSplineWidthScale);
	}
	OutSamples.Add(Sample);
}
