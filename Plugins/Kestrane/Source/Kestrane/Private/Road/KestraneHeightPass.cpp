// The height pass of a path: ground, junction blends, smoothing, downhill, grade limit, staying
// above the ground and banking, for a road or any caller with samples and a ground query.

#include "Road/KestraneHeights.h"

#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** What a sample must stay above when none of its points found ground: nothing. */
	constexpr float NoGroundNeed = -1.e30f;

	/** Junction blends run over this share of the path... */
	constexpr double JunctionBlendShare = 0.3;

	/** ...held to this range, cm. */
	constexpr double MinJunctionBlend = 500.0;
	constexpr double MaxJunctionBlend = 3000.0;

	/** A raise to stay above ground spreads over this many samples each way... */
	constexpr int32 RaiseSpread = 3;

	/** ...losing this share of itself per sample. */
	constexpr float RaiseLossPerSample = 0.25f;

	/** Banks follow the curvature smoothed over this length, cm: longer than the path's own, for calm banks. */
	constexpr float BankCurvatureWindow = 2500.0f;

	/** tan(bank) = v^2 k / g with v in km/h: (100000 / 3600)^2 / 980, km/h to cm/s squared over gravity in cm/s^2. */
	constexpr float BankPerSpeedSquared = 0.78735197f;

	/** Passes of the 1-2-1 filter over the banks. */
	constexpr int32 BankSmoothingPasses = 6;

	/** Blend length of the junction ends (and of the bank fade there), cm. */
	double JunctionBlendLength(const TArray<FKestranePathSample>& Samples)
	{
		return FMath::Clamp(JunctionBlendShare * (Samples.Last().Distance - Samples[0].Distance), MinJunctionBlend, MaxJunctionBlend);
	}

	/** 0 at a junction end, rising by smoothstep to 1 a blend length away. */
	float JunctionFade(double DistanceFromEnd, double Blend)
	{
		return SmoothStep01(static_cast<float>(DistanceFromEnd / Blend));
	}

	/**
	 * One point per sample, then, when SideHalfWidths are given, two per sample across the
	 * carriageway: left then right of each sample, in sample order.
	 */
	void MakeGroundPoints(const TArray<FKestranePathSample>& Samples, const TArray<float>* SideHalfWidths, TArray<FVector2D>& OutPoints)
	{
		OutPoints.Reset(Samples.Num() * (SideHalfWidths ? 3 : 1));
		for (const FKestranePathSample& Sample : Samples)
		{
			OutPoints.Add(FVector2D(Sample.Location.X, Sample.Location.Y));
		}
		if (!SideHalfWidths)
		{
			return;
		}
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			const FKestranePathSample& Sample = Samples[Index];
			const FVector Across = FVector(Sample.Right.X, Sample.Right.Y, 0.0f).GetSafeNormal() * (*SideHalfWidths)[Index];
			OutPoints.Add(FVector2D(Sample.Location.X - Across.X, Sample.Location.Y - Across.Y));
			OutPoints.Add(FVector2D(Sample.Location.X + Across.X, Sample.Location.Y + Across.Y));
		}
	}

	/** Centre answers: GroundZ and bHasGround, and the height itself when following the ground. A sample without ground keeps its spline height. */
	void ApplyCentreGround(const TArray<float>& Heights, const TArray<bool>& Found, bool bFollowGround, float HeightOffset, TArray<FKestranePathSample>& Samples)
	{
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			FKestranePathSample& Sample = Samples[Index];
			Sample.bHasGround = Found[Index];
			Sample.GroundZ = Found[Index] ? Heights[Index] : Sample.Location.Z;
			if (bFollowGround && Found[Index])
			{
				Sample.Location.Z = Heights[Index] + HeightOffset;
			}
		}
	}

	/** Per sample, the highest found ground of its three points plus HeightOffset. */
	void GatherNeeds(int32 NumSamples, const TArray<float>& Heights, const TArray<bool>& Found, float HeightOffset, TArray<float>& OutNeed)
	{
		OutNeed.Init(NoGroundNeed, NumSamples);
		for (int32 Index = 0; Index < NumSamples; ++Index)
		{
			for (const int32 Point : { Index, NumSamples + 2 * Index, NumSamples + 2 * Index + 1 })
			{
				if (Found[Point])
				{
					OutNeed[Index] = FMath::Max(OutNeed[Index], Heights[Point] + HeightOffset);
				}
			}
		}
	}

	/** Pulls the heights into the junction heights near each end and pins the end samples there. */
	void BlendIntoJunctions(float StartHeight, float EndHeight, bool bHasStart, bool bHasEnd, TArray<FKestranePathSample>& Samples, TArray<uint8>& OutPinned)
	{
		OutPinned.Init(0, Samples.Num());
		const double First = Samples[0].Distance;
		const double Last = Samples.Last().Distance;
		const double Blend = JunctionBlendLength(Samples);
		for (FKestranePathSample& Sample : Samples)
		{
			if (bHasStart)
			{
				Sample.Location.Z = FMath::Lerp(Sample.Location.Z, StartHeight, 1.0f - JunctionFade(Sample.Distance - First, Blend));
			}
			if (bHasEnd)
			{
				Sample.Location.Z = FMath::Lerp(Sample.Location.Z, EndHeight, 1.0f - JunctionFade(Last - Sample.Distance, Blend));
			}
		}
		if (bHasStart)
		{
			OutPinned[0] = 1;
		}
		if (bHasEnd)
		{
			OutPinned.Last() = 1;
		}
	}

	/**
	 * Each height no higher than the one before. Pinned samples keep theirs: a junction end above
	 * the road must still meet its junction (the grade limit then climbs to it).
	 */
	void KeepDownhill(const TArray<uint8>& Pinned, TArray<FKestranePathSample>& Samples)
	{
		for (int32 Index = 1; Index < Samples.Num(); ++Index)
		{
			if (!Pinned[Index])
			{
				Samples[Index].Location.Z = FMath::Min(Samples[Index - 1].Location.Z, Samples[Index].Location.Z);
			}
		}
	}

	/** Lifts samples that lie below their Need, each lift spreading to three neighbours each way; pinned samples neither lift nor are lifted. */
	void RaiseAboveGround(const TArray<float>& Need, const TArray<uint8>& Pinned, TArray<FKestranePathSample>& Samples)
	{
		const int32 Num = Samples.Num();
		TArray<float> Raise;
		Raise.SetNum(Num);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Raise[Index] = Pinned[Index] ? 0.0f : FMath::Max(Need[Index] - Samples[Index].Location.Z, 0.0f);
		}
		for (int32 Index = 0; Index < Num; ++Index)
		{
			if (Pinned[Index])
			{
				continue;
			}
			float Lift = 0.0f;
			for (int32 Offset = -RaiseSpread; Offset <= RaiseSpread; ++Offset)
			{
				const int32 Neighbour = FMath::Clamp(Index + Offset, 0, Num - 1);
				Lift = FMath::Max(Lift, (1.0f - RaiseLossPerSample * FMath::Abs(Offset)) * Raise[Neighbour]);
			}
			Samples[Index].Location.Z += Lift;
		}
	}

	/** Banks from the curvature at the design speed, faded out at junction ends and smoothed; then the frames. */
	void BankCurves(const UKestraneProfile& Profile, bool bHasStart, bool bHasEnd, TArray<FKestranePathSample>& Samples)
	{
		ComputeCurvature(Samples, BankCurvatureWindow);
		const int32 Num = Samples.Num();
		const double First = Samples[0].Distance;
		const double Last = Samples.Last().Distance;
		const double Blend = JunctionBlendLength(Samples);

		TArray<float> Banks;
		Banks.SetNum(Num);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			const FKestranePathSample& Sample = Samples[Index];
			const float Curvature = Sample.Curvature;
			float Bank = 0.0f;
			if (Curvature != 0.0f)
			{
				const float Angle = FMath::RadiansToDegrees(FMath::Atan(Profile.DesignSpeed * Profile.DesignSpeed * BankPerSpeedSquared * FMath::Abs(Curvature))) * Profile.Banking;
				Bank = FMath::Min(Angle, Profile.MaxBankAngle) * FMath::Sign(Curvature);
			}
			if (bHasStart)
			{
				Bank *= JunctionFade(Sample.Distance - First, Blend);
			}
			if (bHasEnd)
			{
				Bank *= JunctionFade(Last - Sample.Distance, Blend);
			}
			Banks[Index] = Bank;
		}

		TArray<float> Previous;
		for (int32 Pass = 0; Pass < BankSmoothingPasses && Num > 2; ++Pass)
		{
			Previous = Banks;
			for (int32 Index = 1; Index < Num - 1; ++Index)
			{
				Banks[Index] = 0.25f * Previous[Index - 1] + 0.5f * Previous[Index] + 0.25f * Previous[Index + 1];
			}
		}

		for (int32 Index = 0; Index < Num; ++Index)
		{
			Samples[Index].Bank = Banks[Index];
		}
		UpdateFrames(Samples);
	}

}

void ComputePathHeights(const FKestraneHeightInputs& Inputs, TFunctionRef<void(const TArray<FVector2D>&, TArray<float>&, TArray<bool>&)> QueryGround, TArray<FKestranePathSample>& Samples)
{
	if (Samples.Num() < 2)
	{
		return;
	}
	const UKestraneProfile& ActiveProfile = Inputs.Profile;
	const bool bFollowGround = Inputs.bFollowGround;
	const float HeightOffset = Inputs.HeightOffset;
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.GroundZ = 0.0f;
		Sample.bHasGround = false;
	}

	TArray<float> Need;
	if (Inputs.bQueryGround)
	{
		const bool bSidePoints = bFollowGround && Inputs.bStayAboveGround;
		TArray<float> SideHalfWidths;
		if (bSidePoints)
		{
			// WidthScale already carries WidthMultiplier (the path applies it), so it is not applied twice here.
			const float CarriagewayHalfWidth = ActiveProfile.GetCarriagewayHalfWidth();
			SideHalfWidths.SetNum(Samples.Num());
			for (int32 Index = 0; Index < Samples.Num(); ++Index)
			{
				SideHalfWidths[Index] = CarriagewayHalfWidth * Samples[Index].WidthScale * Samples[Index].TaperScale;
			}
		}

		TArray<FVector2D> Points;
		TArray<float> Heights;
		TArray<bool> Found;
		MakeGroundPoints(Samples, bSidePoints ? &SideHalfWidths : nullptr, Points);
		QueryGround(Points, Heights, Found);
		ApplyCentreGround(Heights, Found, bFollowGround, HeightOffset, Samples);
		if (bSidePoints)
		{
			GatherNeeds(Samples.Num(), Heights, Found, HeightOffset, Need);
		}
	}

	TArray<uint8> Pinned;
	BlendIntoJunctions(Inputs.StartJunctionHeight, Inputs.EndJunctionHeight, Inputs.bHasStartJunction, Inputs.bHasEndJunction, Samples, Pinned);

	const float Window = Inputs.SmoothingWindow;
	if (bFollowGround && Window > 0.0f)
	{
		SmoothHeights(Samples, Window, &Pinned);
	}
	if (ActiveProfile.bOnlyDownhill)
	{
		KeepDownhill(Pinned, Samples);
	}
	if (ActiveProfile.MaxGradePercent > 0.0f)
	{
		LimitGrade(Samples, ActiveProfile.MaxGradePercent * 0.01f, &Pinned);
	}
	if (Need.Num() > 0)
	{
		RaiseAboveGround(Need, Pinned, Samples);
	}

	for (FKestranePathSample& Sample : Samples)
	{
		Sample.Bank = 0.0f;
	}
	UpdateFrames(Samples);
	if (ActiveProfile.Banking > 0.0f && ActiveProfile.MaxBankAngle > 0.0f)
	{
		BankCurves(ActiveProfile, Inputs.bHasStartJunction, Inputs.bHasEndJunction, Samples);
	}
}
