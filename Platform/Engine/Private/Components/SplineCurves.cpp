/*
 * Does the mathematics of a piecewise spline: tangents, evaluation by input key, arc length and
 * nearest-point search. Input key K + T means parameter T of the segment that starts at point K,
 * and the type of that start point decides how the whole segment is interpolated. UpdateSpline
 * derives tangents, scale tangents and ReparamTable from Points and bClosedLoop, and must run
 * after these change. ReparamTable holds the distance at evenly spaced parameters, which lets
 * GetInputKeyAtDistance and GetDistanceAtInputKey convert both ways. The nearest-point search
 * works in double precision, segment by segment, without the table.
 */
#include "Components/SplineCurves.h"

#include "Math/RotationMatrix.h"
#include "Math/UnrealMathUtility.h"

#include <algorithm>
#include <limits>

namespace
{
	// 5-point Gauss-Legendre nodes and weights on [-1, 1].
	constexpr double GaussNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640};
	// The weights add up to 2, the width of [-1, 1], so a caller multiplies the sum by half the
	// width of its own interval.
	constexpr double GaussWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665, 0.2369268850561891};

	// Cubic Hermite weights of P0, T0, P1 and T1 at parameter T, of the curve and of its first and
	// second derivative; shared by the float evaluation and the double nearest-point search.
	template <typename ScalarType>
	void HermiteWeights(ScalarType T, ScalarType (&Weights)[4])
	{
		const ScalarType T2 = T * T;
		const ScalarType T3 = T2 * T;
		// At T 0 only P0 counts and at T 1 only P1, so the curve passes through both points; at T
		// 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
		Weights[0] = 2 * T3 - 3 * T2 + 1;
		Weights[1] = T3 - 2 * T2 + T;
		Weights[2] = 3 * T2 - 2 * T3;
		Weights[3] = T3 - T2;
	}

	template <typename ScalarType>
	void HermiteDerivativeWeights(ScalarType T, ScalarType (&Weights)[4])
	{
		const ScalarType T2 = T * T;
		// At T 0 only T0 counts and at T 1 only T1, so the stored tangents are the exact
		// derivatives at the ends, per unit of T.
		Weights[0] = 6 * T2 - 6 * T;
		Weights[1] = 3 * T2 - 4 * T + 1;
		Weights[2] = 6 * T - 6 * T2;
		Weights[3] = 3 * T2 - 2 * T;
	}

	template <typename ScalarType>
	void HermiteSecondDerivativeWeights(ScalarType T, ScalarType (&Weights)[4])
	{
		Weights[0] = 12 * T - 6;
		Weights[1] = 6 * T - 4;
		Weights[2] = 6 - 12 * T;
		Weights[3] = 6 * T - 2;
	}

	FVector Combine(const float (&Weights)[4], const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1)
	{
		return P0 * Weights[0] + T0 * Weights[1] + P1 * Weights[2] + T1 * Weights[3];
	}

	FVector Hermite(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1, float T)
	{
		float Weights[4];
		HermiteWeights(T, Weights);
		return Combine(Weights, P0, T0, P1, T1);
	}

	FVector HermiteDerivative(const FVector& P0, const FVector& T0, const FVector& P1, const FVector& T1, float T)
	{
		float Weights[4];
		HermiteDerivativeWeights(T, Weights);
		return Combine(Weights, P0, T0, P1, T1);
	}

	// Monotone limit of one component: 0 at a peak or valley, else the centred value capped at three
	// times the smaller one-sided difference (the Fritsch-Carlson bound, so no overshoot).
	float ClampedComponent(float Centred, float Before, float After)
	{
		// Opposite signs mean a peak or valley, and a zero difference a flat side; a zero tangent
		// stops the curve from leaving the range of the values.
		if (Before * After <= 0.0f)
		{
			return 0.0f;
		}
		// For values 0, 10 and 11 the differences are 10 and 1 and the centred value is 5.5, so
		// the limit of 3 applies.
		const float Limit = 3.0f * FMath::Min(FMath::Abs(Before), FMath::Abs(After));
		return FMath::Clamp(Centred, -Limit, Limit);
	}

	// Automatic tangent of value Values[Index] among its neighbours, by the rules of UpdateSpline.
	template <typename GetValueType>
	FVector AutoTangent(int32 Index, int32 NumPoints, bool bClosedLoop, bool bClamped, GetValueType GetValue)
	{
		if (NumPoints < 2)
		{
			return FVector::ZeroVector;
		}
		const bool bHasPrev = bClosedLoop || Index > 0;
		const bool bHasNext = bClosedLoop || Index < NumPoints - 1;
		const FVector Here = GetValue(Index);
		// Adding NumPoints before the modulo keeps the index non-negative: point 0 of a loop of 4
		// has point 3 as its previous.
		const FVector Prev = bHasPrev ? GetValue((Index + NumPoints - 1) % NumPoints) : Here;
		const FVector Next = bHasNext ? GetValue((Index + 1) % NumPoints) : Here;
		if (!bHasPrev)
		{
			return Next - Here;
		}
		if (!bHasNext)
		{
			return Here - Prev;
		}
		const FVector Centred = (Next - Prev) * 0.5f;
		if (!bClamped)
		{
			return Centred;
		}
		const FVector Before = Here - Prev;
		const FVector After = Next - Here;
		// Each axis is limited by itself, so a peak in Z flattens Z without changing X and Y.
		return FVector(ClampedComponent(Centred.X, Before.X, After.X), ClampedComponent(Centred.Y, Before.Y, After.Y), ClampedComponent(Centred.Z, Before.Z, After.Z));
	}

	// One segment in double precision relative to a probe point, for the nearest-point search:
	// float positions would blur the squared distance near its minimum by centimetres.
	struct FSegmentEval
	{
		FSegmentEval(const FSplinePoint& Start, const FSplinePoint& End, const FVector& Probe)
			: Type(Start.Type)
		{
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				// The weights of P0 and P1 add up to 1, so taking the probe off both ends shifts
				// the whole curve by it. Tangents are differences and need no shift.
				P0[Axis] = static_cast<double>(Start.Position[Axis]) - Probe[Axis];
				P1[Axis] = static_cast<double>(End.Position[Axis]) - Probe[Axis];
				T0[Axis] = Start.LeaveTangent[Axis];
				T1[Axis] = End.ArriveTangent[Axis];
			}
		}

		/** Offset from the probe, first and second derivative at parameter T. */
		void Eval(double T, double (&Offset)[3], double (&D1)[3], double (&D2)[3]) const
		{
			double Weights[4], DerivativeWeights[4], SecondWeights[4];
			HermiteWeights(T, Weights);
			HermiteDerivativeWeights(T, DerivativeWeights);
			HermiteSecondDerivativeWeights(T, SecondWeights);
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				if (Type == ESplinePointType::Linear)
				{
					Offset[Axis] = P0[Axis] + (P1[Axis] - P0[Axis]) * T;
					D1[Axis] = P1[Axis] - P0[Axis];
					D2[Axis] = 0.0;
				}
				else if (Type == ESplinePointType::Constant)
				{
					Offset[Axis] = T < 1.0 ? P0[Axis] : P1[Axis];
					D1[Axis] = 0.0;
					D2[Axis] = 0.0;
				}
				else
				{
					Offset[Axis] = P0[Axis] * Weights[0] + T0[Axis] * Weights[1] + P1[Axis] * Weights[2] + T1[Axis] * Weights[3];
					D1[Axis] = P0[Axis] * DerivativeWeights[0] + T0[Axis] * DerivativeWeights[1] + P1[Axis] * DerivativeWeights[2] + T1[Axis] * DerivativeWeights[3];
					D2[Axis] = P0[Axis] * SecondWeights[0] + T0[Axis] * SecondWeights[1] + P1[Axis] * SecondWeights[2] + T1[Axis] * SecondWeights[3];
				}
			}
		}

		double DistSq(double T) const
		{
			double Offset[3], D1[3], D2[3];
			Eval(T, Offset, D1, D2);
			return Offset[0] * Offset[0] + Offset[1] * Offset[1] + Offset[2] * Offset[2];
		}

		/**
		 * The parameter in [0, 1] of the nearest point: coarse samples find the best bracket, a
		 * golden-section search narrows it, Newton steps on (P - Probe) . P' = 0 finish it.
		 */
		double FindNearest(double& OutDistSq) const
		{
			// Squared distance along a curve can have several minima, so 17 samples, 0 to 16,
			// choose the region before it is refined.
			constexpr int32 Samples = 16;
			int32 BestSample = 0;
			double BestDistSq = DistSq(0.0);
			for (int32 Sample = 1; Sample <= Samples; ++Sample)
			{
				const double Candidate = DistSq(static_cast<double>(Sample) / Samples);
				if (Candidate < BestDistSq)
				{
					BestDistSq = Candidate;
					BestSample = Sample;
				}
			}
			// The bracket spans the samples on either side of the best: sample 5 gives 0.25 to
			// 0.375, sample 0 gives 0 to 0.0625.
			double Low = static_cast<double>(FMath::Max(BestSample - 1, 0)) / Samples;
			double High = static_cast<double>(FMath::Min(BestSample + 1, Samples)) / Samples;
			constexpr double InvPhi = 0.6180339887498949;
			double A = High - (High - Low) * InvPhi;
			double B = Low + (High - Low) * InvPhi;
			double DistA = DistSq(A);
			double DistB = DistSq(B);
			// Each pass keeps 0.618 of the bracket and reuses one of the two inner points, so it
			// costs one new evaluation; 30 passes shrink a width of 0.125 to about 7e-8.
			for (int32 Iteration = 0; Iteration < 30; ++Iteration)
			{
				if (DistA <= DistB)
				{
					High = B;
					B = A;
					DistB = DistA;
					A = High - (High - Low) * InvPhi;
					DistA = DistSq(A);
				}
				else
				{
					Low = A;
					A = B;
					DistA = DistB;
					B = Low + (High - Low) * InvPhi;
					DistB = DistSq(B);
				}
			}
			double Best = static_cast<double>(BestSample) / Samples;
			const double Middle = 0.5 * (Low + High);
			if (DistSq(Middle) < BestDistSq)
			{
				Best = Middle;
				BestDistSq = DistSq(Middle);
			}
			// A Constant segment has zero derivatives, which leaves Newton nothing to work with.
			for (int32 Step = 0; Step < 4 && Type != ESplinePointType::Constant; ++Step)
			{
				double Offset[3], D1[3], D2[3];
				Eval(Best, Offset, D1, D2);
				const double Slope = Offset[0] * D1[0] + Offset[1] * D1[1] + Offset[2] * D1[2];
				// Derivative of Slope: P' . P' + (P - Probe) . P''. Where it is not positive, a
				// step would not lead towards a minimum, so the loop stops.
				const double Curvature = D1[0] * D1[0] + D1[1] * D1[1] + D1[2] * D1[2] + Offset[0] * D2[0] + Offset[1] * D2[1] + Offset[2] * D2[2];
				if (Curvature <= 0.0)
				{
					break;
				}
				const double Next = FMath::Clamp(Best - Slope / Curvature, 0.0, 1.0);
				const double NextDistSq = DistSq(Next);
				// A step that moves away is dropped, which keeps BestDistSq from rising.
				if (NextDistSq > BestDistSq)
				{
					break;
				}
				Best = Next;
				BestDistSq = NextDistSq;
			}
			OutDistSq = BestDistSq;
			return Best;
		}

		ESplinePointType::Type Type;
		double P0[3], T0[3], P1[3], T1[3];
	};
}

int32 FSplineCurves::GetNumSegments() const
{
	const int32 NumPoints = Points.Num();
	if (NumPoints < 2)
	{
		return 0;
	}
	// A loop has one extra segment, from the last point to the first: 4 points make 4 segments
	// when closed and 3 when open.
	return bClosedLoop ? NumPoints : NumPoints - 1;
}

int32 FSplineCurves::NextPointIndex(int32 PointIndex) const
{
	// Wraps to 0 past the last point, as the closing segment needs; Points must not be empty, or
	// the modulo would divide by zero.
	return (PointIndex + 1) % Points.Num();
}

void FSplineCurves::UpdateSpline()
{
	const int32 NumPoints = Points.Num();
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		FSplinePoint& Point = Points[Index];
		const auto GetPosition = [this](int32 I) { return Points[I].Position; };
		switch (Point.Type)
		{
		case ESplinePointType::Curve:
		case ESplinePointType::CurveClamped:
		{
			const FVector Tangent = AutoTangent(Index, NumPoints, bClosedLoop, Point.Type == ESplinePointType::CurveClamped, GetPosition);
			Point.ArriveTangent = Tangent;
			Point.LeaveTangent = Tangent;
			break;
		}
		case ESplinePointType::Linear:
		{
			// A Linear point's ArriveTangent still matters when the segment before it is a curve,
			// because that segment's type comes from its own start point.
			const bool bHasPrev = NumPoints > 1 && (bClosedLoop || Index > 0);
			const bool bHasNext = NumPoints > 1 && (bClosedLoop || Index < NumPoints - 1);
			Point.ArriveTangent = bHasPrev ? Point.Position - Points[(Index + NumPoints - 1) % NumPoints].Position : FVector::ZeroVector;
			Point.LeaveTangent = bHasNext ? Points[(Index + 1) % NumPoints].Position - Point.Position : FVector::ZeroVector;
			break;
		}
		case ESplinePointType::Constant:
			Point.ArriveTangent = FVector::ZeroVector;
			Point.LeaveTangent = FVector::ZeroVector;
			break;
		case ESplinePointType::CurveCustomTangent:
			break;
		}
	}

	ScaleTangents.Reset();
	for (int32 Index = 0; Index < NumPoints; ++Index)
	{
		const bool bClamped = Points[Index].Type == ESplinePointType::CurveClamped;
		// Scale has no custom tangents, so a CurveCustomTangent point gets the automatic one here.
		ScaleTangents.Add(AutoTangent(Index, NumPoints, bClosedLoop, bClamped, [this](int32 I) { return Points[I].Scale; }));
	}

	// Has to follow the tangent loop, because GetSegmentLength reads those tangents. With S steps
	// per segment and N segments the table gets N * S + 1 entries, the last being the total
	// length; without segments it is a single 0.
	ReparamTable.Reset();
	const int32 NumSegments = GetNumSegments();
	double Distance = 0.0;
	for (int32 Segment = 0; Segment < NumSegments; ++Segment)
	{
		for (int32 Step = 0; Step < ReparamStepsPerSegment; ++Step)
		{
			ReparamTable.Add(static_cast<float>(Distance));
			const float From = static_cast<float>(Step) / ReparamStepsPerSegment;
			const float To = static_cast<float>(Step + 1) / ReparamStepsPerSegment;
			Distance += GetSegmentLength(Segment, From, To);
		}
	}
	ReparamTable.Add(static_cast<float>(Distance));
}

float FSplineCurves::GetSplineLength() const
{
	return ReparamTable.Num() > 0 ? ReparamTable.Last() : 0.0f;
}

// Splits a key into segment and parameter; callers make sure there is at least one segment. With 3
// segments, 1.25 gives segment 1 and 0.25, and 7 is first clamped to 3.
int32 FSplineCurves::SplitInputKey(float InputKey, float& OutParam) const
{
	const int32 NumSegments = GetNumSegments();
	const float Key = FMath::Clamp(InputKey, 0.0f, static_cast<float>(NumSegments));
	// The last key would floor to a segment past the end; clamping turns key 3 of 3 segments into
	// segment 2 with parameter 1.
	const int32 Segment = FMath::Clamp(FMath::FloorToInt(Key), 0, NumSegments - 1);
	OutParam = FMath::Clamp(Key - static_cast<float>(Segment), 0.0f, 1.0f);
	return Segment;
}

FVector FSplineCurves::EvalPosition(float InputKey) const
{
	if (Points.Num() == 0)
	{
		return FVector::ZeroVector;
	}
	if (GetNumSegments() == 0)
	{
		return Points[0].Position;
	}
	float T = 0.0f;
	const int32 Segment = SplitInputKey(InputKey, T);
	const FSplinePoint& Start = Points[Segment];
	const FSplinePoint& End = Points[NextPointIndex(Segment)];
	switch (Start.Type)
	{
	case ESplinePointType::Linear:
		return Start.Position + (End.Position - Start.Position) * T;
	case ESplinePointType::Constant:
		// An inner whole key already belongs to the next segment with T 0, so T reaches 1 only at
		// the last key of the spline.
		return T < 1.0f ? Start.Position : End.Position;
	default:
		return Hermite(Start.Position, Start.LeaveTangent, End.Position, End.ArriveTangent, T);
	}
}

FVector FSplineCurves::EvalTangent(float InputKey) const
{
	if (GetNumSegments() == 0)
	{
		return FVector::ZeroVector;
	}
	float T = 0.0f;
	const int32 Segment = SplitInputKey(InputKey, T);
	const FSplinePoint& Start = Points[Segment];
	const FSplinePoint& End = Points[NextPointIndex(Segment)];
	switch (Start.Type)
	{
	case ESplinePointType::Linear:
		return End.Position - Start.Position;
	case ESplinePointType::Constant:
		return FVector::ZeroVector;
	default:
		return HermiteDerivative(Start.Position, Start.LeaveTangent, End.Position, End.ArriveTangent, T);
	}
}

FQuat FSplineCurves::EvalPointRotation(float InputKey) const
{
	if (Points.Num() == 0)
	{
		return FQuat::Identity;
	}
	if (GetNumSegments() == 0)
	{
		return Points[0].Rotation;
	}
	float T = 0.0f;
	const int32 Segment = SplitInputKey(InputKey, T);
	const FSplinePoint& Start = Points[Segment];
	const FSplinePoint& End = Points[NextPointIndex(Segment)];
	if (Start.Type == ESplinePointType::Constant)
	{
		return T < 1.0f ? Start.Rotation : End.Rotation;
	}
	FQuat Result = FQuat::Slerp(Start.Rotation, End.Rotation, T);
	Result.Normalize();
	return Result;
}

FQuat FSplineCurves::EvalRotation(float InputKey) const
{
	const FQuat PointRotation = EvalPointRotation(InputKey);
	const FVector Direction = EvalTangent(InputKey).GetSafeNormal();
	// Without a direction, as on a Constant segment or a single point, there is nothing to align
	// to.
	if (Direction.IsZero())
	{
		return PointRotation;
	}
	const FVector Up = PointRotation.RotateVector(FVector::UpVector);
	// X follows the direction exactly and Z comes as near to the point's up axis as that allows,
	// so stored rotations mainly control roll.
	return FRotationMatrix::MakeFromXZ(Direction, Up).ToQuat();
}

FVector FSplineCurves::EvalScale(float InputKey) const
{
	if (Points.Num() == 0)
	{
		return FVector(1.0f, 1.0f, 1.0f);
	}
	if (GetNumSegments() == 0)
	{
		return Points[0].Scale;
	}
	float T = 0.0f;
	const int32 Segment = SplitInputKey(InputKey, T);
	const int32 EndIndex = NextPointIndex(Segment);
	const FSplinePoint& Start = Points[Segment];
	const FSplinePoint& End = Points[EndIndex];
	switch (Start.Type)
	{
	case ESplinePointType::Linear:
		return Start.Scale + (End.Scale - Start.Scale) * T;
	case ESplinePointType::Constant:
		return T < 1.0f ? Start.Scale : End.Scale;
	default:
	{
		// Before the first update there are no scale tangents: the scale then runs linearly.
		const bool bHasTangents = ScaleTangents.Num() == Points.Num();
		const FVector StartTangent = bHasTangents ? ScaleTangents[Segment] : End.Scale - Start.Scale;
		const FVector EndTangent = bHasTangents ? ScaleTangents[EndIndex] : End.Scale - Start.Scale;
		return Hermite(Start.Scale, StartTangent, End.Scale, EndTangent, T);
	}
	}
}

float FSplineCurves::GetSegmentLength(int32 Segment, float FromParam, float ToParam) const
{
	if (Segment < 0 || Segment >= GetNumSegments() || ToParam <= FromParam)
	{
		return 0.0f;
	}
	const FSplinePoint& Start = Points[Segment];
	const FSplinePoint& End = Points[NextPointIndex(Segment)];
	if (Start.Type == ESplinePointType::Constant)
	{
		return 0.0f;
	}
	if (Start.Type == ESplinePointType::Linear)
	{
		return (End.Position - Start.Position).Size() * (ToParam - FromParam);
	}
	// Maps the nodes from [-1, 1] to the parameter range: 0.5 to 1 gives Half 0.25 and Middle
	// 0.75. Each node then adds its weight times the speed there.
	const double Half = 0.5 * (static_cast<double>(ToParam) - FromParam);
	const double Middle = 0.5 * (static_cast<double>(ToParam) + FromParam);
	double Sum = 0.0;
	for (int32 Node = 0; Node < 5; ++Node)
	{
		const float T = static_cast<float>(Middle + Half * GaussNodes[Node]);
		Sum += GaussWeights[Node] * HermiteDerivative(Start.Position, Start.LeaveTangent, End.Position, End.ArriveTangent, T).Size();
	}
	return static_cast<float>(Sum * Half);
}

float FSplineCurves::GetInputKeyAtDistance(float Distance) const
{
	const int32 NumEntries = ReparamTable.Num();
	if (NumEntries < 2)
	{
		return 0.0f;
	}
	const float Clamped = FMath::Clamp(Distance, 0.0f, ReparamTable.Last());
	// Last step whose start lies at or before the distance; zero-length steps are passed over.
	const float* Begin = ReparamTable.GetData();
	const float* Found = std::upper_bound(Begin, Begin + NumEntries, Clamped);
	// upper_bound finds the first entry beyond the distance, so the step before it holds the
	// distance. At full length it returns the end, and the clamp picks the last step.
	const int32 Step = FMath::Clamp(static_cast<int32>(Found - Begin) - 1, 0, NumEntries - 2);
	const float StepLength = ReparamTable[Step + 1] - ReparamTable[Step];
	const float Alpha = StepLength > 0.0f ? FMath::Clamp((Clamped - ReparamTable[Step]) / StepLength, 0.0f, 1.0f) : 0.0f;
	// Distance is taken as linear within a step. With S steps per segment, step S + 2 and Alpha
	// 0.5 give key 1 + 2.5 / S.
	return (static_cast<float>(Step) + Alpha) / ReparamStepsPerSegment;
}

float FSplineCurves::GetDistanceAtInputKey(float InputKey) const
{
	// The size check catches a table that no longer fits the number of segments, for example after
	// adding a point without an update.
	if (GetNumSegments() == 0 || ReparamTable.Num() != GetNumSegments() * ReparamStepsPerSegment + 1)
	{
		return 0.0f;
	}
	float T = 0.0f;
	const int32 Segment = SplitInputKey(InputKey, T);
	// At T 1 the floor gives one step too many, so it is capped at the last step, whose length is
	// then added in full.
	const int32 Step = FMath::Min(FMath::FloorToInt(T * ReparamStepsPerSegment), ReparamStepsPerSegment - 1);
	const float StepStart = static_cast<float>(Step) / ReparamStepsPerSegment;
	return ReparamTable[Segment * ReparamStepsPerSegment + Step] + GetSegmentLength(Segment, StepStart, T);
}

float FSplineCurves::FindNearestInputKey(const FVector& Location) const
{
	const int32 NumSegments = GetNumSegments();
	if (NumSegments == 0)
	{
		return 0.0f;
	}
	float BestKey = 0.0f;
	double BestDistSq = std::numeric_limits<double>::max();
	for (int32 Segment = 0; Segment < NumSegments; ++Segment)
	{
		const FSplinePoint& Start = Points[Segment];
		const FSplinePoint& End = Points[NextPointIndex(Segment)];
		const FSegmentEval Eval(Start, End, Location);
		double SegmentDistSq = 0.0;
		const double Param = Eval.FindNearest(SegmentDistSq);
		// Strictly less, so equal distances keep the lower key: where a loop closes, key 0 wins
		// over the final key.
		if (SegmentDistSq < BestDistSq)
		{
			BestDistSq = SegmentDistSq;
			BestKey = static_cast<float>(Segment + Param);
		}
	}
	return BestKey;
}
