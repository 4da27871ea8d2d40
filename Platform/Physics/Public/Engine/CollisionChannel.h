#pragma once

#include "CoreTypes.h"

/**
 * What a body is (its object type) and what a query traces as (its trace channel), in the
 * engine's order so the numeric values are stable. Visibility and Camera are trace channels: no
 * built-in profile gives a body either as its object type.
 */
enum ECollisionChannel : int32
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,

	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,

	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,

	/** Not a channel: kept so ECC_MAX has the engine's value. */
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

/** Channels a body or a query can use: ECC_WorldStatic up to ECC_GameTraceChannel18. */
inline constexpr int32 NumCollisionChannels = 32;
