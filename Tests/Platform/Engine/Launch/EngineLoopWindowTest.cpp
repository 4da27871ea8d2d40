/*
 * Runs the engine loop with an SDL window and checks both directions: the pixels a frame leaves in
 * the window, and the input and close events that reach the engine. SetUp writes a one-map
 * project, starts the loop and finds its window; the test then alternates between pushing an SDL
 * event and ticking the loop, because a pushed event only waits in SDL's queue until it is polled.
 */
#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Engine/EngineLoop.h"
#include "Engine/GameInstance.h"
#include "GameFramework/PlayerController.h"
#include "Launch/LoopProjectTest.h"
#include "WindowSurfaceTestUtils.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace
{
	/**
	 * The engine loop with -window on SDL's offscreen driver (no display needed): a project of its
	 * own whose game mode gives the player a camera pawn and a HUD with a white panel top left.
	 */
	class EngineLoopWindowTest : public FLoopProjectTest
	{
	protected:
		EngineLoopWindowTest()
			: FLoopProjectTest("Play.uproject")
		{
		}

		void SetUp() override
		{
			::setenv("SDL_VIDEODRIVER", "offscreen", 1);
			FLoopProjectTest::SetUp();
			Write("Play.uproject", R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/Play", "GlobalDefaultGameMode": "/Script/EngineTestTypes.TestGameMode" })");
			Write("Content/Maps/Play.json", R"({ "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [0, 0, 100] } ] })");
			// SDL chooses its video driver when video starts, so the environment variable must be
			// set before this call.
			ASSERT_EQ(Start("-window -ResX=64 -ResY=48 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
			ASSERT_TRUE(Loop.IsWindowOpen());
			// The window is titled after the project.
			for (Uint32 Id = 1; Id < 1024 && !Window; ++Id)
			{
				// SDL numbers windows from 1 and returns null for an id without a window, so gaps
				// are skipped.
				SDL_Window* Found = SDL_GetWindowFromID(Id);
				Window = Found && std::string(SDL_GetWindowTitle(Found)) == "Play" ? Found : nullptr;
			}
			ASSERT_NE(Window, nullptr);
		}

		void TearDown() override
		{
			// The loop exits while the driver variable is still set.
			FLoopProjectTest::TearDown();
			::unsetenv("SDL_VIDEODRIVER");
		}

		void Push(SDL_Event Event)
		{
			// SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative value on
			// error, so a filtered event fails too.
			ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError();
		}

		SDL_Event KeyEvent(SDL_Keycode Key, bool bDown) const
		{
			SDL_Event Event{};
			Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
			Event.key.windowID = SDL_GetWindowID(Window);
			Event.key.keysym.sym = Key;
			return Event;
		}

		FColor WindowColorAt(int32 X, int32 Y) const { return WindowSurfaceTest::ColorAt(SDL_GetWindowSurface(Window), X, Y); }

		SDL_Window* Window = nullptr;
	};
}

TEST_F(EngineLoopWindowTest, TheWindowShowsEachFrameWithTheHUDAndItsKeysReachThePlayer)
{
	APlayerController* Player = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(Player, nullptr);
	Loop.Tick();
	const FColor White(255, 255, 255, 255);
	// The panel covers a quarter of each side, 16 by 12 pixels of 64 by 48. (1, 6) lies inside it
	// and left of the text, which starts at x = 2; (40, 30) lies outside.
	EXPECT_EQ(WindowColorAt(1, 6), White) << "the HUD's panel, drawn over the frame without any screenshot asked for";
	EXPECT_NE(WindowColorAt(40, 30), White) << "the world beside it";

	Push(KeyEvent(SDLK_w, true));
	Loop.Tick();
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::W));
	Push(KeyEvent(SDLK_w, false));
	Loop.Tick();
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::W));

	// Checked before the close event, so that the exit request below can only come from it.
	EXPECT_FALSE(IsEngineExitRequested());
	SDL_Event Close{};
	Close.type = SDL_WINDOWEVENT;
	Close.window.windowID = SDL_GetWindowID(Window);
	Close.window.event = SDL_WINDOWEVENT_CLOSE;
	Push(Close);
	Loop.Tick();
	EXPECT_TRUE(IsEngineExitRequested()) << "closing the window ends the loop";
}
