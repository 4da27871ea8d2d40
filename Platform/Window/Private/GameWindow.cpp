#include "GameWindow.h"

#include "Containers/StringConv.h"
#include "Math/UnrealMathUtility.h"

#include <SDL.h>

namespace
{
	/** Larger windows are refused by most window systems anyway. */
	constexpr int32 MaxWindowSize = 16384;

	FString SdlErrorText(const TCHAR* What)
	{
		return FString::Printf(TEXT("%s failed: %s"), What, UTF8_TO_TCHAR(SDL_GetError()));
	}
}

FGameWindow::~FGameWindow()
{
	Close();
}

bool FGameWindow::Open(const FString& Title, int32 Width, int32 Height)
{
	if (Window)
	{
		return true;
	}
	// The window's surface is plain memory sent to the window system (shared memory on X11), not
	// a texture of an OpenGL context of SDL's own beside the offscreen renderer's.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		LastError = SdlErrorText(TEXT("Opening the display"));
		return false;
	}
	Width = FMath::Clamp(Width, 1, MaxWindowSize);
	Height = FMath::Clamp(Height, 1, MaxWindowSize);
	Window = SDL_CreateWindow(TCHAR_TO_UTF8(*Title), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
	if (!Window)
	{
		LastError = SdlErrorText(TEXT("Creating the window"));
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	WindowId = SDL_GetWindowID(Window);
	bCloseRequested = false;
	HeldKeys.Empty();
	SetMouseCaptured(true);
	return true;
}

void FGameWindow::Close()
{
	if (!Window)
	{
		return;
	}
	SetMouseCaptured(false);
	SDL_DestroyWindow(Window);
	Window = nullptr;
	WindowId = 0;
	HeldKeys.Empty();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FGameWindow::PumpEvents(TArray<FWindowInputEvent>& OutEvents)
{
	if (!Window)
	{
		return;
	}
	SDL_Event Event;
	while (SDL_PollEvent(&Event))
	{
		HandleEvent(Event, OutEvents);
	}
}

void FGameWindow::HandleEvent(const SDL_Event& Event, TArray<FWindowInputEvent>& OutEvents)
{
	switch (Event.type)
	{
	case SDL_QUIT:
		bCloseRequested = true;
		break;
	case SDL_WINDOWEVENT:
		if (Event.window.windowID != WindowId)
		{
			break;
		}
		if (Event.window.event == SDL_WINDOWEVENT_CLOSE)
		{
			bCloseRequested = true;
		}
		else if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
		{
			ReleaseAllKeys(OutEvents);
			SetMouseCaptured(false);
		}
		break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
	{
		const FName Key = KeyNameFromKeycode(Event.key.keysym.sym);
		const bool bDown = Event.type == SDL_KEYDOWN;
		if (bDown && Event.key.keysym.sym == SDLK_ESCAPE)
		{
			SetMouseCaptured(false);
		}
		// Held keys repeat on the keyboard; the game sees one press and one release.
		if (!Key.IsNone() && !Event.key.repeat)
		{
			SetKey(Key, bDown, OutEvents);
		}
		break;
	}
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	{
		const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
		if (bDown && !bMouseCaptured)
		{
			// The click that takes the mouse back is not the game's; its release finds the button up
			// and is dropped too. Where the mouse cannot be captured every click is the game's.
			SetMouseCaptured(true);
			if (bMouseCaptured)
			{
				break;
			}
		}
		const FName Key = KeyNameFromMouseButton(Event.button.button);
		if (!Key.IsNone())
		{
			SetKey(Key, bDown, OutEvents);
		}
		break;
	}
	case SDL_MOUSEMOTION:
		// A free pointer moving over the window does not turn the view.
		if (!bMouseCaptured)
		{
			break;
		}
		if (Event.motion.xrel != 0)
		{
			OutEvents.Add({EWindowInputKind::Axis, FName(TEXT("MouseX")), static_cast<float>(Event.motion.xrel)});
		}
		if (Event.motion.yrel != 0)
		{
			// Screen rows grow downwards; the engine's mouse Y grows upwards.
			OutEvents.Add({EWindowInputKind::Axis, FName(TEXT("MouseY")), static_cast<float>(-Event.motion.yrel)});
		}
		break;
	default:
		break;
	}
}

void FGameWindow::SetKey(FName Key, bool bDown, TArray<FWindowInputEvent>& OutEvents)
{
	if (bDown)
	{
		if (HeldKeys.Contains(Key))
		{
			return;
		}
		HeldKeys.Add(Key);
		OutEvents.Add({EWindowInputKind::Pressed, Key, 0.0f});
	}
	else if (HeldKeys.RemoveSingle(Key) > 0)
	{
		OutEvents.Add({EWindowInputKind::Released, Key, 0.0f});
	}
}

void FGameWindow::ReleaseAllKeys(TArray<FWindowInputEvent>& OutEvents)
{
	for (const FName& Key : HeldKeys)
	{
		OutEvents.Add({EWindowInputKind::Released, Key, 0.0f});
	}
	HeldKeys.Empty();
}

void FGameWindow::SetMouseCaptured(bool bCaptured)
{
	if (bMouseCaptured == bCaptured)
	{
		return;
	}
	// Some window systems cannot capture (no pointer, no relative motion): the mouse then stays free.
	bMouseCaptured = SDL_SetRelativeMouseMode(bCaptured ? SDL_TRUE : SDL_FALSE) == 0 && bCaptured;
}

bool FGameWindow::Present(const TArray<FColor>& Pixels, int32 Width, int32 Height)
{
	if (!Window)
	{
		LastError = TEXT("Presenting a frame: the window is closed");
		return false;
	}
	if (Width <= 0 || Height <= 0 || Pixels.Num() != Width * Height)
	{
		LastError = FString::Printf(TEXT("Presenting a frame: %d pixels do not make %d x %d"), Pixels.Num(), Width, Height);
		return false;
	}
	// The window's surface is fetched every frame: a resize replaces it.
	SDL_Surface* const Target = SDL_GetWindowSurface(Window);
	if (!Target)
	{
		LastError = SdlErrorText(TEXT("Getting the window's surface"));
		return false;
	}
	// FColor is B, G, R, A in memory: SDL's BGRA32 byte order. The frame is read in place, never written.
	SDL_Surface* const Frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<FColor*>(Pixels.GetData()), Width, Height, 32, Width * static_cast<int32>(sizeof(FColor)), SDL_PIXELFORMAT_BGRA32);
	if (!Frame)
	{
		LastError = SdlErrorText(TEXT("Wrapping the frame"));
		return false;
	}
	SDL_SetSurfaceBlendMode(Frame, SDL_BLENDMODE_NONE);
	const bool bSameSize = Target->w == Width && Target->h == Height;
	const bool bBlitted = (bSameSize ? SDL_BlitSurface(Frame, nullptr, Target, nullptr) : SDL_BlitScaled(Frame, nullptr, Target, nullptr)) == 0;
	SDL_FreeSurface(Frame);
	if (!bBlitted)
	{
		LastError = SdlErrorText(TEXT("Copying the frame"));
		return false;
	}
	if (SDL_UpdateWindowSurface(Window) != 0)
	{
		LastError = SdlErrorText(TEXT("Showing the frame"));
		return false;
	}
	return true;
}

void FGameWindow::GetSize(int32& OutWidth, int32& OutHeight) const
{
	OutWidth = 0;
	OutHeight = 0;
	if (Window)
	{
		SDL_GetWindowSizeInPixels(Window, &OutWidth, &OutHeight);
	}
}

FName FGameWindow::KeyNameFromKeycode(int32 Keycode)
{
	static const TCHAR* const DigitNames[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};
	if (Keycode >= SDLK_a && Keycode <= SDLK_z)
	{
		const TCHAR Letter[2] = {static_cast<TCHAR>(TEXT('A') + (Keycode - SDLK_a)), 0};
		return FName(Letter);
	}
	if (Keycode >= SDLK_0 && Keycode <= SDLK_9)
	{
		return FName(DigitNames[Keycode - SDLK_0]);
	}
	switch (Keycode)
	{
	case SDLK_SPACE: return FName(TEXT("SpaceBar"));
	case SDLK_RETURN: return FName(TEXT("Enter"));
	case SDLK_KP_ENTER: return FName(TEXT("Enter"));
	case SDLK_ESCAPE: return FName(TEXT("Escape"));
	case SDLK_TAB: return FName(TEXT("Tab"));
	case SDLK_BACKSPACE: return FName(TEXT("BackSpace"));
	case SDLK_LSHIFT: return FName(TEXT("LeftShift"));
	case SDLK_RSHIFT: return FName(TEXT("RightShift"));
	case SDLK_LCTRL: return FName(TEXT("LeftControl"));
	case SDLK_RCTRL: return FName(TEXT("RightControl"));
	case SDLK_LALT: return FName(TEXT("LeftAlt"));
	case SDLK_RALT: return FName(TEXT("RightAlt"));
	case SDLK_UP: return FName(TEXT("Up"));
	case SDLK_DOWN: return FName(TEXT("Down"));
	case SDLK_LEFT: return FName(TEXT("Left"));
	case SDLK_RIGHT: return FName(TEXT("Right"));
	default: return NAME_None;
	}
}

FName FGameWindow::KeyNameFromMouseButton(int32 Button)
{
	switch (Button)
	{
	case SDL_BUTTON_LEFT: return FName(TEXT("LeftMouseButton"));
	case SDL_BUTTON_RIGHT: return FName(TEXT("RightMouseButton"));
	default: return NAME_None;
	}
}
