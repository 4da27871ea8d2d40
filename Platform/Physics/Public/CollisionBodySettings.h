#pragma once

#include "CoreTypes.h"
#include "CollisionMeshHandle.h"
#include "CollisionShape.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionResponseContainer.h"
#include "Math/Transform.h"

/** Everything FCollisionWorld::CreateBody needs to make one body. */
struct FCollisionBodySettings
{
	/** A triangle mesh of the world (shared by every body that names it); when valid, Shape is not used. */
	FCollisionMeshHandle Mesh;
	/** Without a mesh: a box, sphere or capsule centred on the body's origin (a Line is refused). */
	FCollisionShape Shape;
	/**
	 * Body space to world space, scale included. Meshes take the scale per axis; a box scales its
	 * half extents, a sphere its radius by the smallest axis, a capsule its radius by the smaller of
	 * X and Y and its half height by Z (all by magnitude). Scale components nearer 0 than
	 * MinScale are taken as MinScale with their sign (0 as +MinScale), so a flattened body stays a
	 * thin body.
	 */
	FTransform Transform;
	static constexpr float MinScale = UE_KINDA_SMALL_NUMBER;

	/** What the body is, for queries by object type and for a channel query's own responses. */
	ECollisionChannel ObjectType = ECC_WorldStatic;
	/** The body's response to each trace channel. */
	FCollisionResponseContainer ResponseToChannels;
	/** False: the body takes part in no query until switched on. */
	bool bQueryEnabled = true;

	/** Reported with every hit on the body; opaque here. */
	uint64 OwnerId = 0;
	/** Matched against a query's ignored components and actors; 0 is never matched. */
	uint64 ComponentId = 0;
	uint64 ActorId = 0;
};
