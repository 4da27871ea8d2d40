/*
 * Drives the game window through SDL without a real display and checks what comes out as input
 * events, window state and pixels. The fixture picks the offscreen driver before the window opens,
 * finds the SDL window behind it and restores the environment afterwards. Tests push made-up
 * events into SDL's queue, then Pump lets the window translate them and returns the result as one
 * line of text. Frames are checked by reading the window's surface after Present. The queue and
 * the environment variables belong to the whole process, so the order of setting, opening, pumping
 * and closing matters.
 */
#include "Containers/StringConv.h"
#include "GameWindow.h"
#include "WindowSurfaceTestUtils.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	// Also the key by which FindSdlWindow recognises the window, so no other open window may carry
	// it.
	const FString Title(TEXT("GameWindowTest"));

	/**
	 * A window on SDL's offscreen driver: no display needed, events pushed into SDL's queue
	 * come out of PumpEvents as the window system's would. The driver cannot capture the mouse.
	 */
	class GameWindowTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The old value is copied into a string because the pointer from getenv may not
			// survive the setenv below. bHadDriver tells a variable that was unset from one that
			// was set but empty.
			const char* Previous = std::getenv("SDL_VIDEODRIVER");
			bHadDriver = Previous != nullptr;
			PreviousDriver = Previous ? Previous : "";
			::setenv("SDL_VIDEODRIVER", "offscreen", 1);
			// The driver has to be chosen by now, since SDL reads the variable when its video
			// system starts.
			ASSERT_TRUE(Window.Open(Title, 64, 48)) << TCHAR_TO_UTF8(*Window.GetLastError());
			SdlWindow = FindSdlWindow();
			ASSERT_NE(SdlWindow, nullptr);
		}

		void TearDown() override
		{
			// Some tests have closed the window themselves, so Close also has to work on a window
			// that is already closed.
			Window.Close();
			if (bHadDriver)
			{
				::setenv("SDL_VIDEODRIVER", PreviousDriver.c_str(), 1);
			}
			else
			{
				::unsetenv("SDL_VIDEODRIVER");
			}
		}

		/** SDL's window behind Window: the one with the test's title. */
		static SDL_Window* FindSdlWindow()
		{
			// Window numbers start at 1, with 0 meaning no window. They keep rising as tests open
			// new windows, so the search runs well past the first few.
			for (Uint32 Id = 1; Id < 1024; ++Id)
			{
				SDL_Window* Found = SDL_GetWindowFromID(Id);
				if (Found && std::string(SDL_GetWindowTitle(Found)) == TCHAR_TO_UTF8(*Title))
				{
					return Found;
				}
			}
			return nullptr;
		}

		// Fills in the keycode and leaves the scancode at zero, so a window that went by scancodes
		// would not recognise these keys.
		void PushKey(SDL_Keycode Key, bool bDown, bool bRepeat = false)
		{
			SDL_Event Event{};
			Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
			Event.key.windowID = SDL_GetWindowID(SdlWindow);
			Event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
			Event.key.repeat = bRepeat ? 1 : 0;
			Event.key.keysym.sym = Key;
			// SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
			// negative value on error. The assertion leaves only this helper; the test that called
			// it goes on.
			ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError();
		}

		void PushButton(Uint8 Button, bool bDown)
		{
			SDL_Event Event{};
			Event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
			Event.button.windowID = SDL_GetWindowID(SdlWindow);
			Event.button.button = Button;
			Event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
			ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError();
		}

		void PushWindowEvent(SDL_WindowEventID What)
		{
			SDL_Event Event{};
			Event.type = SDL_WINDOWEVENT;
			Event.window.windowID = SDL_GetWindowID(SdlWindow);
			Event.window.event = What;
			ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError();
		}

		/** The events since the last call, as "+W" (pressed), "-W" (released) and "MouseX 3" (axis), space-separated. */
		std::string Pump()
		{
			TArray<FWindowInputEvent> Events;
			Window.PumpEvents(Events);
			std::string Text;
			for (const FWindowInputEvent& Event : Events)
			{
				Text += Text.empty() ? "" : " ";
				const std::string Key = TCHAR_TO_UTF8(*Event.Key.ToString());
				switch (Event.Kind)
				{
				case EWindowInputKind::Pressed: Text += "+" + Key; break;
				case EWindowInputKind::Released: Text += "-" + Key; break;
				// The cast cuts the fraction off toward zero, so an axis move of 3.7 would read as
				// 3.
				case EWindowInputKind::Axis: Text += Key + " " + std::to_string(static_cast<int>(Event.Delta)); break;
				}
			}
			return Text;
		}

		FGameWindow Window;
		// Belongs to Window and is stale once that is closed; after closing and reopening it has
		// to be looked up again before more events are pushed.
		SDL_Window* SdlWindow = nullptr;
		bool bHadDriver = false;
		std::string PreviousDriver;
	};
}

TEST(GameWindowKeysTest, SdlKeysAndButtonsGetTheEnginesKeyNames)
{
	struct FCase
	{
		int32 Keycode;
		const char* Name;
	};
	// The last row holds keys without a name in the game, for which the empty FName prints as
	// "None". The 1 on the keypad is among them, although the 1 in the top row has a name.
	const FCase Cases[] = {
		{SDLK_a, "A"}, {SDLK_w, "W"}, {SDLK_z, "Z"},
		{SDLK_0, "Zero"}, {SDLK_1, "One"}, {SDLK_9, "Nine"},
		{SDLK_SPACE, "SpaceBar"}, {SDLK_RETURN, "Enter"}, {SDLK_ESCAPE, "Escape"}, {SDLK_TAB, "Tab"}, {SDLK_BACKSPACE, "BackSpace"},
		{SDLK_LSHIFT, "LeftShift"}, {SDLK_RSHIFT, "RightShift"}, {SDLK_LCTRL, "LeftControl"}, {SDLK_RCTRL, "RightControl"},
		{SDLK_LALT, "LeftAlt"}, {SDLK_RALT, "RightAlt"},
		{SDLK_UP, "Up"}, {SDLK_DOWN, "Down"}, {SDLK_LEFT, "Left"}, {SDLK_RIGHT, "Right"},
		{SDLK_F1, "None"}, {SDLK_KP_1, "None"}, {SDLK_LGUI, "None"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(TCHAR_TO_UTF8(*FGameWindow::KeyNameFromKeycode(Case.Keycode).ToString()), std::string(Case.Name)) << SDL_GetKeyName(Case.Keycode);
	}
	EXPECT_EQ(FGameWindow::KeyNameFromMouseButton(SDL_BUTTON_LEFT), FName(TEXT("LeftMouseButton")));
	EXPECT_EQ(FGameWindow::KeyNameFromMouseButton(SDL_BUTTON_RIGHT), FName(TEXT("RightMouseButton")));
	EXPECT_TRUE(FGameWindow::KeyNameFromMouseButton(SDL_BUTTON_MIDDLE).IsNone());
}

TEST_F(GameWindowTest, EachKeyIsPressedAndReleasedOnceAndLosingTheFocusLetsHeldKeysGo)
{
	// Discards whatever opening the window put in the queue, so the next call reports only what
	// this test pushes.
	Pump();
	PushKey(SDLK_w, true);
	PushKey(SDLK_w, true, true);
	PushKey(SDLK_F1, true);
	PushKey(SDLK_w, false);
	EXPECT_EQ(Pump(), "+W -W") << "repeats and unknown keys are not reported";

	PushKey(SDLK_LSHIFT, true);
	PushKey(SDLK_d, true);
	PushButton(SDL_BUTTON_RIGHT, true);
	// Losing the focus has to release all three held inputs, because their real release events may
	// go to another window.
	PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
	// This late release comes after D was already let go and must not be reported a second time.
	PushKey(SDLK_d, false);
	EXPECT_EQ(Pump(), "+LeftShift +D +RightMouseButton -LeftShift -D -RightMouseButton") << "released in the order they went down, each once";
	EXPECT_FALSE(Window.IsCloseRequested());
}

TEST_F(GameWindowTest, WithoutCaptureClicksReachTheGameAndMotionDoesNot)
{
	// The offscreen driver cannot capture the mouse, so the pointer stays free.
	EXPECT_FALSE(Window.IsMouseCaptured());
	Pump();
	PushButton(SDL_BUTTON_LEFT, true);
	SDL_Event Motion{};
	Motion.type = SDL_MOUSEMOTION;
	Motion.motion.windowID = SDL_GetWindowID(SdlWindow);
	// If motion were reported, axis entries would stand between the press and the release in the
	// text below.
	Motion.motion.xrel = 5;
	Motion.motion.yrel = -3;
	ASSERT_EQ(SDL_PushEvent(&Motion), 1);
	PushButton(SDL_BUTTON_LEFT, false);
	EXPECT_EQ(Pump(), "+LeftMouseButton -LeftMouseButton");
}

TEST_F(GameWindowTest, ClosingTheWindowIsAskedForOnce)
{
	PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
	// The text is not needed: pumping is what makes the window notice the close event.
	Pump();
	EXPECT_TRUE(Window.IsCloseRequested());
	Window.Close();
	EXPECT_FALSE(Window.IsOpen());
	TArray<FWindowInputEvent> Events;
	Window.PumpEvents(Events);
	EXPECT_TRUE(Events.IsEmpty());
	// Starting from -1 shows that GetSize itself writes the zeros for a closed window.
	int32 Width = -1;
	int32 Height = -1;
	Window.GetSize(Width, Height);
	EXPECT_EQ(Width, 0);
	EXPECT_EQ(Height, 0);
	ASSERT_TRUE(Window.Open(Title, 64, 48)) << TCHAR_TO_UTF8(*Window.GetLastError());
	EXPECT_FALSE(Window.IsCloseRequested()) << "a new window starts afresh";
}

TEST_F(GameWindowTest, AFrameShowsInItsColoursStretchedToTheWindow)
{
	// Left half red, right half blue, one row of green at the top: byte order and row order show.
	constexpr int32 Width = 8;
	// The window is 64 x 48, so each frame pixel becomes a block of 8 x 8: blue starts at X 32 and
	// green fills Y 0 to 7.
	constexpr int32 Height = 6;
	TArray<FColor> Pixels;
	for (int32 Y = 0; Y < Height; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			Pixels.Add(Y == 0 ? FColor(0, 255, 0, 255) : X < Width / 2 ? FColor(255, 0, 0, 255) : FColor(0, 0, 255, 255));
		}
	}
	ASSERT_TRUE(Window.Present(Pixels, Width, Height)) << TCHAR_TO_UTF8(*Window.GetLastError());

	SDL_Surface* Surface = SDL_GetWindowSurface(SdlWindow);
	ASSERT_NE(Surface, nullptr);
	ASSERT_EQ(Surface->w, 64);
	ASSERT_EQ(Surface->h, 48);
	const auto ColorAt = [Surface](int32 X, int32 Y) { return WindowSurfaceTest::ColorAt(Surface, X, Y); };
	// The sample points lie away from the block borders, where stretching could blend colours:
	// (10, 20) falls in frame pixel (1, 2), (50, 20) in (6, 2) and (30, 2) in (3, 0).
	EXPECT_EQ(ColorAt(10, 20), FColor(255, 0, 0, 255));
	EXPECT_EQ(ColorAt(50, 20), FColor(0, 0, 255, 255));
	EXPECT_EQ(ColorAt(30, 2), FColor(0, 255, 0, 255)) << "the first row is the top";
}

TEST_F(GameWindowTest, AFrameThatDoesNotFitItsSizeIsRefused)
{
	const TArray<FColor> Pixels = {FColor(), FColor(), FColor()};
	struct FCase
	{
		int32 Width;
		int32 Height;
	};
	// -1 x -3 is the subtle case: the product is 3, just the number of pixels given, so comparing
	// the product alone would let it through.
	for (const FCase& Case : {FCase{2, 2}, FCase{0, 3}, FCase{-1, -3}, FCase{4, 1}})
	{
		EXPECT_FALSE(Window.Present(Pixels, Case.Width, Case.Height)) << Case.Width << " x " << Case.Height;
		EXPECT_NE(Window.GetLastError().Find(TEXT("do not make")), INDEX_NONE) << TCHAR_TO_UTF8(*Window.GetLastError());
	}
	Window.Close();
	// 3 x 1 does fit the three pixels, so the only reason left to refuse is the closed window.
	EXPECT_FALSE(Window.Present(Pixels, 3, 1));
	EXPECT_NE(Window.GetLastError().Find(TEXT("closed")), INDEX_NONE);
}

TEST(GameWindowDisplayTest, WithoutADisplayOpeningFailsWithTheReason)
{
	// Copied for the same reason as in the fixture, which this test does not use because it needs
	// a different driver.
	const char* Display = std::getenv("DISPLAY");
	const std::string SavedDisplay = Display ? Display : "";
	::unsetenv("DISPLAY");
	::setenv("SDL_VIDEODRIVER", "x11", 1);
	FGameWindow Window;
	// With x11 named outright, SDL cannot fall back on a driver that works without a display.
	EXPECT_FALSE(Window.Open(Title, 64, 48));
	EXPECT_FALSE(Window.IsOpen());
	EXPECT_NE(Window.GetLastError().Find(TEXT("Opening the display failed")), INDEX_NONE) << TCHAR_TO_UTF8(*Window.GetLastError());
	::unsetenv("SDL_VIDEODRIVER");
	if (Display)
	{
		::setenv("DISPLAY", SavedDisplay.c_str(), 1);
	}
}
