/*
 * Checks how the ground baseline's restore, forget and load steps treat its tile list, tile count
 * and editor flag. RecordCommands binds a process-wide hook that appends each call to the
 * fixture's Commands, so a test binds it first, presses the buttons, then reads the records in
 * order. One test leaves the hook unbound to show what the baseline does by itself.
 */
#include "Editor/KestraneEditorHooks.h"

#include "../Platform/Engine/EngineTestFixture.h"
#include "Editor/KestraneGroundBaseline.h"

#include <gtest/gtest.h>

namespace
{
	/** One call of the editor command hook. */
	struct FCommand
	{
		AActor* Actor = nullptr;
		FName Command;
		/** The baseline's tiles at the moment of the call, for the order of ForgetOriginalGround. */
		int32 TilesAtCall = -1;
	};

	FKestraneBaselineTile MakeTile(int32 X, int32 Y)
	{
		FKestraneBaselineTile Tile;
		Tile.Tile = FIntPoint(X, Y);
		Tile.Heights.Init(32768, 4);
		FKestraneBaselineLayer Layer;
		Layer.Layer = FName(TEXT("Grass"));
		Layer.Weights.Init(255, 4);
		Tile.Layers.Add(Layer);
		return Tile;
	}
}

/** Editor hooks are process-wide: every test leaves them unbound. */
class EditorHooksTest : public FEditorWorldTest
{
protected:
	void TearDown() override
	{
		// The recording lambda holds raw pointers to this fixture and a baseline, so a hook left
		// bound would dangle in the next test.
		FKestraneEditorHooks::EditorCommandHook = nullptr;
		FKestraneEditorHooks::AutoApplyHook = nullptr;
		FKestraneEditorHooks::GroundHeightHook = nullptr;
		FEditorWorldTest::TearDown();
	}

	/** Binds the command hook to record into Commands; Baseline, when given, is inspected at each call. */
	void RecordCommands(AKestraneGroundBaseline* Baseline = nullptr)
	{
		FKestraneEditorHooks::EditorCommandHook = [this, Baseline](AActor* Actor, FName Command)
		{
			// -1 means no baseline was watched, which keeps it distinct from 0, a list already
			// emptied.
			Commands.Add({ Actor, Command, Baseline ? Baseline->Tiles.Num() : -1 });
		};
	}

	TArray<FCommand> Commands;
};

TEST_F(EditorHooksTest, BaselineButtonsSendTheirCommandsWithNoActor)
{
	AKestraneGroundBaseline* Baseline = Spawn<AKestraneGroundBaseline>();
	Baseline->Tiles = { MakeTile(0, 0), MakeTile(1, 0) };
	Baseline->TileCount = 2;
	// Starts true so that the final EXPECT_FALSE proves the flag was cleared.
	Baseline->bEditorFlag = true;
	RecordCommands(Baseline);

	Baseline->RestoreOriginalGround();
	Baseline->ForgetOriginalGround();
	// Stops the test here on a wrong count, since the lines below index both records.
	ASSERT_EQ(Commands.Num(), 2);
	EXPECT_EQ(Commands[0].Actor, nullptr);
	EXPECT_EQ(Commands[0].Command, FName(TEXT("RestoreAll")));
	EXPECT_EQ(Commands[0].TilesAtCall, 2) << "restoring leaves the tiles to the editor module";
	EXPECT_EQ(Commands[1].Actor, nullptr);
	EXPECT_EQ(Commands[1].Command, FName(TEXT("ForgetFootprints")));
	EXPECT_EQ(Commands[1].TilesAtCall, 0) << "the tiles are emptied before the editor module hears of it";
	EXPECT_EQ(Baseline->TileCount, 0);
	EXPECT_FALSE(Baseline->bEditorFlag);
}

TEST_F(EditorHooksTest, WithoutTheEditorModuleForgetStillEmptiesTheTiles)
{
	AKestraneGroundBaseline* Baseline = Spawn<AKestraneGroundBaseline>();
	Baseline->Tiles = { MakeTile(3, 4) };
	Baseline->TileCount = 1;
	Baseline->RestoreOriginalGround();
	EXPECT_EQ(Baseline->Tiles.Num(), 1);

	Baseline->ForgetOriginalGround();
	EXPECT_EQ(Baseline->Tiles.Num(), 0);
	// Num is 0 while Max, the allocated capacity, still covers the one tile added above.
	EXPECT_GE(Baseline->Tiles.Max(), 1) << "the list keeps its storage";
	EXPECT_EQ(Baseline->TileCount, 0);
}

TEST_F(EditorHooksTest, LoadedBaselineCountsItsTiles)
{
	AKestraneGroundBaseline* Baseline = Spawn<AKestraneGroundBaseline>();
	EXPECT_EQ(Baseline->TileSize, 64);
	EXPECT_TRUE(Baseline->IsHidden());
	EXPECT_TRUE(Baseline->IsEditorOnly());
	Baseline->Tiles = { MakeTile(0, 0), MakeTile(0, 1), MakeTile(5, 5) };
	Baseline->bEditorFlag = true;

	// Called by hand because the actor was spawned, not loaded; TileCount was never set here, so
	// the 3 comes from counting Tiles.
	Baseline->PostLoad();
	EXPECT_EQ(Baseline->TileCount, 3);
	EXPECT_FALSE(Baseline->bEditorFlag);
}
