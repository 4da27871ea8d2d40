#include "Road/KestraneRoad.h"

#include "Common/KestraneChecksum.h"
#include "Components/SplineComponent.h"
#include "Ground/KestraneGroundQuery.h"
#include "Road/KestraneHeights.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"

namespace
{
	/** Path key height of a missing junction. */
	constexpr float NoJunctionKeyHeight = -1.0f;

	/** Path key value of a setting that is not overridden. */
	constexpr float NotOverriddenKeyValue = -1.0f;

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

	/** FKestranePathPoint::Flags bits. */
	constexpr uint8 CachedBridgeFlag = 1;
	constexpr uint8 CachedGroundFlag = 2;

	void AppendVectorToKey(FKestraneChecksum& Key, const FVector& Vector)
	{
		Key.AddQuantized(Vector.X);
		Key.AddQuantized(Vector.Y);
		Key.AddQuantized(Vector.Z);
	}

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

	void RestoreFromCache(const TArray<FKestranePathPoint>& CachedPath, TArray<FKestranePathSample>& Samples)
	{
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			const FKestranePathPoint& Point = CachedPath[Index];
			FKestranePathSample& Sample = Samples[Index];
			Sample.Location.Z = Point.Z;
			Sample.Bank = Point.Bank;
			Sample.GroundZ = Point.GroundZ;
			Sample.bBridge = (Point.Flags & CachedBridgeFlag) != 0;
			Sample.bHasGround = (Point.Flags & CachedGroundFlag) != 0;
		}
		UpdateFrames(Samples);
	}

	void SaveToCache(const TArray<FKestranePathSample>& Samples, TArray<FKestranePathPoint>& CachedPath)
	{
		CachedPath.Reset(Samples.Num());
		for (const FKestranePathSample& Sample : Samples)
		{
			FKestranePathPoint& Point = CachedPath[CachedPath.AddDefaulted()];
			Point.Z = Sample.Location.Z;
			Point.Bank = Sample.Bank;
			Point.GroundZ = Sample.GroundZ;
			Point.Flags = (Sample.bBridge ? CachedBridgeFlag : 0) | (Sample.bHasGround ? CachedGroundFlag : 0);
		}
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

	/** Every maximal run of bridge samples, from its first sample's distance to its last's. */
	void BuildBridgeSpans(const TArray<FKestranePathSample>& Samples, TArray<FKestraneSpan>& OutSpans)
	{
		OutSpans.Reset();
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			if (!Samples[Index].bBridge)
			{
				continue;
			}
			const int32 RunStart = Index;
			while (Index + 1 < Samples.Num() && Samples[Index + 1].bBridge)
			{
				++Index;
			}
			FKestraneSpan& Span = OutSpans[OutSpans.AddDefaulted()];
			Span.Start = static_cast<float>(Samples[RunStart].Distance);
			Span.End = static_cast<float>(Samples[Index].Distance);
		}
	}
}

void AKestraneRoad::ComputeHeights(const UKestraneProfile& ActiveProfile, float StartJunctionHeight, float EndJunctionHeight, bool bHasStartJunction, bool bHasEndJunction)
{
	if (Samples.Num() < 2)
	{
		return;
	}
	const uint32 Key = ComputePathKey(ActiveProfile, bHasStartJunction ? StartJunctionHeight : NoJunctionKeyHeight, bHasEndJunction ? EndJunctionHeight : NoJunctionKeyHeight);
	if (Key == CachedPathKey && CachedPath.Num() == Samples.Num())
	{
		RestoreFromCache(CachedPath, Samples);
	}
	else
	{
		ComputeFreshHeights(ActiveProfile, StartJunctionHeight, EndJunctionHeight, bHasStartJunction, bHasEndJunction);
		SaveToCache(Samples, CachedPath);
		CachedPathKey = Key;
	}
	BuildBridgeSpans(Samples, BridgeSpans);
}

void AKestraneRoad::ComputeFreshHeights(const UKestraneProfile& ActiveProfile, float StartJunctionHeight, float EndJunctionHeight, bool bHasStartJunction, bool bHasEndJunction)
{
	const bool bFollowGround = HeightMode == EKestraneHeightMode::FollowGround;
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.GroundZ = 0.0f;
		Sample.bHasGround = false;
		Sample.bBridge = false;
	}

	TArray<float> Need;
	if (bFollowGround || Bridges == EKestraneBridgeMode::Auto)
	{
		const bool bSidePoints = bFollowGround && bStayAboveGround;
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
	BlendIntoJunctions(StartJunctionHeight, EndJunctionHeight, bHasStartJunction, bHasEndJunction, Samples, Pinned);

	const float Window = bOverrideHeightSmoothing ? HeightSmoothing : ActiveProfile.HeightSmoothing;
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
		BankCurves(ActiveProfile, bHasStartJunction, bHasEndJunction, Samples);
	}

	// Before the path is cached, so the bridge flags are restored with the heights.
	DetectBridges(ActiveProfile);
}

uint32 AKestraneRoad::ComputePathKey(const UKestraneProfile& ActiveProfile, float StartHeight, float EndHeight) const
{
	FKestraneChecksum Key;
	const int32 NumPoints = Spline ? Spline->GetNumberOfSplinePoints() : 0;
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		AppendVectorToKey(Key, Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World));
		AppendVectorToKey(Key, Spline->GetArriveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World));
		AppendVectorToKey(Key, Spline->GetLeaveTangentAtSplinePoint(Index, ESplineCoordinateSpace::World));
		AppendVectorToKey(Key, Spline->GetScaleAtSplinePoint(Index));
		Key.AddQuantized(static_cast<float>(Spline->GetSplinePointType(Index)));
	}
	Key.AddQuantized(Spline && Spline->IsClosedLoop());

	Key.AddQuantized(HeightMode);
	Key.AddQuantized(HeightOffset);
	Key.AddQuantized(bOverrideHeightSmoothing ? HeightSmoothing : NotOverriddenKeyValue);
	Key.AddQuantized(bStayAboveGround);
	Key.AddQuantized(WidthMultiplier);
	Key.AddQuantized(bWidthFromSplineScale);
	Key.AddQuantized(Bridges);
	Key.AddQuantized(bOverrideWaterLevel ? WaterLevel : NotOverriddenKeyValue);

	Key.AddQuantized(StartDistance);
	Key.AddQuantized(EndDistance);
	Key.AddQuantized(StartHeight);
	Key.AddQuantized(EndHeight);
	Key.AddQuantized(ChunkLength);

	Key.AddQuantized(ActiveProfile.SampleSpacing);
	Key.AddQuantized(ActiveProfile.MaxAngleStep);
	Key.AddQuantized(ActiveProfile.MaxGradePercent);
	Key.AddQuantized(ActiveProfile.HeightSmoothing);
	Key.AddQuantized(ActiveProfile.bOnlyDownhill);
	Key.AddQuantized(ActiveProfile.Banking);
	Key.AddQuantized(ActiveProfile.DesignSpeed);
	Key.AddQuantized(ActiveProfile.MaxBankAngle);
	Key.AddQuantized(ActiveProfile.Bridge.MinClearance);
	Key.AddQuantized(ActiveProfile.Bridge.MinLength);
	Key.AddQuantized(ActiveProfile.Bridge.bOverWater);

	Key.AddQuantized(GetEndCapShape(true, ActiveProfile));
	Key.AddQuantized(GetEndCapShape(false, ActiveProfile));
	Key.AddQuantized(ActiveProfile.TaperLength);
	Key.AddQuantized(ActiveProfile.GetTotalHalfWidth());

	Key.AddRaw(GetTypeHash(ActiveProfile.GetPathName()));

	// Three more inputs of the result: the ground mode decides whether the road bridges at all, the
	// carriageway half width places the stay-above-ground points and widens water bridges, and the
	// world's sea level (the no-water value keys as the lowest int32) is what bridges over water
	// test when the road sets no level of its own.
	Key.AddQuantized(ActiveProfile.Ground.Mode);
	Key.AddQuantized(ActiveProfile.GetCarriagewayHalfWidth());
	Key.AddQuantized(bOverrideWaterLevel ? WaterLevel : GetWaterLevel(GetWorld()));
	// Other roads' channels decide bridges too: without them a crossing missed once would stay cached.
	Key.AddRaw(GetChannelShapesHash(ActiveProfile));

	// 0 is the key of a road never built: a computed 0 becomes 1, so it never matches.
	const uint32 Crc = Key.GetCrc();
	return Crc <= 1 ? 1 : Crc;
}
