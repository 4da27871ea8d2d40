#pragma once

#include "CoreTypes.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionEnabled.h"
#include "Engine/CollisionResponseContainer.h"
#include "UObject/NameTypes.h"

/** A named collision profile: what a primitive that takes it collides as, and with what. */
struct FCollisionResponseTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer ResponseToChannels;

	/**
	 * The built-in profile of that name (case-insensitive), or null:
	 * "NoCollision" (no collision, world static, ignores every channel),
	 * "BlockAll" (world static, blocks every channel),
	 * "BlockAllDynamic" (world dynamic, blocks every channel; a primitive's starting profile),
	 * "Pawn" (pawn, blocks every channel but Visibility, which it ignores, so ground and
	 * visibility traces pass through pawns).
	 */
	static const FCollisionResponseTemplate* FindProfile(FName ProfileName);
};
