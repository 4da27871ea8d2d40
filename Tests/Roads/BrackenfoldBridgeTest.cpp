/*
 * Checks the bridge that writes road ground stamps into a terrain actor's Edits array and takes
 * them out again, reaching the actor's members through reflection. Terrain classes with different
 * members show which shapes the bridge accepts. In an editor world it appends edits itself and
 * regenerates once, in a game world it sends each edit through AddEdit, and without authority it
 * changes nothing. The counters RegenerateCalls and AddEditCalls on the test terrain reveal which
 * path was taken. Queries by function name and the timed class lookup have tests of their own.
 */
#include "OutsideTerrain/KestraneBrackenfold.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "BrackenfoldIntegerTerrain.h"
#include "BrackenfoldNarrowTerrain.h"
#include "BrackenfoldPartialTerrain.h"
#include "BrackenfoldTerrain.h"
#include "OutsideTerrain/BrackenfoldClassLookup.h"
#include "OutsideTerrain/BrackenfoldEditBinding.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
	constexpr float Tolerance = 1e-3f;

	// Sets only place and radius. Tests rely on the defaults for the rest, which include full
	// strength and clearing the scatter.
	FKestraneGroundStamp MakeStamp(const FVector& Location, float Radius = 800.0f)
	{
		FKestraneGroundStamp Stamp;
		Stamp.Location = Location;
		Stamp.Radius = Radius;
		return Stamp;
	}

	// The stamps stand 600 apart with a radius of 800, so their areas overlap. Removal compares
	// centres to within a centimetre, so each one still matches only its own edit.
	const TArray<FKestraneGroundStamp> ThreeStamps = { MakeStamp(FVector(0.0f, 0.0f, 10.0f)), MakeStamp(FVector(600.0f, 0.0f, 20.0f)), MakeStamp(FVector(1200.0f, 0.0f, 30.0f)) };
}

class BrackenfoldBridgeTest : public FEditorWorldTest
{
};

TEST_F(BrackenfoldBridgeTest, BindsOnlyClassesThatKeepTheContract)
{
	struct FCase
	{
		const char* Name;
		UClass* Class;
		bool bBinds;
		bool bClearScatter;
	};
	// bClearScatter is optional, and a class without it still binds. A missing TargetHeight, a
	// centre too small for X and Y or a null class makes Init fail, and ClearScatterProperty is
	// then expected to be null too.
	const FCase Cases[] = {
		{ "full contract", ABrackenfoldTerrain::StaticClass(), true, true },
		{ "integers, no bClearScatter", ABrackenfoldIntegerTerrain::StaticClass(), true, false },
		{ "no TargetHeight", ABrackenfoldPartialTerrain::StaticClass(), false, false },
		{ "centre of one float", ABrackenfoldNarrowTerrain::StaticClass(), false, false },
		{ "no Edits", AActor::StaticClass(), false, false },
		{ "no class", nullptr, false, false },
	};
	for (const FCase& Case : Cases)
	{
		FBrackenfoldEditBinding Binding;
		EXPECT_EQ(Binding.Init(Case.Class), Case.bBinds) << Case.Name;
		EXPECT_EQ(Binding.ClearScatterProperty != nullptr, Case.bClearScatter) << Case.Name;
	}
}

TEST_F(BrackenfoldBridgeTest, EditorWorldAppendsEditsAndRegeneratesOnce)
{
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, ThreeStamps), 3);
	EXPECT_EQ(Terrain->Edits.Num(), 3);
	// One rebuild serves all three stamps; rebuilding once per stamp would give 3 here.
	EXPECT_EQ(Terrain->RegenerateCalls, 1);
	EXPECT_EQ(Terrain->AddEditCalls, 0);

	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, ThreeStamps), 3);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
	EXPECT_EQ(Terrain->RegenerateCalls, 2);

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, ThreeStamps), 3);
	EXPECT_EQ(Terrain->Edits.Num(), 3);

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, TArray<FKestraneGroundStamp>()), 0);
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, TArray<FKestraneGroundStamp>()), 0);
	EXPECT_EQ(ApplyBrackenfoldStamps(nullptr, ThreeStamps), 0);
	// Two applications and one removal make three. The empty lists and the null terrain above
	// return 0 and must not trigger a rebuild.
	EXPECT_EQ(Terrain->RegenerateCalls, 3);
}

TEST_F(BrackenfoldBridgeTest, EditIsWrittenRelativeToTheTerrainAndAlwaysFlattens)
{
	// Stamps are in world space and edits relative to the actor: (1200, 300, 600) becomes centre
	// (200, 300) with height 600 - 500 = 100, and the second stamp gets 400 - 500 = -100.
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>(FVector(1000.0f, 0.0f, 500.0f));
	FKestraneGroundStamp Channel = MakeStamp(FVector(1200.0f, 300.0f, 600.0f), 812.5f);
	// The stamp's mode is not carried over: the edit is expected to say Flatten all the same.
	Channel.Mode = EKestraneGroundMode::Channel;
	// Strength is clamped to 0 to 1, so 1.7 arrives as 1 and the -0.3 below as 0.
	Channel.Strength = 1.7f;
	Channel.bClearScatter = false;
	FKestraneGroundStamp Weak = MakeStamp(FVector(1000.0f, 0.0f, 400.0f));
	Weak.Strength = -0.3f;

	ASSERT_EQ(ApplyBrackenfoldStamps(Terrain, { Channel, Weak }), 2);
	const FBrackenfoldEdit& Edit = Terrain->Edits[0];
	EXPECT_NEAR(Edit.Center.X, 200.0f, Tolerance);
	EXPECT_NEAR(Edit.Center.Y, 300.0f, Tolerance);
	// The height goes into TargetHeight, so only X and Y of the centre are written and -7 is the
	// value the new element started with.
	EXPECT_NEAR(Edit.Center.Z, -7.0f, Tolerance) << "the third float stays as the element was made";
	EXPECT_NEAR(Edit.TargetHeight, 100.0f, Tolerance);
	EXPECT_NEAR(Edit.Radius, 812.5f, Tolerance);
	EXPECT_NEAR(Edit.Strength, 1.0f, Tolerance);
	EXPECT_EQ(Edit.Mode, EBrackenfoldEditMode::Flatten);
	EXPECT_FALSE(Edit.bClearScatter);

	EXPECT_NEAR(Terrain->Edits[1].TargetHeight, -100.0f, Tolerance);
	EXPECT_NEAR(Terrain->Edits[1].Strength, 0.0f, Tolerance);
	EXPECT_TRUE(Terrain->Edits[1].bClearScatter);
}

TEST_F(BrackenfoldBridgeTest, RemovalMatchesWithinACentimetreAndHalfOfOne)
{
	struct FCase
	{
		const char* Name;
		// Moves the stored edit away from its stamp. The lambdas capture nothing, which lets them
		// convert to a plain function pointer.
		void (*Shift)(FBrackenfoldEdit&);
		int32 Removed;
	};
	// The limits themselves no longer match: a difference must be below 1 for X and Y, and below
	// 0.5 for radius and height. The sums that land on a limit, such as 250 + 1, 800 + 0.5 and 40
	// - 0.5, are exact in a float, so rounding cannot tip these cases.
	const FCase Cases[] = {
		{ "X 0.9 cm off", [](FBrackenfoldEdit& Edit) { Edit.Center.X += 0.9f; }, 1 },
		{ "X 1.0 cm off", [](FBrackenfoldEdit& Edit) { Edit.Center.X += 1.0f; }, 0 },
		{ "Y 0.9 cm off", [](FBrackenfoldEdit& Edit) { Edit.Center.Y -= 0.9f; }, 1 },
		{ "Y 1.0 cm off", [](FBrackenfoldEdit& Edit) { Edit.Center.Y -= 1.0f; }, 0 },
		{ "radius 0.4 cm off", [](FBrackenfoldEdit& Edit) { Edit.Radius += 0.4f; }, 1 },
		{ "radius 0.5 cm off", [](FBrackenfoldEdit& Edit) { Edit.Radius += 0.5f; }, 0 },
		{ "height 0.4 cm off", [](FBrackenfoldEdit& Edit) { Edit.TargetHeight -= 0.4f; }, 1 },
		{ "height 0.5 cm off", [](FBrackenfoldEdit& Edit) { Edit.TargetHeight -= 0.5f; }, 0 },
		{ "strength and mode are not compared", [](FBrackenfoldEdit& Edit) { Edit.Strength = 0.2f; Edit.Mode = EBrackenfoldEditMode::Raise; }, 1 },
	};
	const TArray<FKestraneGroundStamp> Stamps = { MakeStamp(FVector(250.0f, 250.0f, 40.0f)) };
	for (const FCase& Case : Cases)
	{
		// A new terrain for each case starts the counters at zero: one rebuild for applying, and a
		// second only if the edit was removed.
		ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
		ApplyBrackenfoldStamps(Terrain, Stamps);
		Case.Shift(Terrain->Edits[0]);
		EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, Stamps), Case.Removed) << Case.Name;
		EXPECT_EQ(Terrain->Edits.Num(), 1 - Case.Removed) << Case.Name;
		EXPECT_EQ(Terrain->RegenerateCalls, 1 + Case.Removed) << Case.Name << ": regenerates only after a removal";
	}
}

TEST_F(BrackenfoldBridgeTest, IdenticalStampsRemoveTheNewestIdenticalEdits)
{
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	const FKestraneGroundStamp Stamp = MakeStamp(FVector(100.0f, 100.0f, 0.0f));
	ApplyBrackenfoldStamps(Terrain, { Stamp, Stamp, Stamp });
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Strength plays no part in matching, so it can label the otherwise equal edits: 0.1 for
		// the oldest up to 0.3 for the newest.
		Terrain->Edits[Index].Strength = 0.1f * static_cast<float>(Index + 1);
	}

	// Each stamp takes out one edit, not all that match. Two stamps therefore remove 0.3 and 0.2
	// and leave 0.1.
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, { Stamp, Stamp }), 2);
	ASSERT_EQ(Terrain->Edits.Num(), 1);
	EXPECT_NEAR(Terrain->Edits[0].Strength, 0.1f, Tolerance) << "the oldest edit stays";
}

TEST_F(BrackenfoldBridgeTest, IntegerMembersTruncateAndTheirEditsCanStillBeRemoved)
{
	ABrackenfoldIntegerTerrain* Terrain = Spawn<ABrackenfoldIntegerTerrain>();
	// Conversion cuts toward zero: 812.7 becomes 812, 99.6 becomes 99 and -99.6 becomes -99, where
	// rounding down would give -100.
	const TArray<FKestraneGroundStamp> Stamps = { MakeStamp(FVector(10.0f, 20.0f, 99.6f), 812.7f), MakeStamp(FVector(30.0f, 40.0f, -99.6f), 400.2f) };

	ASSERT_EQ(ApplyBrackenfoldStamps(Terrain, Stamps), 2);
	const FBrackenfoldIntegerEdit& Edit = Terrain->Edits[0];
	EXPECT_EQ(Edit.Radius, 812);
	EXPECT_EQ(Edit.TargetHeight, 99);
	EXPECT_EQ(Edit.Strength, 1);
	EXPECT_EQ(Edit.Mode, 2) << "a plain byte carries no enum";
	EXPECT_NEAR(Edit.Center.X, 10.0f, Tolerance);
	EXPECT_EQ(Terrain->Edits[1].TargetHeight, -99);

	// Compared as they stand, 99.6 and the stored 99 differ by 0.6, more than the 0.5 allowed.
	// Removal has to compare against the stamp's values as the integer members would hold them.
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, Stamps), 2);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
}

TEST_F(BrackenfoldBridgeTest, ACentreTooSmallForTwoFloatsIsNotWritten)
{
	ABrackenfoldNarrowTerrain* Terrain = Spawn<ABrackenfoldNarrowTerrain>();
	// An edit that was there beforehand shows that a class that does not bind is left alone by
	// both calls.
	Terrain->Edits.AddDefaulted();
	Terrain->Edits[0].Radius = 5.0f;

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, ThreeStamps), 0);
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, ThreeStamps), 0);
	ASSERT_EQ(Terrain->Edits.Num(), 1);
	EXPECT_NEAR(Terrain->Edits[0].Radius, 5.0f, Tolerance);
}

TEST_F(BrackenfoldBridgeTest, FindsLiveTerrainsOfTheClassInSpawnOrder)
{
	ABrackenfoldTerrain* First = Spawn<ABrackenfoldTerrain>();
	// A terrain of another class, which must not turn up in the result.
	Spawn<ABrackenfoldIntegerTerrain>();
	ABrackenfoldTerrain* Doomed = Spawn<ABrackenfoldTerrain>();
	ABrackenfoldTerrain* Last = Spawn<ABrackenfoldTerrain>();
	// A destroyed actor can linger in memory until garbage collection, so the search has to pass
	// over it.
	Doomed->Destroy();

	TArray<AActor*> Terrains;
	FindBrackenfoldTerrains(World, Terrains);
	ASSERT_EQ(Terrains.Num(), 2);
	EXPECT_EQ(Terrains[0], First);
	EXPECT_EQ(Terrains[1], Last);

	// Terrains still holds two entries from the call above, so this also shows that the output is
	// emptied even without a world.
	FindBrackenfoldTerrains(nullptr, Terrains);
	EXPECT_EQ(Terrains.Num(), 0);
}

TEST_F(BrackenfoldBridgeTest, QueriesCallNumericFunctionsByName)
{
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>(FVector(0.0f, 0.0f, 50.0f));
	Terrain->GroundHeight = 25.0f;
	Terrain->SlopeX = 0.1f;
	const FVector Point(300.0f, -40.0f, 0.0f);
	double Value = -1.0;

	EXPECT_TRUE(CallBrackenfoldQuery(Terrain, TEXT("GetHeightAt"), &Point, Value));
	// 105 is the actor's height 50 plus GroundHeight 25 plus the slope 0.1 * 300 along X.
	EXPECT_NEAR(Value, 105.0, Tolerance);
	EXPECT_TRUE(CallBrackenfoldQuery(Terrain, TEXT("getsealevel"), nullptr, Value)) << "names ignore case";
	EXPECT_NEAR(Value, -250.0, Tolerance);

	// Reset so that the last check can show that none of the failing calls wrote to Value.
	Value = -1.0;
	EXPECT_FALSE(CallBrackenfoldQuery(Terrain, TEXT("GetSeaLevel"), &Point, Value)) << "no vector parameter for the argument";
	EXPECT_FALSE(CallBrackenfoldQuery(Terrain, TEXT("Regenerate"), nullptr, Value)) << "no return value";
	EXPECT_EQ(Terrain->RegenerateCalls, 0) << "a function without a return value is not called";
	EXPECT_FALSE(CallBrackenfoldQuery(Terrain, TEXT("GetSnowLine"), nullptr, Value));
	EXPECT_FALSE(CallBrackenfoldQuery(nullptr, TEXT("GetSeaLevel"), nullptr, Value));
	EXPECT_EQ(Value, -1.0);
}

TEST(BrackenfoldClassLookupTest, RetriesAMissingClassAtMostEveryTwoSeconds)
{
	FBrackenfoldClassLookup Missing(TEXT("/Script/BrackenfoldTerrain.NoSuchTerrain"));
	EXPECT_EQ(Missing.Resolve(0.0), nullptr);
	EXPECT_EQ(Missing.LastAttemptSeconds, 0.0) << "the first call always looks";
	Missing.Resolve(1.5);
	// Exactly two seconds after the first attempt is still too soon; the next attempt has to come
	// later than that, as the one at 2.25 does.
	Missing.Resolve(2.0);
	EXPECT_EQ(Missing.LastAttemptSeconds, 0.0);
	Missing.Resolve(2.25);
	EXPECT_EQ(Missing.LastAttemptSeconds, 2.25);

	FBrackenfoldClassLookup Present(BrackenfoldTerrainClassPath);
	EXPECT_EQ(Present.Resolve(10.0), ABrackenfoldTerrain::StaticClass());
	// Ten seconds is well past the retry interval, so only the class already being held can keep
	// LastAttemptSeconds at 10.
	EXPECT_EQ(Present.Resolve(20.0), ABrackenfoldTerrain::StaticClass());
	EXPECT_EQ(Present.LastAttemptSeconds, 10.0) << "a class that is held is not looked up again";
}

// Runs the same bridge calls in a game world, where the actor's network role decides whether edits
// may be made.
class BrackenfoldGameWorldTest : public FGameWorldTest
{
};

TEST_F(BrackenfoldGameWorldTest, AuthorityAddsEachEditThroughAddEdit)
{
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>(FVector(100.0f, 0.0f, 0.0f));

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, ThreeStamps), 3);
	EXPECT_EQ(Terrain->AddEditCalls, 3);
	// On this path the bridge makes no Regenerate call of its own, unlike in the editor world.
	EXPECT_EQ(Terrain->RegenerateCalls, 0);
	ASSERT_EQ(Terrain->Edits.Num(), 3);
	// The actor stands at X 100, so the stamp at 600 becomes 500. The edit handed to AddEdit is
	// filled in just as in the editor: the centre's third float keeps its starting value.
	EXPECT_NEAR(Terrain->Edits[1].Center.X, 500.0f, Tolerance);
	EXPECT_NEAR(Terrain->Edits[1].Center.Z, -7.0f, Tolerance);
	EXPECT_NEAR(Terrain->Edits[1].TargetHeight, 20.0f, Tolerance);
	EXPECT_EQ(Terrain->Edits[1].Mode, EBrackenfoldEditMode::Flatten);

	// Removal edits the array directly, and then asks for a rebuild.
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, ThreeStamps), 3);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
	EXPECT_EQ(Terrain->RegenerateCalls, 1);
}

TEST_F(BrackenfoldGameWorldTest, WithoutAuthorityNothingIsWrittenOrRemoved)
{
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	// Done while the actor still has authority, so the refused removal below has matching edits it
	// could have taken.
	ApplyBrackenfoldStamps(Terrain, ThreeStamps);
	Terrain->SetRole(ROLE_SimulatedProxy);

	EXPECT_EQ(ApplyBrackenfoldStamps(Terrain, ThreeStamps), 0);
	EXPECT_EQ(RemoveBrackenfoldEdits(Terrain, ThreeStamps), 0);
	// Both counts still stem from the first application; the refused calls added nothing.
	EXPECT_EQ(Terrain->AddEditCalls, 3);
	EXPECT_EQ(Terrain->Edits.Num(), 3);
}
