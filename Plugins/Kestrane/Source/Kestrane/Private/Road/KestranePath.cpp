#include "Road/KestranePath.h"

#include <cmath>

namespace
{
	/** A component at most this large counts as zero: path frames and interpolation share it. */
	constexpr float NearlyZero = 1.e-4f;

	/** Flat directions with a squared XY length at most this are zero for curvature. */
	constexpr float FlatZeroSquared = 1.e-8f;

	/** Neighbours closer than this, cm, give no curvature: the heading change would blow up. */
	constexpr double MinCurvatureSpan = 1.0;

	/** Samples closer than this, cm, are one point for interpolation. */
	constexpr double MinInterpolationGap = 0.0001;

	/** Slices keep only samples more than this inside their ends, cm, so no sliver segment remains. */
	constexpr double SliceEndMargin = 0.5;

	/** Normalised (X, Y, 0), zero when the squared XY length is at most FlatZeroSquared. */
	FVector FlatDirection(const FVector& V)
	{
		const float SquareSum = V.X * V.X + V.Y * V.Y;
		if (SquareSum <= FlatZeroSquared)
		{
			return FVector::ZeroVector;
		}
		const float Scale = 1.0f / FMath::Sqrt(SquareSum);
		return FVector(V.X * Scale, V.Y * Scale, 0.0f);
	}

	/** A * (1 - T) + B * T: exact at both ends, so the two segments meeting at a sample agree there bit for bit. */
	float Blend(float A, float B, float T)
	{
		return A * (1.0f - T) + B * T;
	}

	FVector Blend(const FVector& A, const FVector& B, float T)
	{
		return A * (1.0f - T) + B * T;
	}

	/** The segment i with Distance[i] <= X <= Distance[i + 1]; needs at least two samples and X inside. */
	int32 FindSegment(const TArray<FKestranePathSample>& Samples, double X, const int32* Hint)
	{
		const int32 LastSegment = Samples.Num() - 2;
		if (Hint)
		{
			const int32 Tried = FMath::Clamp(*Hint, 0, LastSegment);
			if (Samples[Tried].Distance <= X && X <= Samples[Tried + 1].Distance)
			{
				return Tried;
			}
		}
		int32 Low = 0;
		int32 High = Samples.Num() - 1;
		while (High - Low > 1)
		{
			const int32 Middle = (Low + High) / 2;
			if (X >= Samples[Middle].Distance)
			{
				Low = Middle;
			}
			else
			{
				High = Middle;
			}
		}
		return Low;
	}
}

void UpdateFrames(TArray<FKestranePathSample>& Samples)
{
	const int32 Num = Samples.Num();
	FVector PreviousFlat(1.0f, 0.0f, 0.0f);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		FKestranePathSample& Sample = Samples[Index];
		FVector Tangent = FVector::ZeroVector;
		if (Num > 1)
		{
			Tangent = (Samples[FMath::Min(Index + 1, Num - 1)].Location - Samples[FMath::Max(Index - 1, 0)].Location).GetSafeNormal();
		}
		if (Tangent.IsNearlyZero(NearlyZero))
		{
			Tangent = Sample.Forward.IsNearlyZero(NearlyZero) ? PreviousFlat : Sample.Forward;
		}

		FVector Flat = FVector(Tangent.X, Tangent.Y, 0.0f).GetSafeNormal();
		if (Flat.IsNearlyZero(NearlyZero))
		{
			Flat = PreviousFlat;
			Tangent = PreviousFlat;
		}
		Sample.Forward = Tangent;
		PreviousFlat = Flat;

		const FVector FlatRight(-Flat.Y, Flat.X, 0.0f);
		const FVector TiltedUp = FVector(-Flat.X * Tangent.Z, -Flat.Y * Tangent.Z, Flat.X * Tangent.X + Flat.Y * Tangent.Y).GetSafeNormal();
		const float BankRadians = FMath::DegreesToRadians(Sample.Bank);
		const float CosBank = FMath::Cos(BankRadians);
		const float SinBank = FMath::Sin(BankRadians);
		Sample.Right = (FlatRight * CosBank - TiltedUp * SinBank).GetSafeNormal();
		Sample.Up = (FlatRight * SinBank + TiltedUp * CosBank).GetSafeNormal();
	}
}

void ComputeCurvature(TArray<FKestranePathSample>& Samples, float Window)
{
	const int32 Num = Samples.Num();
	if (Num <= 2)
	{
		for (FKestranePathSample& Sample : Samples)
		{
			Sample.Curvature = 0.0f;
		}
		return;
	}

	TArray<double> Raw;
	Raw.SetNum(Num);
	for (int32 Index = 0; Index < Num; ++Index)
	{
		const int32 Before = FMath::Max(Index - 1, 0);
		const int32 After = FMath::Min(Index + 1, Num - 1);
		const FVector P = FlatDirection(Samples[Before].Forward);
		const FVector N = FlatDirection(Samples[After].Forward);
		const float Angle = FMath::Atan2(P.X * N.Y - P.Y * N.X, P.X * N.X + P.Y * N.Y);
		const double Span = Samples[After].Distance - Samples[Before].Distance;
		Raw[Index] = Span > MinCurvatureSpan ? Angle / Span : 0.0;
	}

	// Distances ascend, so the window is a range that only moves forward: linear in the path.
	const double Half = FMath::Max(static_cast<double>(Window) * 0.5, 1.0);
	int32 First = 0;
	int32 Last = 0;
	for (int32 Index = 0; Index < Num; ++Index)
	{
		const double Centre = Samples[Index].Distance;
		while (First < Num && Samples[First].Distance < Centre - Half)
		{
			++First;
		}
		Last = FMath::Max(Last, First);
		while (Last < Num && Samples[Last].Distance <= Centre + Half)
		{
			++Last;
		}
		double WeightSum = 0.0;
		double Sum = 0.0;
		for (int32 Other = First; Other < Last; ++Other)
		{
			const double Weight = 1.0 - FMath::Abs(Samples[Other].Distance - Centre) / (Half + 1.0);
			WeightSum += Weight;
			Sum += Weight * Raw[Other];
		}
		Samples[Index].Curvature = static_cast<float>(WeightSum > 0.0 ? Sum / WeightSum : Raw[Index]);
	}
}

FKestranePathSample InterpolatePath(const TArray<FKestranePathSample>& Samples, double Distance, int32* Hint)
{
	const int32 Num = Samples.Num();
	if (Num == 0)
	{
		return FKestranePathSample();
	}
	if (Num == 1 || Distance <= Samples[0].Distance)
	{
		return Samples[0];
	}
	if (Distance >= Samples[Num - 1].Distance)
	{
		return Samples[Num - 1];
	}

	const int32 Index = FindSegment(Samples, Distance, Hint);
	if (Hint)
	{
		*Hint = Index;
	}
	const FKestranePathSample& A = Samples[Index];
	const FKestranePathSample& B = Samples[Index + 1];
	const double Gap = B.Distance - A.Distance;
	const float T = Gap > MinInterpolationGap ? static_cast<float>((Distance - A.Distance) / Gap) : 0.0f;

	FKestranePathSample Result;
	Result.Distance = Distance;
	Result.Location = Blend(A.Location, B.Location, T);
	Result.Forward = Blend(A.Forward, B.Forward, T).GetSafeNormal();
	Result.Right = Blend(A.Right, B.Right, T).GetSafeNormal();
	Result.Up = Blend(A.Up, B.Up, T).GetSafeNormal();
	if (Result.Right.IsNearlyZero(NearlyZero) || Result.Up.IsNearlyZero(NearlyZero))
	{
		Result.Right = A.Right;
		Result.Up = A.Up;
	}
	Result.WidthScale = Blend(A.WidthScale, B.WidthScale, T);
	Result.TaperScale = Blend(A.TaperScale, B.TaperScale, T);
	Result.Curvature = Blend(A.Curvature, B.Curvature, T);
	Result.Bank = Blend(A.Bank, B.Bank, T);
	Result.bBridge = T >= 0.5f ? B.bBridge : A.bBridge;
	Result.GroundZ = Blend(A.GroundZ, B.GroundZ, T);
	Result.bHasGround = A.bHasGround && B.bHasGround;
	return Result;
}

void SliceSamples(const TArray<FKestranePathSample>& Samples, int32 FirstIndex, int32 LastIndex, double From, double To, TArray<FKestranePathSample>& OutSlice)
{
	OutSlice.Reset();
	if (From >= To || Samples.Num() == 0)
	{
		return;
	}
	check(Samples.IsValidIndex(FirstIndex) && Samples.IsValidIndex(LastIndex));

	int32 Hint = FirstIndex;
	OutSlice.Add(InterpolatePath(Samples, From, &Hint));
	for (int32 Index = FirstIndex; Index <= LastIndex; ++Index)
	{
		const double Distance = Samples[Index].Distance;
		if (Distance > From + SliceEndMargin && Distance < To - SliceEndMargin)
		{
			OutSlice.Add(Samples[Index]);
		}
	}
	OutSlice.Add(InterpolatePath(Samples, To, &Hint));
}

float SmoothStep01(float T)
{
	const float X = FMath::Clamp(T, 0.0f, 1.0f);
	return 3.0f * X * X - 2.0f * X * X * X;
}

namespace
{
	/** Junction trims always leave at least this much road, cm. */
	constexpr double MinTrimmedLength = 100.0;

	/** A chunk break leaves at least this fraction of a chunk after it. */
	constexpr double MinLastChunkFraction = 0.25;

	/** A tapered end is this fraction of the full width. */
	constexpr float TaperMinScale = 0.08f;

	/** Tapers run over at least this length, cm. */
	constexpr float MinTaperLength = 50.0f;

	/** Crossing segments this nearly parallel (cross product of their XY spans, cm^2) never cross. */
	constexpr double ParallelCross = 0.0001;

	/** Crossing points this close, cm, are one crossing met at a shared sample by neighbouring segments. */
	constexpr double SameCrossingDistance = 1.0;

	/** The crossing grid's cells are as large as the largest segment box, and never smaller than this, cm. */
	constexpr double MinCrossingCell = 1.0;

	struct FFlatBox
	{
		float MinX = 0.0f;
		float MaxX = 0.0f;
		float MinY = 0.0f;
		float MaxY = 0.0f;

		bool Overlaps(const FFlatBox& Other) const
		{
			return MinX <= Other.MaxX && Other.MinX <= MaxX && MinY <= Other.MaxY && Other.MinY <= MaxY;
		}

		void Add(const FFlatBox& Other)
		{
			MinX = FMath::Min(MinX, Other.MinX);
			MaxX = FMath::Max(MaxX, Other.MaxX);
			MinY = FMath::Min(MinY, Other.MinY);
			MaxY = FMath::Max(MaxY, Other.MaxY);
		}
	};

	FFlatBox SegmentBox(const FVector& P0, const FVector& P1)
	{
		return FFlatBox{ FMath::Min(P0.X, P1.X), FMath::Max(P0.X, P1.X), FMath::Min(P0.Y, P1.Y), FMath::Max(P0.Y, P1.Y) };
	}

	/**
	 * The segments of a path listed by the cells of a square grid that their flat boxes touch.
	 * Cells are no smaller than the largest box, so a box touches at most four; a coordinate maps
	 * to its cell by floor, which keeps order, so boxes that overlap or touch always share the cell
	 * of a common point. Cells are found through a hash bucket, each bucket in segment order, so
	 * building and asking are linear in the number of entries, with no sort.
	 */
	class FSegmentGrid
	{
	public:
		explicit FSegmentGrid(const TArray<FFlatBox>& Boxes)
		{
			FFlatBox All;
			bool bAny = false;
			double LargestBox = 0.0;
			for (const FFlatBox& Box : Boxes)
			{
				if (IsListed(Box))
				{
					All = bAny ? All : Box;
					All.Add(Box);
					bAny = true;
					LargestBox = FMath::Max(LargestBox, static_cast<double>(FMath::Max(Box.MaxX - Box.MinX, Box.MaxY - Box.MinY)));
				}
			}
			OriginX = All.MinX;
			OriginY = All.MinY;
			// Grown where needed so that no row or column index needs more than AxisBits.
			const double Extent = FMath::Max(static_cast<double>(All.MaxX) - All.MinX, static_cast<double>(All.MaxY) - All.MinY);
			CellSize = FMath::Max(FMath::Max(LargestBox, MinCrossingCell), 2.0 * Extent / static_cast<double>(int64(1) << AxisBits));

			ListCells(Boxes);
			GroupByBucket();
		}

		/** Appends to OutSegments every segment from FirstSegment on that shares a cell with Segment (a segment in two of its cells twice), unordered. */
		void GatherLater(int32 Segment, int32 FirstSegment, TArray<int32>& OutSegments) const
		{
			for (int32 Own = SegmentEntries[Segment]; Own < SegmentEntries[Segment + 1]; ++Own)
			{
				const uint64 Cell = Cells[Own];
				const int32 BucketEnd = BucketStart[BucketOf(Cell) + 1];
				for (int32 Place = PlaceOf[Own] + 1; Place < BucketEnd; ++Place)
				{
					const int32 Entry = Ordered[Place];
					if (Cells[Entry] == Cell && CellSegments[Entry] >= FirstSegment)
					{
						OutSegments.Add(CellSegments[Entry]);
					}
				}
			}
		}

	private:
		/** Rows and columns are counted in this many bits. */
		static constexpr int32 AxisBits = 30;

		/** A box with no flat extent, or not finite, belongs to a segment that crosses nothing. */
		static bool IsListed(const FFlatBox& Box)
		{
			return (Box.MinX < Box.MaxX || Box.MinY < Box.MaxY)
				&& std::isfinite(Box.MinX) && std::isfinite(Box.MaxX) && std::isfinite(Box.MinY) && std::isfinite(Box.MaxY);
		}

		uint64 Index(double Offset) const
		{
			return static_cast<uint64>(FMath::Clamp(std::floor(Offset / CellSize), 0.0, static_cast<double>((int64(1) << AxisBits) - 1)));
		}

		int32 BucketOf(uint64 Cell) const
		{
			return static_cast<int32>((Cell * 0x9E3779B97F4A7C15ull) >> (64 - BucketBits));
		}

		/** One entry per cell of every listed box (column and row in one number), in segment order. */
		void ListCells(const TArray<FFlatBox>& Boxes)
		{
			const int32 NumSegments = Boxes.Num();
			SegmentEntries.SetNumUninitialized(NumSegments + 1);
			Cells.Reserve(NumSegments * 2);
			CellSegments.Reserve(NumSegments * 2);
			for (int32 Segment = 0; Segment < NumSegments; ++Segment)
			{
				SegmentEntries[Segment] = Cells.Num();
				const FFlatBox& Box = Boxes[Segment];
				if (!IsListed(Box))
				{
					continue;
				}
				const uint64 LastColumn = Index(Box.MaxX - OriginX);
				const uint64 LastRow = Index(Box.MaxY - OriginY);
				for (uint64 Column = Index(Box.MinX - OriginX); Column <= LastColumn; ++Column)
				{
					for (uint64 Row = Index(Box.MinY - OriginY); Row <= LastRow; ++Row)
					{
						Cells.Add((Column << AxisBits) | Row);
						CellSegments.Add(Segment);
					}
				}
			}
			SegmentEntries[NumSegments] = Cells.Num();
		}

		/** A counting sort of the entries by bucket, keeping segment order inside each. */
		void GroupByBucket()
		{
			while ((int64(1) << BucketBits) < 2 * static_cast<int64>(Cells.Num()))
			{
				++BucketBits;
			}
			const int32 NumBuckets = 1 << BucketBits;
			BucketStart.SetNumZeroed(NumBuckets + 1);
			for (const uint64 Cell : Cells)
			{
				++BucketStart[BucketOf(Cell) + 1];
			}
			for (int32 Bucket = 0; Bucket < NumBuckets; ++Bucket)
			{
				BucketStart[Bucket + 1] += BucketStart[Bucket];
			}
			TArray<int32> Next = BucketStart;
			Ordered.SetNumUninitialized(Cells.Num());
			PlaceOf.SetNumUninitialized(Cells.Num());
			for (int32 Entry = 0; Entry < Cells.Num(); ++Entry)
			{
				const int32 Place = Next[BucketOf(Cells[Entry])]++;
				Ordered[Place] = Entry;
				PlaceOf[Entry] = Place;
			}
		}

		double OriginX = 0.0;
		double OriginY = 0.0;
		double CellSize = 1.0;
		int32 BucketBits = 1;
		/** Per entry: its cell and its segment. */
		TArray<uint64> Cells;
		TArray<int32> CellSegments;
		/** Segment i's entries are SegmentEntries[i] .. SegmentEntries[i + 1] - 1. */
		TArray<int32> SegmentEntries;
		/** Bucket b's entries are Ordered[BucketStart[b]] .. Ordered[BucketStart[b + 1] - 1]; PlaceOf is the inverse. */
		TArray<int32> BucketStart;
		TArray<int32> Ordered;
		TArray<int32> PlaceOf;
	};

	/** Where segment A (A0 to A1) crosses segment B in XY, on A with A's heights; false when they are nearly parallel or miss. */
	bool CrossSegments(const FVector& A0, const FVector& A1, const FVector& B0, const FVector& B1, FVector& OutCrossing)
	{
		const double ADX = static_cast<double>(A1.X) - A0.X;
		const double ADY = static_cast<double>(A1.Y) - A0.Y;
		const double BDX = static_cast<double>(B1.X) - B0.X;
		const double BDY = static_cast<double>(B1.Y) - B0.Y;
		const double Denominator = ADX * BDY - ADY * BDX;
		if (FMath::Abs(Denominator) < ParallelCross)
		{
			return false;
		}
		const double OffsetX = static_cast<double>(B0.X) - A0.X;
		const double OffsetY = static_cast<double>(B0.Y) - A0.Y;
		const double T = (OffsetX * BDY - OffsetY * BDX) / Denominator;
		const double S = (ADY * OffsetX - ADX * OffsetY) / Denominator;
		if (T < 0.0 || T > 1.0 || S < 0.0 || S > 1.0)
		{
			return false;
		}
		OutCrossing = A0 + (A1 - A0) * static_cast<float>(T);
		return true;
	}

	float TaperFromEnd(double DistanceFromEnd, float Length)
	{
		const double U = DistanceFromEnd / Length;
		if (U < 0.0)
		{
			return TaperMinScale;
		}
		if (U < 1.0)
		{
			return TaperMinScale + (1.0f - TaperMinScale) * SmoothStep01(static_cast<float>(U));
		}
		return 1.0f;
	}
}

void FitJunctionTrims(double SplineLength, double& InOutStartTrim, double& InOutEndTrim)
{
	const double Sum = InOutStartTrim + InOutEndTrim;
	if (Sum > SplineLength - MinTrimmedLength)
	{
		const double Scale = FMath::Max(SplineLength - MinTrimmedLength, 0.0) / FMath::Max(Sum, 1.0);
		InOutStartTrim *= Scale;
		InOutEndTrim *= Scale;
	}
}

void MakeChunkBreaks(double StartDistance, double EndDistance, float ChunkLength, TArray<double>& OutBreaks)
{
	OutBreaks.Reset();
	if (!(ChunkLength > 0.0f))
	{
		return;
	}
	const double Step = ChunkLength;
	const double Limit = EndDistance - MinLastChunkFraction * Step;
	for (double Break = StartDistance + Step; Break < Limit && OutBreaks.Num() < KestraneMaxPathSteps; Break += Step)
	{
		OutBreaks.Add(Break);
	}
}

float TaperScaleAt(double Distance, double StartDistance, double EndDistance, float TaperLength, bool bTaperStart, bool bTaperEnd)
{
	const float Length = FMath::Max(TaperLength, MinTaperLength);
	float Scale = 1.0f;
	if (bTaperStart)
	{
		Scale = TaperFromEnd(Distance - StartDistance, Length);
	}
	if (bTaperEnd)
	{
		Scale = FMath::Min(Scale, TaperFromEnd(EndDistance - Distance, Length));
	}
	return Scale;
}

void FindSelfCrossings(const TArray<FKestranePathSample>& Samples, double MinPathGap, TArray<FVector>& OutCrossings)
{
	OutCrossings.Reset();
	const int32 Num = Samples.Num();
	if (Num < 4)
	{
		return;
	}

	// Segment i runs from sample i to sample i + 1. Boxes that overlap share a grid cell, so each
	// segment is tested only against the later segments of its own cells, in increasing order as
	// over all later segments: the same pairs, tests and crossing order, without the square cost.
	TArray<FFlatBox> Boxes;
	Boxes.SetNum(Num - 1);
	for (int32 Segment = 0; Segment < Num - 1; ++Segment)
	{
		Boxes[Segment] = SegmentBox(Samples[Segment].Location, Samples[Segment + 1].Location);
	}
	const FSegmentGrid Grid(Boxes);

	TArray<int32> Candidates;
	int32 FirstFar = 0;
	for (int32 J = 1; J <= Num - 1; ++J)
	{
		// B segments k = J + 1 .. Num - 2 at least MinPathGap along from sample J; distances ascend.
		FirstFar = FMath::Max(FirstFar, J + 1);
		while (FirstFar <= Num - 2 && Samples[FirstFar].Distance - Samples[J].Distance < MinPathGap)
		{
			++FirstFar;
		}
		if (FirstFar > Num - 2)
		{
			break;
		}

		Candidates.Reset();
		Grid.GatherLater(J - 1, FirstFar, Candidates);
		Candidates.Sort();
		int32 Previous = INDEX_NONE;
		for (const int32 K : Candidates)
		{
			if (K == Previous || !Boxes[J - 1].Overlaps(Boxes[K]))
			{
				Previous = K;
				continue;
			}
			Previous = K;
			FVector Crossing;
			if (!CrossSegments(Samples[J - 1].Location, Samples[J].Location, Samples[K].Location, Samples[K + 1].Location, Crossing))
			{
				continue;
			}
			bool bKnown = false;
			for (const FVector& Known : OutCrossings)
			{
				bKnown = bKnown || FVector::DistSquared(Known, Crossing) < SameCrossingDistance * SameCrossingDistance;
			}
			if (!bKnown)
			{
				OutCrossings.Add(Crossing);
			}
		}
	}
}
