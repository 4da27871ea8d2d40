#pragma once

// Where the example game tells its player something until the example HUD exists: without an
// example HUD on the pawn's player controller every call here does nothing, and there is none yet.

#include "CoreMinimal.h"

class APawn;

/** Shows Title and Text on the banner of Pawn's example HUD; nothing without one. */
KESTRANE_API void ShowExampleMessage(const APawn* Pawn, const FText& Title, const FText& Text);

/** Shows or hides the help area of Pawn's example HUD; nothing without one. */
KESTRANE_API void ToggleExampleHelp(const APawn* Pawn);
