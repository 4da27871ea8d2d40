/*
 * Condenses a world's road and junction layout into one line of text, so that two layouts can be
 * compared as strings. Each road and junction becomes a rounded text entry; the entries are
 * sorted, joined and hashed, and the seed, counts and terrain figures are printed beside the hash.
 */
#include "KestraneNetworkFingerprint.h"

#include "Components/SplineComponent.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleTerrain.h"
#include "Junctions/KestraneJunction.h"
#include "Misc/Crc.h"
#include "Networks/KestraneNetwork.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** Decimetres, rounded half up, of a single-precision centimetre value. */
	int32 ToDecimetres(float Centimetres)
	{
		// Flooring rather than casting keeps the rounding even across zero: -126 gives -12.1 and
		// so -13, where a cast would give -12.
		return FMath::FloorToInt(0.1f * Centimetres + 0.5f);
	}
}

// Points keep their spline order and drop their height; the length is in whole metres. Points (0,
// 0) and (1000, 250) with length 1031 give "0,0;100,25;len=10".
FString RoadFingerprintEntry(const TArray<FVector>& SplinePoints, float RoadLength)
{
	FString Entry;
	for (const FVector& Point : SplinePoints)
	{
		Entry += FString::Printf(TEXT("%d,%d;"), ToDecimetres(Point.X), ToDecimetres(Point.Y));
	}
	Entry += FString::Printf(TEXT("len=%d"), FMath::FloorToInt(0.01f * RoadLength + 0.5f));
	return Entry;
}

FString JunctionFingerprintEntry(const FVector& Location, int32 ArmCount)
{
	return FString::Printf(TEXT("J%d,%d,%d"), ToDecimetres(Location.X), ToDecimetres(Location.Y), ArmCount);
}

// Takes Entries by value because it sorts them. Only they enter the hash, so two seeds that yield
// the same layout differ in seed= but share hash=.
FString FormatNetworkFingerprint(TArray<FString> Entries, int32 Seed, int32 RoadCount, int32 JunctionCount, int32 GroundHash, int32 StampCount)
{
	// Ignoring case makes the order independent of spawn order and of letter case alike.
	Entries.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	const FString Joined = FString::Join(Entries, TEXT("|"));
	const uint32 Hash = FCrc::StrCrc32(*Joined);
	return FString::Printf(TEXT("seed=%d roads=%d junctions=%d hash=%08x ground=%08x stamps=%d"), Seed, RoadCount, JunctionCount, Hash, static_cast<uint32>(GroundHash), StampCount);
}

// A null World gives no entries and a zero seed, counts and ground figures; each out pointer may
// be null.
FString NetworkFingerprint(UWorld* World, int32* OutSeed, int32* OutRoadCount, int32* OutJunctionCount)
{
	TArray<AKestraneRoad*> Roads;
	TArray<AKestraneJunction*> Junctions;
	if (const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World))
	{
		Registry->GetRoads(Roads);
		Registry->GetJunctions(Junctions);
	}
	TArray<FString> Entries;
	for (const AKestraneRoad* const Road : Roads)
	{
		TArray<FVector> Points;
		// A road without a spline still adds an entry, holding its length alone.
		if (const USplineComponent* const Spline = Road->Spline)
		{
			for (int32 Point = 0; Point < Spline->GetNumberOfSplinePoints(); ++Point)
			{
				Points.Add(Spline->GetLocationAtSplinePoint(Point, ESplineCoordinateSpace::World));
			}
		}
		Entries.Add(RoadFingerprintEntry(Points, Road->GetRoadLength()));
	}
	for (const AKestraneJunction* const Junction : Junctions)
	{
		Entries.Add(JunctionFingerprintEntry(Junction->GetActorLocation(), Junction->GetArmCount()));
	}

	int32 Seed = 0;
	int32 GroundHash = 0;
	int32 StampCount = 0;
	if (World)
	{
		// With several networks or terrains, the last one visited supplies the figures.
		for (TActorIterator<AKestraneNetwork> It(World); It; ++It)
		{
			Seed = It->Seed;
		}
		for (TActorIterator<AKestraneExampleTerrain> It(World); It; ++It)
		{
			GroundHash = It->GetHeightHash();
			StampCount = It->GetStampCount();
		}
	}
	if (OutSeed)
	{
		*OutSeed = Seed;
	}
	if (OutRoadCount)
	{
		*OutRoadCount = Roads.Num();
	}
	if (OutJunctionCount)
	{
		*OutJunctionCount = Junctions.Num();
	}
	return FormatNetworkFingerprint(MoveTemp(Entries), Seed, Roads.Num(), Junctions.Num(), GroundHash, StampCount);
}
