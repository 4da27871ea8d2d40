#pragma once

// The stages of a road surface, free of the road actor. Each takes the path samples, a sample
// range, its inputs (cross-section, profile, material override, collision, junction fade) and the
// builder to append to, so junction corners, the network planner and tests call them without a
// road. AKestraneRoad::BuildChunkSurface, BuildRoundedCap and BuildEdgeBlend gather a road's inputs
// and call these. The other chunk stages with explicit inputs are AKestraneRoad::BuildMarkings
// (line markings) and AKestraneRoad::BuildExtrusion (swept shapes), both static.
//
// Conventions: samples carry their frame, width scale, taper scale and bridge flag; texture
// coordinates are distances / max(TextureSize, 10); a side sign is +1 right, -1 left.

#include "CoreMinimal.h"
#include "Road/KestranePathSample.h"
#include "Road/KestraneSideRows.h"
#include "Road/KestraneSurfaceInputs.h"

class UMaterialInterface;
struct FKestraneCrossSection;
struct FKestraneMeshBuilder;

namespace KestraneSurface
{
	/**
	 * Rows of samples First..Last on one side: each sample's spans (verges left out when
	 * bSkipVerge, as on bridges) and boundary points with the fold guard, so no boundary line moves
	 * back along the path in tight curves (a point advancing less than 0.5 cm along Forward keeps
	 * the previous one). False, with no spans, when the side has no parts.
	 */
	KESTRANE_API bool GatherSideRows(const FKestraneCrossSection& CrossSection, const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, bool bRight, bool bSkipVerge, FKestraneSideRows& Rows);

	/**
	 * One strip per span of Rows (sample k of the rows is Samples[First + k]), each with vertices of
	 * its own, lifted by the span's edge heights along Up and facing the span normal. Colours: R
	 * across the carriageway, G the lane coordinate / 8, B the junction fade on driving lanes, A 0 on
	 * a fading outer edge.
	 */
	KESTRANE_API void BuildSpanStrips(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, const FKestraneSideRows& Rows, FKestraneMeshBuilder& Builder);

	/**
	 * The skirt hung from the outermost edge of Rows (SkirtDepth straight down in world Z, the
	 * outermost span's material, no collision) or, when bBridge, the deck side (DeckThickness along
	 * Up, deck material, the owner's collision). Nothing for a depth of 0 or less; otherwise keeps
	 * the bottoms in Rows for the deck underside.
	 */
	KESTRANE_API void BuildSkirt(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, bool bBridge, FKestraneSideRows& Rows, FKestraneMeshBuilder& Builder);

	/** Closes a bridge deck between the deck-side bottoms of both sides, facing down; nothing unless both sides kept a bottom for every sample. */
	KESTRANE_API void BuildDeckUnderside(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, const FKestraneSideRows& RightRows, const FKestraneSideRows& LeftRows, FKestraneMeshBuilder& Builder);

	/**
	 * The surface of samples First..Last (nothing unless First < Last): per run of equal bridge
	 * state and side, the span strips and the skirt or deck side, then the deck underside; then the
	 * rounded caps asked for and the edge blend strip.
	 */
	KESTRANE_API void BuildChunkSurface(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, bool bStartCap, bool bEndCap, FKestraneMeshBuilder& Builder);

	/** A half-disc cap of the larger side's full half width at a free end (facing back along the path when bStart), rim at half the surface height near the edge, with a SkirtDepth skirt when that is above 0. */
	KESTRANE_API void BuildRoundedCap(const FKestraneSurfaceInputs& Inputs, const FKestranePathSample& Sample, bool bStart, FKestraneMeshBuilder& Builder);

	/**
	 * The alpha-faded strip across the carriageway edges of samples First..Last, 0.8 cm above the
	 * surface; broken over bridges and where the taper scale is below 0.35. Nothing without
	 * EdgeBlendMaterial or with EdgeBlendWidth <= 1. From the centre line (a road): across both
	 * edges, also broken where a side's edge is 1 cm or less from the centre. From the carriageway
	 * edge (a junction corner): one strip along Right, lines at -d - EdgeBlendOverlap, -d,
	 * 0.45 EdgeBlendWidth - d and EdgeBlendWidth - d from the samples, d the distance inward from
	 * the carriageway edge to the edge blended.
	 */
	KESTRANE_API void BuildEdgeBlend(const FKestraneSurfaceInputs& Inputs, const TArray<FKestranePathSample>& Samples, int32 First, int32 Last, FKestraneMeshBuilder& Builder);

	/** The bridge deck's material: the profile's DeckMaterial, else its Curb material. */
	KESTRANE_API UMaterialInterface* GetDeckMaterial(const UKestraneProfile& Profile);
}
