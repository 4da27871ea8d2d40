#pragma once

// The engine's everyday enumerations and rule structures, as one include.

#include "Engine/AttachmentTransformRules.h"
#include "Engine/CollisionEnabled.h"
#include "Engine/ComponentMobility.h"
#include "Engine/DetachmentTransformRules.h"
#include "Engine/EndPlayReason.h"
#include "Engine/HitResult.h"
#include "Engine/MovementMode.h"
#include "Engine/NetRole.h"
#include "Engine/SpawnActorCollisionHandlingMethod.h"
#include "Engine/TeleportType.h"
#include "Engine/TimerHandle.h"
#include "Engine/WorldType.h"
