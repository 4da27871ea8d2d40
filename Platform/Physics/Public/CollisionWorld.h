#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "CollisionBodyHandle.h"
#include "CollisionBodySettings.h"
#include "CollisionHit.h"
#include "CollisionMeshHandle.h"
#include "CollisionQueryFilter.h"
#include "CollisionShape.h"
#include "Engine/CollisionChannel.h"
#include "Engine/CollisionResponseContainer.h"
#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <memory>

struct FCollisionWorldState;

/**
 * The bodies that line traces and sweeps run against: triangle meshes, boxes, spheres and
 * capsules, each with a world transform, an object type, responses per channel and opaque ids.
 * It knows nothing of what owns the bodies; hits report the ids.
 *
 * Every change counts at once: a mesh is ready for queries when it is made (no cooking step) and
 * a body when it is created, moved, switched or destroyed. A mesh's search tree is built at the
 * first query that reaches one of its bodies' bounds, which changes no result, only when the
 * cost is paid. A triangle mesh answers simple and
 * complex queries alike (the engine's "complex as simple") and is two-sided, as the engine's
 * procedural mesh collision: a trace from below a road hits it, the normal facing the trace. A
 * mesh has no inside: a shape wholly beneath a terrain does not overlap it.
 *
 * Determinism: the same calls give the same results. Of two equally near hits the body created
 * first wins, and within one mesh the lower face index.
 *
 * Calls with a null or stale handle, or with bad data, change nothing, log an error and return
 * false (or a null handle). Game thread only.
 */
class FCollisionWorld
{
public:
	FCollisionWorld();
	~FCollisionWorld();
	FCollisionWorld(const FCollisionWorld&) = delete;
	FCollisionWorld& operator=(const FCollisionWorld&) = delete;

	/**
	 * A triangle mesh from mesh-space vertices (cm) and three indices per triangle, shared by the
	 * bodies made with it. Refused without triangles, with an index count that is not a multiple
	 * of 3, an index outside the vertices or a vertex that is not finite. Degenerate triangles
	 * are kept and never hit. Any number of triangles collides.
	 */
	FCollisionMeshHandle CreateTriangleMesh(TArray<FVector> Vertices, TArray<int32> Indices);
	/** The handle (and every copy) goes stale at once; bodies made with the mesh keep it until they go. */
	bool ReleaseTriangleMesh(FCollisionMeshHandle Mesh);
	/** True until the mesh is released. */
	bool Contains(FCollisionMeshHandle Mesh) const;

	/** Refused with a stale mesh, a Line shape without a mesh, an object type that is no channel, or a transform that is not finite. */
	FCollisionBodyHandle CreateBody(const FCollisionBodySettings& Settings);
	/** The handle (and every copy) goes stale. */
	bool DestroyBody(FCollisionBodyHandle Body);
	bool Contains(FCollisionBodyHandle Body) const;
	int32 GetNumBodies() const;

	/** Body space to world space, scale included (see FCollisionBodySettings::Transform). */
	bool SetBodyTransform(FCollisionBodyHandle Body, const FTransform& Transform);
	/** A disabled body takes part in no query. */
	bool SetBodyQueryEnabled(FCollisionBodyHandle Body, bool bQueryEnabled);
	bool SetBodyObjectType(FCollisionBodyHandle Body, ECollisionChannel ObjectType);
	bool SetBodyResponses(FCollisionBodyHandle Body, const FCollisionResponseContainer& ResponseToChannels);

	/**
	 * The first blocking hit on the segment from Start to End; false and OutHit untouched without
	 * one. Hits on meshes are exact to float rounding, on boxes, spheres and capsules to 0.001 cm.
	 * Surfaces within TouchTolerance beyond either end count (at Time 0 or 1). A start inside
	 * a box, sphere or capsule hits it at Time 0 with bStartPenetrating, Normal against the trace.
	 * Ends that are not finite, or closer than MinQueryLength, hit nothing.
	 */
	bool LineTraceSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FCollisionQueryFilter& Filter) const;

	/**
	 * The first blocking hit of Shape, turned by Rotation, moved from Start to End; false and
	 * OutHit untouched without one. A start overlapping a blocking body by more than
	 * InitialOverlapTolerance is a hit at Time 0 with bStartPenetrating (the deepest overlap),
	 * whichever way the shape moves; the first contact on the way otherwise. The hit stops at
	 * most 0.001 cm before the touch. A Line shape makes a line trace. A move shorter than
	 * MinQueryLength only tests the start.
	 */
	bool SweepSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape, const FCollisionQueryFilter& Filter) const;

	/** Whether Shape, turned by Rotation, at Position overlaps a blocking body by more than InitialOverlapTolerance; false for a Line. */
	bool OverlapTest(const FVector& Position, const FQuat& Rotation, const FCollisionShape& Shape, const FCollisionQueryFilter& Filter) const;

	/** cm: a query shorter than this does not move. */
	static constexpr float MinQueryLength = UE_KINDA_SMALL_NUMBER;
	/** cm: a surface this close beyond either end of a trace still counts, so a trace ending exactly on a floor finds it. */
	static constexpr float TouchTolerance = 0.001f;
	/** cm: a shape touching or overlapping by less at the start is not start-penetrating (float positions 1 km out already round by 0.008 cm). */
	static constexpr float InitialOverlapTolerance = 0.01f;

private:
	std::unique_ptr<FCollisionWorldState> State;
};
