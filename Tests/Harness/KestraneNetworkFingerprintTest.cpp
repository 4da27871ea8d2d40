/*
 * Checks the one-line fingerprint by which two road networks can be compared. Roads and junctions
 * become short text entries with rounded positions; the entries are sorted, joined and hashed, and
 * the counts are printed beside the hash. The tests go from single entries through the formatting
 * to whole worlds, where spawn order and tiny moves must leave the text unchanged.
 */
#include "CoreMinimal.h"
#include "EngineTestFixture.h"
#include "Junctions/KestraneJunction.h"
#include "KestraneNetworkFingerprint.h"

#include <gtest/gtest.h>

class KestraneNetworkFingerprintTest : public FGameWorldTest
{
};

TEST_F(KestraneNetworkFingerprintTest, AnEmptyWorldGivesZeros)
{
	int32 Seed = -1;
	int32 Roads = -1;
	int32 Junctions = -1;
	EXPECT_EQ(NetworkFingerprint(World, &Seed, &Roads, &Junctions), FString(TEXT("seed=0 roads=0 junctions=0 hash=00000000 ground=00000000 stamps=0")));
	EXPECT_EQ(Seed, 0);
	EXPECT_EQ(Roads, 0);
	EXPECT_EQ(Junctions, 0);
	// A null world gives the same text as an empty one, and the count pointers may be left out.
	EXPECT_EQ(NetworkFingerprint(nullptr), FString(TEXT("seed=0 roads=0 junctions=0 hash=00000000 ground=00000000 stamps=0")));
}

TEST_F(KestraneNetworkFingerprintTest, EntriesAreInDecimetresRoundedHalfUp)
{
	struct FCase
	{
		FVector Point;
		const TCHAR* Entry;
	};
	// Halves go up towards positive: 15 cm is 1.5 and gives 2, while -15 cm is -1.5 and gives -1.
	// Heights are left out. The length is in whole metres, so 12345 cm gives 123.
	const FCase Cases[] = {
		{FVector(14.9f, -14.9f, 500.0f), TEXT("1,-1;len=123")},
		{FVector(15.0f, -15.0f, 0.0f), TEXT("2,-1;len=123")},
		{FVector(-15.1f, 25.0f, 0.0f), TEXT("-2,3;len=123")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(RoadFingerprintEntry({Case.Point}, 12345.0f), FString(Case.Entry));
	}
	EXPECT_EQ(RoadFingerprintEntry({}, 149.0f), FString(TEXT("len=1")));
	EXPECT_EQ(RoadFingerprintEntry({FVector(100.0f, 200.0f, 0.0f), FVector(300.0f, 400.0f, 0.0f)}, 150.0f), FString(TEXT("10,20;30,40;len=2")));
	// 205 cm is 20.5 decimetres and rounds to 21; the height of 9 is dropped.
	EXPECT_EQ(JunctionFingerprintEntry(FVector(104.0f, 205.0f, 9.0f), 3), FString(TEXT("J10,21,3")));
}

TEST_F(KestraneNetworkFingerprintTest, TheHashIsTheStringCrcOfTheSortedEntries)
{
	// CRC-32 of "1,2;3,4;len=5|J10,20,3", each character fed as four bytes (low, high, 0, 0).
	const FString Text = FormatNetworkFingerprint({TEXT("J10,20,3"), TEXT("1,2;3,4;len=5")}, 7, 1, 1, -2, 12);
	// The ground value is printed as unsigned 32-bit hexadecimal, so -2 reads fffffffe.
	EXPECT_EQ(Text, FString(TEXT("seed=7 roads=1 junctions=1 hash=5293c606 ground=fffffffe stamps=12")));
	EXPECT_EQ(FormatNetworkFingerprint({TEXT("1,2;3,4;len=5"), TEXT("J10,20,3")}, 7, 1, 1, -2, 12), Text);
	// Two identical entries are both hashed.
	EXPECT_NE(FormatNetworkFingerprint({TEXT("J1,1,3"), TEXT("J1,1,3")}, 0, 0, 2, 0, 0), FormatNetworkFingerprint({TEXT("J1,1,3")}, 0, 0, 2, 0, 0));
}

TEST_F(KestraneNetworkFingerprintTest, SpawnOrderDoesNotMatterAndMovesBelowADecimetreDoNot)
{
	const FString Empty = NetworkFingerprint(World);
	AKestraneJunction* const First = Spawn<AKestraneJunction>(FVector(1000.0f, 2000.0f, 0.0f));
	AKestraneJunction* const Second = Spawn<AKestraneJunction>(FVector(-500.0f, 300.0f, 0.0f));
	int32 Junctions = 0;
	const FString Both = NetworkFingerprint(World, nullptr, nullptr, &Junctions);
	EXPECT_EQ(Junctions, 2);
	EXPECT_NE(Both, Empty);

	First->Destroy();
	Spawn<AKestraneJunction>(FVector(1000.0f, 2000.0f, 0.0f));
	EXPECT_EQ(NetworkFingerprint(World), Both) << "the same junctions, spawned in the other order";

	// -504 cm is -50.4 and still rounds to -50, 304 cm still rounds to 30, and the change in
	// height does not count.
	Second->SetActorLocation(FVector(-504.0f, 304.0f, 50.0f));
	EXPECT_EQ(NetworkFingerprint(World), Both) << "a move within the same decimetre";
	// -506 cm is -50.6 and rounds to -51.
	Second->SetActorLocation(FVector(-506.0f, 304.0f, 0.0f));
	EXPECT_NE(NetworkFingerprint(World), Both) << "a move into the next decimetre";
}
