/*
 * Checks the axes that FRotationMatrix builds from a rotator or from one or two direction vectors.
 * Tables list inputs with the frame expected, including the parallel and vertical cases where a
 * world axis replaces the hint. ExpectAxes compares such a frame row by row. The last test covers
 * all the one- and two-axis builders through function pointers and checks properties of the frame
 * instead of exact values.
 */
#include "Math/RotationMatrix.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
	// An expected or actual frame: the three axis rows of a matrix, in world space.
	struct FAxes
	{
		FVector X;
		FVector Y;
		FVector Z;
	};

	FAxes AxesOf(const FMatrix& Matrix)
	{
		// Scaled axes are read on purpose: unit axes would hide a row that was not normalised.
		return {Matrix.GetScaledAxis(EAxis::X), Matrix.GetScaledAxis(EAxis::Y), Matrix.GetScaledAxis(EAxis::Z)};
	}

	void ExpectAxes(const FMatrix& Matrix, const FAxes& Expected)
	{
		const FAxes Axes = AxesOf(Matrix);
		EXPECT_TRUE(MathTest::Near(Axes.X, Expected.X, 1e-6f)) << "X axis";
		EXPECT_TRUE(MathTest::Near(Axes.Y, Expected.Y, 1e-6f)) << "Y axis";
		EXPECT_TRUE(MathTest::Near(Axes.Z, Expected.Z, 1e-6f)) << "Z axis";
		// A pure rotation has no translation, so this is compared exactly.
		EXPECT_EQ(Matrix.GetOrigin(), FVector::ZeroVector);
	}

	const FVector Diagonal = FVector(1.0f, 1.0f, 0.0f).GetSafeNormal();
}

TEST(RotationMatrixTest, FromRotator)
{
	// Positive yaw turns X towards Y, positive pitch lifts X towards Z, and positive roll tips Y
	// down. The three quarter turns pin these signs.
	ExpectAxes(FRotationMatrix(FRotator(0.0f, 90.0f, 0.0f)), {FVector::RightVector, FVector::BackwardVector, FVector::UpVector});
	ExpectAxes(FRotationMatrix(FRotator(90.0f, 0.0f, 0.0f)), {FVector::UpVector, FVector::RightVector, FVector::BackwardVector});
	ExpectAxes(FRotationMatrix(FRotator(0.0f, 0.0f, 90.0f)), {FVector::ForwardVector, FVector::DownVector, FVector::RightVector});
	EXPECT_TRUE(FRotationMatrix::Make(FRotator(10.0f, 20.0f, 30.0f)).Equals(FRotationMatrix::Make(FRotator(10.0f, 20.0f, 30.0f).Quaternion()), 1e-6f));
}

TEST(RotationMatrixTest, MakeFromXWithItsFallback)
{
	struct FCase
	{
		const char* Name;
		FVector X;
		FAxes Expected;
	};
	// Y is world Z crossed with X, which keeps it level, and Z is X crossed with Y. For X = (1, 0,
	// 1) that gives Y = (0, 1, 0) and Z along (-1, 0, 1). Straight up, world X takes the place of
	// world Z: (1, 0, 0) ^ (0, 0, 1) = (0, -1, 0), the left vector.
	const FCase Cases[] = {
		{"forward", FVector(5.0f, 0.0f, 0.0f), {FVector::ForwardVector, FVector::RightVector, FVector::UpVector}},
		{"diagonal keeps Y level", FVector(2.0f, 2.0f, 0.0f), {Diagonal, FVector(-1.0f, 1.0f, 0.0f).GetSafeNormal(), FVector::UpVector}},
		{"climbing keeps Y level", FVector(1.0f, 0.0f, 1.0f), {FVector(1.0f, 0.0f, 1.0f).GetSafeNormal(), FVector::RightVector, FVector(-1.0f, 0.0f, 1.0f).GetSafeNormal()}},
		// X vertical: world X stands in for world Z.
		{"straight up", FVector(0.0f, 0.0f, 3.0f), {FVector::UpVector, FVector::LeftVector, FVector::ForwardVector}},
		{"straight down", FVector(0.0f, 0.0f, -1.0f), {FVector::DownVector, FVector::RightVector, FVector::ForwardVector}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ExpectAxes(FRotationMatrix::MakeFromX(Case.X), Case.Expected);
	}
	// Facing along Y is a plain yaw of 90, with no roll added.
	EXPECT_TRUE(MathTest::Near(FRotationMatrix::MakeFromX(FVector(0.0f, 1.0f, 0.0f)).Rotator(), FRotator(0.0f, 90.0f, 0.0f), 1e-4f));
}

TEST(RotationMatrixTest, MakeFromXZWithItsFallbacks)
{
	struct FCase
	{
		const char* Name;
		FVector X;
		FVector Z;
		FAxes Expected;
	};
	// X is kept exactly and Z is only a hint: Y is the hint crossed with X, then Z is rebuilt as X
	// crossed with Y. A hint of (1, 0, 1) therefore loses its part along X and becomes straight
	// up. Opposite directions count as parallel too, since their cross product is also zero.
	const FCase Cases[] = {
		{"upright", FVector::ForwardVector, FVector::UpVector, {FVector::ForwardVector, FVector::RightVector, FVector::UpVector}},
		{"banked: Z hint tilted to the right", FVector::ForwardVector, FVector(0.0f, 1.0f, 1.0f), {FVector::ForwardVector, FVector(0.0f, 1.0f, -1.0f).GetSafeNormal(), FVector(0.0f, 1.0f, 1.0f).GetSafeNormal()}},
		{"Z hint not orthogonal is straightened", FVector::ForwardVector, FVector(1.0f, 0.0f, 1.0f), {FVector::ForwardVector, FVector::RightVector, FVector::UpVector}},
		{"Z hint parallel to X falls back to world Z", FVector(0.0f, 2.0f, 0.0f), FVector(0.0f, -3.0f, 0.0f), {FVector::RightVector, FVector::BackwardVector, FVector::UpVector}},
		{"both vertical: world X", FVector::UpVector, FVector::DownVector, {FVector::UpVector, FVector::LeftVector, FVector::ForwardVector}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ExpectAxes(FRotationMatrix::MakeFromXZ(Case.X, Case.Z), Case.Expected);
	}
}

TEST(RotationMatrixTest, MakeFromZXWithItsFallbacks)
{
	struct FCase
	{
		const char* Name;
		FVector Z;
		FVector X;
		FAxes Expected;
	};
	const FCase Cases[] = {
		{"upright", FVector::UpVector, FVector::ForwardVector, {FVector::ForwardVector, FVector::RightVector, FVector::UpVector}},
		{"X hint turned", FVector::UpVector, FVector(1.0f, 1.0f, 0.5f), {Diagonal, FVector(-1.0f, 1.0f, 0.0f).GetSafeNormal(), FVector::UpVector}},
		{"vertical, parallel X hint: world X", FVector::UpVector, FVector(0.0f, 0.0f, 5.0f), {FVector::ForwardVector, FVector::RightVector, FVector::UpVector}},
		{"level, parallel X hint: world Z", FVector::ForwardVector, FVector::BackwardVector, {FVector::UpVector, FVector::LeftVector, FVector::ForwardVector}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ExpectAxes(FRotationMatrix::MakeFromZX(Case.Z, Case.X), Case.Expected);
	}
	// A lone Z: X from world Z (or X) crossed with it, as the engine's.
	ExpectAxes(FRotationMatrix::MakeFromZ(FVector::UpVector), {FVector::LeftVector, FVector::ForwardVector, FVector::UpVector});
}

TEST(RotationMatrixTest, EveryVariantGivesARightHandedFrame)
{
	using FMakeOne = FMatrix (*)(const FVector&);
	using FMakeTwo = FMatrix (*)(const FVector&, const FVector&);
	// Kept is the axis that must point exactly along the input.
	struct FOne
	{
		const char* Name;
		FMakeOne Make;
		EAxis::Type Kept;
	};
	// Kept follows the first argument; Hinted follows the second only as far as staying
	// perpendicular allows.
	struct FTwo
	{
		const char* Name;
		FMakeTwo Make;
		EAxis::Type Kept;
		EAxis::Type Hinted;
	};
	const FOne Singles[] = {{"X", &FRotationMatrix::MakeFromX, EAxis::X}, {"Y", &FRotationMatrix::MakeFromY, EAxis::Y}, {"Z", &FRotationMatrix::MakeFromZ, EAxis::Z}};
	const FTwo Pairs[] = {
		{"XY", &FRotationMatrix::MakeFromXY, EAxis::X, EAxis::Y},
		{"XZ", &FRotationMatrix::MakeFromXZ, EAxis::X, EAxis::Z},
		{"YX", &FRotationMatrix::MakeFromYX, EAxis::Y, EAxis::X},
		{"YZ", &FRotationMatrix::MakeFromYZ, EAxis::Y, EAxis::Z},
		{"ZX", &FRotationMatrix::MakeFromZX, EAxis::Z, EAxis::X},
		{"ZY", &FRotationMatrix::MakeFromZY, EAxis::Z, EAxis::Y},
	};
	// The inputs are not unit length, not parallel and not perpendicular (their dot product is
	// -0.23), so normalising and straightening both matter while no fallback applies.
	const FVector First(0.3f, -1.2f, 0.7f);
	const FVector Hint(2.0f, 0.4f, -0.5f);

	// Three unit lengths with X ^ Y = Z also prove the axes perpendicular, because the cross
	// product of unit vectors has length 1 only at a right angle. A left-handed frame would give
	// -Z.
	const auto ExpectFrame = [](const FMatrix& Matrix)
	{
		const FAxes Axes = AxesOf(Matrix);
		EXPECT_NEAR(Axes.X.Size(), 1.0f, 1e-6f);
		EXPECT_NEAR(Axes.Y.Size(), 1.0f, 1e-6f);
		EXPECT_NEAR(Axes.Z.Size(), 1.0f, 1e-6f);
		EXPECT_TRUE(MathTest::Near(Axes.X ^ Axes.Y, Axes.Z, 1e-6f));
	};
	for (const FOne& Case : Singles)
	{
		SCOPED_TRACE(Case.Name);
		const FMatrix Matrix = Case.Make(First);
		ExpectFrame(Matrix);
		EXPECT_TRUE(MathTest::Near(Matrix.GetScaledAxis(Case.Kept), First.GetSafeNormal(), 1e-6f));
	}
	for (const FTwo& Case : Pairs)
	{
		SCOPED_TRACE(Case.Name);
		const FMatrix Matrix = Case.Make(First, Hint);
		ExpectFrame(Matrix);
		EXPECT_TRUE(MathTest::Near(Matrix.GetScaledAxis(Case.Kept), First.GetSafeNormal(), 1e-6f));
		// The hinted axis leans towards its hint and stays in the plane of the two inputs.
		EXPECT_GT(Matrix.GetScaledAxis(Case.Hinted) | Hint, 0.0f);
		// First ^ Hint is the normal of that plane, so a zero dot product means the axis lies in
		// it.
		EXPECT_NEAR(Matrix.GetScaledAxis(Case.Hinted) | (First ^ Hint).GetSafeNormal(), 0.0f, 1e-6f);
	}
}
