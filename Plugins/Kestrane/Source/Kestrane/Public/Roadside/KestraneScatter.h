#pragma once

// The stages of a road's decoration, free of the road actor: gather the other roads' shapes, place
// a rule's candidates from its seeded stream, snap them to the ground, reject those on a
// carriageway, and build their instances and wires. AKestraneRoad::BuildDecoration gathers a
// road's inputs and runs them rule by rule.

#include "CoreMinimal.h"
#include "Road/KestranePathSample.h"
#include "Roadside/KestraneScatterItem.h"

class AKestraneShaper;
struct FKestraneCrossSection;
struct FKestraneGroundShape;
struct FKestraneMeshSection;
struct FKestraneScatterRule;

namespace KestraneScatter
{
	/** The seed of rule RuleIndex's stream: mixed from its index, its name (case-insensitive) and the road's seed only. */
	KESTRANE_API int32 RuleSeed(const FKestraneScatterRule& Rule, int32 RuleIndex, int32 RoadSeed);

	/**
	 * The ground shapes of Shapers, in their order, that items must keep clear of: those with
	 * content whose bounds overlap OwnShape's (closed intervals). Shapers holds the other roads and
	 * junctions (not the owner); nothing when OwnShape's bounds are not valid.
	 */
	KESTRANE_API void GatherNeighbourShapes(const FKestraneGroundShape& OwnShape, const TArray<const AKestraneShaper*>& Shapers, TArray<const FKestraneGroundShape*>& OutShapes);

	/**
	 * Candidates of one rule along Samples, side after side (right before left for Both), from a
	 * stream seeded with Seed: six draws a step, steps at least 10 cm, at most 99,999 steps a side.
	 * A step passes its probability, stays JunctionClearance from junction ends, and honours the
	 * bridge filter and the curvature floor; its position sits on the cross-section's surface.
	 */
	KESTRANE_API void PlaceCandidates(const FKestraneScatterRule& Rule, int32 Seed, const TArray<FKestranePathSample>& Samples, const FKestraneCrossSection& CrossSection,
		bool bStartJunction, bool bEndJunction, TArray<FKestraneScatterItem>& OutCandidates);

	/**
	 * Moves the conforming candidates onto the ground: one batch of QueryHeights (points in, heights
	 * and found flags out, resized to the points); a point nothing answers keeps its surface height.
	 * With ShapeToCome (the owner's shape, in an editor world that shapes the ground) a point it
	 * influences sits on the ground as that shape will make it.
	 */
	KESTRANE_API void SnapToGround(TArray<FKestraneScatterItem>& Candidates, TFunctionRef<void(const TArray<FVector2D>&, TArray<float>&, TArray<bool>&)> QueryHeights,
		const FKestraneGroundShape* ShapeToCome);

	/**
	 * The candidates that survive, in order, into OutItems: none closer than 30 cm to a neighbour
	 * shape's carriageway edge (or inside a carriageway or junction), and, with OwnCarriageway, none
	 * more than 20 cm inside the owner's own carriageway.
	 */
	KESTRANE_API void RejectCandidates(const TArray<FKestraneScatterItem>& Candidates, const TArray<const FKestraneGroundShape*>& NeighbourShapes, const FKestraneGroundShape* OwnCarriageway,
		TArray<FKestraneScatterItem>& OutItems);

	/** An item's world transform: its position raised by HeightOffset, yaw only, uniform scale. */
	KESTRANE_API FTransform GetItemTransform(const FKestraneScatterItem& Item, float HeightOffset);

	/** Items Item and Item + 1 are joined by wires: on the same side, no further apart along the path than MaxWireLength (2.2 x Spacing when that is 0 or less). */
	KESTRANE_API bool IsWiredPair(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, int32 Item);

	/** The wires BuildWires may make: one per attach point of every wired pair (a wire under 10 cm is then left out). */
	KESTRANE_API int64 CountWireCandidates(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items);

	/**
	 * Sagging three-sided wires between consecutive items on the same side no further apart along
	 * the path than MaxWireLength (2.2 x Spacing when that is 0 or less), one per attach point,
	 * appended to Section; ItemTransforms are the items' world transforms. Returns the wires made.
	 */
	KESTRANE_API int32 BuildWires(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, const TArray<FTransform>& ItemTransforms, FKestraneMeshSection& Section);
}
