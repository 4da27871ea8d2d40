#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"

/** What one window input event does to its key. */
enum class EWindowInputKind : uint8
{
	/** The key or mouse button went down (key repeats are not reported). */
	Pressed,
	/** It came up again. */
	Released,
	/** A mouse axis moved by Delta. */
	Axis,
};

/**
 * One keyboard or mouse event of a game window, in the engine's key names ("W", "SpaceBar",
 * "LeftMouseButton", "MouseX"), ready for the player controller's InputKey or InputAxis.
 */
struct FWindowInputEvent
{
	EWindowInputKind Kind = EWindowInputKind::Pressed;
	FName Key;
	/** Axis events only: mouse motion in pixels, X to the right and Y up (as the engine's MouseY). */
	float Delta = 0.0f;
};
