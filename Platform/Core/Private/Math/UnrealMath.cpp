/*
 * Provides range mapping, frame-based interpolation and angle wrapping. The InterpTo functions
 * move by a fraction of the remaining distance and snap to the target once close, while the
 * constant variant moves by a fixed step.
 */
#include "Math/UnrealMathUtility.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

float FMath::GetRangePct(float MinValue, float MaxValue, float Value)
{
	const float Divisor = MaxValue - MinValue;
	if (IsNearlyZero(Divisor))
	{
		return (Value >= MaxValue) ? 1.0f : 0.0f;
	}
	return (Value - MinValue) / Divisor;
}

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	const float ClampedPct = Clamp(GetRangePct(InputRange.X, InputRange.Y, Value), 0.0f, 1.0f);
	return Lerp(OutputRange.X, OutputRange.Y, ClampedPct);
}

// A speed of zero or less jumps to the target. From 0 to 10 with speed 5 and a 0.1 second step the
// result is 5.
float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const float Dist = Target - Current;
	if (Square(Dist) < UE_SMALL_NUMBER)
	{
		return Target;
	}
	// The clamp stops a long frame from overshooting.
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

// Speed is in units per second, and speed zero holds the current value, unlike FInterpTo.
float FMath::FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	const float Dist = Target - Current;
	if (Square(Dist) < UE_SMALL_NUMBER)
	{
		return Target;
	}
	const float Step = InterpSpeed * DeltaTime;
	return Current + Clamp(Dist, -Step, Step);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// Tested before the speed, so a zero time step holds still even when the speed would mean a
	// jump.
	if (DeltaTime == 0.0f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	// Takes the short way round: 350 to 10 is -340, which wraps to 20.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp(InterpSpeed * DeltaTime, 0.0f, 1.0f);
	return (Current + DeltaMove).GetNormalized();
}

// Corrects by one turn at most, so the inputs must lie within 540 degrees of each other for a
// result in -180..180.
float FMath::FindDeltaAngleDegrees(float A1, float A2)
{
	float Delta = A2 - A1;
	if (Delta > 180.0f)
	{
		Delta -= 360.0f;
	}
	else if (Delta < -180.0f)
	{
		Delta += 360.0f;
	}
	return Delta;
}

float FMath::UnwindDegrees(float A)
{
	// The remainder keeps the sign of A and is under one turn, so one correction suffices: -190
	// becomes 170.
	A = std::fmod(A, 360.0f);
	if (A > 180.0f)
	{
		A -= 360.0f;
	}
	else if (A < -180.0f)
	{
		A += 360.0f;
	}
	return A;
}

float FMath::UnwindRadians(float A)
{
	A = std::fmod(A, UE_TWO_PI);
	if (A > UE_PI)
	{
		A -= UE_TWO_PI;
	}
	else if (A < -UE_PI)
	{
		A += UE_TWO_PI;
	}
	return A;
}

// Works from the middle of the arc running upwards from min to max, so it may cross zero. For
// 350..30 the centre is 10 and the half width 20; an angle of 100 is 90 away and returns 30.
float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);

	if (DeltaFromCenter > MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
	}
	if (DeltaFromCenter < -MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
	}
	return FRotator::NormalizeAxis(AngleDegrees);
}
