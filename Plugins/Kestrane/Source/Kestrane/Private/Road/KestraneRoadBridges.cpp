// AKestraneRoad::DetectBridges and BuildBridgePiers: which samples are bridges, and the piers under them.

#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Ground/KestraneGroundQuery.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** Per-sample class during detection. */
	constexpr uint8 ClassNone = 0;
	constexpr uint8 ClassHigh = 1;
	constexpr uint8 ClassWater = 2;

	/** Ground must lie this far below the water level for the water to count, cm. */
	constexpr float WaterDepthMargin = 20.0f;

	/** A channel counts this far beyond its banks, cm... */
	constexpr float ChannelBankReach = 150.0f;

	/** ...or wherever it pulls the ground harder than this. */
	constexpr float ChannelMinWeight = 0.15f;

	/** Water runs are widened by 1.5 carriageway widths plus this, cm, so the bridge reaches past the banks. */
	constexpr float WaterWideningScale = 1.5f;
	constexpr float WaterWideningExtra = 200.0f;

	/** Samples this close to a run's ends are taken into it, cm. */
	constexpr double RunTolerance = 0.5;

	/** Gaps between bridges shorter than max(this share of MinLength, GapMinimum) are bridged over. */
	constexpr double GapLengthShare = 0.5;
	constexpr double GapMinimum = 800.0;

	/** Piers are never placed closer than this, cm. */
	constexpr float MinPierSpacing = 200.0f;

	/** The deck underside sits this much above Location.Z - DeckThickness, cm. */
	constexpr float DeckUndersideLift = 2.0f;

	/** Without ground a pier reaches this far below the deck underside, cm. */
	constexpr float NoGroundDrop = 3000.0f;

	/** A pier foot is sunk this deep into the ground, cm; it does not count towards the visible height. */
	constexpr float PierFootDepth = 300.0f;

	/** A pier is this much wider than the 100 cm mesh per cm of carriageway. */
	constexpr float PierWidthPerCm = 0.015f;

	/** The pier mesh is taken to be 100 cm tall. */
	constexpr float PierHeightScale = 0.01f;

	bool CutsChannel(const AKestraneRoad& Road)
	{
		const UKestraneProfile* const RoadProfile = Road.Profile ? Road.Profile : GetFallbackProfile();
		return RoadProfile->Ground.Mode == EKestraneGroundMode::Channel && Road.GroundShape.HasContent();
	}

	/**
	 * The ground shapes of every other road of the world that cuts a channel and has something in
	 * its shape, in scan order. A shape answers nothing outside its bounds, so only those that reach
	 * the road's samples are collected.
	 */
	void CollectChannelShapes(const AKestraneRoad& Road, TArray<const FKestraneGroundShape*>& OutShapes)
	{
		OutShapes.Reset();
		UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(Road.GetWorld());
		if (!Registry)
		{
			return;
		}
		FBox2D Reach;
		for (const FKestranePathSample& Sample : Road.Samples)
		{
			Reach += FVector2D(Sample.Location.X, Sample.Location.Y);
		}
		TArray<AKestraneShaper*> Shapers;
		Registry->FindShapersOverlapping(Reach, Shapers);
		for (const AKestraneShaper* const Shaper : Shapers)
		{
			const AKestraneRoad* const Other = Cast<AKestraneRoad>(Shaper);
			if (Other && Other != &Road && CutsChannel(*Other))
			{
				OutShapes.Add(&Other->GroundShape);
			}
		}
	}

	bool IsInChannel(const TArray<const FKestraneGroundShape*>& Shapes, const FKestranePathSample& Sample)
	{
		for (const FKestraneGroundShape* Shape : Shapes)
		{
			FKestraneGroundEval Eval;
			if (Shape->Evaluate(FVector(Sample.Location.X, Sample.Location.Y, 0.0f), Sample.GroundZ, Eval)
				&& (Eval.EdgeDistance < Shape->Settings.ChannelBankWidth + ChannelBankReach || Eval.Weight > ChannelMinWeight))
			{
				return true;
			}
		}
		return false;
	}
}

void AKestraneRoad::DetectBridges(const UKestraneProfile& ActiveProfile)
{
	const bool bAlways = Bridges == EKestraneBridgeMode::Always;
	for (FKestranePathSample& Sample : Samples)
	{
		Sample.bBridge = bAlways;
	}
	// A road that cuts a channel is what others bridge; it never bridges by itself.
	if (Bridges != EKestraneBridgeMode::Auto || ActiveProfile.Ground.Mode == EKestraneGroundMode::Channel)
	{
		return;
	}

	const FKestraneBridgeSettings& Settings = ActiveProfile.Bridge;
	const float Water = bOverrideWaterLevel ? WaterLevel : GetWaterLevel(GetWorld());
	TArray<const FKestraneGroundShape*> Channels;
	if (Settings.bOverWater)
	{
		CollectChannelShapes(*this, Channels);
	}

	const int32 Count = Samples.Num();
	TArray<uint8> Classes;
	Classes.SetNumZeroed(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FKestranePathSample& Sample = Samples[Index];
		if (Sample.bHasGround && Sample.Location.Z - Sample.GroundZ > Settings.MinClearance)
		{
			Classes[Index] = ClassHigh;
		}
		if (Settings.bOverWater)
		{
			if (Sample.bHasGround && Water - WaterDepthMargin > Sample.GroundZ && Water < Sample.Location.Z)
			{
				Classes[Index] = ClassWater;
			}
			if (IsInChannel(Channels, Sample))
			{
				Classes[Index] = ClassWater;
			}
		}
	}

	const double Widening = WaterWideningScale * ActiveProfile.GetCarriagewayHalfWidth() * WidthMultiplier + WaterWideningExtra;
	int32 Index = 0;
	while (Index < Count)
	{
		if (Classes[Index] == ClassNone)
		{
			++Index;
			continue;
		}
		const int32 First = Index;
		bool bWater = false;
		while (Index < Count && Classes[Index] != ClassNone)
		{
			bWater |= Classes[Index] == ClassWater;
			++Index;
		}
		double RunStart = Samples[First].Distance;
		double RunEnd = Samples[Index - 1].Distance;
		if (bWater)
		{
			RunStart -= Widening;
			RunEnd += Widening;
		}
		else if (RunEnd - RunStart < Settings.MinLength)
		{
			continue;
		}
		// Samples are ordered by distance, so the marked range grows out from the run itself.
		for (int32 Mark = First; Mark >= 0 && Samples[Mark].Distance >= RunStart - RunTolerance; --Mark)
		{
			Samples[Mark].bBridge = true;
		}
		for (int32 Mark = First; Mark < Count && Samples[Mark].Distance <= RunEnd + RunTolerance; ++Mark)
		{
			Samples[Mark].bBridge = true;
		}
	}

	const double GapLimit = FMath::Max(GapLengthShare * Settings.MinLength, GapMinimum);
	int32 LastBridge = INDEX_NONE;
	for (int32 Current = 0; Current < Count; ++Current)
	{
		if (!Samples[Current].bBridge)
		{
			continue;
		}
		if (LastBridge != INDEX_NONE && Current - LastBridge > 1 && Samples[Current].Distance - Samples[LastBridge].Distance < GapLimit)
		{
			for (int32 Fill = LastBridge + 1; Fill < Current; ++Fill)
			{
				Samples[Fill].bBridge = true;
			}
		}
		LastBridge = Current;
	}

	// The ends meet the ground (or a junction), so they never leave it.
	if (Count > 2)
	{
		Samples[0].bBridge = false;
		Samples[Count - 1].bBridge = false;
	}
}

uint32 AKestraneRoad::GetChannelShapesHash(const UKestraneProfile& ActiveProfile) const
{
	if (Bridges != EKestraneBridgeMode::Auto || ActiveProfile.Ground.Mode == EKestraneGroundMode::Channel || !ActiveProfile.Bridge.bOverWater)
	{
		return 0;
	}
	UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetWorld());
	if (!Registry)
	{
		return 0;
	}
	// Every channel of the world, near or not, as the key has always had it; each shape's hash is
	// kept from its own rebuild. A sum does not depend on the order, and two equal channels do not
	// cancel out.
	TArray<AKestraneRoad*> Roads;
	Registry->GetChannelRoads(Roads);
	uint32 Hash = 0;
	for (const AKestraneRoad* const Other : Roads)
	{
		if (Other != this && CutsChannel(*Other))
		{
			Hash += Other->GetGroundShapeHash();
		}
	}
	return Hash;
}

void AKestraneRoad::BuildBridgePiers(const UKestraneProfile& ActiveProfile)
{
	const FKestraneBridgeSettings& Settings = ActiveProfile.Bridge;
	if (!Settings.PierMesh || BridgeSpans.Num() == 0)
	{
		return;
	}
	TArray<const FKestraneGroundShape*> Channels;
	CollectChannelShapes(*this, Channels);

	const FTransform ActorTransform = GetRootComponent() ? GetActorTransform() : FTransform::Identity;
	const float Spacing = FMath::Max(Settings.PierSpacing, MinPierSpacing);
	TArray<FTransform> Piers;
	int32 Hint = 0;
	for (const FKestraneSpan& Span : BridgeSpans)
	{
		const double Length = static_cast<double>(Span.End) - Span.Start;
		const int32 NumPiers = FMath::FloorToInt(static_cast<float>(Length / Spacing));
		if (NumPiers < 1)
		{
			continue;
		}
		const double Step = Length / (NumPiers + 1);
		for (int32 Pier = 1; Pier <= NumPiers; ++Pier)
		{
			const FKestranePathSample Point = InterpolatePath(Samples, Span.Start + Pier * Step, &Hint);
			const float Underside = Point.Location.Z - Settings.DeckThickness + DeckUndersideLift;
			float Ground = Point.bHasGround ? Point.GroundZ : Underside - NoGroundDrop;
			for (const FKestraneGroundShape* Shape : Channels)
			{
				// Piers stand on the channel bed, not on the ground the channel cuts away.
				FKestraneGroundEval Eval;
				if (Shape->Evaluate(FVector(Point.Location.X, Point.Location.Y, 0.0f), Ground, Eval))
				{
					const float Bed = Eval.Weight > 0.0f ? Eval.TargetHeight * Eval.Weight + Ground * (1.0f - Eval.Weight) : Ground;
					Ground = FMath::Min(Ground, Bed);
				}
			}
			const float Foot = Ground - PierFootDepth;
			const float Height = Underside - Foot;
			if (Height - PierFootDepth < Settings.MinPierHeight)
			{
				continue;
			}
			const float Width = CarriagewayEdgeOffset(CrossSection, true, Point.WidthScale, Point.TaperScale);
			const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Point.Forward.Y, Point.Forward.X));
			const FTransform World(FRotator(0.0f, Yaw, 0.0f), FVector(Point.Location.X, Point.Location.Y, Foot),
				FVector(1.0f, FMath::Max(PierWidthPerCm * Width, 1.0f), Height * PierHeightScale));
			Piers.Add(World.GetRelativeTransform(ActorTransform));
		}
	}
	if (Piers.Num() == 0 || !Budget.Reserve(EKestraneBudget::Instances, Piers.Num()))
	{
		return;
	}
	UHierarchicalInstancedStaticMeshComponent* const Component = MakeDecorationComponent(Settings.PierMesh, bCollision, true, 0.0f);
	if (Component)
	{
		Component->AddInstances(Piers, false);
	}
}
