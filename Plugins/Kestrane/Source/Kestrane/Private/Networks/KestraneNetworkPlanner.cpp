/*
 * Plans a road network over a sampled height grid and returns it as nodes and roads. Plan runs the
 * steps in a fixed order on the shared Nodes and Links arrays: place nodes, join them by a
 * spanning tree, add some extra links, route each link over the ground, add town streets and
 * gates, then chain links into roads. Links name their nodes by index, so later steps append nodes
 * and never remove or reorder them. One random stream, reseeded by each Plan, feeds placement,
 * extra links and side streets, so changing the number or order of draws changes everything
 * planned after it.
 */
#include "Networks/KestraneNetworkPlanner.h"

#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"
#include "Networks/KestraneRouteSearch.h"

#include <cmath>

namespace
{
	/** Cells per axis of the planning grid. */
	constexpr int32 PlanGridCells = 255;
	/** Random tries per wanted node before placement gives up. */
	constexpr int64 TriesPerNode = 80;
	/** Nodes stand where the ground is at most this many times the grade steep. */
	constexpr float NodeSlopeFactor = 1.5f;

	/** Link routes: water is dearer than for a single road, and the line is simplified a little more. */
	constexpr float LinkSearchMargin = 0.6f;
	constexpr float LinkWaterCost = 60.0f;
	constexpr float LinkSimplify = 0.5f;
	/** A link's search window pads the box of its ends by this share of their distance in cells, at least 3 cells. */
	constexpr float LinkPadPerCell = 0.4f;
	constexpr int32 MinLinkPad = 3;

	/** Towns stand more than this many town radii apart. */
	constexpr float TownSpacingFactor = 3.0f;
	/** A side street needs a gap between a town's directions of at least 80 degrees. */
	constexpr float MinSideStreetGap = 1.3962634f;
	/** Side streets are 0.9 to 1.3 town radii long. */
	constexpr float SideStreetMinShare = 0.9f;
	constexpr float SideStreetShareRange = 0.39999998f;
	/** Side-street points are at most this far apart, cm, and a street has at least 2 steps. */
	constexpr float SideStreetStep = 1500.0f;
	constexpr int32 MinSideStreetSteps = 2;
	/** A side street ends more than 25 m from every link that does not touch its town (squared, cm^2). */
	constexpr float SideStreetClearanceSquared = 6250000.0f;
	/** Links longer than this many town radii get a gate one town radius out; shorter ones become town streets whole. */
	constexpr float GateLinkFactor = 1.7f;
	// Floor for the divisor when a gate is placed within a segment, so a segment of zero length
	// does not divide by zero.
	constexpr float MinGateSegment = 1.0f;

	/** Node kinds of a plan. */
	constexpr uint8 KindNone = 0;
	constexpr uint8 KindJunction = 1;
	constexpr uint8 KindRoundabout = 2;
	/** Profile indices of a planned road. */
	constexpr uint8 ProfileMain = 0;
	constexpr uint8 ProfileSecondary = 1;
	constexpr uint8 ProfileTown = 2;

	// Height is left out, so spacings and lengths are measured on the map and a steep stretch
	// counts no longer than a flat one.
	float Distance2D(const FVector& A, const FVector& B)
	{
		return FVector2D(A - B).Size();
	}

	/** Into (-pi, pi]. */
	float WrapAngle(float Angle)
	{
		while (Angle > PI)
		{
			Angle -= 2.0f * PI;
		}
		while (Angle <= -PI)
		{
			Angle += 2.0f * PI;
		}
		return Angle;
	}

	// A line with no points or one point has length 0.
	float PolylineLength2D(const TArray<FVector>& Points)
	{
		float Length = 0.0f;
		for (int32 Index = 1; Index < Points.Num(); ++Index)
		{
			Length += Distance2D(Points[Index], Points[Index - 1]);
		}
		return Length;
	}

	// Link points run from A to B; a walk that starts at B works on this reversed copy and leaves
	// the link's own order alone.
	TArray<FVector> Reversed(const TArray<FVector>& Points)
	{
		TArray<FVector> Result;
		Result.Reserve(Points.Num());
		for (int32 Index = Points.Num() - 1; Index >= 0; --Index)
		{
			Result.Add(Points[Index]);
		}
		return Result;
	}
}

FKestraneNetworkPlanner::FKestraneNetworkPlanner(UWorld* InWorld, const FKestranePlanSettings& InSettings)
	: World(InWorld), Settings(InSettings), Stream(InSettings.Seed)
{
}

// Both outputs are emptied first and stay empty when there is no world, no usable grid or fewer
// than two nodes.
void FKestraneNetworkPlanner::Plan(TArray<FKestranePlannedRoad>& OutRoads, TArray<FKestranePlannedNode>& OutNodes)
{
	OutRoads.Reset();
	OutNodes.Reset();
	Stream.Initialize(Settings.Seed);
	Nodes.Reset();
	bTownNode.Reset();
	bGateNode.Reset();
	Links.Reset();
	if (!World)
	{
		return;
	}
	BuildGrid();
	// An area that cannot be sampled has no ground to plan on.
	if (!Grid.IsConsistent())
	{
		return;
	}
	PlaceNodes();
	// A single node has nothing to link to, and BuildSpanningTree reads node 0 without checking
	// that it exists.
	if (Nodes.Num() < 2)
	{
		return;
	}
	// Both flag arrays run parallel to Nodes. From here on, whoever adds a node must add one entry
	// to each.
	bTownNode.Init(false, Nodes.Num());
	bGateNode.Init(false, Nodes.Num());
	BuildSpanningTree();
	AddExtraLinks();
	RouteLinks();
	PlanTowns();
	// Degrees are counted only now because towns split links and add nodes; WriteNodes and
	// ChainRoads index this array by the final node list.
	const TArray<int32> Degrees = ComputeDegrees();
	WriteNodes(Degrees, OutNodes);
	ChainRoads(Degrees, OutNodes, OutRoads);
}

void FKestraneNetworkPlanner::BuildGrid()
{
	const FVector Scale = Settings.AreaTransform.GetScale3D();
	const FVector Location = Settings.AreaTransform.GetLocation();
	Centre = FVector2D(Location.X, Location.Y);
	// Scale and location shape the area, rotation does not: the grid is a rectangle along the
	// world axes. A scale of 2 with an extent of 5000 gives a half size of 10000.
	HalfSize = FVector2D(Scale.X * Settings.AreaExtent.X, Scale.Y * Settings.AreaExtent.Y);
	Grid.Build(World, Centre - HalfSize, Centre + HalfSize, Settings.CellSize, PlanGridCells);
	WaterLevel = Settings.bOverrideWaterLevel ? Settings.WaterLevel : GetWaterLevel(World);
	// Percent to rise over run, the unit SlopeAt returns: 12 percent becomes 0.12.
	Grade = Settings.MaxGradePercent * 0.01f;
}

void FKestraneNetworkPlanner::PlaceNodes()
{
	// Listed points replace random placement entirely: they skip the tests in AcceptsNode,
	// NodeCount is ignored and no random numbers are drawn. Their height is read from the grid.
	if (Settings.Points.Num() > 0)
	{
		for (const FVector& Point : Settings.Points)
		{
			const FVector World2D = Settings.AreaTransform.TransformPosition(Point);
			Nodes.Add(FVector(World2D.X, World2D.Y, Grid.HeightAt(FVector2D(World2D.X, World2D.Y))));
		}
		return;
	}
	// The product is taken in 64 bits so a large node count cannot overflow, and a negative count
	// gives no tries. For 30 nodes there are at most 2400 tries, after which the plan goes on with
	// the nodes it has.
	const int64 MaxTries = static_cast<int64>(FMath::Max(Settings.NodeCount, 0)) * TriesPerNode;
	for (int64 Try = 0; Try < MaxTries && Nodes.Num() < Settings.NodeCount; ++Try)
	{
		// Y is drawn first.
		const float U1 = Stream.GetFraction();
		const float U2 = Stream.GetFraction();
		const FVector2D Point(Centre.X - HalfSize.X + 2.0f * U2 * HalfSize.X, Centre.Y - HalfSize.Y + 2.0f * U1 * HalfSize.Y);
		if (AcceptsNode(Point))
		{
			Nodes.Add(FVector(Point, Grid.HeightAt(Point)));
		}
	}
}

// Ground tests use the grid node nearest to the point. Ground exactly at the water level passes,
// and so does a point exactly MinNodeSpacing away from another node.
bool FKestraneNetworkPlanner::AcceptsNode(const FVector2D& Point) const
{
	const FIntPoint Cell = Grid.NearestNode(Point);
	const int32 Index = Grid.NodeIndex(Cell.X, Cell.Y);
	if (!Grid.bValid[Index])
	{
		return false;
	}
	if (Settings.bAvoidWater && Grid.Heights[Index] < WaterLevel)
	{
		return false;
	}
	// With a maximum grade of 10 percent the limit is 1.5 * 0.1 = 0.15.
	if (SlopeAt(Cell) > NodeSlopeFactor * Grade)
	{
		return false;
	}
	for (const FVector& Node : Nodes)
	{
		if ((FVector2D(Node) - Point).Size() < Settings.MinNodeSpacing)
		{
			return false;
		}
	}
	return true;
}

// Height difference between the neighbours on both sides, or on one side at the grid's edge, where
// the clamped index also shortens the run. The floor of 1 avoids a division by zero on an axis
// with a single node. Slopes of 0.3 along X and 0.4 along Y combine to 0.5.
float FKestraneNetworkPlanner::SlopeAt(const FIntPoint& Node) const
{
	const int32 X0 = FMath::Max(Node.X - 1, 0);
	const int32 X1 = FMath::Min(Node.X + 1, Grid.NumX - 1);
	const int32 Y0 = FMath::Max(Node.Y - 1, 0);
	const int32 Y1 = FMath::Min(Node.Y + 1, Grid.NumY - 1);
	const float GX = (Grid.Heights[Grid.NodeIndex(X1, Node.Y)] - Grid.Heights[Grid.NodeIndex(X0, Node.Y)]) / FMath::Max((X1 - X0) * Grid.CellSize, 1.0f);
	const float GY = (Grid.Heights[Grid.NodeIndex(Node.X, Y1)] - Grid.Heights[Grid.NodeIndex(Node.X, Y0)]) / FMath::Max((Y1 - Y0) * Grid.CellSize, 1.0f);
	return std::sqrt(GX * GX + GY * GY);
}

void FKestraneNetworkPlanner::BuildSpanningTree()
{
	// Prim's tree over 2D distances; scans run in index order so ties go to the lowest indices.
	TArray<bool> bInTree;
	bInTree.Init(false, Nodes.Num());
	bInTree[0] = true;
	// Each round brings in one node with one link, so N nodes end up joined by N - 1 links.
	for (int32 Added = 1; Added < Nodes.Num(); ++Added)
	{
		int32 BestInside = -1;
		int32 BestOutside = -1;
		float BestDistance = 0.0f;
		for (int32 Inside = 0; Inside < Nodes.Num(); ++Inside)
		{
			if (!bInTree[Inside])
			{
				continue;
			}
			for (int32 Outside = 0; Outside < Nodes.Num(); ++Outside)
			{
				if (bInTree[Outside])
				{
					continue;
				}
				const float Distance = Distance2D(Nodes[Inside], Nodes[Outside]);
				if (BestOutside < 0 || Distance < BestDistance)
				{
					BestInside = Inside;
					BestOutside = Outside;
					BestDistance = Distance;
				}
			}
		}
		bInTree[BestOutside] = true;
		FLink& Link = Links.AddDefaulted_GetRef();
		// The lower index goes first here, but AddGates later makes links that need not keep this
		// order, so code that walks a link must check which end it is at.
		Link.A = FMath::Min(BestInside, BestOutside);
		Link.B = FMath::Max(BestInside, BestOutside);
		Link.bTree = true;
	}
}

void FKestraneNetworkPlanner::AddExtraLinks()
{
	const auto IsLinked = [this](int32 I, int32 J)
	{
		for (const FLink& Link : Links)
		{
			if (Link.Touches(I) && Link.Touches(J))
			{
				return true;
			}
		}
		return false;
	};
	for (int32 I = 0; I < Nodes.Num(); ++I)
	{
		for (int32 J = I + 1; J < Nodes.Num(); ++J)
		{
			if (IsLinked(I, J))
			{
				continue;
			}
			// Relative neighbours: no third node is nearer to both than they are to each other.
			const float Distance = Distance2D(Nodes[I], Nodes[J]);
			bool bNeighbours = true;
			for (int32 K = 0; K < Nodes.Num() && bNeighbours; ++K)
			{
				if (K != I && K != J && FMath::Max(Distance2D(Nodes[K], Nodes[I]), Distance2D(Nodes[K], Nodes[J])) < Distance)
				{
					bNeighbours = false;
				}
			}
			// The neighbour test comes first, so a random number is drawn only for pairs that pass
			// it; swapping the two would shift all later draws. ExtraLinks of 0 adds none of these
			// pairs, and 1 adds them all.
			if (bNeighbours && Stream.GetFraction() < Settings.ExtraLinks)
			{
				FLink& Link = Links.AddDefaulted_GetRef();
				Link.A = I;
				Link.B = J;
			}
		}
	}
}

void FKestraneNetworkPlanner::RouteLinks()
{
	FKestraneRouteSettings RouteSettings;
	RouteSettings.MaxGradePercent = Settings.MaxGradePercent;
	RouteSettings.SlopePenalty = Settings.SlopePenalty;
	RouteSettings.TurnPenalty = Settings.TurnPenalty;
	RouteSettings.bAvoidWater = Settings.bAvoidWater;
	RouteSettings.HeightSmoothing = Settings.HeightSmoothing;
	RouteSettings.CellSize = Grid.CellSize;
	RouteSettings.SearchMargin = LinkSearchMargin;
	RouteSettings.WaterCost = LinkWaterCost;
	// The level that counts is the one BuildGrid settled on, which is handed to FindRouteOnGrid as
	// its own argument.
	RouteSettings.bOverrideWaterLevel = false;
	RouteSettings.WaterLevel = 0.0f;
	RouteSettings.Simplify = LinkSimplify;

	for (FLink& Link : Links)
	{
		const FVector& From = Nodes[Link.A];
		const FVector& To = Nodes[Link.B];
		const FIntPoint FromCell = Grid.NearestNode(FVector2D(From));
		const FIntPoint ToCell = Grid.NearestNode(FVector2D(To));
		// Ends 12 cells apart give a pad of 5 cells (4.8 rounded up); ends 5 cells apart would
		// give 2 and are raised to 3.
		const int32 Pad = FMath::Max(static_cast<int32>(std::ceil(LinkPadPerCell * Distance2D(From, To) / Grid.CellSize)), MinLinkPad);
		const FIntPoint MinCell(FMath::Min(FromCell.X, ToCell.X) - Pad, FMath::Min(FromCell.Y, ToCell.Y) - Pad);
		const FIntPoint MaxCell(FMath::Max(FromCell.X, ToCell.X) + Pad, FMath::Max(FromCell.Y, ToCell.Y) + Pad);
		FKestraneRoute Route;
		FindRouteOnGrid(Grid, FVector2D(From), FVector2D(To), RouteSettings, WaterLevel, Route, MinCell, MaxCell);
		Link.Points = MoveTemp(Route.Points);
		// The ends are pinned to the node heights so that all links meeting at a node share one
		// height there. Routes with fewer than two points are left as they are.
		if (Link.Points.Num() >= 2)
		{
			Link.Points[0].Z = From.Z;
			Link.Points.Last().Z = To.Z;
		}
	}
}

TArray<int32> FKestraneNetworkPlanner::ComputeDegrees() const
{
	TArray<int32> Degrees;
	Degrees.Init(0, Nodes.Num());
	for (const FLink& Link : Links)
	{
		++Degrees[Link.A];
		++Degrees[Link.B];
	}
	return Degrees;
}

TArray<int32> FKestraneNetworkPlanner::PickTowns() const
{
	const TArray<int32> Degrees = ComputeDegrees();
	TArray<int32> Candidates;
	for (int32 Node = 0; Node < Nodes.Num(); ++Node)
	{
		if (Degrees[Node] >= 2)
		{
			Candidates.Add(Node);
		}
	}
	// The sort is stable, so nodes with equally many links stay in index order and the choice of
	// towns is repeatable.
	Candidates.StableSort([&Degrees](int32 A, int32 B) { return Degrees[A] > Degrees[B]; });

	TArray<int32> Towns;
	for (const int32 Candidate : Candidates)
	{
		if (Towns.Num() >= Settings.TownCount)
		{
			break;
		}
		bool bFarEnough = true;
		for (const int32 Town : Towns)
		{
			// The best linked candidates are taken first and push out later ones nearby. With a
			// town radius of 8000, a candidate 24000 from a town is refused, as the distance must
			// be greater.
			bFarEnough = bFarEnough && Distance2D(Nodes[Candidate], Nodes[Town]) > TownSpacingFactor * Settings.TownRadius;
		}
		if (bFarEnough)
		{
			Towns.Add(Candidate);
		}
	}
	return Towns;
}

void FKestraneNetworkPlanner::PlanTowns()
{
	// The town street marks set below are what later selects the town profile, so nothing is
	// marked when there is no such profile.
	if (Settings.TownCount <= 0 || !Settings.bHasTownProfile)
	{
		return;
	}
	for (const int32 Town : PickTowns())
	{
		bTownNode[Town] = true;
		// Side streets must come before gates. Splitting a link leaves its outer part no longer
		// touching the town, and AcceptsSideStreet would then hold that part against the town's
		// own streets.
		if (Settings.TownSideStreets > 0)
		{
			AddSideStreets(Town);
		}
		AddGates(Town);
	}
}

void FKestraneNetworkPlanner::AddSideStreets(int32 Town)
{
	// Copied rather than referenced, because Nodes.Add below may move the array.
	const FVector Centre3D = Nodes[Town];
	TArray<float> Angles;
	for (const FLink& Link : Links)
	{
		if (Link.Touches(Town) && Link.Points.Num() >= 2)
		{
			// The direction is that of the first stretch leaving the town, not of the far node,
			// since a routed link may bend away.
			const FVector& Toward = Link.A == Town ? Link.Points[1] : Link.Points[Link.Points.Num() - 2];
			Angles.Add(std::atan2(Toward.Y - Centre3D.Y, Toward.X - Centre3D.X));
		}
	}
	for (int32 Attempt = 0; Attempt < Settings.TownSideStreets && Angles.Num() > 0; ++Attempt)
	{
		Angles.Sort();
		float Gap = -1.0f;
		float Middle = 0.0f;
		for (int32 Index = 0; Index < Angles.Num(); ++Index)
		{
			// The modulo pairs the last angle with the first, across the turn from pi to -pi.
			// Angles of 0, 90 and 180 degrees give gaps of 90, 90 and -180 + 360 = 180; the widest
			// has its middle at 270, which wraps to -90. With one angle the gap is a full turn and
			// the street points the opposite way.
			float ThisGap = Angles[(Index + 1) % Angles.Num()] - Angles[Index];
			if (ThisGap <= 0.0f)
			{
				ThisGap += 2.0f * PI;
			}
			if (ThisGap > Gap)
			{
				Gap = ThisGap;
				Middle = Angles[Index] + ThisGap * 0.5f;
			}
		}
		const float U = Stream.GetFraction();
		// The gap is already the widest one, so further attempts could not find a better one.
		if (Gap < MinSideStreetGap)
		{
			break;
		}
		Middle = WrapAngle(Middle);
		// Added even if the street is refused below, so the next attempt looks at another gap or
		// half instead of repeating this one.
		Angles.Add(Middle);

		// With a radius of 10000 and U of 0.5 the street is 11000 long.
		const float Length = Settings.TownRadius * (SideStreetMinShare + SideStreetShareRange * U);
		const FVector2D Direction(std::cos(Middle), std::sin(Middle));
		const FVector2D End = FVector2D(Centre3D) + Direction * Length;
		const float EndHeight = Grid.HeightAt(End);
		if (!AcceptsSideStreet(Town, End, EndHeight, Length))
		{
			continue;
		}
		const int32 Street = Nodes.Add(FVector(End, EndHeight));
		bTownNode.Add(false);
		bGateNode.Add(false);
		FLink& Link = Links.AddDefaulted_GetRef();
		Link.A = Town;
		Link.B = Street;
		Link.bTownStreet = true;
		// Halfway between the ground and the straight slope, so short streets do not follow every bump.
		const int32 Steps = FMath::Max(static_cast<int32>(std::ceil(Length / SideStreetStep)), MinSideStreetSteps);
		// Both ends are included: a street of 4000 gets 3 steps and so 4 points.
		for (int32 Step = 0; Step <= Steps; ++Step)
		{
			const float Share = static_cast<float>(Step) / Steps;
			const FVector2D Point = FVector2D(Centre3D) + Direction * (Length * Share);
			const float Straight = FMath::Lerp(Centre3D.Z, EndHeight, Share);
			Link.Points.Add(FVector(Point, (Grid.HeightAt(Point) + Straight) * 0.5f));
		}
		Link.Points[0].Z = Centre3D.Z;
		Link.Points.Last().Z = EndHeight;
	}
}

bool FKestraneNetworkPlanner::AcceptsSideStreet(int32 Town, const FVector2D& End, float EndHeight, float Length) const
{
	// Written as a negated test so that an end on the border, or a value that is not a number, is
	// refused too.
	if (!(FMath::Abs(End.X - Centre.X) < HalfSize.X && FMath::Abs(End.Y - Centre.Y) < HalfSize.Y))
	{
		return false;
	}
	const FIntPoint Cell = Grid.NearestNode(End);
	const int32 Index = Grid.NodeIndex(Cell.X, Cell.Y);
	if (!Grid.bValid[Index] || (Settings.bAvoidWater && Grid.Heights[Index] < WaterLevel))
	{
		return false;
	}
	// A rise of 600 over 10000 is 0.06 and passes at a grade of 8 percent; a slope equal to the
	// grade is refused.
	if (!(FMath::Abs(EndHeight - Nodes[Town].Z) / Length < Grade))
	{
		return false;
	}
	for (const FLink& Link : Links)
	{
		// Links of the same town all meet at its centre, so nearness to them is expected.
		if (Link.Touches(Town))
		{
			continue;
		}
		for (const FVector& Point : Link.Points)
		{
			if ((FVector2D(Point) - End).SizeSquared() <= SideStreetClearanceSquared)
			{
				return false;
			}
		}
	}
	return true;
}

void FKestraneNetworkPlanner::AddGates(int32 Town)
{
	const float Radius = Settings.TownRadius;
	// The count is fixed before the loop so that the outer links appended below are not visited
	// for this town.
	const int32 NumLinks = Links.Num();
	for (int32 LinkIndex = 0; LinkIndex < NumLinks; ++LinkIndex)
	{
		if (!Links[LinkIndex].Touches(Town) || Links[LinkIndex].bTownStreet)
		{
			continue;
		}
		const int32 Far = Links[LinkIndex].Other(Town);
		// A copy that starts at the town whichever end it is, so the link's own points can be
		// replaced further down.
		const TArray<FVector> Points = Links[LinkIndex].A == Town ? Links[LinkIndex].Points : Reversed(Links[LinkIndex].Points);
		if (PolylineLength2D(Points) <= GateLinkFactor * Radius)
		{
			// Short links are town streets all the way; the far end is where the town ends.
			Links[LinkIndex].bTownStreet = true;
			bGateNode[Far] = true;
			continue;
		}

		TArray<FVector> Inner;
		TArray<FVector> Outer;
		float Walked = 0.0f;
		for (int32 Index = 0; Index + 1 < Points.Num(); ++Index)
		{
			Inner.Add(Points[Index]);
			const float Segment = Distance2D(Points[Index + 1], Points[Index]);
			if (Walked + Segment >= Radius)
			{
				// With a radius of 10000, 8000 walked and a segment of 5000, the gate lies 0.4 of
				// the way along it. The gate's height is interpolated as well.
				const FVector Gate = FMath::Lerp(Points[Index], Points[Index + 1], (Radius - Walked) / FMath::Max(Segment, MinGateSegment));
				Inner.Add(Gate);
				// The gate closes the inner line and opens the outer one, so both halves meet in
				// the same point.
				Outer.Add(Gate);
				for (int32 Rest = Index + 1; Rest < Points.Num(); ++Rest)
				{
					Outer.Add(Points[Rest]);
				}
				break;
			}
			Walked += Segment;
		}
		if (Inner.Num() < 2 || Outer.Num() < 2)
		{
			continue;
		}
		const int32 Gate = Nodes.Add(Outer[0]);
		bTownNode.Add(false);
		bGateNode.Add(true);
		// This reference holds only until Links.Add below, which may move the array; everything
		// needed from it is read before that.
		FLink& Split = Links[LinkIndex];
		Split.A = Town;
		Split.B = Gate;
		Split.Points = MoveTemp(Inner);
		Split.bTownStreet = true;
		FLink OuterLink;
		OuterLink.A = Gate;
		OuterLink.B = Far;
		OuterLink.Points = MoveTemp(Outer);
		// Both halves keep the tree mark for the profile choice in TraceChain. The outer half is
		// not marked as a town street, so a town at its far end can still cut its own gate.
		OuterLink.bTree = Split.bTree;
		Links.Add(MoveTemp(OuterLink));
	}
}

void FKestraneNetworkPlanner::WriteNodes(const TArray<int32>& Degrees, TArray<FKestranePlannedNode>& OutNodes) const
{
	for (int32 Node = 0; Node < Nodes.Num(); ++Node)
	{
		// Planned nodes are written in the order of Nodes, because ChainRoads and road ends use
		// the same indices for both.
		FKestranePlannedNode& Planned = OutNodes.AddDefaulted_GetRef();
		Planned.Location = Nodes[Node];
		Planned.Degree = Degrees[Node];
		Planned.bTown = bTownNode[Node];
		if (!Settings.bBuildJunctions)
		{
			continue;
		}
		if (Degrees[Node] >= 4 && Settings.bRoundabouts)
		{
			Planned.Kind = KindRoundabout;
		}
		else if (Degrees[Node] >= 3)
		{
			Planned.Kind = KindJunction;
		}
		// Town centres and gates are junctions, where town streets meet the roads outside.
		if (Degrees[Node] >= 2 && (bTownNode[Node] || bGateNode[Node]))
		{
			// This also replaces a roundabout chosen above. For a gate with just two links it
			// stops the chain there, so the town street and the road outside become separate
			// roads.
			Planned.Kind = KindJunction;
		}
	}
}

void FKestraneNetworkPlanner::ChainRoads(const TArray<int32>& Degrees, const TArray<FKestranePlannedNode>& PlannedNodes, TArray<FKestranePlannedRoad>& OutRoads)
{
	bLinkUsed.Init(false, Links.Num());
	for (int32 Node = 0; Node < Nodes.Num(); ++Node)
	{
		// A plain node with two links lies in the middle of a road; starting there would cut that
		// road in two.
		if (Degrees[Node] == 2 && PlannedNodes[Node].Kind == KindNone)
		{
			continue;
		}
		for (int32 LinkIndex = 0; LinkIndex < Links.Num(); ++LinkIndex)
		{
			if (!bLinkUsed[LinkIndex] && Links[LinkIndex].Touches(Node))
			{
				TraceChain(Node, LinkIndex, false, Degrees, PlannedNodes, OutRoads);
			}
		}
	}
	// What is left runs through plain nodes only: rings.
	for (int32 LinkIndex = 0; LinkIndex < Links.Num(); ++LinkIndex)
	{
		if (!bLinkUsed[LinkIndex])
		{
			TraceChain(Links[LinkIndex].A, LinkIndex, true, Degrees, PlannedNodes, OutRoads);
		}
	}
}

void FKestraneNetworkPlanner::TraceChain(int32 StartNode, int32 FirstLink, bool bClosedLoopPass, const TArray<int32>& Degrees, const TArray<FKestranePlannedNode>& PlannedNodes, TArray<FKestranePlannedRoad>& OutRoads)
{
	FKestranePlannedRoad& Road = OutRoads.AddDefaulted_GetRef();
	Road.StartNode = StartNode;
	int32 Node = StartNode;
	int32 LinkIndex = FirstLink;
	int32 Count = 0;
	int32 TownStreets = 0;
	int32 TreeLinks = 0;
	while (LinkIndex >= 0 && !bLinkUsed[LinkIndex])
	{
		// Marked before moving on, so no link is laid twice and the walk ends even on a ring.
		bLinkUsed[LinkIndex] = true;
		const FLink& Link = Links[LinkIndex];
		const TArray<FVector> Points = Link.A == Node ? Link.Points : Reversed(Link.Points);
		// Each later link begins at the point where the last one ended, so that point is skipped:
		// links of 5 and 4 points give 8.
		for (int32 Index = Road.Points.IsEmpty() ? 0 : 1; Index < Points.Num(); ++Index)
		{
			Road.Points.Add(Points[Index]);
		}
		++Count;
		TownStreets += Link.bTownStreet ? 1 : 0;
		TreeLinks += Link.bTree ? 1 : 0;
		Node = Link.Other(Node);

		LinkIndex = -1;
		// The road runs on only through plain nodes with two links, where at most one unused link
		// remains. Dead ends, junctions and roundabouts end it.
		if (Degrees[Node] == 2 && PlannedNodes[Node].Kind == KindNone)
		{
			for (int32 Next = 0; Next < Links.Num(); ++Next)
			{
				if (!bLinkUsed[Next] && Links[Next].Touches(Node))
				{
					LinkIndex = Next;
					break;
				}
			}
		}
	}
	Road.EndNode = Node;
	// One link outside town is enough to lose the town profile. Otherwise, 2 tree links of 5 give
	// a secondary road, while 2 of 4 are a tie and give a main road.
	Road.ProfileIndex = TownStreets == Count ? ProfileTown : (2 * TreeLinks < Count ? ProfileSecondary : ProfileMain);
	if (bClosedLoopPass && Road.EndNode == Road.StartNode)
	{
		Road.bClosedLoop = true;
		if (Road.Points.Num() >= 2)
		{
			// The ring's last point repeats its first, and the closed loop flag already joins the
			// two.
			Road.Points.Pop();
		}
	}
}
