/*
 * Pins the byte layout of FColor and its conversion to linear floats without gamma decoding.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ColorTest, MemoryOrderIsBGRA)
{
	const FColor Color(1, 2, 3, 4);
	uint8 Bytes[4] = {};
	// The constructor takes R, G, B, A while memory starts with B, so only a raw copy reveals the
	// order.
	std::memcpy(Bytes, &Color, sizeof(Bytes));
	EXPECT_EQ(Bytes[0], 3);
	EXPECT_EQ(Bytes[1], 2);
	EXPECT_EQ(Bytes[2], 1);
	EXPECT_EQ(Bytes[3], 4);
	EXPECT_EQ(FColor(9, 8, 7).A, 255);
	EXPECT_EQ(FColor().A, 0);
}

TEST(ColorTest, ReinterpretAsLinearSkipsTheSRGBCurve)
{
	const FLinearColor Linear = FColor(255, 51, 0, 128).ReinterpretAsLinear();
	EXPECT_NEAR(Linear.R, 1.0f, 1e-7f);
	// 51 / 255 = 0.2; sRGB decoding would give about 0.033.
	EXPECT_NEAR(Linear.G, 0.2f, 1e-7f);
	EXPECT_NEAR(Linear.B, 0.0f, 1e-7f);
	EXPECT_NEAR(Linear.A, 128.0f / 255.0f, 1e-7f);
	EXPECT_EQ(FColor::Yellow, FColor(255, 255, 0, 255));
	EXPECT_EQ(FColor::Transparent, FColor(0, 0, 0, 0));
}
