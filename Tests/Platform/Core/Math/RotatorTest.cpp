/*
 * Checks rotator arithmetic in degrees: folding angles into one turn, comparing rotations across
 * whole turns, and turning vectors. Constructor arguments run pitch, yaw, roll, so (0, 90, 0) is a
 * pure yaw. Tables pair an input with its expected result, and a scoped trace identifies the
 * failing row. Rotator, quaternion and direction results are compared with one another, so a
 * change of sign or order in one of them shows up.
 */
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(RotatorTest, NormalizeAndClampAxis)
{
	struct FCase
	{
		float Angle;
		// The range is (-180, 180]: -180 comes out as +180, while 180 itself stays.
		float Normalized;
		// The range is [0, 360): -725 gains three turns and becomes 355.
		float Clamped;
	};
	const FCase Cases[] = {
		{0.0f, 0.0f, 0.0f},
		{190.0f, -170.0f, 190.0f},
		{180.0f, 180.0f, 180.0f},
		{-180.0f, 180.0f, 180.0f},
		{540.0f, 180.0f, 180.0f},
		{360.0f, 0.0f, 0.0f},
		{-10.0f, -10.0f, 350.0f},
		{-725.0f, -5.0f, 355.0f},
		// Just below zero: adding a turn rounds to 360, which the clamp folds back to 0.
		{-1e-6f, 0.0f, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Angle);
		EXPECT_NEAR(FRotator::NormalizeAxis(Case.Angle), Case.Normalized, 1e-4f);
		EXPECT_NEAR(FRotator::ClampAxis(Case.Angle), Case.Clamped, 1e-4f);
		EXPECT_LT(FRotator::ClampAxis(Case.Angle), 360.0f);
	}

	FRotator Rotator(190.0f, -190.0f, 540.0f);
	EXPECT_TRUE(MathTest::Near(Rotator.GetNormalized(), FRotator(-170.0f, 170.0f, 180.0f), 1e-4f));
	// Pitch is still 190 here because GetNormalized returned a new value; Normalize below changes
	// Rotator itself.
	EXPECT_TRUE(MathTest::Near(Rotator.Clamp(), FRotator(190.0f, 170.0f, 180.0f), 1e-4f));
	Rotator.Normalize();
	EXPECT_TRUE(MathTest::Near(Rotator, FRotator(-170.0f, 170.0f, 180.0f), 1e-4f));
}

TEST(RotatorTest, EqualsIgnoresWholeTurns)
{
	EXPECT_TRUE(FRotator(0.0f, 360.0f, -720.0f).Equals(FRotator::ZeroRotator));
	// The yaws differ by almost 360, which normalises to nearly 0.
	EXPECT_TRUE(FRotator(10.0f, 179.99999f, 0.0f).Equals(FRotator(10.0f, -180.0f, 0.0f)));
	EXPECT_FALSE(FRotator(0.0f, 1.0f, 0.0f).Equals(FRotator::ZeroRotator));
	// The tolerance is inclusive, so a gap of exactly 1 passes.
	EXPECT_TRUE(FRotator(0.0f, 1.0f, 0.0f).Equals(FRotator::ZeroRotator, 1.0f));
	// Operator != compares the raw components, so unlike Equals it tells 360 from 0.
	EXPECT_NE(FRotator(0.0f, 360.0f, 0.0f), FRotator::ZeroRotator);
	EXPECT_TRUE(FRotator(0.0f, 360.0f, -360.0f).IsZero());
	EXPECT_FALSE(FRotator(0.0f, 0.0f, 1e-3f).IsZero());
	EXPECT_TRUE(FRotator(5e-5f, 359.99995f, 0.0f).IsNearlyZero());
}

TEST(RotatorTest, AxesFollowTheEngineConventions)
{
	struct FCase
	{
		const char* Name;
		FRotator Rotator;
		FVector Local;
		FVector World;
	};
	const FCase Cases[] = {
		{"yaw turns forward to the right", FRotator(0.0f, 90.0f, 0.0f), FVector::ForwardVector, FVector::RightVector},
		{"pitch raises the nose", FRotator(90.0f, 0.0f, 0.0f), FVector::ForwardVector, FVector::UpVector},
		{"pitch tips up backwards", FRotator(90.0f, 0.0f, 0.0f), FVector::UpVector, FVector::BackwardVector},
		{"roll lowers the right side", FRotator(0.0f, 0.0f, 90.0f), FVector::RightVector, FVector::DownVector},
		{"roll tips up to the right", FRotator(0.0f, 0.0f, 90.0f), FVector::UpVector, FVector::RightVector},
		{"yaw then pitch", FRotator(45.0f, 90.0f, 0.0f), FVector::ForwardVector, FVector(0.0f, 0.70710678f, 0.70710678f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(MathTest::Near(Case.Rotator.RotateVector(Case.Local), Case.World, 1e-6f));
		EXPECT_TRUE(MathTest::Near(Case.Rotator.UnrotateVector(Case.World), Case.Local, 1e-6f));
		EXPECT_TRUE(MathTest::Near(Case.Rotator.Quaternion().RotateVector(Case.Local), Case.World, 1e-6f));
	}

	// Roll spins about the forward axis itself, so 77 degrees of it leave the direction unchanged.
	EXPECT_TRUE(MathTest::Near(FRotator(30.0f, 120.0f, 77.0f).Vector(), FRotator(30.0f, 120.0f, 0.0f).RotateVector(FVector::ForwardVector), 1e-6f));
	EXPECT_TRUE(MathTest::Near(FRotator(0.0f, 720.0f + 90.0f, 0.0f).Vector(), FVector::RightVector, 1e-6f));
}

TEST(RotatorTest, VectorAndRotationAreInverse)
{
	// Roll is 0 throughout because a direction cannot record it, and pitch stops short of 90,
	// where yaw would be lost.
	const FRotator Cases[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 45.0f, 0.0f}, {-60.0f, -135.0f, 0.0f}, {89.0f, 10.0f, 0.0f}, {0.0f, 180.0f, 0.0f}};
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(Rotator.Yaw);
		EXPECT_TRUE(Rotator.Vector().Rotation().Equals(Rotator, 1e-3f));
	}
}
