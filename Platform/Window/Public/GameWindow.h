#pragma once

// A window to play in, on SDL2: shows rendered frames and reports keyboard and mouse input.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Color.h"
#include "WindowInputEvent.h"

struct SDL_Window;
union SDL_Event;

/**
 * One game window on the display SDL finds (X11 or Wayland; SDL_VIDEODRIVER chooses another).
 * Frames are copied onto the window's surface, scaled to its size, with no GPU context of its
 * own, so it never competes with the offscreen renderer's. Keys are reported by their meaning
 * on the keyboard layout, as the engine's key names are.
 *
 * The mouse is captured for looking (relative motion, pointer hidden) when the window opens and
 * on every click into it (that click is not passed on); Escape and losing the focus let it go.
 * Mouse motion is reported only while the mouse is captured. Losing the focus also releases
 * every key and button still held, so no key stays down in the game. Game thread only.
 */
class WINDOW_API FGameWindow
{
public:
	FGameWindow() = default;
	/** Closes the window. */
	~FGameWindow();
	FGameWindow(const FGameWindow&) = delete;
	FGameWindow& operator=(const FGameWindow&) = delete;

	/**
	 * Opens a resizable window of Width x Height pixels (each clamped to 1..16384). False, with
	 * the reason in GetLastError(), when there is no display or the window cannot be made; never
	 * crashes. Calling it on an open window does nothing and succeeds.
	 */
	bool Open(const FString& Title, int32 Width, int32 Height);
	bool IsOpen() const { return Window != nullptr; }
	/** Closes the window; SDL's video part shuts down with the last window. Safe to call twice. */
	void Close();

	/**
	 * Reads every event that reached the window since the last call: key and mouse input is
	 * appended to OutEvents in the order it came; a request to close the window (its close
	 * button, the window manager) sets IsCloseRequested. Nothing happens on a closed window.
	 */
	void PumpEvents(TArray<FWindowInputEvent>& OutEvents);
	/** True once the user asked to close the window; stays true until it reopens. */
	bool IsCloseRequested() const { return bCloseRequested; }

	/**
	 * Shows one frame: Width * Height colours, top row first, as FOffscreenRenderer renders
	 * them, stretched to the window's current size. False (reason in GetLastError()) on a closed
	 * window or with a size that does not match the pixels.
	 */
	bool Present(const TArray<FColor>& Pixels, int32 Width, int32 Height);

	/** The window's drawable size in pixels; 0 x 0 when closed. */
	void GetSize(int32& OutWidth, int32& OutHeight) const;
	/** Whether the mouse is captured for looking. */
	bool IsMouseCaptured() const { return bMouseCaptured; }

	/** Why the last failing call failed; empty until one has. */
	const FString& GetLastError() const { return LastError; }

	/** The engine's name for an SDL key code ("W", "One", "SpaceBar", "LeftShift", "Up"); None for a key the engine does not know. */
	static FName KeyNameFromKeycode(int32 Keycode);
	/** The engine's name for an SDL mouse button (1 left, 3 right); None for the others. */
	static FName KeyNameFromMouseButton(int32 Button);

private:
	void HandleEvent(const SDL_Event& Event, TArray<FWindowInputEvent>& OutEvents);
	void SetKey(FName Key, bool bDown, TArray<FWindowInputEvent>& OutEvents);
	void ReleaseAllKeys(TArray<FWindowInputEvent>& OutEvents);
	void SetMouseCaptured(bool bCaptured);

	SDL_Window* Window = nullptr;
	uint32 WindowId = 0;
	bool bCloseRequested = false;
	bool bMouseCaptured = false;
	/** Keys and buttons down now, in the order they went down: each press is reported once, and losing the focus lets them go. */
	TArray<FName> HeldKeys;
	FString LastError;
};
