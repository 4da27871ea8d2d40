#pragma once

// What one BuildJunctionMesh shares between its stages (outline and surface, corner sides and
// skirts, markings), and the stages that live in files of their own.

#include "CoreMinimal.h"
#include "Junctions/KestraneArmMouth.h"
#include "Junctions/KestraneJunctionCorner.h"

class AKestraneJunction;
class UKestraneProfile;
class UMaterialInterface;
struct FKestraneMeshBuilder;

/** Values computed once per junction build, then the mouths, corners and outline. Local to one call. */
struct FKestraneJunctionBuild
{
	FKestraneJunctionBuild(const AKestraneJunction& InJunction, const UKestraneProfile& InProfile)
		: Junction(InJunction), Profile(InProfile)
	{
	}

	const AKestraneJunction& Junction;
	/** P: the effective profile. */
	const UKestraneProfile& Profile;
	/** C: the junction centre. */
	FVector Centre = FVector::ZeroVector;
	/** T: tops and skirts map their texture as distance / T, cm. */
	float TextureRepeat = 10.0f;
	/** Ring width in use (roundabouts), cm. */
	float RingWidth = 0.0f;
	/** Ro: the ring's outer radius, ring width + IslandRadius, cm. */
	float RingOuterRadius = 0.0f;
	/** M: the surface material. */
	UMaterialInterface* SurfaceMaterial = nullptr;

	/** One per arm, in arm order. */
	TArray<FKestraneArmMouth> Mouths;
	/** One per arm, in arm order (arm i to arm i + 1). */
	TArray<FKestraneJunctionCorner> Corners;
	/** Each arm's mouth points followed by its corner's inner points; closed (the last point is followed by the first). */
	TArray<FVector> Outline;
	/** Per outline point: its mouth edge coordinate, 1 on corners. */
	TArray<float> OutlineCoords;
};

namespace KestraneJunction
{
	/** Continues the donor arm's kerbs, sidewalks and verges round every corner, with edge blends and side skirts, then the surface skirt. */
	void BuildCornerSides(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder);

	/** Through lines between straight partners, stop lines (give-way dashes on roundabouts), crosswalks and ring dashes. */
	void BuildJunctionMarkings(const FKestraneJunctionBuild& Build, FKestraneMeshBuilder& Builder);
}
