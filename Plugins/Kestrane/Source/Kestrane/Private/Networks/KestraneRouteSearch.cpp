#include "Networks/KestraneRouteSearch.h"

#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"
#include "Networks/KestraneHeightGrid.h"
#include "Road/KestraneHeights.h"
#include "Road/KestranePathSample.h"

#include <cmath>
#include <limits>

namespace
{
	/** Travel headings: steps of whole cells, neighbouring directions counter-clockwise from east. */
	constexpr int32 NumHeadings = 16;
	constexpr int32 HeadingSteps[NumHeadings][2] = {
		{ 1, 0 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 0, 1 }, { -1, 2 }, { -1, 1 }, { -2, 1 },
		{ -1, 0 }, { -2, -1 }, { -1, -1 }, { -1, -2 }, { 0, -1 }, { 1, -2 }, { 1, -1 }, { 2, -1 },
	};

	/** A step turns by at most this many headings either way (135 degrees). */
	constexpr int32 MaxTurn = 6;

	/** Grades below one percent would make every slope an overshoot. */
	constexpr float MinMaxGrade = 0.01f;
	/** Each cm of a step steeper than the grade limit costs this much more per unit of overshoot ratio. */
	constexpr float OverGradeCost = 30.0f;
	/** Turning costs this share of L squared cells. */
	constexpr float TurnCostScale = 0.25f;

	/** Route points over water sit this far above the water level, cm. */
	constexpr float WaterClearance = 50.0f;
	/** Steps shorter than this measure grades over it, cm. */
	constexpr double MinGradeStep = 1.0;

	/** Resampled points come about 1 / 0.4 = 2.5 cells apart. */
	constexpr float ResamplePerCell = 0.4f;
	/** Segments this short (squared, cm^2) project every point onto their start. */
	constexpr float MinSimplifySegmentSquared = 1e-4f;

	/** A turn summing past this within the window is a hairpin, degrees. */
	constexpr float SwitchbackAngle = 120.0f;
	/** The hairpin window, in cells. */
	constexpr float SwitchbackWindowCells = 3.0f;

	/** Ends farther than this from the ground are not blended into, cm. */
	constexpr float MaxBlendGap = 5000.0f;
	/** The end correction fades over a quarter of the route, at most this far, cm. */
	constexpr float MaxBlendLength = 4000.0f;
	constexpr float BlendShare = 0.25f;

	/** Grid cells on every side of the search box, at least. */
	constexpr float MinSearchMarginCells = 6.0f;
	/** Cells per axis of a search grid. */
	constexpr int32 SearchGridCells = 255;

	/**
	 * The open list: a binary min-heap of (priority, state). Its tie rules are part of the search's
	 * result: on flat ground many lines cost the same, and the order of equal pops picks one.
	 */
	class FRouteHeap
	{
	public:
		struct FEntry
		{
			float Priority = 0.0f;
			int32 State = 0;
		};

		bool IsEmpty() const { return Entries.IsEmpty(); }

		/** Moves the new entry up while its parent's priority is strictly greater. */
		void Push(float Priority, int32 State)
		{
			int32 Index = Entries.Add(FEntry{ Priority, State });
			while (Index > 0)
			{
				const int32 Parent = (Index - 1) / 2;
				if (!(Entries[Parent].Priority > Priority))
				{
					break;
				}
				Entries[Index] = Entries[Parent];
				Index = Parent;
			}
			Entries[Index] = FEntry{ Priority, State };
		}

		/** Takes the root; the last entry moves down past the smaller child (the right one on ties) while it is greater. */
		FEntry Pop()
		{
			const FEntry Top = Entries[0];
			const FEntry Last = Entries.Pop(false);
			const int32 Num = Entries.Num();
			if (Num > 0)
			{
				int32 Index = 0;
				while (true)
				{
					const int32 Left = 2 * Index + 1;
					if (Left >= Num)
					{
						break;
					}
					const int32 Right = Left + 1;
					const int32 Child = (Right < Num && Entries[Right].Priority <= Entries[Left].Priority) ? Right : Left;
					if (!(Last.Priority > Entries[Child].Priority))
					{
						break;
					}
					Entries[Index] = Entries[Child];
					Index = Child;
				}
				Entries[Index] = Last;
			}
			return Top;
		}

	private:
		TArray<FEntry> Entries;
	};

	/** The nodes a step may enter, both corners included. */
	struct FNodeBounds
	{
		FIntPoint Min;
		FIntPoint Max;

		bool Contains(int32 X, int32 Y) const { return X >= Min.X && X <= Max.X && Y >= Min.Y && Y <= Max.Y; }
	};

	/** Straight-line distance between two nodes, cm: the search's heuristic. */
	float NodeDistance(int32 AX, int32 AY, int32 BX, int32 BY, float CellSize)
	{
		const float DX = static_cast<float>(AX - BX);
		const float DY = static_cast<float>(AY - BY);
		return std::sqrt(DX * DX + DY * DY) * CellSize;
	}

	/** The weights of one search, read once. */
	struct FStepCosts
	{
		float MaxGrade = MinMaxGrade;
		float SlopePenalty = 0.0f;
		float TurnPenalty = 0.0f;
		float WetExtra = 0.0f;
		bool bAvoidWater = false;
		float WaterLevel = 0.0f;
	};

	/** Cost of one step from node (X, Y) along Heading after a turn of Turn headings. */
	float StepCost(const FKestraneHeightGrid& Grid, const FStepCosts& Costs, int32 X, int32 Y, int32 Heading, int32 Turn)
	{
		const int32 DX = HeadingSteps[Heading][0];
		const int32 DY = HeadingSteps[Heading][1];
		const int32 NX = X + DX;
		const int32 NY = Y + DY;
		const float Here = Grid.Heights[Grid.NodeIndex(X, Y)];
		const int32 NeighbourIndex = Grid.NodeIndex(NX, NY);
		const float There = Grid.Heights[NeighbourIndex];
		const float Run = std::sqrt(static_cast<float>(DX * DX + DY * DY)) * Grid.CellSize;

		float Slope = FMath::Abs(There - Here) / Run;
		bool bWet = (Costs.bAvoidWater && There < Costs.WaterLevel) || !Grid.bValid[NeighbourIndex];
		if (FMath::Abs(DX) + FMath::Abs(DY) == 3)
		{
			// A knight step passes between two nodes: its steeper half decides, and its middle can be wet.
			const FVector2D Middle = (Grid.NodePosition(X, Y) + Grid.NodePosition(NX, NY)) * 0.5f;
			const float MiddleHeight = Grid.HeightAt(Middle);
			Slope = FMath::Max(FMath::Abs(MiddleHeight - Here), FMath::Abs(There - MiddleHeight)) * 2.0f / Run;
			bWet = bWet || (Costs.bAvoidWater && MiddleHeight < Costs.WaterLevel);
		}

		float Cost = (Slope * Slope * Costs.SlopePenalty + 1.0f) * Run;
		if (Slope > Costs.MaxGrade)
		{
			Cost += Slope / Costs.MaxGrade * OverGradeCost * Run;
		}
		if (bWet)
		{
			Cost += Costs.WetExtra * Run;
		}
		if (Turn != 0)
		{
			Cost += TurnCostScale * static_cast<float>(Turn * Turn) * Grid.CellSize * Costs.TurnPenalty;
		}
		return Cost;
	}

	/**
	 * Best-first search over (node, heading) states from Start to Goal. Returns the node positions
	 * of the found line, start first; empty when Start is Goal or the goal cannot be reached.
	 */
	TArray<FVector2D> SearchNodes(const FKestraneHeightGrid& Grid, const FIntPoint& Start, const FIntPoint& Goal, const FNodeBounds& Bounds, const FStepCosts& Costs)
	{
		TArray<FVector2D> Path;
		if (Start == Goal)
		{
			return Path;
		}
		const int32 NumStates = Grid.NumX * Grid.NumY * NumHeadings;
		TBitArray<> Closed(false, NumStates);
		TArray<float> Cost;
		Cost.Init(std::numeric_limits<float>::max(), NumStates);
		TArray<int32> Parent;
		Parent.Init(-1, NumStates);
		FRouteHeap Open;

		const int32 StartNode = Grid.NodeIndex(Start.X, Start.Y);
		const int32 GoalNode = Grid.NodeIndex(Goal.X, Goal.Y);
		const float StartPriority = NodeDistance(Start.X, Start.Y, Goal.X, Goal.Y, Grid.CellSize);
		for (int32 Heading = 0; Heading < NumHeadings; ++Heading)
		{
			Cost[StartNode * NumHeadings + Heading] = 0.0f;
			Open.Push(StartPriority, StartNode * NumHeadings + Heading);
		}

		int32 GoalState = -1;
		while (!Open.IsEmpty())
		{
			const int32 State = Open.Pop().State;
			if (Closed[State])
			{
				continue;
			}
			Closed[State] = true;
			const int32 Node = State / NumHeadings;
			if (Node == GoalNode)
			{
				GoalState = State;
				break;
			}
			const int32 Heading = State % NumHeadings;
			const int32 X = Node % Grid.NumX;
			const int32 Y = Node / Grid.NumX;
			// Each start heading goes straight on: the start itself costs no turn.
			const int32 Turns = Node == StartNode ? 0 : MaxTurn;
			for (int32 Turn = -Turns; Turn <= Turns; ++Turn)
			{
				const int32 NewHeading = (Heading + Turn + NumHeadings) % NumHeadings;
				const int32 NX = X + HeadingSteps[NewHeading][0];
				const int32 NY = Y + HeadingSteps[NewHeading][1];
				if (!Bounds.Contains(NX, NY))
				{
					continue;
				}
				const float NewCost = Cost[State] + StepCost(Grid, Costs, X, Y, NewHeading, Turn);
				const int32 NewState = Grid.NodeIndex(NX, NY) * NumHeadings + NewHeading;
				if (NewCost < Cost[NewState])
				{
					Cost[NewState] = NewCost;
					Parent[NewState] = State;
					Open.Push(NewCost + NodeDistance(NX, NY, Goal.X, Goal.Y, Grid.CellSize), NewState);
				}
			}
		}

		// Walked back from the goal, then turned around.
		for (int32 State = GoalState; State >= 0; State = Parent[State])
		{
			const int32 Node = State / NumHeadings;
			Path.Add(Grid.NodePosition(Node % Grid.NumX, Node / Grid.NumX));
			if (Node == StartNode)
			{
				break;
			}
		}
		for (int32 Low = 0, High = Path.Num() - 1; Low < High; ++Low, --High)
		{
			Swap(Path[Low], Path[High]);
		}
		return Path;
	}

	float DistanceToSegment(const FVector2D& Point, const FVector2D& A, const FVector2D& B)
	{
		const FVector2D Segment = B - A;
		const float LengthSquared = Segment.SizeSquared();
		const float T = LengthSquared <= MinSimplifySegmentSquared ? 0.0f : FMath::Clamp(FVector2D::DotProduct(Point - A, Segment) / LengthSquared, 0.0f, 1.0f);
		return (Point - (A + Segment * T)).Size();
	}

	/** Douglas-Peucker: keeps the first and last point and every point that strays more than Tolerance from the line kept around it. */
	TArray<FVector2D> SimplifyLine(const TArray<FVector2D>& Points, float Tolerance)
	{
		const int32 Num = Points.Num();
		TArray<bool> Keep;
		Keep.Init(false, Num);
		Keep[0] = true;
		Keep[Num - 1] = true;
		TArray<FIntPoint> Stack;
		Stack.Add(FIntPoint(0, Num - 1));
		while (!Stack.IsEmpty())
		{
			const FIntPoint Pair = Stack.Pop(false);
			int32 Farthest = -1;
			float FarthestDistance = -1.0f;
			for (int32 Index = Pair.X + 1; Index < Pair.Y; ++Index)
			{
				const float Distance = DistanceToSegment(Points[Index], Points[Pair.X], Points[Pair.Y]);
				if (Distance > FarthestDistance)
				{
					FarthestDistance = Distance;
					Farthest = Index;
				}
			}
			if (Farthest >= 0 && FarthestDistance > Tolerance)
			{
				Keep[Farthest] = true;
				Stack.Add(FIntPoint(Pair.X, Farthest));
				Stack.Add(FIntPoint(Farthest, Pair.Y));
			}
		}
		TArray<FVector2D> Kept;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			if (Keep[Index])
			{
				Kept.Add(Points[Index]);
			}
		}
		return Kept;
	}

	/** Splits every segment into equal steps of at most 2.5 cells. */
	TArray<FVector2D> ResampleLine(const TArray<FVector2D>& Line, float CellSize)
	{
		TArray<FVector2D> Points;
		for (int32 Index = 0; Index + 1 < Line.Num(); ++Index)
		{
			const FVector2D A = Line[Index];
			const FVector2D B = Line[Index + 1];
			const int32 Steps = FMath::Max(static_cast<int32>(std::ceil(ResamplePerCell * (B - A).Size() / CellSize)), 1);
			for (int32 Step = 0; Step < Steps; ++Step)
			{
				Points.Add(A + (B - A) * (static_cast<float>(Step) / Steps));
			}
		}
		Points.Add(Line.Last());
		return Points;
	}

	/** Path samples on the ground (raised over water), with the ground and water statistics. */
	TArray<FKestranePathSample> SampleRouteHeights(const FKestraneHeightGrid& Grid, const TArray<FVector2D>& Points, bool bAvoidWater, float WaterLevel, FKestraneRoute& OutRoute)
	{
		TArray<FKestranePathSample> Samples;
		Samples.Reserve(Points.Num());
		double Distance = 0.0;
		float PreviousGround = 0.0f;
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			const float Ground = Grid.HeightAt(Points[Index]);
			const bool bOnWater = bAvoidWater && Ground < WaterLevel;
			if (Index > 0)
			{
				const double Step = (Points[Index] - Points[Index - 1]).Size();
				Distance += Step;
				const float Grade = static_cast<float>(FMath::Abs(Ground - PreviousGround) / FMath::Max(Step, MinGradeStep) * 100.0);
				OutRoute.SteepestGroundGradePercent = FMath::Max(OutRoute.SteepestGroundGradePercent, Grade);
				if (bOnWater)
				{
					OutRoute.WaterLength += static_cast<float>(Step);
				}
			}
			FKestranePathSample& Sample = Samples.AddDefaulted_GetRef();
			Sample.Distance = Distance;
			Sample.Location = FVector(Points[Index], bOnWater ? WaterLevel + WaterClearance : Ground);
			PreviousGround = Ground;
		}
		OutRoute.Length = static_cast<float>(Distance);
		return Samples;
	}

	/** Steepest grade between consecutive points, percent, over horizontal distance. */
	float SteepestGrade(const TArray<FVector>& Points)
	{
		float Steepest = 0.0f;
		double Distance = 0.0;
		for (int32 Index = 1; Index < Points.Num(); ++Index)
		{
			const double Step = FVector2D(Points[Index] - Points[Index - 1]).Size();
			Distance += Step;
			Steepest = FMath::Max(Steepest, static_cast<float>(FMath::Abs(Points[Index].Z - Points[Index - 1].Z) / FMath::Max(Step, MinGradeStep) * 100.0));
		}
		return Steepest;
	}

	FVector2D Direction(const FVector2D& From, const FVector2D& To)
	{
		const FVector2D Delta = To - From;
		const float LengthSquared = Delta.SizeSquared();
		return LengthSquared <= 1e-8f ? FVector2D::ZeroVector : Delta / std::sqrt(LengthSquared);
	}

	/** Hairpins: turns that sum past 120 degrees within three cells of walking, each counted once. */
	int32 CountSwitchbacks(const TArray<FVector2D>& Line, float CellSize)
	{
		const int32 Num = Line.Num();
		const double Window = SwitchbackWindowCells * CellSize;
		int32 Count = 0;
		int32 J = 1;
		while (J + 1 < Num)
		{
			FVector2D Previous = Direction(Line[J - 1], Line[J]);
			double Sum = 0.0;
			double Walked = 0.0;
			int32 Next = J + 1;
			for (int32 Segment = J; Segment + 1 < Num; ++Segment)
			{
				const FVector2D Current = Direction(Line[Segment], Line[Segment + 1]);
				const float Angle = FMath::RadiansToDegrees(std::acos(FMath::Clamp(FVector2D::DotProduct(Previous, Current), -1.0f, 1.0f)));
				Sum += FVector2D::CrossProduct(Previous, Current) >= 0.0f ? Angle : -Angle;
				if (FMath::Abs(Sum) > SwitchbackAngle)
				{
					++Count;
					Next = Segment + 1;
					break;
				}
				Walked += (Line[Segment + 1] - Line[Segment]).Size();
				Previous = Current;
				if (Walked >= Window)
				{
					break;
				}
			}
			J = Next;
		}
		return Count;
	}
}

bool FindRouteOnGrid(const FKestraneHeightGrid& Grid, const FVector2D& Start2D, const FVector2D& End2D, const FKestraneRouteSettings& Settings, float WaterLevel,
	FKestraneRoute& OutRoute, const TOptional<FIntPoint>& MinCell, const TOptional<FIntPoint>& MaxCell)
{
	OutRoute = FKestraneRoute();
	if (!Grid.IsConsistent())
	{
		return false;
	}

	FStepCosts Costs;
	Costs.MaxGrade = FMath::Max(Settings.MaxGradePercent * 0.01f, MinMaxGrade);
	Costs.SlopePenalty = Settings.SlopePenalty;
	Costs.TurnPenalty = Settings.TurnPenalty;
	Costs.WetExtra = FMath::Max(Settings.WaterCost - 1.0f, 0.0f);
	Costs.bAvoidWater = Settings.bAvoidWater;
	Costs.WaterLevel = WaterLevel;

	FNodeBounds Bounds;
	Bounds.Min = MinCell.Get(FIntPoint(0, 0));
	Bounds.Min = FIntPoint(FMath::Max(Bounds.Min.X, 0), FMath::Max(Bounds.Min.Y, 0));
	Bounds.Max = MaxCell.Get(FIntPoint(Grid.NumX - 1, Grid.NumY - 1));
	Bounds.Max = FIntPoint(FMath::Min(Bounds.Max.X, Grid.NumX - 1), FMath::Min(Bounds.Max.Y, Grid.NumY - 1));

	TArray<FVector2D> Path = SearchNodes(Grid, Grid.NearestNode(Start2D), Grid.NearestNode(End2D), Bounds, Costs);
	OutRoute.bFound = Path.Num() >= 2;
	if (!OutRoute.bFound)
	{
		Path = { Start2D, End2D };
	}
	Path[0] = Start2D;
	Path.Last() = End2D;

	const TArray<FVector2D> Line = Path.Num() > 2 ? SimplifyLine(Path, Settings.Simplify * Grid.CellSize) : Path;
	TArray<FKestranePathSample> Samples = SampleRouteHeights(Grid, ResampleLine(Line, Grid.CellSize), Settings.bAvoidWater, WaterLevel, OutRoute);

	TArray<uint8> Pinned;
	Pinned.Init(0, Samples.Num());
	Pinned[0] = 1;
	Pinned.Last() = 1;
	SmoothHeights(Samples, Settings.HeightSmoothing, &Pinned);
	LimitGrade(Samples, Costs.MaxGrade, &Pinned);

	OutRoute.Points.Reserve(Samples.Num());
	for (const FKestranePathSample& Sample : Samples)
	{
		OutRoute.Points.Add(Sample.Location);
	}
	OutRoute.SteepestGradePercent = SteepestGrade(OutRoute.Points);
	if (Line.Num() > 2)
	{
		OutRoute.Switchbacks = CountSwitchbacks(Line, Grid.CellSize);
	}
	return OutRoute.bFound;
}

bool FindTerrainRoute(UWorld* World, const FVector& Start, const FVector& End, const FKestraneRouteSettings& Settings, FKestraneRoute& OutRoute)
{
	OutRoute = FKestraneRoute();
	if (!World)
	{
		return false;
	}
	const FVector2D Start2D(Start);
	const FVector2D End2D(End);
	const float Margin = FMath::Max((End2D - Start2D).Size() * Settings.SearchMargin, MinSearchMarginCells * Settings.CellSize);
	const FVector2D Min(FMath::Min(Start.X, End.X) - Margin, FMath::Min(Start.Y, End.Y) - Margin);
	const FVector2D Max(FMath::Max(Start.X, End.X) + Margin, FMath::Max(Start.Y, End.Y) + Margin);
	FKestraneHeightGrid Grid;
	Grid.Build(World, Min, Max, Settings.CellSize, SearchGridCells);
	const float WaterLevel = Settings.bOverrideWaterLevel ? Settings.WaterLevel : GetWaterLevel(World);
	FindRouteOnGrid(Grid, Start2D, End2D, Settings, WaterLevel, OutRoute);

	TArray<FVector>& Points = OutRoute.Points;
	if (Points.Num() > 1 && FMath::Abs(Start.Z - Grid.HeightAt(Start2D)) < MaxBlendGap && FMath::Abs(End.Z - Grid.HeightAt(End2D)) < MaxBlendGap)
	{
		// The correction to each given height fades out over Fade from its end.
		const double Length = OutRoute.Length;
		const double Fade = FMath::Max(FMath::Min(Length * BlendShare, static_cast<double>(MaxBlendLength)), 1.0);
		const float StartCorrection = Start.Z - Points[0].Z;
		const float EndCorrection = End.Z - Points.Last().Z;
		double Distance = 0.0;
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			if (Index > 0)
			{
				Distance += FVector2D(Points[Index] - Points[Index - 1]).Size();
			}
			const double EndWeight = 1.0 - FMath::Clamp((Length - Distance) / Fade, 0.0, 1.0);
			const double StartWeight = 1.0 - FMath::Clamp(Distance / Fade, 0.0, 1.0);
			Points[Index].Z += static_cast<float>(EndWeight * EndCorrection + StartWeight * StartCorrection);
		}
		// The blend can steepen the ends beyond the grade limit; the report must show the road as laid.
		OutRoute.SteepestGradePercent = SteepestGrade(Points);
	}
	return OutRoute.bFound;
}
