#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneGroundSettings.h"
#include "Ground/KestraneGroundStamp.h"
#include "Ground/KestranePaintLayer.h"

/** One corridor piece of a road's ground shape, between two neighbouring path samples. */
struct FKestraneShapeSegment
{
	FVector2D StartPoint = FVector2D::ZeroVector;
	FVector2D EndPoint = FVector2D::ZeroVector;
	/** Target height of the road's centre line at each end, cm. */
	float StartZ = 0.0f;
	float EndZ = 0.0f;
	/** Cross slope at each end: height gained per cm of horizontal distance to the right. */
	float StartBank = 0.0f;
	float EndBank = 0.0f;
	/** Half width of the flat part at each end, cm. */
	float StartFlatHalfWidth = 0.0f;
	float EndFlatHalfWidth = 0.0f;
	/** Carriageway half width at each end, cm. */
	float StartCarriagewayHalfWidth = 0.0f;
	float EndCarriagewayHalfWidth = 0.0f;
	/** Both samples are bridge samples. */
	uint8 bBridge = 0;
};

/** A flattened area of a ground shape (a junction). */
struct FKestraneShapePolygon
{
	/** Outline points in order, either winding. */
	TArray<FVector2D> Outline;
	/** Target height per outline point; a point without an entry uses BaseHeight. */
	TArray<float> OutlineHeights;
	/** Target height deep inside the outline, cm. */
	float BaseHeight = 0.0f;
	/** Width of the flat band kept outside the outline before the falloff starts, cm. */
	float Margin = 0.0f;
};

/** What a ground shape wants at one point. All zero or false where the shape does not answer. */
struct FKestraneGroundEval
{
	/** How far the ground is pulled from its current height towards TargetHeight, 0 to 1. */
	float Weight = 0.0f;
	float TargetHeight = 0.0f;
	/** Segments: 2D distance to the nearest centre line. Polygons: max(signed outline distance + 400, 0). */
	float CentreDistance = 0.0f;
	/** Segments: CentreDistance minus the carriageway half width. Polygons: signed outline distance, negative inside. */
	float EdgeDistance = 0.0f;
	/** Foliage and scatter are to be cleared here. */
	bool bClearFoliageHere = false;
	/** The shape affects this point at all. */
	bool bInfluenced = false;
	/** Weight of the cap that keeps the ground below a bridge deck (segments only). */
	float UnderBridgeWeight = 0.0f;
	/** Highest ground allowed under that deck, cm. */
	float UnderBridgeMaxHeight = 0.0f;
};

/**
 * A shaper's description, in world space, of how the ground around it should change: road
 * corridor segments and junction polygons with their settings. Writers run Reset, fill, then
 * Finalize; readers assume a finalized shape. Rebuilt with its shaper, never saved.
 */
struct KESTRANE_API FKestraneGroundShape
{
	FKestraneGroundSettings Settings;
	TArray<FKestranePaintLayer> PaintLayers;
	TArray<FKestraneShapeSegment> Segments;
	TArray<FKestraneShapePolygon> Polygons;
	/** The shaper's GroundPriority. */
	int32 GroundPriority = 0;
	/** The road's Seed, or a junction's name hash. */
	int32 ShapeSeed = 0;
	/** Largest right-side carriageway half width over the road's samples, cm. */
	float ChannelHalfWidth = 0.0f;
	/** Ground is kept at least this far below bridge decks, cm. */
	float BridgeClearance = 0.0f;
	/** Everything the shape can affect. */
	FBox2D Bounds = FBox2D(ForceInit);
	/** Lower corner of the segment grid. */
	FVector2D GridOrigin = FVector2D::ZeroVector;
	float GridCellSize = 1000.0f;
	/** Grid size; 0 means no grid. */
	int32 GridCellsX = 0;
	int32 GridCellsY = 0;
	/** Per cell, row by row along Y with X fastest, the indices of the segments that can affect it, in increasing order. */
	TArray<TArray<int32>> GridCells;
	/** Farthest distance beyond a flat part that the shape can affect, plus 50, cm. */
	float Reach = 0.0f;

	/** The shape holds something to apply. */
	bool HasContent() const { return Segments.Num() > 0 || Polygons.Num() > 0; }

	/** Empties segments, polygons and the grid (storage kept) and invalidates the bounds; settings stay. */
	void Reset();

	/**
	 * Computes Reach, Bounds and the segment grid (cells of at least 1000 cm, doubled until there
	 * are at most 512 a side). A shape without segments has no grid; its cell size and origin stay.
	 */
	void Finalize();

	/**
	 * What the shape wants at Location (X and Y only) where the ground now stands at GroundHeight.
	 * Outside Bounds (its border included) or where nothing answers, Result is all zero and the
	 * answer false. Otherwise Result is filled and the answer is whether the point is influenced.
	 * A polygon beats the segments only when strictly nearer; the earlier of equal segments wins.
	 */
	bool Evaluate(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result) const;

	/** The segment half of Evaluate, over the one grid cell under Location. OutDistance is the distance beyond the nearest flat part, negative inside. False without a grid or outside it. */
	bool EvaluateSegments(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result, float& OutDistance) const;

	/** The polygon half of Evaluate; polygons with fewer than three points are never evaluated. OutDistance is the distance beyond the nearest margin, negative inside. */
	bool EvaluatePolygons(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result, float& OutDistance) const;

	/** Falloff width for a height difference: 1.5 x drop / tan(MaxSideSlope clamped to 5..85 degrees), clamped to [FalloffWidth, max(MaxFalloffWidth, FalloffWidth)]; FalloffWidth for NaN. */
	float FalloffWidthForDrop(float HeightA, float HeightB) const;

	/** 1 at or inside Distance 0 (and for NaN), 1 - smoothstep(Distance / width) out to FalloffWidthForDrop, 0 beyond. */
	float FalloffWeight(float Distance, float HeightA, float HeightB) const;

	/** Checksum of everything that changes the ground: settings, paint layers, segments, polygons. Not the seed, bounds, grid, reach or segment end widths and banks. */
	uint32 GetHash() const;

	/**
	 * OutStamps (emptied first): circular stamps approximating the shape, none with Mode None.
	 * Along the segments (bridges skipped) every max(Radius x SpacingFactor, 50) cm, the spacing
	 * running on across segment joins; one Flatten stamp per polygon of three or more points.
	 * SpacingFactor is clamped to [0.1, 1].
	 */
	void MakeStamps(float SpacingFactor, TArray<FKestraneGroundStamp>& OutStamps) const;
};
