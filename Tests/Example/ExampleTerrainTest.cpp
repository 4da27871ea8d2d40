#include "Example/KestraneExampleTerrain.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "Example/KestraneFractalNoise.h"
#include "ExampleTerrainTestUtils.h"
#include "Ground/KestraneGroundQuery.h"
#include "Ground/KestraneGroundTarget.h"
#include "KestraneTestShaper.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

#include <bit>

// The pinned figures below come from an independent single-precision model of the noise, height,
// stamp and scatter formulas (Python, every operation rounded to float), not from this code.

namespace
{
	constexpr float HeightTolerance = 1e-3f;

	/** Vertex index of (row, column) on a terrain's grid. */
	int32 VertexIndex(const AKestraneExampleTerrain& Terrain, int32 Row, int32 Column)
	{
		return Row * Terrain.GridSize + Column;
	}

	bool SameBits(const TArray<float>& A, const TArray<float>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (std::bit_cast<uint32>(A[Index]) != std::bit_cast<uint32>(B[Index]))
			{
				return false;
			}
		}
		return true;
	}

	/** The unshaped height through the ground-target interface. */
	bool QueryBase(AKestraneExampleTerrain* Terrain, const FVector& Location, float& OutHeight)
	{
		return IKestraneGroundTarget::Execute_GetKestraneGroundHeight(Terrain, Location, OutHeight);
	}
}

TEST(FractalNoiseTest, MatchesTheReferenceModel)
{
	struct FCase
	{
		float X;
		float Y;
		int32 Seed;
		uint32 ExpectedBits;
	};
	const FCase Cases[] = {
		{ 0.0f, 0.0f, 1, 0xbeff6d18u },
		{ 0.37f, 1.83f, 1, 0x3e9f89b9u },
		{ 12.5f, -3.25f, 7, 0xbdb96c0eu },
		{ -100.75f, 55.5f, -42, 0x3e43e566u },
		{ 10000.3f, 20000.6f, 123456, 0xbeacf356u },
	};
	for (const FCase& Case : Cases)
	{
		const float Value = FractalNoise(Case.X, Case.Y, Case.Seed);
		EXPECT_EQ(std::bit_cast<uint32>(Value), Case.ExpectedBits) << Case.X << ", " << Case.Y << " seed " << Case.Seed << ": " << Value;
		EXPECT_GE(Value, -1.0f);
		EXPECT_LT(Value, 1.0f);
	}
}

class ExampleTerrainTest : public FGameWorldTest
{
protected:
	AKestraneTestShaper* SpawnShaper()
	{
		return Spawn<AKestraneTestShaper>();
	}
};

TEST_F(ExampleTerrainTest, BaseHeightsAndHashMatchTheReferenceModel)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	ASSERT_EQ(Terrain->GridSize, 17);
	ASSERT_EQ(Terrain->BaseHeights.Num(), 17 * 17);
	EXPECT_NEAR(Terrain->BaseHeights[VertexIndex(*Terrain, 0, 0)], 2751.68115f, HeightTolerance);
	EXPECT_NEAR(Terrain->BaseHeights[VertexIndex(*Terrain, 8, 8)], -709.22211f, HeightTolerance);
	EXPECT_NEAR(Terrain->BaseHeights[VertexIndex(*Terrain, 16, 16)], 3178.42041f, HeightTolerance);
	EXPECT_NEAR(Terrain->BaseHeights[VertexIndex(*Terrain, 3, 5)], -794.10687f, HeightTolerance);
	EXPECT_EQ(Terrain->GetHeightHash(), 708793787);

	// Shaped by one full and one half-strength stamp; the same stamps relative to a moved terrain
	// give the same hash, since only the actor's translation enters.
	const TArray<FKestraneGroundStamp> Stamps = MakeStamps({
		MakeStamp(FVector(2400.0f, 2400.0f, 500.0f), 800.0f, 450.0f, 1.0f, true),
		MakeStamp(FVector(3000.0f, 2000.0f, 300.0f), 1200.0f, 600.0f, 0.5f, false),
	});
	UObject* Shaper = SpawnShaper();
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Terrain, Shaper, Stamps);
	EXPECT_EQ(Terrain->GetHeightHash(), 317595773);
	EXPECT_EQ(Terrain->GetStampCount(), 2);

	const FVector Offset(1000.0f, -500.0f, 200.0f);
	AKestraneExampleTerrain* Moved = SpawnExampleTerrain(World, 16, 300.0f, Offset);
	Moved->SetActorRotation(FRotator(0.0f, 30.0f, 0.0f));
	TArray<FKestraneGroundStamp> MovedStamps = Stamps;
	for (FKestraneGroundStamp& Stamp : MovedStamps)
	{
		Stamp.Location += Offset;
	}
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Moved, Shaper, MovedStamps);
	EXPECT_EQ(Moved->GetHeightHash(), 317595773);
}

TEST_F(ExampleTerrainTest, SameSeedAndPropertiesGiveTheSameData)
{
	const auto Setup = [](AKestraneExampleTerrain& Terrain)
	{
		Terrain.TerrainSeed = 77;
		FKestraneExampleScatter Layer;
		Layer.Count = 40;
		Layer.bClustered = true;
		Terrain.Scatter.Add(Layer);
	};
	AKestraneExampleTerrain* First = SpawnExampleTerrain(World, 24, 250.0f, FVector::ZeroVector, Setup);
	AKestraneExampleTerrain* Second = SpawnExampleTerrain(World, 24, 250.0f, FVector(90000.0f, 0.0f, 0.0f), Setup);
	EXPECT_TRUE(SameBits(First->BaseHeights, Second->BaseHeights));
	EXPECT_TRUE(SameBits(First->NoiseMask, Second->NoiseMask));
	ASSERT_EQ(First->ScatterInstances.Num(), 1);
	ASSERT_EQ(First->ScatterInstances[0].Num(), Second->ScatterInstances[0].Num());
	for (int32 Index = 0; Index < First->ScatterInstances[0].Num(); ++Index)
	{
		EXPECT_EQ(First->ScatterInstances[0][Index].X, Second->ScatterInstances[0][Index].X);
		EXPECT_EQ(First->ScatterInstances[0][Index].Scale, Second->ScatterInstances[0][Index].Scale);
	}
	EXPECT_EQ(First->GetHeightHash(), Second->GetHeightHash());

	// A construction step rebuilds the same base from the same properties.
	const TArray<float> Before = First->BaseHeights;
	First->OnConstruction(First->GetActorTransform());
	EXPECT_TRUE(SameBits(First->BaseHeights, Before));
}

// Two stamps over one vertex: the one nearer relative to its radius sets it alone, whatever
// their order; on equal ratios the first wins. Each expectation is that stamp applied alone.
TEST_F(ExampleTerrainTest, RelativelyNearestStampDecidesAVertex)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	UObject* Shaper = SpawnShaper();
	// Vertex (row 8, column 8) at (2400, 2400). Near: 300 cm off, radius 1000 (0.3). Far: 600 cm off, radius 1000 (0.6).
	const FKestraneGroundStamp Near = MakeStamp(FVector(2700.0f, 2400.0f, 900.0f), 1000.0f, 200.0f);
	const FKestraneGroundStamp Far = MakeStamp(FVector(2400.0f, 3000.0f, -300.0f), 1000.0f, 200.0f);
	// Same ratio as Near (600 / 2000), different height.
	const FKestraneGroundStamp SameRatio = MakeStamp(FVector(2400.0f, 1800.0f, 100.0f), 2000.0f, 400.0f);
	const int32 Vertex = VertexIndex(*Terrain, 8, 8);

	const auto HeightWith = [&](const TArray<FKestraneGroundStamp>& Stamps)
	{
		ApplyAndFlush(Terrain, Shaper, Stamps);
		return Terrain->ShapedHeights[Vertex];
	};
	const float NearAlone = HeightWith(MakeStamps({ Near }));
	const float SameRatioAlone = HeightWith(MakeStamps({ SameRatio }));
	ASSERT_NE(NearAlone, HeightWith(MakeStamps({ Far })));
	ASSERT_NE(NearAlone, SameRatioAlone);

	EXPECT_EQ(HeightWith(MakeStamps({ Near, Far })), NearAlone);
	EXPECT_EQ(HeightWith(MakeStamps({ Far, Near })), NearAlone);
	EXPECT_EQ(HeightWith(MakeStamps({ Near, SameRatio })), NearAlone);
	EXPECT_EQ(HeightWith(MakeStamps({ SameRatio, Near })), SameRatioAlone);

	// Across shapers the same rule holds: entries are walked in order of first application.
	UObject* Other = SpawnShaper();
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ Far }));
	ApplyAndFlush(Terrain, Other, MakeStamps({ Near }));
	EXPECT_EQ(Terrain->ShapedHeights[Vertex], NearAlone);
}

TEST_F(ExampleTerrainTest, StampFlattensPaintsAndClears)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	UObject* Shaper = SpawnShaper();
	const int32 Centre = VertexIndex(*Terrain, 8, 8);
	const int32 Edge = VertexIndex(*Terrain, 8, 10); // 600 cm from the centre
	const int32 Outside = VertexIndex(*Terrain, 8, 12); // 1200 cm away
	const TArray<float> Base = Terrain->BaseHeights;

	struct FCase
	{
		const char* Name;
		float FlatRadius;
		float Strength;
		bool bClear;
	};
	const FCase Cases[] = {
		{ "full flat disc", 1000.0f, 1.0f, true },
		{ "full flat disc at half strength", 1000.0f, 0.5f, true },
		{ "zero strength still paints and clears", 450.0f, 0.0f, true },
		{ "no clearing", 450.0f, 1.0f, false },
	};
	const float StampZ = 1000.0f;
	const float Target = StampZ - Terrain->GroundClearance;
	for (const FCase& Case : Cases)
	{
		ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(2400.0f, 2400.0f, StampZ), 800.0f, Case.FlatRadius, Case.Strength, Case.bClear) }));
		const float Pull = Case.FlatRadius >= 800.0f ? Case.Strength : Case.Strength * (1.0f - FMath::SmoothStep(Case.FlatRadius, 800.0f, 600.0f));
		EXPECT_NEAR(Terrain->ShapedHeights[Centre], Base[Centre] + Case.Strength * (Target - Base[Centre]), HeightTolerance) << Case.Name;
		EXPECT_NEAR(Terrain->ShapedHeights[Edge], Base[Edge] + Pull * (Target - Base[Edge]), HeightTolerance) << Case.Name;
		EXPECT_EQ(Terrain->ShapedHeights[Outside], Base[Outside]) << Case.Name;
		// Paint fades from 0.7 between 0.9 FlatRadius and 380 cm beyond.
		const float PaintEdge = 0.9f * Case.FlatRadius;
		EXPECT_NEAR(Terrain->StampPaint[Centre], 0.7f, 1e-6f) << Case.Name;
		EXPECT_NEAR(Terrain->StampPaint[Outside], 0.7f - 0.7f * FMath::SmoothStep(PaintEdge, PaintEdge + 380.0f, 1200.0f), 1e-6f) << Case.Name;
		// Cleared out to Radius + 200: 1000 cm, so the vertex 1200 cm away keeps its scatter.
		EXPECT_EQ(Terrain->ScatterCleared[Edge], Case.bClear ? 1 : 0) << Case.Name;
		EXPECT_EQ(Terrain->ScatterCleared[Outside], 0) << Case.Name;
	}

	// A zero-strength stamp next to another still claims the vertices where it is relatively nearer, leaving them at base.
	// Centre: 0 of the weak stamp's radius against 900 / 2000 of the wide one's; column 13 lies beyond the weak one.
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(3300.0f, 2400.0f, StampZ), 2000.0f, 1500.0f), MakeStamp(FVector(2400.0f, 2400.0f, 0.0f), 800.0f, 450.0f, 0.0f) }));
	EXPECT_EQ(Terrain->ShapedHeights[Centre], Base[Centre]);
	EXPECT_NEAR(Terrain->ShapedHeights[VertexIndex(*Terrain, 8, 13)], Target, HeightTolerance);
}

TEST_F(ExampleTerrainTest, ReapplyingIdenticalStampsGivesBitIdenticalData)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	UObject* Shaper = SpawnShaper();
	const TArray<FKestraneGroundStamp> Stamps = MakeStamps({ MakeStamp(FVector(1500.0f, 2100.0f, 300.0f)), MakeStamp(FVector(1900.0f, 2300.0f, 350.0f), 900.0f, 300.0f) });
	ApplyAndFlush(Terrain, Shaper, Stamps);
	const TArray<float> Heights = Terrain->ShapedHeights;
	const TArray<float> Paint = Terrain->StampPaint;
	const TArray<uint8> Cleared = Terrain->ScatterCleared;
	ApplyAndFlush(Terrain, Shaper, Stamps);
	EXPECT_TRUE(SameBits(Terrain->ShapedHeights, Heights));
	EXPECT_TRUE(SameBits(Terrain->StampPaint, Paint));
	EXPECT_EQ(Terrain->ScatterCleared, Cleared);
}

TEST_F(ExampleTerrainTest, GroundQueriesAnswerTheUnshapedSquare)
{
	const FVector Origin(-2000.0f, 1000.0f, 250.0f);
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, Origin);
	UObject* Shaper = SpawnShaper();
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(Origin + FVector(2400.0f, 2400.0f, 3000.0f), 1500.0f, 1000.0f) }));
	const float Extent = 16 * 300.0f;

	struct FCase
	{
		const char* Name;
		FVector Local;
		bool bFound;
	};
	const FCase Cases[] = {
		{ "corner vertex", FVector(0.0f, 0.0f, 0.0f), true },
		{ "far corner", FVector(Extent, Extent, 0.0f), true },
		{ "just past the far edge", FVector(Extent + 0.5f, 100.0f, 0.0f), false },
		{ "just before the near edge", FVector(100.0f, -0.5f, 0.0f), false },
		{ "under the stamp", FVector(2400.0f, 2400.0f, 0.0f), true },
		{ "between vertices", FVector(450.0f, 1350.0f, 0.0f), true },
	};
	for (const FCase& Case : Cases)
	{
		float Height = -12345.0f;
		EXPECT_EQ(QueryBase(Terrain, Origin + Case.Local, Height), Case.bFound) << Case.Name;
		if (Case.bFound)
		{
			EXPECT_NEAR(Height, Terrain->SampleHeight(Terrain->BaseHeights, Case.Local.X, Case.Local.Y) + Origin.Z, HeightTolerance) << Case.Name;
		}
		else
		{
			EXPECT_EQ(Height, -12345.0f) << Case.Name;
		}
	}

	// Bilinear between the four vertices around (450, 1350): columns 1-2, rows 4-5, halfway across both.
	const TArray<float>& B = Terrain->BaseHeights;
	const float Expected = 0.5f * (0.5f * (B[VertexIndex(*Terrain, 4, 1)] + B[VertexIndex(*Terrain, 4, 2)]) + 0.5f * (B[VertexIndex(*Terrain, 5, 1)] + B[VertexIndex(*Terrain, 5, 2)]));
	EXPECT_NEAR(Terrain->SampleHeight(B, 450.0f, 1350.0f), Expected, HeightTolerance);

	// The shaped height answers the stamp; the query keeps the base, so a road never builds on its own stamps.
	float Base = 0.0f;
	ASSERT_TRUE(QueryBase(Terrain, Origin + FVector(2400.0f, 2400.0f, 0.0f), Base));
	EXPECT_NEAR(Terrain->GetShapedHeightAt(Origin + FVector(2400.0f, 2400.0f, 0.0f)), Origin.Z + 3000.0f - Terrain->GroundClearance, HeightTolerance);
	EXPECT_GT(FMath::Abs(Terrain->GetShapedHeightAt(Origin + FVector(2400.0f, 2400.0f, 0.0f)) - Base), 100.0f);
	// Outside the square the shaped edge continues.
	EXPECT_NEAR(Terrain->GetShapedHeightAt(Origin + FVector(-5000.0f, 0.0f, 0.0f)), Terrain->ShapedHeights[0] + Origin.Z, HeightTolerance);

	// The plug-in's query chain reaches the terrain through the interface.
	TArray<FVector2D> Points = { FVector2D(Origin.X + 2400.0f, Origin.Y + 2400.0f), FVector2D(Origin.X - 100.0f, Origin.Y) };
	TArray<float> Heights;
	TArray<bool> Found;
	QueryGroundHeights(World, Points, Heights, Found);
	EXPECT_TRUE(Found[0]);
	EXPECT_NEAR(Heights[0], Base, HeightTolerance);
	EXPECT_FALSE(Found[1]);
}

TEST_F(ExampleTerrainTest, StampChangesFlushOnceOnTheNextTick)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	AKestraneTestShaper* ShaperA = SpawnShaper();
	AKestraneTestShaper* ShaperB = SpawnShaper();
	const int32 Centre = VertexIndex(*Terrain, 8, 8);
	const float Base = Terrain->BaseHeights[Centre];

	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Terrain, ShaperA, MakeStamps({ MakeStamp(FVector(2400.0f, 2400.0f, 700.0f)) }));
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Terrain, ShaperB, MakeStamps({ MakeStamp(FVector(600.0f, 600.0f, 700.0f)), MakeStamp(FVector(900.0f, 600.0f, 700.0f)) }));
	EXPECT_TRUE(Terrain->bFlushQueued);
	EXPECT_EQ(Terrain->ShapedHeights[Centre], Base) << "nothing changes before the tick";
	EXPECT_EQ(Terrain->GetStampCount(), 3);

	TickWorld(0.016f);
	EXPECT_FALSE(Terrain->bFlushQueued);
	EXPECT_FALSE(Terrain->bShapeDirty);
	EXPECT_NEAR(Terrain->ShapedHeights[Centre], 700.0f - Terrain->GroundClearance, HeightTolerance);
	EXPECT_TRUE(SameBits(Terrain->BuiltHeights, Terrain->ShapedHeights));

	// Removing one shaper takes its stamps and those of any destroyed shaper; removing an unknown one changes nothing.
	ShaperB->Destroy();
	IKestraneGroundTarget::Execute_RemoveKestraneStamps(Terrain, ShaperA);
	EXPECT_EQ(Terrain->GetStampCount(), 0);
	EXPECT_EQ(Terrain->ShaperStamps.Num(), 0);
	TickWorld(0.016f);
	EXPECT_EQ(Terrain->ShapedHeights[Centre], Base);
	IKestraneGroundTarget::Execute_RemoveKestraneStamps(Terrain, ShaperA);
	EXPECT_FALSE(Terrain->bFlushQueued);

	// A terrain destroyed with a flush pending is simply not flushed.
	IKestraneGroundTarget::Execute_ApplyKestraneStamps(Terrain, ShaperA, MakeStamps({ MakeStamp(FVector(2400.0f, 2400.0f, 700.0f)) }));
	Terrain->Destroy();
	TickWorld(0.016f);
}

TEST_F(ExampleTerrainTest, ShaperStampsArriveThroughGroundApplication)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 32, 300.0f);
	AKestraneTestShaper* Shaper = SpawnShaper();
	Shaper->SetStraightShape(FVector2D(1000.0f, 4800.0f), FVector2D(8600.0f, 4800.0f), 400.0f);
	Shaper->ApplyGroundTargets();
	ASSERT_GT(Shaper->AppliedStamps.Num(), 0);
	EXPECT_EQ(Terrain->GetStampCount(), Shaper->AppliedStamps.Num());
	TickWorld(0.016f);
	EXPECT_NEAR(Terrain->GetShapedHeightAt(FVector(4800.0f, 4800.0f, 0.0f)), 400.0f - Terrain->GroundClearance, 1.0f);

	// A client shapes the terrain too.
	World->SetNetMode(NM_Client);
	Shaper->SetStraightShape(FVector2D(1000.0f, 3000.0f), FVector2D(8600.0f, 3000.0f), 200.0f);
	Shaper->ApplyGroundTargets();
	TickWorld(0.016f);
	EXPECT_NEAR(Terrain->GetShapedHeightAt(FVector(4800.0f, 3000.0f, 0.0f)), 200.0f - Terrain->GroundClearance, 1.0f);

	Shaper->bShapeGround = false;
	Shaper->ApplyGroundTargets();
	EXPECT_EQ(Terrain->GetStampCount(), 0);
}

// Bad grids have no ground rather than dividing by zero; a cell count raised after the heights
// were built is ignored until the next construction, so nothing reads or writes past the arrays.
TEST_F(ExampleTerrainTest, UnusableGridHasNoGround)
{
	struct FCase
	{
		const char* Name;
		int32 Cells;
		float CellSize;
	};
	const FCase Cases[] = {
		{ "no cells", 0, 300.0f },
		{ "negative cells", -4, 300.0f },
		{ "zero cell size", 16, 0.0f },
		{ "negative cell size", 16, -300.0f },
	};
	UObject* Shaper = SpawnShaper();
	for (const FCase& Case : Cases)
	{
		AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, Case.Cells, Case.CellSize, FVector::ZeroVector, [](AKestraneExampleTerrain& T)
		{
			T.Scatter.AddDefaulted();
		});
		ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(100.0f, 100.0f, 50.0f)) }));
		float Height = 0.0f;
		EXPECT_FALSE(QueryBase(Terrain, FVector(100.0f, 100.0f, 0.0f), Height)) << Case.Name;
		EXPECT_EQ(Terrain->GetShapedHeightAt(FVector(100.0f, 100.0f, 0.0f)), 0.0f) << Case.Name;
		EXPECT_EQ(Terrain->GetHeightHash(), 0) << Case.Name;
		EXPECT_EQ(Terrain->Chunks.Num(), 0) << Case.Name;
		EXPECT_EQ(Terrain->GetStampCount(), 1) << Case.Name;
		ASSERT_EQ(Terrain->ScatterInstances.Num(), 1) << Case.Name;
		EXPECT_EQ(Terrain->ScatterInstances[0].Num(), 0) << Case.Name;
	}
}

TEST_F(ExampleTerrainTest, ZeroHillSizeGivesOnlyTheRim)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World, 16, 300.0f, FVector::ZeroVector, [](AKestraneExampleTerrain& T)
	{
		T.HillSize = 0.0f;
	});
	// Centre: no rim, no hills. Corner: r = sqrt(2) > 1.05, the full rim.
	EXPECT_EQ(Terrain->BaseHeights[VertexIndex(*Terrain, 8, 8)], 0.0f);
	EXPECT_NEAR(Terrain->BaseHeights[VertexIndex(*Terrain, 0, 0)], Terrain->RimHeight, HeightTolerance);
	for (const float Height : Terrain->BaseHeights)
	{
		ASSERT_TRUE(FMath::IsFinite(Height));
	}
}

TEST_F(ExampleTerrainTest, CellsChangedAtRunTimeWaitForTheNextConstruction)
{
	AKestraneExampleTerrain* Terrain = SpawnExampleTerrain(World);
	UObject* Shaper = SpawnShaper();
	const int32 OldHash = Terrain->GetHeightHash();
	TArray<UProceduralMeshComponent*> OldChunks = Terrain->Chunks;

	Terrain->Cells = 40;
	Terrain->CellSize = 0.0f;
	ApplyAndFlush(Terrain, Shaper, MakeStamps({ MakeStamp(FVector(4700.0f, 4700.0f, 100.0f), 2000.0f) }));
	float Height = 0.0f;
	EXPECT_TRUE(QueryBase(Terrain, FVector(4800.0f, 4800.0f, 0.0f), Height));
	EXPECT_FALSE(QueryBase(Terrain, FVector(6000.0f, 100.0f, 0.0f), Height));
	EXPECT_EQ(Terrain->GridSize, 17);
	EXPECT_NE(Terrain->GetHeightHash(), OldHash);

	Terrain->CellSize = 300.0f;
	Terrain->OnConstruction(Terrain->GetActorTransform());
	Terrain->FlushShape();
	EXPECT_EQ(Terrain->GridSize, 41);
	EXPECT_TRUE(QueryBase(Terrain, FVector(12000.0f, 100.0f, 0.0f), Height));
	EXPECT_EQ(Terrain->GetStampCount(), 1) << "stored stamps survive construction";
	// The new layout (40 cells in chunks of 40) replaced the old chunk.
	ASSERT_EQ(Terrain->Chunks.Num(), 1);
	ASSERT_EQ(OldChunks.Num(), 1);
	EXPECT_NE(Terrain->Chunks[0], OldChunks[0]);
	EXPECT_TRUE(OldChunks[0]->IsBeingDestroyed());
	EXPECT_EQ(Terrain->Chunks[0]->GetProcMeshSection(0)->ProcVertexBuffer.Num(), 41 * 41);
}
