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

	/** FKestranePathPoint::Flags bits. */
	constexpr uint8 CachedBridgeFlag = 1;
	constexpr uint8 CachedGroundFlag = 2;

	void AppendVectorToKey(FKestraneChecksum& Key, const FVector& Vector)
	{
		Key.AddQuantized(Vector.X);
		Key.AddQuantized(Vector.Y);
		Key.AddQuantized(Vector.Z);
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
	FKestraneHeightInputs Inputs{ ActiveProfile };
	Inputs.bFollowGround = HeightMode == EKestraneHeightMode::FollowGround;
	// Bridges over low ground need the ground even on a road that keeps its spline's heights.
	Inputs.bQueryGround = Inputs.bFollowGround || Bridges == EKestraneBridgeMode::Auto;
	Inputs.HeightOffset = HeightOffset;
	Inputs.SmoothingWindow = bOverrideHeightSmoothing ? HeightSmoothing : ActiveProfile.HeightSmoothing;
	Inputs.bStayAboveGround = bStayAboveGround;
	Inputs.bHasStartJunction = bHasStartJunction;
	Inputs.StartJunctionHeight = StartJunctionHeight;
	Inputs.bHasEndJunction = bHasEndJunction;
	Inputs.EndJunctionHeight = EndJunctionHeight;
	ComputePathHeights(Inputs, [this](const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found) { QueryGround(Points, Heights, Found); }, Samples);

	// Before the path is cached, so the bridge flags are restored with the heights.
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.bBridge = false;
	}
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
