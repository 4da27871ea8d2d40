#include "Road/KestraneHeights.h"

namespace
{
	/** Windows this short smooth nothing, cm. */
	constexpr float MinSmoothingWindow = 1.0f;

	/** No sample weighs less than this length share, cm, so coincident samples still count. */
	constexpr double MinLengthShare = 1.0;

	/** Samples this close beyond the window's edge still fall inside it, cm. */
	constexpr double WindowTolerance = 0.01;

	/** Pinned ends get this much more grade than they need, so the passes never fight over rounding. */
	constexpr float PinnedGradeHeadroom = 1.02f;

	/** Pinned pairs closer than this measure their grade over it, cm. */
	constexpr double MinPinnedGap = 1.0;

	/** Passes of the grade limit: a second forward and backward pass settles what the first moved. */
	constexpr int32 GradePasses = 2;

	bool IsPinned(const TArray<uint8>* Pinned, int32 Index)
	{
		return Pinned && Pinned->IsValidIndex(Index) && (*Pinned)[Index] != 0;
	}
}

void SmoothHeights(TArray<FKestranePathSample>& Samples, float Window, const TArray<uint8>* Pinned)
{
	const int32 Num = Samples.Num();
	if (Num <= 2 || Window <= MinSmoothingWindow)
	{
		return;
	}

	TArray<float> Heights;
	TArray<double> Shares;
	Heights.SetNum(Num);
	Shares.SetNum(Num);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		Heights[Index] = Samples[Index].Location.Z;
		const double Before = Index > 0 ? Samples[Index].Distance - Samples[Index - 1].Distance : 0.0;
		const double After = Index < Num - 1 ? Samples[Index + 1].Distance - Samples[Index].Distance : 0.0;
		Shares[Index] = FMath::Max((Before + After) * 0.5, MinLengthShare);
	}

	const double First = Samples[0].Distance;
	const double Last = Samples[Num - 1].Distance;
	for (int32 Middle = 0; Middle < Num; ++Middle)
	{
		if (IsPinned(Pinned, Middle))
		{
			continue;
		}
		const double Centre = Samples[Middle].Distance;
		const double Half = FMath::Min3(Last - Centre, Centre - First, static_cast<double>(Window) * 0.5);
		const double Reach = Half + WindowTolerance;

		// Samples are ordered by distance: walk out from the middle until the window ends.
		double WeightSum = 0.0;
		double HeightSum = 0.0;
		const auto Accumulate = [&](int32 Index)
		{
			const double Weight = FMath::Max(1.0 - FMath::Abs(Samples[Index].Distance - Centre) / (Half + 1.0), 0.0) * Shares[Index];
			WeightSum += Weight;
			HeightSum += Weight * Heights[Index];
		};
		Accumulate(Middle);
		for (int32 Index = Middle - 1; Index >= 0 && Samples[Index].Distance >= Centre - Reach; --Index)
		{
			Accumulate(Index);
		}
		for (int32 Index = Middle + 1; Index < Num && Samples[Index].Distance <= Centre + Reach; ++Index)
		{
			Accumulate(Index);
		}
		if (WeightSum > 0.0)
		{
			Samples[Middle].Location.Z = static_cast<float>(HeightSum / WeightSum);
		}
	}
}

void LimitGrade(TArray<FKestranePathSample>& Samples, float MaxGrade, const TArray<uint8>* Pinned)
{
	const int32 Num = Samples.Num();
	if (Num <= 1 || MaxGrade <= 0.0f)
	{
		return;
	}

	TArray<double> Allowed;
	Allowed.Init(MaxGrade, Num);
	int32 PreviousPin = INDEX_NONE;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		if (!IsPinned(Pinned, Index))
		{
			continue;
		}
		if (PreviousPin != INDEX_NONE)
		{
			const FKestranePathSample& A = Samples[PreviousPin];
			const FKestranePathSample& B = Samples[Index];
			const double Needed = PinnedGradeHeadroom * FMath::Abs(B.Location.Z - A.Location.Z) / FMath::Max(B.Distance - A.Distance, MinPinnedGap);
			for (int32 Between = PreviousPin; Between <= Index; ++Between)
			{
				Allowed[Between] = FMath::Max(Allowed[Between], Needed);
			}
		}
		PreviousPin = Index;
	}

	const auto ClampTowards = [&](int32 Index, int32 Neighbour)
	{
		if (IsPinned(Pinned, Index))
		{
			return;
		}
		const double Rise = FMath::Abs(Samples[Index].Distance - Samples[Neighbour].Distance) * Allowed[Index];
		const double Base = Samples[Neighbour].Location.Z;
		Samples[Index].Location.Z = static_cast<float>(FMath::Clamp(static_cast<double>(Samples[Index].Location.Z), Base - Rise, Base + Rise));
	};
	for (int32 Pass = 0; Pass < GradePasses; ++Pass)
	{
		for (int32 Index = 1; Index < Num; ++Index)
		{
			ClampTowards(Index, Index - 1);
		}
		for (int32 Index = Num - 2; Index >= 0; --Index)
		{
			ClampTowards(Index, Index + 1);
		}
	}
}
