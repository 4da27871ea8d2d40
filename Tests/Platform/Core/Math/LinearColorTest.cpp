/*
 * Pins the conversion between linear float colours and 8-bit ones, with and without the sRGB
 * curve, then the colour constants and operators.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

TEST(LinearColorTest, ToFColorQuantises)
{
	struct FCase
	{
		const char* Name;
		FLinearColor Color;
		bool bSRGB;
		FColor Expected;
	};
	// Fractions are dropped, not rounded: 0.25 is about 63.75 steps and gives 63. With sRGB on,
	// 0.5 encodes to about 0.735, hence 188, while alpha 0.5 stays 127. In the toe the curve is
	// linear: 0.002 * 12.92 = 0.0258, about 6.6 steps, giving 6.
	const FCase Cases[] = {
		{"white", FLinearColor::White, false, FColor(255, 255, 255, 255)},
		{"half floors to 127", FLinearColor(0.5f, 0.5f, 0.5f, 0.5f), false, FColor(127, 127, 127, 127)},
		{"out of range clamps", FLinearColor(-1.0f, 2.0f, 0.25f, 7.0f), false, FColor(0, 255, 63, 255)},
		{"sRGB encodes colour, not alpha", FLinearColor(0.5f, 0.0f, 1.0f, 0.5f), true, FColor(188, 0, 255, 127)},
		{"sRGB linear toe", FLinearColor(0.002f, 0.0f, 0.0f, 1.0f), true, FColor(6, 0, 0, 255)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FColor Color = Case.Color.ToFColor(Case.bSRGB);
		EXPECT_EQ(Color.R, Case.Expected.R);
		EXPECT_EQ(Color.G, Case.Expected.G);
		EXPECT_EQ(Color.B, Case.Expected.B);
		EXPECT_EQ(Color.A, Case.Expected.A);
	}
}

TEST(LinearColorTest, SRGBRoundTripsEveryByte)
{
	// The counter is wider than a byte because a uint8 would wrap before reaching 256.
	for (int32 Value = 0; Value < 256; ++Value)
	{
		const uint8 Byte = static_cast<uint8>(Value);
		const FColor Color(Byte, Byte, Byte, Byte);
		EXPECT_EQ(FLinearColor::FromSRGBColor(Color).ToFColor(true), Color) << Value;
		EXPECT_EQ(FLinearColor(Color), FLinearColor::FromSRGBColor(Color)) << Value;
	}
	EXPECT_NEAR(FLinearColor::FromSRGBColor(FColor(188, 10, 255, 51)).R, 0.50289f, 1e-5f);
	// 10 / 255 = 0.0392 lies in the linear toe, so it is just divided by 12.92.
	EXPECT_NEAR(FLinearColor::FromSRGBColor(FColor(188, 10, 255, 51)).G, 0.0030353f, 1e-6f);
	EXPECT_NEAR(FLinearColor::FromSRGBColor(FColor(188, 10, 255, 51)).A, 0.2f, 1e-6f);
}

TEST(LinearColorTest, ConstantsAndArithmetic)
{
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(FLinearColor::Black.A, 1.0f);
	EXPECT_EQ(FLinearColor::Yellow, FLinearColor(1.0f, 1.0f, 0.0f, 1.0f));
	EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
	// The operators scale alpha too: 0.5 + 0.5 restores 1.
	EXPECT_TRUE((FLinearColor::Red * 0.5f + FLinearColor::Blue * 0.5f).Equals(FLinearColor(0.5f, 0.0f, 0.5f, 1.0f)));
	EXPECT_TRUE((FLinearColor::White * FLinearColor(0.2f, 0.4f, 0.6f, 0.8f)).Equals(FLinearColor(0.2f, 0.4f, 0.6f, 0.8f)));
}
