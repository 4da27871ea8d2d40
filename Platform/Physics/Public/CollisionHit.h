#pragma once

#include "CoreTypes.h"
#include "CollisionBodyHandle.h"
#include "Math/Vector.h"

/** The first blocking hit of a trace or sweep. World space, cm. */
struct FCollisionHit
{
	FCollisionBodyHandle Body;
	/** The hit body's ids, as given at creation. */
	uint64 OwnerId = 0;
	uint64 ComponentId = 0;
	uint64 ActorId = 0;

	/** Fraction of the way from Start to End, 0..1. */
	float Time = 1.0f;
	/** From Start to Location. */
	float Distance = 0.0f;
	/** Where the trace point or the swept shape's centre is at the hit: Start + Time * (End - Start). */
	FVector Location = FVector::ZeroVector;
	/** The point of contact on the body's surface; a line trace's is Location. */
	FVector ImpactPoint = FVector::ZeroVector;
	/**
	 * A line trace: the surface normal, facing the trace's start. A sweep: the normal of the
	 * contact, out of the body towards the swept shape (at an edge it leans towards the shape's
	 * centre). A start inside: the direction that pushes out.
	 */
	FVector Normal = FVector::ZeroVector;
	/** A mesh: the hit triangle's face normal, on the query's side. A box, sphere or capsule, and any line trace: Normal. */
	FVector ImpactNormal = FVector::ZeroVector;
	/** The triangle hit (Indices[3 * FaceIndex] to Indices[3 * FaceIndex + 2] of its mesh); INDEX_NONE on a box, sphere or capsule. */
	int32 FaceIndex = INDEX_NONE;

	/** The query started inside the body: Time and Distance are 0, Location is Start. */
	bool bStartPenetrating = false;
	/** With bStartPenetrating, how far (cm) to move along Normal to get out; 0 for a line trace. */
	float PenetrationDepth = 0.0f;
};
