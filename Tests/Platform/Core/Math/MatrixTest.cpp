/*
 * Checks FMatrix as a row-vector transform: points are multiplied from the left, rows 0 to 2 hold
 * the axes and row 3 the translation. On that layout rest the product order, the inverse,
 * including its answers for singular input, and the conversions to rotators and quaternions.
 * MakeGeneral supplies a matrix with no special structure for the algebraic checks.
 */
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
	/** A general invertible matrix: rotated, non-uniformly scaled, sheared and translated. */
	FMatrix MakeGeneral()
	{
		FMatrix Matrix = FRotationMatrix(FRotator(20.0f, 35.0f, -10.0f));
		// Changing single elements leaves the axes neither unit length nor perpendicular, so a
		// transpose could not pass for the inverse.
		Matrix.M[0][0] *= 2.0f;
		Matrix.M[1][0] += 0.3f;
		Matrix.M[2][2] *= 0.5f;
		// The last column stays untouched, which keeps the matrix affine.
		Matrix.M[3][0] = 10.0f;
		Matrix.M[3][1] = -4.0f;
		Matrix.M[3][2] = 7.0f;
		return Matrix;
	}
}

TEST(MatrixTest, RowVectorConvention)
{
	const FMatrix Matrix(FVector(0.0f, 1.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 2.0f), FVector(10.0f, 20.0f, 30.0f));
	// 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0, 0, 2) = (-2, 1, 6); a position then adds the
	// origin, a vector does not.
	EXPECT_TRUE(MathTest::Near(Matrix.TransformPosition(FVector(1.0f, 2.0f, 3.0f)), FVector(8.0f, 21.0f, 36.0f), 1e-5f));
	EXPECT_TRUE(MathTest::Near(Matrix.TransformVector(FVector(1.0f, 2.0f, 3.0f)), FVector(-2.0f, 1.0f, 6.0f), 1e-5f));
	// W scales the translation: (0, 1, 0) + 0.5 * (10, 20, 30) = (5, 11, 15).
	const FVector4 Homogeneous = Matrix.TransformFVector4(FVector4(1.0f, 0.0f, 0.0f, 0.5f));
	EXPECT_TRUE(Homogeneous.Equals(FVector4(5.0f, 11.0f, 15.0f, 0.5f), 1e-5f));

	EXPECT_EQ(Matrix.GetScaledAxis(EAxis::Z), FVector(0.0f, 0.0f, 2.0f));
	EXPECT_EQ(Matrix.GetUnitAxis(EAxis::Z), FVector::UpVector);
	EXPECT_EQ(Matrix.GetScaledAxis(EAxis::None), FVector::ZeroVector);
	EXPECT_EQ(Matrix.GetOrigin(), FVector(10.0f, 20.0f, 30.0f));
	EXPECT_EQ(FMatrix(), FMatrix::Identity);
}

TEST(MatrixTest, ProductAppliesTheLeftOperandFirst)
{
	const FMatrix A = MakeGeneral();
	const FMatrix B = FRotationMatrix(FRotator(-5.0f, 100.0f, 45.0f));
	const FVector Point(3.0f, -2.0f, 5.0f);
	EXPECT_TRUE(MathTest::Near((A * B).TransformPosition(Point), B.TransformPosition(A.TransformPosition(Point)), 1e-4f));
	FMatrix Accumulated = A;
	Accumulated *= B;
	EXPECT_EQ(Accumulated, A * B);
	EXPECT_EQ(A * FMatrix::Identity, A);
}

TEST(MatrixTest, InverseAndDeterminant)
{
	const FMatrix General = MakeGeneral();
	EXPECT_TRUE((General * General.Inverse()).Equals(FMatrix::Identity, 1e-5f));
	EXPECT_TRUE((General.InverseFast() * General).Equals(FMatrix::Identity, 1e-5f));
	const FVector Point(1.0f, 2.0f, 3.0f);
	EXPECT_TRUE(MathTest::Near(General.Inverse().TransformPosition(General.TransformPosition(Point)), Point, 1e-4f));

	const FMatrix Scaled(FVector(2.0f, 0.0f, 0.0f), FVector(0.0f, 3.0f, 0.0f), FVector(0.0f, 0.0f, 4.0f), FVector(5.0f, 0.0f, 0.0f));
	EXPECT_NEAR(Scaled.Determinant(), 24.0f, 1e-5f);
	// The determinant of an inverse is the reciprocal, so the product is 1 whatever the matrix.
	EXPECT_NEAR(General.Determinant() * General.Inverse().Determinant(), 1.0f, 1e-5f);
	EXPECT_TRUE(Scaled.GetTransposed().GetTransposed() == Scaled);
	// The X translation moves from M[3][0] to M[0][3].
	EXPECT_EQ(Scaled.GetTransposed().M[0][3], 5.0f);

	// All three axes collapsed: everything maps to the origin, and so does the inverse.
	const FMatrix Collapsed(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Collapsed.Inverse(), FMatrix(FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector));
	// Any other singular matrix has no inverse to give: the identity stands in.
	const FMatrix Flat(FVector::ForwardVector, FVector::RightVector, FVector::ZeroVector, FVector::ZeroVector);
	EXPECT_EQ(Flat.Determinant(), 0.0f);
	EXPECT_EQ(Flat.Inverse(), FMatrix::Identity);
}

TEST(MatrixTest, RotatorRoundTrips)
{
	// Pitch stays away from +-90, where yaw and roll could not be told apart, and the angles lie
	// within +-180, so they can be compared directly.
	const FRotator Cases[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 45.0f, 60.0f}, {-80.0f, 170.0f, -30.0f}, {10.0f, -100.0f, 179.0f}, {0.0f, 0.0f, -90.0f}};
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(testing::Message() << Rotator.Pitch << ", " << Rotator.Yaw << ", " << Rotator.Roll);
		const FMatrix Matrix = FRotationMatrix(Rotator);
		EXPECT_TRUE(MathTest::Near(Matrix.Rotator(), Rotator, 1e-3f));
		// Uniform scale does not change the orientation read back.
		FMatrix Scaled = Matrix;
		for (int32 Row = 0; Row < 3; ++Row)
		{
			for (int32 Col = 0; Col < 3; ++Col)
			{
				Scaled.M[Row][Col] *= 2.5f;
			}
		}
		EXPECT_TRUE(MathTest::Near(Scaled.Rotator(), Rotator, 1e-3f));
		EXPECT_TRUE(MathTest::Near(Matrix.ToQuat(), Rotator.Quaternion(), 1e-6f));
	}
}
