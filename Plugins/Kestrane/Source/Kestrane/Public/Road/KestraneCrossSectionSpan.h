#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"

class UMaterialInterface;

/**
 * One lateral band of one side of a road at one path sample. Offsets are unsigned distances from
 * the centre line; the caller carries the side (right = +Right of the path frame, left = -Right).
 * Built per call into a caller-owned array and thrown away after use.
 */
struct FKestraneCrossSectionSpan
{
	/** Distance of the inner edge from the centre line, cm, 0 or more. */
	float InnerOffset = 0.0f;
	/** Distance of the outer edge from the centre line, cm; equal to InnerOffset for a vertical step. */
	float OuterOffset = 0.0f;
	/** Height of the inner edge above the centre line, cm. */
	float InnerHeight = 0.0f;
	/** Height of the outer edge above the centre line, cm. */
	float OuterHeight = 0.0f;
	EKestranePartKind Kind = EKestranePartKind::Surface;
	/** The part's material, already filled by the profile; may be none. */
	UMaterialInterface* Material = nullptr;
	bool bCollision = true;
	/** Lane coordinate at the inner edge: lane k covers k to k + 1 (single-track: 0 left edge, 0.5 centre, 1 right edge). */
	float InnerLaneCoord = 0.0f;
	/** Lane coordinate at the outer edge. */
	float OuterLaneCoord = 0.0f;
	/** A driving surface: takes the junction fade and counts as a lane for lane queries. */
	bool bLaneSurface = false;
	/** The outer edge gets vertex alpha 0 (only an outermost verge of a fading profile). */
	bool bFadeEdge = false;
};
