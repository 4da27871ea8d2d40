/*
 * Checks the scalar FMath helpers and the interpolation functions at their edges: ties, values
 * outside int32, NaN, zero divisors, empty ranges, zero speed and wrapped angles. Where many
 * inputs share a check they sit in a table, and SCOPED_TRACE puts the row into the failure output.
 * Vector and rotator results are compared through MathTest::Near or exactly.
 */
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MathTest, RoundingToIntegers)
{
	struct FCase
	{
		const char* Name;
		float Value;
		int32 Floor;
		int32 Ceil;
		int32 Trunc;
		int32 Round;
	};
	// Rounding is floor(x + 0.5), so ties go up: -1.5 gives floor(-1.0) = -1. Input that does not
	// fit in int32, too large as well as too small, must give INT32_MIN in all four functions; a
	// bare C++ cast would be undefined behaviour there.
	const FCase Cases[] = {
		{"negative half rounds up to zero", -0.5f, -1, 0, 0, 0},
		{"positive half rounds up", 2.5f, 2, 3, 2, 3},
		{"negative one and a half", -1.5f, -2, -1, -1, -1},
		{"just below a half still rounds up (x + 0.5 rounds to 1)", 0.49999997f, 0, 1, 0, 1},
		{"negative fraction", -1.7f, -2, -1, -1, -2},
		{"lowest int32", -2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
		{"largest float below 2^31", 2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},
		{"2^31 is out of range", 2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
		{"far below the range", -3.0e9f, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
		{"NaN", std::numeric_limits<float>::quiet_NaN(), INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor);
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil);
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc);
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round);
	}
	EXPECT_EQ(FMath::RoundToFloat(-0.5f), 0.0f);
	EXPECT_EQ(FMath::RoundToFloat(2.5f), 3.0f);
	// The fraction is measured from the floor: -0.25 - (-1) = 0.75.
	EXPECT_NEAR(FMath::Frac(-0.25f), 0.75f, 1e-7f);
}

TEST(MathTest, GuardedFunctions)
{
	// Rounding can push a cosine just past 1: the inverse functions clamp instead of giving NaN.
	EXPECT_NEAR(FMath::Asin(1.0000001f), HALF_PI, 1e-6f);
	EXPECT_NEAR(FMath::Acos(-1.0001f), PI, 1e-6f);
	EXPECT_EQ(FMath::Atan2(0.0f, 0.0f), 0.0f);

	// The remainder keeps the sign of the dividend, so the result is -10 and not 350.
	EXPECT_NEAR(FMath::Fmod(-370.0f, 360.0f), -10.0f, 1e-4f);
	// A zero or nearly zero divisor gives 0, where std::fmod(5, 0) would return NaN.
	EXPECT_EQ(FMath::Fmod(5.0f, 0.0f), 0.0f);
	EXPECT_EQ(FMath::Fmod(5.0f, 1e-9f), 0.0f);
	// The engine's own remainder can come out slightly negative here; the exact one cannot.
	EXPECT_GE(FMath::Fmod(55.8f, 9.3f), 0.0f);
}

TEST(MathTest, ComparisonsAndTemplates)
{
	// Default tolerance 1e-8, inclusive.
	EXPECT_TRUE(FMath::IsNearlyEqual(0.0f, 1e-8f));
	EXPECT_FALSE(FMath::IsNearlyEqual(0.0f, 2e-8f));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0f, 1.001f));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.001f, 0.01f));
	EXPECT_TRUE(FMath::IsNearlyZero(1e-8f));
	EXPECT_FALSE(FMath::IsNearlyZero(1e-7f));

	EXPECT_EQ(FMath::Sign(-3.5f), -1.0f);
	EXPECT_EQ(FMath::Sign(0), 0);
	EXPECT_EQ(FMath::Sign(7), 1);
	// -0.0f compares equal to 0.0f, so only the sign bit can show that it was cleared.
	EXPECT_FALSE(std::signbit(FMath::Abs(-0.0f)));
	EXPECT_EQ(FMath::Abs(-4), 4);
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
	EXPECT_EQ(FMath::Min3(3, 1, 2), 1);
	EXPECT_EQ(FMath::Max3(3, 1, 2), 3);
	EXPECT_NEAR(FMath::Lerp(10.0f, 20.0f, 0.25f), 12.5f, 1e-6f);
	EXPECT_TRUE(MathTest::Near(FMath::Lerp(FVector(0.0f), FVector(2.0f, 4.0f, 6.0f), 0.5f), FVector(1.0f, 2.0f, 3.0f), 1e-6f));
	EXPECT_NEAR(FMath::DegreesToRadians(180.0f), PI, 1e-6f);
	EXPECT_NEAR(FMath::RadiansToDegrees(HALF_PI), 90.0f, 1e-4f);
}

TEST(MathTest, SmoothStepAndMappedRange)
{
	EXPECT_EQ(FMath::SmoothStep(0.0f, 1.0f, -0.1f), 0.0f);
	EXPECT_NEAR(FMath::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f, 1e-6f);
	// The position in the range is 0.5 / 2 = 0.25, and 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625.
	EXPECT_NEAR(FMath::SmoothStep(0.0f, 2.0f, 0.5f), 0.15625f, 1e-6f);
	EXPECT_EQ(FMath::SmoothStep(0.0f, 1.0f, 1.0f), 1.0f);

	struct FCase
	{
		const char* Name;
		FVector2D In;
		FVector2D Out;
		float Value;
		float Expected;
	};
	// The value becomes a fraction of the input range, clamped to 0..1, which then blends the
	// output range. Reversed input works because both differences change sign: (2.5 - 10) / (0 -
	// 10) = 0.75. An empty input range acts as a step: the low output below it, the high output at
	// its value.
	const FCase Cases[] = {
		{"inside", {0.0f, 10.0f}, {100.0f, 200.0f}, 5.0f, 150.0f},
		{"below clamps", {0.0f, 10.0f}, {100.0f, 200.0f}, -5.0f, 100.0f},
		{"above clamps", {0.0f, 10.0f}, {100.0f, 200.0f}, 50.0f, 200.0f},
		{"reversed output", {0.0f, 10.0f}, {1.0f, 0.0f}, 2.5f, 0.75f},
		{"reversed input", {10.0f, 0.0f}, {0.0f, 1.0f}, 2.5f, 0.75f},
		{"empty input range at its value", {5.0f, 5.0f}, {0.0f, 1.0f}, 5.0f, 1.0f},
		{"empty input range below", {5.0f, 5.0f}, {0.0f, 1.0f}, 4.0f, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_NEAR(FMath::GetMappedRangeValueClamped(Case.In, Case.Out, Case.Value), Case.Expected, 1e-5f);
	}
}

TEST(MathTest, Interpolation)
{
	struct FCase
	{
		const char* Name;
		float Current;
		float Target;
		float DeltaTime;
		float Speed;
		float InterpTo;
		float ConstantTo;
	};
	// InterpTo covers the fraction DeltaTime * Speed of the gap, at most all of it: 10 * 0.2 = 2.
	// ConstantTo moves by DeltaTime * Speed units, here 0.2, and stops at the target. Zero speed
	// separates them: InterpTo jumps to the target, ConstantTo stays put. Without the snap, the
	// small gap would give 1.000005, which the 1e-5 tolerance rejects.
	const FCase Cases[] = {
		{"part of the way", 0.0f, 10.0f, 0.1f, 2.0f, 2.0f, 0.2f},
		{"downwards", 10.0f, 0.0f, 0.1f, 2.0f, 8.0f, 9.8f},
		{"alpha above one lands on target", 0.0f, 10.0f, 1.0f, 5.0f, 10.0f, 5.0f},
		{"constant step never overshoots", 0.0f, 1.0f, 1.0f, 5.0f, 1.0f, 1.0f},
		{"zero speed", 0.0f, 10.0f, 0.1f, 0.0f, 10.0f, 0.0f},
		{"gap below 1e-4 snaps", 1.0f, 1.00005f, 0.1f, 1.0f, 1.00005f, 1.00005f},
		{"zero delta time", 0.0f, 10.0f, 0.0f, 2.0f, 0.0f, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_NEAR(FMath::FInterpTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.InterpTo, 1e-5f);
		EXPECT_NEAR(FMath::FInterpConstantTo(Case.Current, Case.Target, Case.DeltaTime, Case.Speed), Case.ConstantTo, 1e-5f);
	}

	EXPECT_TRUE(MathTest::Near(FMath::VInterpTo(FVector(0.0f), FVector(10.0f, 0.0f, 0.0f), 0.1f, 2.0f), FVector(2.0f, 0.0f, 0.0f), 1e-5f));
	// The vector form snaps on the squared size against 1e-4, a wider gap than the scalar form.
	const FVector Close(0.009f, 0.0f, 0.0f);
	// The squared gap is 0.009 * 0.009 = 8.1e-5, just under the limit.
	EXPECT_EQ(FMath::VInterpTo(FVector::ZeroVector, Close, 0.1f, 1.0f), Close);
	EXPECT_EQ(FMath::VInterpTo(FVector::ZeroVector, FVector(10.0f), 0.1f, 0.0f), FVector(10.0f));

	// Shortest way across +-180, result normalised.
	EXPECT_TRUE(MathTest::Near(FMath::RInterpTo(FRotator(0.0f, 170.0f, 0.0f), FRotator(0.0f, -170.0f, 0.0f), 0.1f, 1.0f), FRotator(0.0f, 172.0f, 0.0f), 1e-3f));
	// The fraction 1 * 2 is cut to 1. Yaw 170 + 20 = 190 must come back as -170, since Near does
	// not treat angles a full turn apart as equal.
	EXPECT_TRUE(MathTest::Near(FMath::RInterpTo(FRotator(0.0f, 170.0f, 0.0f), FRotator(0.0f, -170.0f, 0.0f), 1.0f, 2.0f), FRotator(0.0f, -170.0f, 0.0f), 1e-3f));
	EXPECT_EQ(FMath::RInterpTo(FRotator(10.0f, 0.0f, 0.0f), FRotator(20.0f, 0.0f, 0.0f), 0.0f, 1.0f), FRotator(10.0f, 0.0f, 0.0f));
	EXPECT_EQ(FMath::RInterpTo(FRotator(10.0f, 0.0f, 0.0f), FRotator(20.0f, 0.0f, 0.0f), 0.1f, 0.0f), FRotator(20.0f, 0.0f, 0.0f));
}

TEST(MathTest, Angles)
{
	// The delta runs from the first angle to the second: -170 - 170 = -340, plus a turn is 20.
	EXPECT_NEAR(FMath::FindDeltaAngleDegrees(170.0f, -170.0f), 20.0f, 1e-4f);
	EXPECT_NEAR(FMath::FindDeltaAngleDegrees(-170.0f, 170.0f), -20.0f, 1e-4f);
	EXPECT_NEAR(FMath::FindDeltaAngleDegrees(10.0f, 30.0f), 20.0f, 1e-4f);

	struct FCase
	{
		float Angle;
		float Unwound;
	};
	// Both 180 and -180 are kept as they are. At 1e10 neighbouring floats are 1024 apart, so
	// subtracting 360 in a loop would never change the value; the turns have to come off by a
	// remainder.
	const FCase Degrees[] = {{540.0f, 180.0f}, {-540.0f, -180.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f}, {190.0f, -170.0f}, {-190.0f, 170.0f}, {1.0e6f, -80.0f}, {1.0e10f, -80.0f}};
	for (const FCase& Case : Degrees)
	{
		SCOPED_TRACE(Case.Angle);
		EXPECT_NEAR(FMath::UnwindDegrees(Case.Angle), Case.Unwound, 1e-3f);
	}
	EXPECT_NEAR(FMath::UnwindRadians(3.0f * PI), PI, 1e-5f);
	EXPECT_NEAR(FMath::UnwindRadians(-1.5f * PI), 0.5f * PI, 1e-5f);

	struct FClampCase
	{
		const char* Name;
		float Angle;
		float Min;
		float Max;
		float Expected;
	};
	// Min to Max is an arc, and the result is normalised, so 350 comes back as -10. Outside the
	// arc the nearer end wins: 200 is 140 degrees from -20 and 180 from 20.
	const FClampCase Clamps[] = {
		{"inside", 30.0f, 10.0f, 50.0f, 30.0f},
		{"below", 0.0f, 10.0f, 50.0f, 10.0f},
		{"above", 100.0f, 10.0f, 50.0f, 50.0f},
		{"arc across zero", 350.0f, -20.0f, 20.0f, -10.0f},
		{"opposite side goes to the nearer end", 200.0f, -20.0f, 20.0f, -20.0f},
		{"arc across 180", -170.0f, 160.0f, 200.0f, -170.0f},
	};
	for (const FClampCase& Case : Clamps)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_NEAR(FMath::ClampAngle(Case.Angle, Case.Min, Case.Max), Case.Expected, 1e-3f);
	}
}
