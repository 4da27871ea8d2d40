/*
 * Lets tests compare vectors, rotators and quaternions within a tolerance and see both values on
 * failure. Each Near overload unpacks its type into two float lists for ComponentsNear, whose
 * AssertionResult carries the text that EXPECT_TRUE prints.
 */
#pragma once

// Tolerance comparisons of math types that name the components that differ.

#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>

namespace MathTest
{
	// Actual drives the comparison loop, so Expected must hold at least as many values. A
	// difference equal to Tolerance passes. All components are written out even after one has
	// failed.
	inline ::testing::AssertionResult ComponentsNear(std::initializer_list<float> Actual, std::initializer_list<float> Expected, float Tolerance)
	{
		bool bNear = true;
		std::ostringstream Text;
		Text << "(";
		const float* Expect = Expected.begin();
		for (const float* Value = Actual.begin(); Value != Actual.end(); ++Value, ++Expect)
		{
			bNear = bNear && FMath::Abs(*Value - *Expect) <= Tolerance;
			Text << (Value == Actual.begin() ? "" : ", ") << *Value;
		}
		Text << ") vs (";
		for (const float* Value = Expected.begin(); Value != Expected.end(); ++Value)
		{
			Text << (Value == Expected.begin() ? "" : ", ") << *Value;
		}
		Text << ") beyond " << Tolerance;
		return bNear ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << Text.str();
	}

	inline ::testing::AssertionResult Near(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		return ComponentsNear({Actual.X, Actual.Y, Actual.Z}, {Expected.X, Expected.Y, Expected.Z}, Tolerance);
	}

	inline ::testing::AssertionResult Near(const FVector2D& Actual, const FVector2D& Expected, float Tolerance)
	{
		return ComponentsNear({Actual.X, Actual.Y}, {Expected.X, Expected.Y}, Tolerance);
	}

	/** Angles compared as given, not modulo turns. */
	inline ::testing::AssertionResult Near(const FRotator& Actual, const FRotator& Expected, float Tolerance)
	{
		return ComponentsNear({Actual.Pitch, Actual.Yaw, Actual.Roll}, {Expected.Pitch, Expected.Yaw, Expected.Roll}, Tolerance);
	}

	/** Q and -Q count as the same rotation. */
	inline ::testing::AssertionResult Near(const FQuat& Actual, const FQuat& Expected, float Tolerance)
	{
		// For unit quaternions the dot product of Q and -Q is -1, so a negative one calls for a
		// flip before comparing components. The failure text shows the flipped values, whose signs
		// can differ from what the caller passed.
		const FQuat Signed = (Actual | Expected) < 0.0f ? Actual * -1.0f : Actual;
		return ComponentsNear({Signed.X, Signed.Y, Signed.Z, Signed.W}, {Expected.X, Expected.Y, Expected.Z, Expected.W}, Tolerance);
	}
}
