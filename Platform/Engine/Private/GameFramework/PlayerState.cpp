#include "GameFramework/PlayerState.h"

APlayerState::APlayerState() = default;
