/*
 * Checks how a shaper's ground stamps reach ground targets and outside terrains, and how they are
 * taken back. The first tests call the free functions directly, passing the Applied list from one
 * call to the next as the record of what that shaper has in place. Script classes built at run
 * time check that overrides replace native events, and a parameterised suite repeats the apply
 * step in several kinds of world. The last fixture drives the same path through a shaper's own
 * ApplyGroundTargets, BeginPlay and EndPlay.
 */
#include "Ground/KestraneGroundTargets.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "BrackenfoldTerrain.h"
#include "Ground/KestraneGroundTarget.h"
#include "KestraneTestGroundTarget.h"
#include "KestraneTestShaper.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
	constexpr float Tolerance = 1e-3f;

	// Sets Location alone, so every other field keeps the default of the stamp type, including the
	// Radius that ExpectSameLocations compares.
	TArray<FKestraneGroundStamp> MakeStampList(std::initializer_list<FVector> Locations)
	{
		TArray<FKestraneGroundStamp> Stamps;
		for (const FVector& Location : Locations)
		{
			FKestraneGroundStamp Stamp;
			Stamp.Location = Location;
			Stamps.Add(Stamp);
		}
		return Stamps;
	}

	// Shared by the tests and const, so no test can alter it for another. X and Z differ from
	// stamp to stamp, which makes a changed order show up in a comparison.
	const TArray<FKestraneGroundStamp> ThreeStamps = MakeStampList({ FVector(0.0f, 0.0f, 10.0f), FVector(500.0f, 0.0f, 20.0f), FVector(1000.0f, 0.0f, 30.0f) });

	// Compares Radius as well as the location, in order, but not the other stamp fields. The
	// ASSERT on the count protects the indexing below; it leaves only this helper, so the calling
	// test carries on after a mismatch.
	void ExpectSameLocations(const TArray<FKestraneGroundStamp>& Actual, const TArray<FKestraneGroundStamp>& Expected)
	{
		ASSERT_EQ(Actual.Num(), Expected.Num());
		for (int32 Index = 0; Index < Expected.Num(); ++Index)
		{
			EXPECT_NEAR(Actual[Index].Location.X, Expected[Index].Location.X, Tolerance) << "stamp " << Index;
			EXPECT_NEAR(Actual[Index].Location.Y, Expected[Index].Location.Y, Tolerance) << "stamp " << Index;
			EXPECT_NEAR(Actual[Index].Location.Z, Expected[Index].Location.Z, Tolerance) << "stamp " << Index;
			EXPECT_NEAR(Actual[Index].Radius, Expected[Index].Radius, Tolerance) << "stamp " << Index;
		}
	}

	/** What a script override of ApplyKestraneStamps saw, per target. */
	struct FScriptApply
	{
		int32 Calls = 0;
		UObject* Shaper = nullptr;
		// Held by value, because the parameter block it is read from belongs to the call and the
		// test looks at the stamps afterwards.
		TArray<FKestraneGroundStamp> Stamps;
	};

	// The script body is a plain function with no access to the fixture, so its records go through
	// this static map. Keys are raw object pointers that outlive their objects, so the map has to
	// be emptied between tests.
	TMap<const UObject*, FScriptApply>& ScriptApplies()
	{
		static TMap<const UObject*, FScriptApply> Applies;
		return Applies;
	}

	/** The body of a script ApplyKestraneStamps: reads its parameters by name from the block. */
	void RecordScriptApply(UObject* Context, void* Parms)
	{
		// The function is looked up on the object's own class, so one body serves both script
		// classes. The parameter names must match the Shaper and Stamps properties exactly, as the
		// lookups are by name and their results are used directly.
		const UFunction* Function = Context->FindFunction(TEXT("ApplyKestraneStamps"));
		const FObjectProperty* ShaperProperty = FindFProperty<FObjectProperty>(Function, TEXT("Shaper"));
		const FArrayProperty* StampsProperty = FindFProperty<FArrayProperty>(Function, TEXT("Stamps"));
		// The reference is used up before anything else is added to the map; a later FindOrAdd may
		// move the entries.
		FScriptApply& Apply = ScriptApplies().FindOrAdd(Context);
		++Apply.Calls;
		Apply.Shaper = *ShaperProperty->ContainerPtrToValuePtr<UObject*>(Parms);
		Apply.Stamps = *StampsProperty->ContainerPtrToValuePtr<TArray<FKestraneGroundStamp>>(Parms);
	}

	/** A Blueprint stand-in derived from the native test target that overrides ApplyKestraneStamps only. */
	UClass* GetScriptSubclassOfTarget()
	{
		// The static runs the lambda on the first call only, so the class is created once under
		// its fixed name and each later call returns the same one.
		static UClass* const Class = []
		{
			UClass* NewClass = UClass::CreateScriptClass(AKestraneTestGroundTarget::StaticClass(), GetTransientPackage(), TEXT("BP_GroundTargetsTest_Subclass"));
			NewClass->AddScriptFunction(TEXT("ApplyKestraneStamps"), &RecordScriptApply);
			return NewClass;
		}();
		return Class;
	}

	/** A Blueprint stand-in: a plain actor that implements the interface in script and overrides ApplyKestraneStamps. */
	UClass* GetScriptOnlyTarget()
	{
		static UClass* const Class = []
		{
			UClass* NewClass = UClass::CreateScriptClass(AActor::StaticClass(), GetTransientPackage(), TEXT("BP_GroundTargetsTest_ScriptOnly"));
			// The interface is added to the class alone, and the C++ object underneath is a plain
			// AActor. Code that looks for targets must ask the class whether it implements the
			// interface, since a native cast would miss this actor.
			NewClass->AddInterface(UKestraneGroundTarget::StaticClass());
			NewClass->AddScriptFunction(TEXT("ApplyKestraneStamps"), &RecordScriptApply);
			return NewClass;
		}();
		return Class;
	}
}

// The stamp is a plain struct, so this needs no world or fixture. Stamps from MakeStampList carry
// these defaults to the targets.
TEST(GroundStampTest, DefaultsFlattenWithTheStandardRadii)
{
	const FKestraneGroundStamp Stamp;
	EXPECT_NEAR(Stamp.Radius, 800.0f, Tolerance);
	EXPECT_NEAR(Stamp.FlatRadius, 450.0f, Tolerance);
	EXPECT_NEAR(Stamp.Strength, 1.0f, Tolerance);
	EXPECT_TRUE(Stamp.bClearScatter);
	EXPECT_EQ(Stamp.Mode, EKestraneGroundMode::Flatten);
}

class GroundTargetsTest : public FGameWorldTest
{
protected:
	void TearDown() override
	{
		// Done while the world still exists, before the base class tears it down. A stale entry
		// could otherwise be taken for that of a new object at the same address, with its call
		// count already above zero.
		ScriptApplies().Reset();
		FGameWorldTest::TearDown();
	}

	AKestraneTestShaper* SpawnShaper()
	{
		return Spawn<AKestraneTestShaper>();
	}
};

// Of five actors spawned, the plain one implements nothing and Doomed is destroyed before the
// search, which leaves three. The script-only actor keeps its place between the native ones, so
// the two kinds are not listed separately.
TEST_F(GroundTargetsTest, FindsLiveImplementersInSpawnOrder)
{
	AKestraneTestGroundTarget* First = Spawn<AKestraneTestGroundTarget>();
	Spawn<AActor>();
	AActor* ScriptTarget = World->SpawnActor(GetScriptOnlyTarget());
	AKestraneTestGroundTarget* Doomed = Spawn<AKestraneTestGroundTarget>();
	AKestraneTestGroundTarget* Last = Spawn<AKestraneTestGroundTarget>();
	Doomed->Destroy();

	TArray<AActor*> Targets;
	FindGroundTargets(World, Targets);
	ASSERT_EQ(Targets.Num(), 3);
	EXPECT_EQ(Targets[0], First);
	EXPECT_EQ(Targets[1], ScriptTarget);
	EXPECT_EQ(Targets[2], Last);

	// Targets still holds three entries here, so the empty result shows that the list is cleared
	// even without a world, not appended to.
	FindGroundTargets(nullptr, Targets);
	EXPECT_EQ(Targets.Num(), 0);
}

TEST_F(GroundTargetsTest, ClientShapesOnlyTargetsThatAskAndLeavesOutsideTerrains)
{
	// Must come before the apply call, whose choice of receivers depends on the net mode.
	World->SetNetMode(NM_Client);
	AKestraneTestShaper* Shaper = SpawnShaper();
	AKestraneTestGroundTarget* Unwilling = Spawn<AKestraneTestGroundTarget>();
	AKestraneTestGroundTarget* Willing = Spawn<AKestraneTestGroundTarget>();
	Willing->bShapeOnClients = true;
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();

	TArray<FKestraneGroundStamp> Applied;
	// The result is 3 because one receiver took three stamps: the unwilling target and the terrain
	// add nothing on a client.
	EXPECT_EQ(ApplyStampsToTargets(World, Shaper, ThreeStamps, Applied), 3);
	EXPECT_EQ(Unwilling->ApplyCalls, 0);
	EXPECT_EQ(Willing->ApplyCalls, 1);
	EXPECT_EQ(Willing->GetStamps(Shaper).Num(), 3);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
	EXPECT_EQ(Terrain->AddEditCalls, 0);
	ExpectSameLocations(Applied, ThreeStamps);

	// Removal has to pick the same receivers as the apply step. The unwilling target never got
	// stamps and so must not be told to drop any, and a terrain without edits has no reason to
	// regenerate.
	RemoveStampsFromTargets(World, Shaper, Applied);
	EXPECT_EQ(Unwilling->RemoveCalls, 0);
	EXPECT_EQ(Willing->RemoveCalls, 1);
	EXPECT_EQ(Willing->GetStamps(Shaper).Num(), 0);
	EXPECT_EQ(Applied.Num(), 0);
	EXPECT_EQ(Terrain->RegenerateCalls, 0);
}

TEST_F(GroundTargetsTest, EmptyListTakesEditsBackAndStillReachesTargets)
{
	AKestraneTestShaper* Shaper = SpawnShaper();
	AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>();
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	TArray<FKestraneGroundStamp> Applied;
	ApplyStampsToTargets(World, Shaper, ThreeStamps, Applied);
	ASSERT_EQ(Terrain->Edits.Num(), 3);

	// An empty list is still an apply, not a removal. The terrain goes from 3 edits to 0, while
	// the target gets a second apply call and keeps an entry for the shaper with no stamps in it.
	// RemoveStampsFromTargets erases that entry instead.
	EXPECT_EQ(ApplyStampsToTargets(World, Shaper, TArray<FKestraneGroundStamp>(), Applied), 0);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
	EXPECT_EQ(Target->ApplyCalls, 2);
	ASSERT_TRUE(Target->StampsByShaper.Contains(Shaper));
	EXPECT_EQ(Target->GetStamps(Shaper).Num(), 0);
	EXPECT_EQ(Applied.Num(), 0);
}

TEST_F(GroundTargetsTest, ReapplyReplacesOnlyThatShapersEdits)
{
	AKestraneTestShaper* ShaperA = SpawnShaper();
	AKestraneTestShaper* ShaperB = SpawnShaper();
	AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>();
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	// Each shaper needs a list of its own, handed back on every call. It is the record of that
	// shaper's stamps, and sharing one would mix up whose edits are replaced.
	TArray<FKestraneGroundStamp> AppliedA;
	TArray<FKestraneGroundStamp> AppliedB;
	const TArray<FKestraneGroundStamp> StampsB = MakeStampList({ FVector(0.0f, 3000.0f, 5.0f) });
	const TArray<FKestraneGroundStamp> MovedA = MakeStampList({ FVector(0.0f, -3000.0f, 40.0f), FVector(400.0f, -3000.0f, 40.0f) });

	ApplyStampsToTargets(World, ShaperA, ThreeStamps, AppliedA);
	ApplyStampsToTargets(World, ShaperB, StampsB, AppliedB);
	// Edits go 3, then 3 + 1 = 4, then 4 - 3 + 2 = 3. A's old edits are taken out and its new ones
	// added at the end, so B's edit at Y = 3000 moves up to index 0.
	ApplyStampsToTargets(World, ShaperA, MovedA, AppliedA);

	ASSERT_EQ(Terrain->Edits.Num(), 3);
	EXPECT_NEAR(Terrain->Edits[0].Center.Y, 3000.0f, Tolerance);
	EXPECT_NEAR(Terrain->Edits[1].Center.Y, -3000.0f, Tolerance);
	EXPECT_NEAR(Terrain->Edits[2].Center.X, 400.0f, Tolerance);
	ExpectSameLocations(Target->GetStamps(ShaperA), MovedA);
	ExpectSameLocations(Target->GetStamps(ShaperB), StampsB);
	ExpectSameLocations(AppliedA, MovedA);
}

TEST_F(GroundTargetsTest, RemoveEmptiesAppliedKeepingItsStorage)
{
	AKestraneTestShaper* Shaper = SpawnShaper();
	AKestraneTestGroundTarget* Target = Spawn<AKestraneTestGroundTarget>();
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	TArray<FKestraneGroundStamp> Applied;
	ApplyStampsToTargets(World, Shaper, ThreeStamps, Applied);

	RemoveStampsFromTargets(World, Shaper, Applied);
	EXPECT_EQ(Terrain->Edits.Num(), 0);
	EXPECT_EQ(Target->RemoveCalls, 1);
	EXPECT_FALSE(Target->StampsByShaper.Contains(Shaper));
	EXPECT_EQ(Applied.Num(), 0);
	// Max is the allocated capacity. The list is emptied but keeps room for its three stamps, so
	// applying again can reuse the memory.
	EXPECT_GE(Applied.Max(), 3);
}

TEST_F(GroundTargetsTest, WithoutAWorldNothingChanges)
{
	// Starts filled because an empty stamp list would clear Applied in a real world. Its three
	// entries must survive, since nothing has been taken back from any target.
	TArray<FKestraneGroundStamp> Applied = ThreeStamps;
	EXPECT_EQ(ApplyStampsToTargets(nullptr, nullptr, TArray<FKestraneGroundStamp>(), Applied), 0);
	EXPECT_EQ(Applied.Num(), 3);
	RemoveStampsFromTargets(nullptr, nullptr, Applied);
	EXPECT_EQ(Applied.Num(), 3);
}

TEST_F(GroundTargetsTest, ScriptOverrideRunsInPlaceOfTheNativeEvent)
{
	AKestraneTestShaper* Shaper = SpawnShaper();
	AKestraneTestGroundTarget* Subclassed = Cast<AKestraneTestGroundTarget>(World->SpawnActor(GetScriptSubclassOfTarget()));
	AActor* ScriptOnly = World->SpawnActor(GetScriptOnlyTarget());
	ASSERT_NE(Subclassed, nullptr);
	ASSERT_NE(ScriptOnly, nullptr);
	TArray<FKestraneGroundStamp> Applied;

	ApplyStampsToTargets(World, Shaper, ThreeStamps, Applied);
	// The casts give both list elements one pointer type, which the braced list needs, and it
	// matches the key type of the recording map.
	for (const UObject* Target : { static_cast<const UObject*>(Subclassed), static_cast<const UObject*>(ScriptOnly) })
	{
		const FScriptApply* Apply = ScriptApplies().Find(Target);
		ASSERT_NE(Apply, nullptr);
		EXPECT_EQ(Apply->Calls, 1);
		EXPECT_EQ(Apply->Shaper, Shaper);
		ExpectSameLocations(Apply->Stamps, ThreeStamps);
	}
	// The script body recorded the call, so a count of zero here shows that the override replaced
	// the native one and did not run in addition to it.
	EXPECT_EQ(Subclassed->ApplyCalls, 0);

	// Events the script class does not override keep their native bodies.
	RemoveStampsFromTargets(World, Shaper, Applied);
	EXPECT_EQ(Subclassed->RemoveCalls, 1);
}

/** A world in which every target and outside terrain takes stamps. */
struct FShapingWorld
{
	// Used as the test name suffix, so it must be unique among the cases and hold only characters
	// that GoogleTest accepts in names.
	const char* Name;
	EWorldType::Type WorldType;
	ENetMode NetMode;
};

class GroundTargetsWorldTest : public FWorldFixture, public ::testing::WithParamInterface<FShapingWorld>
{
protected:
	// GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
	// used to initialise the base class.
	GroundTargetsWorldTest()
		: FWorldFixture(GetParam().WorldType, GetParam().WorldType == EWorldType::Game)
	{
	}

	void SetUp() override
	{
		FWorldFixture::SetUp();
		// The base SetUp runs first, and the mode is set before the test body spawns anything or
		// applies stamps.
		World->SetNetMode(GetParam().NetMode);
	}
};

TEST_P(GroundTargetsWorldTest, EveryTargetAndTerrainGetsTheStamps)
{
	AKestraneTestShaper* Shaper = Spawn<AKestraneTestShaper>();
	AKestraneTestGroundTarget* TargetA = Spawn<AKestraneTestGroundTarget>();
	AKestraneTestGroundTarget* TargetB = Spawn<AKestraneTestGroundTarget>();
	ABrackenfoldTerrain* Terrain = Spawn<ABrackenfoldTerrain>();
	TArray<FKestraneGroundStamp> Applied;

	// The result counts stamps per receiver: 3 stamps for 2 targets and 1 terrain make 9. Applied
	// holds the list once, so it has 3 entries however many receivers there are.
	EXPECT_EQ(ApplyStampsToTargets(World, Shaper, ThreeStamps, Applied), 9);
	ExpectSameLocations(TargetA->GetStamps(Shaper), ThreeStamps);
	ExpectSameLocations(TargetB->GetStamps(Shaper), ThreeStamps);
	EXPECT_EQ(Terrain->Edits.Num(), 3);
	ExpectSameLocations(Applied, ThreeStamps);
}

// NM_Client is left out on purpose of the expectation that everything is shaped: on a client only
// the targets that ask for it take stamps, as the client test above checks.
INSTANTIATE_TEST_SUITE_P(Worlds, GroundTargetsWorldTest,
	::testing::Values(
		FShapingWorld{ "Standalone", EWorldType::Game, NM_Standalone },
		FShapingWorld{ "ListenServer", EWorldType::Game, NM_ListenServer },
		FShapingWorld{ "Editor", EWorldType::Editor, NM_Standalone }),
	[](const ::testing::TestParamInfo<FShapingWorld>& Info) { return std::string(Info.param.Name); });

/** The shaper's side: ApplyGroundTargets and its BeginPlay and EndPlay. */
class ShaperGroundTargetsTest : public FGameWorldTest
{
protected:
	void SetUp() override
	{
		FGameWorldTest::SetUp();
		// Spawned ahead of any shaper, so a shaper that applies its stamps in BeginPlay finds a
		// target to send them to.
		Target = Spawn<AKestraneTestGroundTarget>();
	}

	/** A shaper with a 2000 cm straight shape at height 100, spawned deferred so a test can set it up before BeginPlay. */
	AKestraneTestShaper* SpawnShaper(bool bApplyOnBeginPlay)
	{
		AKestraneTestShaper* Shaper = World->SpawnActorDeferred<AKestraneTestShaper>(AKestraneTestShaper::StaticClass(), FTransform::Identity);
		Shaper->bApplyStampsOnBeginPlay = bApplyOnBeginPlay;
		Shaper->SetStraightShape(FVector2D(0.0f, 0.0f), FVector2D(2000.0f, 0.0f), 100.0f);
		// Finishing the spawn is what leads to BeginPlay, so the flag and the shape must both be
		// set above this line. A later change to the flag would come too late for the first apply.
		Shaper->FinishSpawning(FTransform::Identity);
		return Shaper;
	}

	AKestraneTestGroundTarget* Target = nullptr;
};

TEST_F(ShaperGroundTargetsTest, AppliesTheShapesStampsAtOneThirdSpacing)
{
	AKestraneTestShaper* Shaper = SpawnShaper(false);
	EXPECT_EQ(Target->ApplyCalls, 0);

	Shaper->ApplyGroundTargets();
	TArray<FKestraneGroundStamp> Expected;
	// The expected list is built from the shaper's own shape with spacing 0.33. The check that it
	// holds more than one stamp matters because a single stamp would say nothing about spacing.
	Shaper->GroundShape.MakeStamps(0.33f, Expected);
	ASSERT_GT(Expected.Num(), 1);
	ExpectSameLocations(Target->GetStamps(Shaper), Expected);
	ExpectSameLocations(Shaper->AppliedStamps, Expected);
}

TEST_F(ShaperGroundTargetsTest, SwitchedOffOrEmptyTakesTheStampsBack)
{
	struct FCase
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas capture nothing and work only on
		// the shaper passed to them.
		void (*SwitchOff)(AKestraneTestShaper&);
	};
	const FCase Cases[] = {
		{ "ground shaping off", [](AKestraneTestShaper& Shaper) { Shaper.bShapeGround = false; } },
		{ "terrain shaping off", [](AKestraneTestShaper& Shaper) { Shaper.bShapeOtherTerrains = false; } },
		{ "empty shape", [](AKestraneTestShaper& Shaper) { Shaper.GroundShape.Reset(); Shaper.GroundShape.Finalize(); } },
	};
	for (const FCase& Case : Cases)
	{
		AKestraneTestShaper* Shaper = SpawnShaper(false);
		Shaper->ApplyGroundTargets();
		ASSERT_GT(Shaper->AppliedStamps.Num(), 0) << Case.Name;
		// Target is shared by all the cases and its counter keeps growing, so each case compares
		// against its own starting value: 0, 1, then 2.
		const int32 RemovesBefore = Target->RemoveCalls;

		// This only changes the shaper's fields or its shape. The ApplyGroundTargets call that
		// follows acts on the change and takes the stamps back.
		Case.SwitchOff(*Shaper);
		Shaper->ApplyGroundTargets();
		EXPECT_EQ(Target->RemoveCalls, RemovesBefore + 1) << Case.Name;
		EXPECT_FALSE(Target->StampsByShaper.Contains(Shaper)) << Case.Name;
		EXPECT_EQ(Shaper->AppliedStamps.Num(), 0) << Case.Name;

		// Nothing applied any more: a further call has nothing to take back.
		Shaper->ApplyGroundTargets();
		EXPECT_EQ(Target->RemoveCalls, RemovesBefore + 1) << Case.Name;
	}
}

TEST_F(ShaperGroundTargetsTest, BeginPlayAppliesAndDestructionTakesBack)
{
	AKestraneTestShaper* Shaper = SpawnShaper(true);
	EXPECT_EQ(Target->ApplyCalls, 1);
	EXPECT_GT(Target->GetStamps(Shaper).Num(), 0);

	// Destroying the actor ends its play with the Destroyed reason, and this shaper applied its
	// stamps in BeginPlay. The next test varies each of those two conditions and expects the
	// stamps to stay.
	Shaper->Destroy();
	EXPECT_EQ(Target->RemoveCalls, 1);
	EXPECT_FALSE(Target->StampsByShaper.Contains(Shaper));
}

TEST_F(ShaperGroundTargetsTest, OtherEndsOfPlayLeaveTheStamps)
{
	AKestraneTestShaper* ApplyingShaper = SpawnShaper(true);
	AKestraneTestShaper* PlainShaper = SpawnShaper(false);
	PlainShaper->ApplyGroundTargets();
	// One call comes from the applying shaper's BeginPlay and one from the direct call on the
	// plain shaper, so both have stamps in place before play ends.
	ASSERT_EQ(Target->ApplyCalls, 2);

	// Destroyed, but with bApplyStampsOnBeginPlay off, so stamps that were applied by a direct
	// call stay on the target.
	PlainShaper->Destroy();
	// The applying shaper has the flag on but ends for another reason than destruction, so its
	// stamps and its AppliedStamps list both remain.
	World->EndPlay(EEndPlayReason::LevelTransition);
	EXPECT_EQ(Target->RemoveCalls, 0);
	EXPECT_GT(Target->GetStamps(ApplyingShaper).Num(), 0);
	EXPECT_GT(ApplyingShaper->AppliedStamps.Num(), 0);
}
