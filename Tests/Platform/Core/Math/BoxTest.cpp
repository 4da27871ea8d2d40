/*
 * Tests the axis-aligned 3D box: growing it from points and other boxes, measuring it, testing
 * containment and overlap, and transforming it. The validity flag matters throughout, since an
 * invalid box has zero corners that must not be taken for a real point at the origin. Containment
 * is strict while intersection includes touching faces, and the XY variants ignore height.
 */
#include "Math/Box.h"
#include "Math/Transform.h"

#include "Math/MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(BoxTest, ValidityRules)
{
	const FBox Default;
	EXPECT_FALSE(Default.IsValid);
	EXPECT_EQ(Default.Min, FVector::ZeroVector);
	EXPECT_EQ(Default.Max, FVector::ZeroVector);
	EXPECT_FALSE(FBox(ForceInit).IsValid);

	// The first point makes the box: the origin of the invalid box is not part of it.
	FBox Box(ForceInit);
	Box += FVector(5.0f, 6.0f, 7.0f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(5.0f, 6.0f, 7.0f));
	EXPECT_EQ(Box.Max, FVector(5.0f, 6.0f, 7.0f));
	// Each axis grows on its own: X lowers Min, Y and Z raise Max, and the other bounds stay.
	Box += FVector(-1.0f, 8.0f, 7.5f);
	EXPECT_EQ(Box.Min, FVector(-1.0f, 6.0f, 7.0f));
	EXPECT_EQ(Box.Max, FVector(5.0f, 8.0f, 7.5f));

	// Invalid boxes add nothing; adding to an invalid box copies.
	const FBox Before = Box;
	Box += FBox(ForceInit);
	EXPECT_EQ(Box, Before);
	FBox Empty;
	Empty += Before;
	EXPECT_TRUE(Empty.IsValid);
	EXPECT_EQ(Empty, Before);
	// The result takes the lower Min and the higher Max on each axis.
	EXPECT_EQ(Before + FBox(FVector(-10.0f), FVector(0.0f)), FBox(FVector(-10.0f), FVector(5.0f, 8.0f, 7.5f)));
	EXPECT_EQ((FBox() + FVector(1.0f)).Min, FVector(1.0f));
	Empty.Init();
	EXPECT_FALSE(Empty.IsValid);
	EXPECT_EQ(Empty, FBox(ForceInit));
	// A negative point is used because a leftover zero corner would show up as a Max of 0 instead
	// of -3.
	Empty += FVector(-3.0f);
	EXPECT_EQ(Empty.Max, FVector(-3.0f));

	EXPECT_TRUE(FBox(FVector(0.0f), FVector(1.0f)).IsValid);
	// The arguments are centre and half size: in Z, 3 - 2 = 1 and 3 + 2 = 5.
	EXPECT_EQ(FBox::BuildAABB(FVector(1.0f, 2.0f, 3.0f), FVector(1.0f, 1.0f, 2.0f)), FBox(FVector(0.0f, 1.0f, 1.0f), FVector(2.0f, 3.0f, 5.0f)));
	// Expanding, as the engine's, yields a valid box even from an invalid one.
	EXPECT_TRUE(FBox().ExpandBy(1.0f).IsValid);
	EXPECT_EQ(FBox(FVector(0.0f), FVector(2.0f)).ExpandBy(1.0f), FBox(FVector(-1.0f), FVector(3.0f)));
	// A negative amount shrinks its axis: Z goes from 0..2 to 1..1, which is flat, while Y is
	// unchanged.
	EXPECT_EQ(FBox(FVector(0.0f), FVector(2.0f)).ExpandBy(FVector(1.0f, 0.0f, -1.0f)), FBox(FVector(-1.0f, 0.0f, 1.0f), FVector(3.0f, 2.0f, 1.0f)));
}

TEST(BoxTest, Measures)
{
	const FBox Box(FVector(-2.0f, 0.0f, 1.0f), FVector(4.0f, 2.0f, 2.0f));
	EXPECT_EQ(Box.GetCenter(), FVector(1.0f, 1.0f, 1.5f));
	// Half of the size on each axis, so X gives (4 + 2) / 2 = 3.
	EXPECT_EQ(Box.GetExtent(), FVector(3.0f, 1.0f, 0.5f));
	EXPECT_EQ(Box.GetSize(), FVector(6.0f, 2.0f, 1.0f));
}

TEST(BoxTest, InsideAndIntersect)
{
	const FBox Box(FVector(0.0f), FVector(10.0f));
	struct FPointCase
	{
		const char* Name;
		FVector Point;
		bool bInside;
		bool bInsideXY;
	};
	// The point above the box separates the two tests: its height fails the full one and is
	// ignored by the XY one.
	const FPointCase Points[] = {
		{"centre", FVector(5.0f), true, true},
		{"on a face is outside", FVector(0.0f, 5.0f, 5.0f), false, false},
		{"above, inside in XY", FVector(5.0f, 5.0f, 20.0f), false, true},
		{"beside", FVector(-1.0f, 5.0f, 5.0f), false, false},
	};
	for (const FPointCase& Case : Points)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Box.IsInside(Case.Point), Case.bInside);
		EXPECT_EQ(Box.IsInsideXY(Case.Point), Case.bInsideXY);
	}
	EXPECT_TRUE(Box.IsInside(FBox(FVector(1.0f), FVector(9.0f))));
	// The inner box reaches the face at 10, and strict containment rejects that.
	EXPECT_FALSE(Box.IsInside(FBox(FVector(1.0f), FVector(10.0f))));
	EXPECT_TRUE(Box.IsInsideXY(FBox(FVector(1.0f, 1.0f, -50.0f), FVector(9.0f, 9.0f, 50.0f))));

	struct FBoxCase
	{
		const char* Name;
		FBox Other;
		bool bIntersect;
		bool bIntersectXY;
	};
	// The third and fourth rows differ in the axis of the gap: a gap in X fails both tests, a gap
	// in Z only the full one.
	const FBoxCase Boxes[] = {
		{"overlapping", FBox(FVector(5.0f), FVector(15.0f)), true, true},
		{"touching faces count", FBox(FVector(10.0f, 0.0f, 0.0f), FVector(20.0f, 10.0f, 10.0f)), true, true},
		{"apart in X", FBox(FVector(10.5f, 0.0f, 0.0f), FVector(20.0f, 10.0f, 10.0f)), false, false},
		{"apart in Z only", FBox(FVector(0.0f, 0.0f, 20.0f), FVector(10.0f, 10.0f, 30.0f)), false, true},
		{"enclosing", FBox(FVector(-5.0f), FVector(15.0f)), true, true},
	};
	for (const FBoxCase& Case : Boxes)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Box.Intersect(Case.Other), Case.bIntersect);
		// Overlap must not depend on which box asks.
		EXPECT_EQ(Case.Other.Intersect(Box), Case.bIntersect);
		EXPECT_EQ(Box.IntersectXY(Case.Other), Case.bIntersectXY);
	}
}

TEST(BoxTest, TransformBy)
{
	const FBox Box(FVector(0.0f, 0.0f, 0.0f), FVector(2.0f, 1.0f, 1.0f));
	// A quarter turn about Z: X extent becomes Y extent.
	const FBox Turned = Box.TransformBy(FTransform(FRotator(0.0f, 90.0f, 0.0f)));
	EXPECT_TRUE(Turned.IsValid);
	// The turn sends (X, Y) to (-Y, X), so Y 0..1 becomes X -1..0 and X 0..2 becomes Y 0..2. A
	// tolerance absorbs the rounding of the rotation.
	EXPECT_TRUE(MathTest::Near(Turned.Min, FVector(-1.0f, 0.0f, 0.0f), 1e-6f));
	EXPECT_TRUE(MathTest::Near(Turned.Max, FVector(0.0f, 2.0f, 1.0f), 1e-6f));

	// An eighth turn: the bounds of the rotated corners.
	const FBox Square(FVector(-1.0f, -1.0f, 0.0f), FVector(1.0f, 1.0f, 1.0f));
	// Scale applies first, then rotation, then translation. Z doubles to 2, the corners at
	// distance sqrt(2) swing onto the axes, and the centre moves to X = 10.
	const FBox Diamond = Square.TransformBy(FTransform(FRotator(0.0f, 45.0f, 0.0f), FVector(10.0f, 0.0f, 0.0f), FVector(1.0f, 1.0f, 2.0f)));
	EXPECT_TRUE(MathTest::Near(Diamond.Min, FVector(10.0f - 1.41421356f, -1.41421356f, 0.0f), 1e-5f));
	EXPECT_TRUE(MathTest::Near(Diamond.Max, FVector(10.0f + 1.41421356f, 1.41421356f, 2.0f), 1e-5f));

	EXPECT_FALSE(FBox().TransformBy(FTransform(FVector(5.0f))).IsValid);
	// Translation is not applied to an invalid box, so its corners stay zero.
	EXPECT_EQ(FBox().TransformBy(FTransform(FVector(5.0f))).Min, FVector::ZeroVector);
}
