#include "Ground/KestraneGroundShape.h"

#include "Common/KestraneChecksum.h"
#include "Road/KestranePath.h"

#include <limits>

namespace
{
	/** Nothing is farther than this: the starting best distance of every search. */
	constexpr float NoDistance = std::numeric_limits<float>::max();

	/** A segment or edge no longer than this (squared, cm^2) is a point: projections onto it give 0. */
	constexpr float DegenerateLengthSquared = 0.0001f;

	/** Offsets and directions of the abutment falloff with a squared length at most this count as zero. */
	constexpr float ZeroDirectionSquared = 1.e-8f;

	/** The reach is padded so that a point just beyond the falloff still counts as near the shape, cm. */
	constexpr float ReachPadding = 50.0f;

	/** A polygon's target reaches its BaseHeight this far inside the outline, cm; its bounds grow by as much. */
	constexpr float PolygonBlendDepth = 400.0f;

	/** Grid cells are at least this wide, cm... */
	constexpr float MinGridCellSize = 1000.0f;

	/** ...and doubled until neither side has more than this many: long roads get larger cells, not more. */
	constexpr float MaxGridCellsPerSide = 512.0f;

	/** The falloff side slope is held to this range, degrees: flatter needs endless width, steeper none. */
	constexpr float MinSideSlope = 5.0f;
	constexpr float MaxSideSlope = 85.0f;

	/** The falloff is this much wider than the side slope alone would need, for a softer blend. */
	constexpr float FalloffWidthPerSlopeRun = 1.5f;

	/** Beyond its banks a channel blends out from this height above its centre line, cm. */
	constexpr float ChannelRimHeight = 40.0f;

	/** Towards a bridge, an abutment's falloff shortens to the drop it spans, held to this range, cm. */
	constexpr float AbutmentMinDrop = 400.0f;
	constexpr float AbutmentMaxDrop = 1200.0f;

	/** A stamp takes its target fully over this share of its radius. */
	constexpr float StampFlatShare = 0.57f;

	/** 1 / StampFlatShare: a stamp whose flat part must cover a width gets this radius per cm of it. */
	constexpr float StampRadiusPerFlat = 1.754386f;

	/** Stamps along a road are never closer than this, cm: bounds the stamp count of narrow roads. */
	constexpr double MinStampSpacing = 50.0;

	/** The stamp spacing factor is held to this range of the stamp radius. */
	constexpr float MinSpacingFactor = 0.1f;
	constexpr float MaxSpacingFactor = 1.0f;

	/** A channel stamp sits this share of the channel depth below the centre line: a circle cannot hold the bed's curve. */
	constexpr float ChannelStampDepthShare = 0.6f;

	/** Where one segment passes closest to a point. */
	struct FSegmentMeasure
	{
		/** Position along the segment, 0 to 1. */
		float T = 0.0f;
		/** The closest point on the segment. */
		FVector2D Closest = FVector2D::ZeroVector;
		float CentreDistance = 0.0f;
		/** Distance beyond the flat part, negative on it. */
		float Beyond = NoDistance;
		/** Signed offset from the centre line, positive to the right of the direction of travel. */
		float Lateral = 0.0f;
	};

	FSegmentMeasure MeasureSegment(const FKestraneShapeSegment& Segment, const FVector2D& Point)
	{
		const FVector2D Delta = Segment.EndPoint - Segment.StartPoint;
		const float LengthSquared = Delta.SizeSquared();
		const bool bDegenerate = LengthSquared <= DegenerateLengthSquared;

		FSegmentMeasure Measure;
		Measure.T = bDegenerate ? 0.0f : FMath::Clamp(((Point - Segment.StartPoint) | Delta) / LengthSquared, 0.0f, 1.0f);
		Measure.Closest = Segment.StartPoint + Delta * Measure.T;
		const FVector2D Offset = Point - Measure.Closest;
		Measure.CentreDistance = Offset.Size();
		Measure.Beyond = Measure.CentreDistance - FMath::Lerp(Segment.StartFlatHalfWidth, Segment.EndFlatHalfWidth, Measure.T);
		// A segment without length measures its lateral offset as if it pointed along +X.
		const FVector2D Direction = bDegenerate ? FVector2D(1.0f, 0.0f) : Delta / FMath::Sqrt(LengthSquared);
		Measure.Lateral = Offset.Y * Direction.X - Offset.X * Direction.Y;
		return Measure;
	}

	float CentreHeight(const FKestraneShapeSegment& Segment, const FSegmentMeasure& Measure)
	{
		return FMath::Lerp(Segment.StartZ, Segment.EndZ, Measure.T);
	}

	/** The centre height tilted by the bank across the flat part, held level beyond it. */
	float BankedTarget(const FKestraneShapeSegment& Segment, const FSegmentMeasure& Measure)
	{
		const float Flat = FMath::Lerp(Segment.StartFlatHalfWidth, Segment.EndFlatHalfWidth, Measure.T);
		const float Bank = FMath::Lerp(Segment.StartBank, Segment.EndBank, Measure.T);
		return FMath::Clamp(Measure.Lateral, -Flat, Flat) * Bank + CentreHeight(Segment, Measure);
	}

	/** Normalised, or zero at a squared length of at most ZeroDirectionSquared. */
	FVector2D DirectionOrZero(const FVector2D& Vector)
	{
		const float LengthSquared = Vector.SizeSquared();
		return LengthSquared <= ZeroDirectionSquared ? FVector2D::ZeroVector : Vector / FMath::Sqrt(LengthSquared);
	}

	/** The outline height of a polygon point; points without an entry take BaseHeight. */
	float OutlineHeight(const FKestraneShapePolygon& Polygon, int32 Index)
	{
		return Polygon.OutlineHeights.IsValidIndex(Index) ? Polygon.OutlineHeights[Index] : Polygon.BaseHeight;
	}

	/** Even-odd test against the closed outline. */
	bool IsInsideOutline(const TArray<FVector2D>& Outline, const FVector2D& Point)
	{
		bool bInside = false;
		for (int32 I = 0, J = Outline.Num() - 1; I < Outline.Num(); J = I++)
		{
			const FVector2D& A = Outline[I];
			const FVector2D& B = Outline[J];
			if ((Point.Y < A.Y) != (Point.Y < B.Y) && Point.X < (Point.Y - A.Y) * (B.X - A.X) / (B.Y - A.Y) + A.X)
			{
				bInside = !bInside;
			}
		}
		return bInside;
	}

	/** The largest carriageway plus flat half width of a segment's two ends, plus the reach: how far it can affect the ground. */
	float SegmentExtent(const FKestraneShapeSegment& Segment, float Reach)
	{
		return FMath::Max(Segment.StartCarriagewayHalfWidth, Segment.EndCarriagewayHalfWidth)
			+ FMath::Max(Segment.StartFlatHalfWidth, Segment.EndFlatHalfWidth) + Reach;
	}

	int32 CellIndex(float Coordinate, float Origin, float CellSize, int32 Cells)
	{
		return FMath::Clamp(FMath::FloorToInt((Coordinate - Origin) / CellSize), 0, Cells - 1);
	}
}

void FKestraneGroundShape::Reset()
{
	Segments.Reset();
	Polygons.Reset();
	Bounds = FBox2D(ForceInit);
	GridCellsX = 0;
	GridCellsY = 0;
	GridCells.Reset();
	Reach = 0.0f;
}

void FKestraneGroundShape::Finalize()
{
	float Extent = Settings.Mode != EKestraneGroundMode::None ? FMath::Max(Settings.MaxFalloffWidth, Settings.FalloffWidth) : 0.0f;
	for (const FKestranePaintLayer& Layer : PaintLayers)
	{
		Extent = FMath::Max(Extent, Layer.OuterDistance + Layer.Falloff + Layer.EdgeNoise);
	}
	if (Settings.bClearFoliage)
	{
		Extent = FMath::Max(Extent, Settings.FoliageClearance);
	}
	Reach = Extent + ReachPadding;

	Bounds = FBox2D(ForceInit);
	float LargestFlat = 0.0f;
	for (const FKestraneShapeSegment& Segment : Segments)
	{
		const FVector2D Grow(SegmentExtent(Segment, Reach));
		Bounds += Segment.StartPoint - Grow;
		Bounds += Segment.StartPoint + Grow;
		Bounds += Segment.EndPoint - Grow;
		Bounds += Segment.EndPoint + Grow;
		LargestFlat = FMath::Max3(LargestFlat, Segment.StartFlatHalfWidth, Segment.EndFlatHalfWidth);
	}
	for (const FKestraneShapePolygon& Polygon : Polygons)
	{
		const FVector2D Grow(Polygon.Margin + Reach + PolygonBlendDepth);
		for (const FVector2D& Point : Polygon.Outline)
		{
			Bounds += Point - Grow;
			Bounds += Point + Grow;
		}
	}

	GridCellsX = 0;
	GridCellsY = 0;
	GridCells.Reset();
	if (!Bounds.bIsValid || Segments.Num() == 0)
	{
		return;
	}

	const FVector2D Size = Bounds.GetSize();
	float Cell = FMath::Max(LargestFlat + Reach, MinGridCellSize);
	while (Size.X / Cell > MaxGridCellsPerSide || Size.Y / Cell > MaxGridCellsPerSide)
	{
		Cell *= 2.0f;
	}
	GridCellSize = Cell;
	GridOrigin = Bounds.Min;
	GridCellsX = FMath::Max(FMath::CeilToInt(Size.X / Cell), 1);
	GridCellsY = FMath::Max(FMath::CeilToInt(Size.Y / Cell), 1);
	GridCells.SetNum(GridCellsX * GridCellsY);

	for (int32 Index = 0; Index < Segments.Num(); ++Index)
	{
		const FKestraneShapeSegment& Segment = Segments[Index];
		const float Grow = SegmentExtent(Segment, Reach);
		const int32 FirstColumn = CellIndex(FMath::Min(Segment.StartPoint.X, Segment.EndPoint.X) - Grow, GridOrigin.X, Cell, GridCellsX);
		const int32 LastColumn = CellIndex(FMath::Max(Segment.StartPoint.X, Segment.EndPoint.X) + Grow, GridOrigin.X, Cell, GridCellsX);
		const int32 FirstRow = CellIndex(FMath::Min(Segment.StartPoint.Y, Segment.EndPoint.Y) - Grow, GridOrigin.Y, Cell, GridCellsY);
		const int32 LastRow = CellIndex(FMath::Max(Segment.StartPoint.Y, Segment.EndPoint.Y) + Grow, GridOrigin.Y, Cell, GridCellsY);
		for (int32 Row = FirstRow; Row <= LastRow; ++Row)
		{
			for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
			{
				GridCells[Row * GridCellsX + Column].Add(Index);
			}
		}
	}
}

bool FKestraneGroundShape::Evaluate(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result) const
{
	Result = FKestraneGroundEval();
	if (!Bounds.bIsValid || !Bounds.IsInside(FVector2D(Location.X, Location.Y)))
	{
		return false;
	}

	FKestraneGroundEval SegmentResult;
	float SegmentDistance = NoDistance;
	const bool bSegments = EvaluateSegments(Location, GroundHeight, SegmentResult, SegmentDistance);

	FKestraneGroundEval PolygonResult;
	float PolygonDistance = NoDistance;
	const bool bPolygons = Polygons.Num() > 0 && EvaluatePolygons(Location, GroundHeight, PolygonResult, PolygonDistance);

	if (!bSegments && !bPolygons)
	{
		return false;
	}
	const bool bPolygonWins = bPolygons && (!bSegments || PolygonDistance < SegmentDistance);
	Result = bPolygonWins ? PolygonResult : SegmentResult;
	const float Distance = bPolygonWins ? PolygonDistance : SegmentDistance;

	// Outside Channel mode, Distance + ExtraFlatWidth is the distance beyond the road's outer edge.
	Result.bClearFoliageHere = Settings.bClearFoliage && Distance + Settings.ExtraFlatWidth <= Settings.FoliageClearance;
	Result.bInfluenced = Result.Weight > 0.0f || Result.bClearFoliageHere || Distance < Reach;
	return Result.bInfluenced;
}

bool FKestraneGroundShape::EvaluateSegments(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result, float& OutDistance) const
{
	Result = FKestraneGroundEval();
	if (GridCellsX <= 0 || GridCellsY <= 0)
	{
		return false;
	}
	const FVector2D Point(Location.X, Location.Y);
	const int32 Column = FMath::FloorToInt((Point.X - GridOrigin.X) / GridCellSize);
	const int32 Row = FMath::FloorToInt((Point.Y - GridOrigin.Y) / GridCellSize);
	if (Column < 0 || Column >= GridCellsX || Row < 0 || Row >= GridCellsY)
	{
		return false;
	}
	const TArray<int32>& Cell = GridCells[Row * GridCellsX + Column];

	int32 Nearest = INDEX_NONE;
	FSegmentMeasure NearestMeasure;
	int32 NearestGround = INDEX_NONE;
	FSegmentMeasure NearestGroundMeasure;
	for (const int32 Index : Cell)
	{
		const FSegmentMeasure Measure = MeasureSegment(Segments[Index], Point);
		if (Measure.Beyond < NearestMeasure.Beyond)
		{
			Nearest = Index;
			NearestMeasure = Measure;
		}
		if (!Segments[Index].bBridge && Measure.Beyond < NearestGroundMeasure.Beyond)
		{
			NearestGround = Index;
			NearestGroundMeasure = Measure;
		}
	}
	if (Nearest == INDEX_NONE)
	{
		return false;
	}

	const FKestraneShapeSegment& Segment = Segments[Nearest];
	const float CentreZ = CentreHeight(Segment, NearestMeasure);
	const float Banked = BankedTarget(Segment, NearestMeasure);
	Result.CentreDistance = NearestMeasure.CentreDistance;
	Result.EdgeDistance = NearestMeasure.CentreDistance - FMath::Lerp(Segment.StartCarriagewayHalfWidth, Segment.EndCarriagewayHalfWidth, NearestMeasure.T);
	Result.TargetHeight = Banked;
	OutDistance = NearestMeasure.Beyond;

	if (Segment.bBridge)
	{
		if (Settings.Mode != EKestraneGroundMode::Flatten)
		{
			Result.TargetHeight = GroundHeight;
			Result.Weight = 0.0f;
			return true;
		}

		// The nearest ground segment is the abutment: its flattening reaches in under the bridge.
		float AbutmentWeight = 0.0f;
		if (NearestGround != INDEX_NONE)
		{
			const FKestraneShapeSegment& Abutment = Segments[NearestGround];
			const float AbutmentTarget = BankedTarget(Abutment, NearestGroundMeasure);
			const float Beyond = NearestGroundMeasure.Beyond;
			AbutmentWeight = FalloffWeight(Beyond, GroundHeight, AbutmentTarget);
			if (GroundHeight < AbutmentTarget && Beyond > 0.0f)
			{
				// Along the road the falloff shortens to the drop it spans, so an embankment
				// does not run on under the deck; sideways it keeps its full width.
				const float Width = FalloffWidthForDrop(GroundHeight, AbutmentTarget);
				const float Drop = FMath::Clamp(AbutmentTarget - GroundHeight, AbutmentMinDrop, AbutmentMaxDrop);
				const FVector2D Away = DirectionOrZero(Point - NearestGroundMeasure.Closest);
				const FVector2D Along = DirectionOrZero(Abutment.EndPoint - Abutment.StartPoint);
				const float Alignment = FMath::Abs(Away | Along);
				const float Shortened = Width + (FMath::Min(Drop, Width) - Width) * Alignment;
				AbutmentWeight = Beyond >= Shortened ? 0.0f : 1.0f - SmoothStep01(Beyond / Shortened);
			}
			if (AbutmentWeight > 0.0f)
			{
				Result.Weight = AbutmentWeight;
				Result.TargetHeight = AbutmentTarget;
			}
		}

		if (BridgeClearance > 0.0f)
		{
			Result.UnderBridgeMaxHeight = (AbutmentWeight > 0.0f ? Result.TargetHeight : Banked) - BridgeClearance;
			const float Beyond = NearestMeasure.Beyond;
			const float Cap = Beyond <= 0.0f ? 1.0f : 1.0f - SmoothStep01(FMath::Min(Beyond / FMath::Max(Settings.FalloffWidth, 1.0f), 1.0f));
			Result.UnderBridgeWeight = (1.0f - AbutmentWeight) * Cap;
		}

		if (AbutmentWeight <= 0.0f)
		{
			Result.TargetHeight = GroundHeight;
			Result.Weight = 0.0f;
		}
		return true;
	}

	switch (Settings.Mode)
	{
	case EKestraneGroundMode::Channel:
	{
		const float Width = FMath::Max(ChannelHalfWidth + Settings.ChannelBankWidth, 1.0f);
		const float Centre = NearestMeasure.CentreDistance;
		if (Centre <= Width)
		{
			const float Across = Centre / Width;
			Result.TargetHeight = CentreZ - (1.0f - Across * Across) * Settings.ChannelDepth;
			Result.Weight = 1.0f;
		}
		else
		{
			Result.TargetHeight = CentreZ + ChannelRimHeight;
			Result.Weight = FalloffWeight(Centre - Width, GroundHeight, Result.TargetHeight);
		}
		break;
	}
	case EKestraneGroundMode::None:
		Result.Weight = 0.0f;
		break;
	default:
		Result.Weight = FalloffWeight(NearestMeasure.Beyond, GroundHeight, Banked);
		break;
	}
	return true;
}

bool FKestraneGroundShape::EvaluatePolygons(const FVector& Location, float GroundHeight, FKestraneGroundEval& Result, float& OutDistance) const
{
	Result = FKestraneGroundEval();
	OutDistance = NoDistance;
	const FVector2D Point(Location.X, Location.Y);
	bool bTaken = false;
	for (const FKestraneShapePolygon& Polygon : Polygons)
	{
		const TArray<FVector2D>& Outline = Polygon.Outline;
		if (Outline.Num() < 3)
		{
			continue;
		}
		const bool bInside = IsInsideOutline(Outline, Point);

		float EdgeDistance = NoDistance;
		float EdgeHeight = Polygon.BaseHeight;
		for (int32 I = 0, J = Outline.Num() - 1; I < Outline.Num(); J = I++)
		{
			const FVector2D Edge = Outline[I] - Outline[J];
			const float LengthSquared = Edge.SizeSquared();
			const float T = LengthSquared <= DegenerateLengthSquared ? 0.0f : FMath::Clamp(((Point - Outline[J]) | Edge) / LengthSquared, 0.0f, 1.0f);
			const float Distance = FVector2D::Distance(Point, Outline[J] + Edge * T);
			if (Distance < EdgeDistance)
			{
				EdgeDistance = Distance;
				EdgeHeight = FMath::Lerp(OutlineHeight(Polygon, J), OutlineHeight(Polygon, I), T);
			}
		}

		const float Signed = bInside ? -EdgeDistance : EdgeDistance;
		const float Beyond = Signed - Polygon.Margin;
		if (!(Beyond < OutDistance))
		{
			continue;
		}
		bTaken = true;
		OutDistance = Beyond;

		float Target = EdgeHeight;
		if (bInside)
		{
			Target = FMath::Lerp(EdgeHeight, Polygon.BaseHeight, FMath::Clamp(EdgeDistance / PolygonBlendDepth, 0.0f, 1.0f));
		}
		Result = FKestraneGroundEval();
		Result.EdgeDistance = Signed;
		Result.CentreDistance = FMath::Max(Signed + PolygonBlendDepth, 0.0f);
		Result.TargetHeight = Target;
		Result.Weight = Settings.Mode == EKestraneGroundMode::None ? 0.0f : FalloffWeight(Beyond, GroundHeight, Target);
	}
	return bTaken;
}

float FKestraneGroundShape::FalloffWidthForDrop(float HeightA, float HeightB) const
{
	const float Slope = FMath::Clamp(Settings.MaxSideSlope, MinSideSlope, MaxSideSlope);
	const float Width = FMath::Abs(HeightA - HeightB) * FalloffWidthPerSlopeRun / FMath::Tan(FMath::DegreesToRadians(Slope));
	if (FMath::IsNaN(Width))
	{
		return Settings.FalloffWidth;
	}
	return FMath::Clamp(Width, Settings.FalloffWidth, FMath::Max(Settings.MaxFalloffWidth, Settings.FalloffWidth));
}

float FKestraneGroundShape::FalloffWeight(float Distance, float HeightA, float HeightB) const
{
	if (Distance <= 0.0f || FMath::IsNaN(Distance))
	{
		return 1.0f;
	}
	const float Width = FalloffWidthForDrop(HeightA, HeightB);
	if (Distance >= Width)
	{
		return 0.0f;
	}
	return 1.0f - SmoothStep01(Distance / Width);
}

uint32 FKestraneGroundShape::GetHash() const
{
	FKestraneChecksum Checksum;
	Checksum.AddQuantized(Settings.Mode);
	Checksum.AddQuantized(Settings.ExtraFlatWidth);
	Checksum.AddQuantized(Settings.FalloffWidth);
	Checksum.AddQuantized(Settings.MaxSideSlope);
	Checksum.AddQuantized(Settings.MaxFalloffWidth);
	Checksum.AddQuantized(Settings.HeightOffset);
	Checksum.AddQuantized(Settings.ChannelDepth);
	Checksum.AddQuantized(Settings.ChannelBankWidth);
	Checksum.AddQuantized(Settings.bClearFoliage ? Settings.FoliageClearance : -1.0f);
	Checksum.AddQuantized(ChannelHalfWidth);
	Checksum.AddQuantized(static_cast<float>(GroundPriority));

	for (const FKestranePaintLayer& Layer : PaintLayers)
	{
		Checksum.AddRaw(GetTypeHash(Layer.LayerName.ToString()));
		Checksum.AddQuantized(Layer.From);
		Checksum.AddQuantized(Layer.InnerDistance);
		Checksum.AddQuantized(Layer.OuterDistance);
		Checksum.AddQuantized(Layer.Falloff);
		Checksum.AddQuantized(Layer.Strength);
		Checksum.AddQuantized(Layer.EdgeNoise);
	}

	for (const FKestraneShapeSegment& Segment : Segments)
	{
		Checksum.AddQuantized(Segment.StartPoint.X);
		Checksum.AddQuantized(Segment.StartPoint.Y);
		Checksum.AddQuantized(Segment.StartZ);
		Checksum.AddQuantized(Segment.StartFlatHalfWidth);
		Checksum.AddQuantized(Segment.StartCarriagewayHalfWidth);
		// Banks are slopes of a few percent: they are hashed to 1e-4 rather than to a tenth.
		Checksum.AddRaw(FMath::FloorToInt(Segment.StartBank * 10000.0f + 0.5f));
		Checksum.AddQuantized(Segment.bBridge != 0);
	}

	Checksum.AddQuantized(BridgeClearance);

	if (Segments.Num() > 0)
	{
		const FKestraneShapeSegment& Last = Segments.Last();
		Checksum.AddQuantized(Last.EndPoint.X);
		Checksum.AddQuantized(Last.EndPoint.Y);
		Checksum.AddQuantized(Last.EndZ);
	}

	for (const FKestraneShapePolygon& Polygon : Polygons)
	{
		Checksum.AddQuantized(Polygon.BaseHeight);
		Checksum.AddQuantized(Polygon.Margin);
		for (int32 Index = 0; Index < Polygon.Outline.Num(); ++Index)
		{
			Checksum.AddQuantized(Polygon.Outline[Index].X);
			Checksum.AddQuantized(Polygon.Outline[Index].Y);
			Checksum.AddQuantized(OutlineHeight(Polygon, Index));
		}
	}

	return Checksum.GetCrc();
}

void FKestraneGroundShape::MakeStamps(float SpacingFactor, TArray<FKestraneGroundStamp>& OutStamps) const
{
	OutStamps.Reset();
	if (Settings.Mode == EKestraneGroundMode::None)
	{
		return;
	}
	const float Factor = FMath::Clamp(SpacingFactor, MinSpacingFactor, MaxSpacingFactor);
	const float Sink = Settings.Mode == EKestraneGroundMode::Channel ? ChannelStampDepthShare * Settings.ChannelDepth : 0.0f;

	// Carry is where the next stamp falls, measured from the current segment's start, so the
	// spacing runs on across joins; a bridge restarts it at the next ground segment's start.
	double Carry = 0.0;
	for (const FKestraneShapeSegment& Segment : Segments)
	{
		const double Length = FVector2D::Distance(Segment.StartPoint, Segment.EndPoint);
		if (Segment.bBridge)
		{
			Carry = 0.0;
			continue;
		}
		while (Carry <= Length)
		{
			const float S = Length > 0.0 ? static_cast<float>(Carry / Length) : 0.0f;
			const float Flat = FMath::Lerp(Segment.StartFlatHalfWidth, Segment.EndFlatHalfWidth, S);
			const FVector2D Centre = FMath::Lerp(Segment.StartPoint, Segment.EndPoint, S);

			FKestraneGroundStamp& Stamp = OutStamps[OutStamps.AddDefaulted()];
			Stamp.Radius = FMath::Max(0.5f * Settings.FalloffWidth + Flat, StampRadiusPerFlat * Flat);
			Stamp.Location = FVector(Centre.X, Centre.Y, FMath::Lerp(Segment.StartZ, Segment.EndZ, S) - Sink);
			Stamp.FlatRadius = StampFlatShare * Stamp.Radius;
			Stamp.Strength = 1.0f;
			Stamp.bClearScatter = Settings.bClearFoliage;
			Stamp.Mode = Settings.Mode;
			Carry += FMath::Max(static_cast<double>(Stamp.Radius * Factor), MinStampSpacing);
		}
		Carry -= Length;
	}

	for (const FKestraneShapePolygon& Polygon : Polygons)
	{
		if (Polygon.Outline.Num() < 3)
		{
			continue;
		}
		FVector2D Mean = FVector2D::ZeroVector;
		for (const FVector2D& Point : Polygon.Outline)
		{
			Mean += Point;
		}
		Mean /= static_cast<float>(Polygon.Outline.Num());
		float Farthest = 0.0f;
		for (const FVector2D& Point : Polygon.Outline)
		{
			Farthest = FMath::Max(Farthest, FVector2D::Distance(Mean, Point));
		}

		FKestraneGroundStamp& Stamp = OutStamps[OutStamps.AddDefaulted()];
		Stamp.Location = FVector(Mean.X, Mean.Y, Polygon.BaseHeight + Settings.HeightOffset);
		Stamp.FlatRadius = Farthest + Polygon.Margin;
		Stamp.Radius = StampRadiusPerFlat * Stamp.FlatRadius;
		Stamp.Strength = 1.0f;
		Stamp.bClearScatter = Settings.bClearFoliage;
		// A junction always flattens, whatever its profile's mode says.
		Stamp.Mode = EKestraneGroundMode::Flatten;
	}
}
