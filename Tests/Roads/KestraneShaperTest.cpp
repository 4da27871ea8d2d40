/*
 * Checks how a shaper words its ground status and when it calls the editor hooks. The status
 * compares the hash of the current shape with the hash last applied, and also looks at the
 * landscape tiles and terrain stamps on record. NotifyGroundChanged refreshes it, so tests change
 * the state first and notify afterwards. The hooks are static and outlive a test, so each test
 * that sets one clears it again.
 */
#include "Ground/KestraneShaper.h"

#include "Editor/KestraneEditorHooks.h"
#include "EngineTestFixture.h"
#include "KestraneTestShaper.h"

class KestraneShaperTest : public FGameWorldTest
{
protected:
	AKestraneTestShaper* Shaper = nullptr;

	void SetUp() override
	{
		FGameWorldTest::SetUp();
		Shaper = Spawn<AKestraneTestShaper>();
	}

	// Adds one footprint entry; the status sums the tiles of all entries, so 2 and 5 read as 7.
	void AddFootprint(int32 Tiles)
	{
		FKestraneFootprint& Footprint = Shaper->LandscapeFootprint.AddDefaulted_GetRef();
		Footprint.Tiles.SetNum(Tiles);
	}
};

// One shaper goes through all the states in turn, and each step relies on what the steps before it
// left behind.
TEST_F(KestraneShaperTest, StatusTexts)
{
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Nothing to apply")));
	EXPECT_FALSE(Shaper->IsGroundOutOfDate());

	Shaper->SetStraightShape(FVector2D(0.0f, 0.0f), FVector2D(1000.0f, 0.0f), 0.0f);
	Shaper->AppliedStamps.SetNum(3);
	Shaper->NotifyGroundChanged();
	// Terrain stamps alone never make the status "Applied".
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Not applied yet")));
	EXPECT_TRUE(Shaper->IsGroundOutOfDate());

	Shaper->AppliedGroundHash = Shaper->GroundShape.GetHash() + 1;
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Out of date - press Apply To Ground")));

	Shaper->AppliedGroundHash = Shaper->GroundShape.GetHash();
	AddFootprint(2);
	AddFootprint(5);
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Applied (7 landscape tiles, 3 terrain stamps)")));
	EXPECT_FALSE(Shaper->IsGroundOutOfDate());

	// Tiles and stamps are still on record, so switching off leaves work to do and the ground
	// counts as out of date.
	Shaper->bShapeGround = false;
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Ground shaping off - press Restore Ground")));
	EXPECT_TRUE(Shaper->IsGroundOutOfDate());

	// The applied hash still matches, so it is the empty records that settle the status as plainly
	// off.
	Shaper->LandscapeFootprint.Reset();
	Shaper->AppliedStamps.Reset();
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Ground shaping off")));
	EXPECT_FALSE(Shaper->IsGroundOutOfDate());
}

// The status is stored text: flipping the switch does not change it until the next notification.
TEST_F(KestraneShaperTest, ChangingASwitchAloneKeepsTheStatus)
{
	Shaper->NotifyGroundChanged();
	Shaper->bShapeGround = false;
	EXPECT_EQ(Shaper->GroundStatus, FString(TEXT("Nothing to apply")));
}

TEST_F(KestraneShaperTest, EditorButtonsSendTheirCommandsWhenHooked)
{
	// Without a hook the button must simply do nothing.
	Shaper->ApplyToGround();

	TArray<FString> Commands;
	// The lambda refers to a local array, so the hook must be cleared before the test returns.
	FKestraneEditorHooks::EditorCommandHook = [&Commands, this](AActor* Actor, FName Command)
	{
		EXPECT_EQ(Actor, Shaper);
		Commands.Add(Command.ToString());
	};
	Shaper->ApplyToGround();
	Shaper->ClearFoliage();
	Shaper->ReapplyAllRoads();
	Shaper->RestoreGround();
	FKestraneEditorHooks::EditorCommandHook = nullptr;

	const TArray<FString> Expected = { TEXT("ApplyGround"), TEXT("ClearFoliage"), TEXT("ReapplyAll"), TEXT("RestoreGround") };
	EXPECT_EQ(Commands, Expected);
}

TEST_F(KestraneShaperTest, GameWorldNeverCallsTheAutoApplyHook)
{
	int32 Calls = 0;
	FKestraneEditorHooks::AutoApplyHook = [&Calls](AKestraneShaper*) { ++Calls; };
	Shaper->SetStraightShape(FVector2D(0.0f, 0.0f), FVector2D(1000.0f, 0.0f), 0.0f);
	Shaper->NotifyGroundChanged();
	FKestraneEditorHooks::AutoApplyHook = nullptr;
	EXPECT_EQ(Calls, 0);
}

class KestraneShaperEditorTest : public FEditorWorldTest
{
};

TEST_F(KestraneShaperEditorTest, AutoApplyHookRunsOnlyWhenOutOfDateAndWanted)
{
	AKestraneTestShaper* Shaper = Spawn<AKestraneTestShaper>();
	TArray<AKestraneShaper*> Calls;
	FKestraneEditorHooks::AutoApplyHook = [&Calls](AKestraneShaper* Applied) { Calls.Add(Applied); };

	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Calls.Num(), 0) << "nothing to apply";

	Shaper->SetStraightShape(FVector2D(0.0f, 0.0f), FVector2D(1000.0f, 0.0f), 0.0f);
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Calls.Num(), 1);

	// The shape is still out of date here, so only the switch holds the hook back.
	Shaper->bAutoApplyGround = false;
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Calls.Num(), 1);

	Shaper->bAutoApplyGround = true;
	Shaper->AppliedGroundHash = Shaper->GroundShape.GetHash();
	Shaper->NotifyGroundChanged();
	EXPECT_EQ(Calls.Num(), 1) << "up to date";

	// Cleared before the ASSERT, which could return early and leave the hook pointing at a dead
	// local.
	FKestraneEditorHooks::AutoApplyHook = nullptr;
	ASSERT_EQ(Calls.Num(), 1);
	EXPECT_EQ(Calls[0], Shaper);
}
