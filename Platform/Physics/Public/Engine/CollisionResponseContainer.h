#pragma once

#include "CoreTypes.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionResponse.h"

/** One response per channel (ECC_WorldStatic up to ECC_GameTraceChannel18). */
struct FCollisionResponseContainer
{
	/** Every channel blocks, as the engine's default container. */
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	/** Returns whether the response changed. Channel must be below NumCollisionChannels. */
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetAllChannels(ECollisionResponse NewResponse);
	/** Channel must be below NumCollisionChannels. */
	ECollisionResponse GetResponse(ECollisionChannel Channel) const;

	bool operator==(const FCollisionResponseContainer& Other) const;
	bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

	/** An ECollisionResponse per channel, indexed by channel. */
	uint8 EnumArray[NumCollisionChannels];
};
