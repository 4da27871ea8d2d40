/*
 * Makes ATestNetPawn the default pawn class of this game mode.
 */
#include "TestNetGameMode.h"

#include "TestNetPawn.h"

ATestNetGameMode::ATestNetGameMode()
{
	DefaultPawnClass = ATestNetPawn::StaticClass();
}
