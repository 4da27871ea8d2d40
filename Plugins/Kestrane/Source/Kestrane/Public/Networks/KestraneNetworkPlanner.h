#pragma once

#include "CoreMinimal.h"
#include "Networks/KestraneHeightGrid.h"
#include "Networks/KestranePlanSettings.h"
#include "Networks/KestranePlannedNode.h"
#include "Networks/KestranePlannedRoad.h"

class UWorld;

/**
 * Turns planning settings and a seed into a network plan: nodes from a seeded random stream (or
 * the given points), a minimum spanning tree plus random extra links between relative
 * neighbours, every link routed over one height grid of the area, towns with side streets and
 * gates, node kinds, and links chained into planned roads. Makes no actors and keeps nothing
 * between plans; the same settings, seed and ground always give the same plan. Game thread only.
 */
class KESTRANE_API FKestraneNetworkPlanner
{
public:
	FKestraneNetworkPlanner(UWorld* InWorld, const FKestranePlanSettings& InSettings);

	/** Empties both arrays and fills them with the plan; both stay empty without a world or with fewer than two nodes. */
	void Plan(TArray<FKestranePlannedRoad>& OutRoads, TArray<FKestranePlannedNode>& OutNodes);

private:
	/** A link between two nodes, with its routed points oriented from A to B. */
	struct FLink
	{
		int32 A = 0;
		int32 B = 0;
		TArray<FVector> Points;
		/** Spanning-tree link, or the outer piece of one split at a gate. */
		bool bTree = false;
		bool bTownStreet = false;

		bool Touches(int32 Node) const { return A == Node || B == Node; }
		int32 Other(int32 Node) const { return A == Node ? B : A; }
	};

	/** The planning area's centre and half sizes (X, Y, cm). */
	FVector2D Centre = FVector2D::ZeroVector;
	FVector2D HalfSize = FVector2D::ZeroVector;

	void BuildGrid();
	void PlaceNodes();
	/** A random try's node is accepted: ground, no water, slope within 1.5 x the grade, spacing. */
	bool AcceptsNode(const FVector2D& Point) const;
	/** Length of the central-difference ground gradient at a grid node. */
	float SlopeAt(const FIntPoint& Node) const;
	void BuildSpanningTree();
	void AddExtraLinks();
	void RouteLinks();
	void PlanTowns();
	TArray<int32> PickTowns() const;
	void AddSideStreets(int32 Town);
	/** A side street to E of length D from Town may be made: inside the area, on dry ground, within the grade, clear of other links. */
	bool AcceptsSideStreet(int32 Town, const FVector2D& End, float EndHeight, float Length) const;
	void AddGates(int32 Town);
	TArray<int32> ComputeDegrees() const;
	void WriteNodes(const TArray<int32>& Degrees, TArray<FKestranePlannedNode>& OutNodes) const;
	void ChainRoads(const TArray<int32>& Degrees, const TArray<FKestranePlannedNode>& Nodes, TArray<FKestranePlannedRoad>& OutRoads);

	/** Appends the planned road that starts at StartNode with FirstLink and runs on through nodes of degree 2 without a junction. */
	void TraceChain(int32 StartNode, int32 FirstLink, bool bClosedLoopPass, const TArray<int32>& Degrees, const TArray<FKestranePlannedNode>& Nodes, TArray<FKestranePlannedRoad>& OutRoads);

	UWorld* World = nullptr;
	FKestranePlanSettings Settings;
	FRandomStream Stream;
	FKestraneHeightGrid Grid;
	float WaterLevel = 0.0f;
	/** The grade as a fraction, as given (not clamped). */
	float Grade = 0.0f;

	TArray<FVector> Nodes;
	TArray<bool> bTownNode;
	TArray<bool> bGateNode;
	TArray<FLink> Links;
	TArray<bool> bLinkUsed;
};
