/*
 * Checks text measuring and 2D overlay drawing, the latter by rendering real frames offscreen and
 * reading single pixels back. The font tests need only the font file, while the canvas tests share
 * one renderer for the whole suite and get a new scene each. That scene holds nothing but a sky
 * colour, so a pixel that differs from the sky was drawn by the overlay. A canvas test fills a
 * FRendererCanvas, hands it to Render and compares the result with colours worked out on the CPU.
 */
#include "OffscreenRenderer.h"
#include "RendererCanvas.h"
#include "RendererFont.h"
#include "RendererScene.h"
#include "RendererTestHelpers.h"
#include "RendererView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RendererTest;

namespace
{
	constexpr int32 Width = 96;
	constexpr int32 Height = 48;
	// Steps of 255 that a channel may be off, to absorb rounding in blending and encoding.
	// ColorNear applies it to red, green and blue, but alpha has to match exactly.
	constexpr int32 ColorTolerance = 2;
	const FLinearColor SkyColor(0.2f, 0.4f, 0.8f);
	const FString SansFile = TEXT("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

	// An EXPECT records the reason but does not stop the test, so a null pointer can still come
	// back to the caller.
	std::shared_ptr<FRendererFont> LoadSans(int32 PixelSize)
	{
		FString Error;
		std::shared_ptr<FRendererFont> Font = FRendererFont::Load(SansFile, PixelSize, Error);
		EXPECT_TRUE(Font) << ToUtf8(Error);
		return Font;
	}

	// The pixel a linear colour should become in the finished frame: sRGB-encoded, and opaque
	// whatever alpha it was drawn with.
	FColor Expected(const FLinearColor& Linear)
	{
		return FLinearColor(Linear.R, Linear.G, Linear.B, 1.0f).ToFColor(true);
	}

	/** A over B's weight of the way to B, both sRGB-encoded first. */
	FColor EncodedMix(const FLinearColor& A, const FLinearColor& B, float WeightOfB)
	{
		const FColor EncodedA = Expected(A);
		const FColor EncodedB = Expected(B);
		// Halfway from 0 to 255 gives 127.5, so about 128. Mixing the linear values first and
		// encoding afterwards would give about 188, far outside the tolerance, so the tests can
		// tell the two orders apart.
		const auto Channel = [WeightOfB](uint8 From, uint8 To) { return static_cast<uint8>(FMath::RoundToInt(FMath::Lerp(static_cast<float>(From), static_cast<float>(To), WeightOfB))); };
		return FColor(Channel(EncodedA.R, EncodedB.R), Channel(EncodedA.G, EncodedB.G), Channel(EncodedA.B, EncodedB.B), 255);
	}
}

TEST(RendererFontTest, TextSizeAddsAdvancesAndStacksLines)
{
	const std::shared_ptr<FRendererFont> Font = LoadSans(16);
	ASSERT_TRUE(Font);
	EXPECT_GT(Font->GetLineHeight(), 16.0f);
	EXPECT_LT(Font->GetLineHeight(), 24.0f);
	// The expected widths are built from the font's own advances, so they hold for whatever glyph
	// widths the installed file has.
	const float A = Font->GetGlyph('A').Advance;
	const float B = Font->GetGlyph('B').Advance;
	EXPECT_GT(A, 5.0f);
	EXPECT_EQ(A, FMath::RoundToFloat(A)) << "hinted advances are whole pixels";

	struct FCase
	{
		const TCHAR* Text;
		float Scale;
		float ExpectedWidth;
		float ExpectedLines;
	};
	// The width is that of the widest line: in "A\nAB\r" the second line wins with A + B, and the
	// carriage return adds nothing. Empty text has no lines at all, and so no height.
	const FCase Cases[] = {
		{TEXT(""), 1.0f, 0.0f, 0.0f},
		{TEXT("A"), 1.0f, A, 1.0f},
		{TEXT("AB"), 1.0f, A + B, 1.0f},
		{TEXT("AB"), 2.0f, 2.0f * (A + B), 1.0f},
		{TEXT("A\nAB\r"), 1.0f, A + B, 2.0f},
		// A closing line break starts an empty line, which counts.
		{TEXT("AB\n"), 0.5f, 0.5f * (A + B), 2.0f},
	};
	for (const FCase& Case : Cases)
	{
		const FVector2D Size = Font->MeasureText(Case.Text, Case.Scale);
		EXPECT_NEAR(Size.X, Case.ExpectedWidth, 1e-3f) << ToUtf8(FString(Case.Text));
		EXPECT_NEAR(Size.Y, Case.ExpectedLines * Font->GetLineHeight() * Case.Scale, 1e-3f) << ToUtf8(FString(Case.Text));
	}
	// Twice the pixel size need not give exactly twice the width, because hinting rounds each
	// advance to a whole pixel; 1.8 leaves room for that.
	EXPECT_GT(LoadSans(32)->MeasureText(TEXT("AB")).X, 1.8f * (A + B)) << "a larger size is rasterised larger, not scaled";
}

TEST(RendererFontTest, MissingFilesAndBadSizesAreRefusedWithAReason)
{
	FString Error;
	EXPECT_FALSE(FRendererFont::Load(TEXT("/nonexistent/Font.ttf"), 16, Error));
	EXPECT_TRUE(Error.Contains(TEXT("/nonexistent/Font.ttf"))) << ToUtf8(Error);
	// Emptied so that the next check cannot pass on the message left by the first failure.
	Error.Empty();
	EXPECT_FALSE(FRendererFont::Load(SansFile, 0, Error));
	EXPECT_TRUE(Error.Contains(TEXT("pixel size"))) << ToUtf8(Error);
}

TEST(RendererFontTest, UnknownCharactersAndSurrogatesStillAdvance)
{
	const std::shared_ptr<FRendererFont> Font = LoadSans(16);
	ASSERT_TRUE(Font);
	FString Lone;
	Lone.AppendChar(static_cast<TCHAR>(0xD800));
	EXPECT_GT(Font->MeasureText(Lone).X, 0.0f) << "an unpaired surrogate shows as U+FFFD";
	EXPECT_GT(Font->MeasureText(FString(TEXT("\u0E3F"))).X, 0.0f);
}

// The renderer is static and lives as long as the suite, while Scene is an ordinary member and so
// is new for each test. The assertion in SetUp keeps the test body from running when there is no
// working OpenGL, and the failure then carries the renderer's own reason.
class RendererCanvasTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		Renderer = new FOffscreenRenderer();
		// The outcome is not looked at here; SetUp asks CanEverRender before every test.
		Renderer->Initialize(1);
	}

	static void TearDownTestSuite()
	{
		delete Renderer;
		Renderer = nullptr;
	}

	void SetUp() override
	{
		ASSERT_TRUE(Renderer->CanEverRender()) << "EGL/OpenGL unavailable: " << ToUtf8(Renderer->GetLastError());
		FRendererEnvironment Environment;
		Environment.SkyColor = SkyColor;
		Scene.SetEnvironment(Environment);
	}

	// Renders one frame with a default view; a null Overlay draws the scene alone. If the frame
	// has the wrong size it is replaced by default pixels, so At stays within the array and the
	// test fails on its colour checks instead of reading out of bounds.
	TArray<FColor> Render(const FRendererCanvas* Overlay)
	{
		TArray<FColor> Pixels;
		EXPECT_TRUE(Renderer->Render(Scene, FRendererView(), Width, Height, Pixels, Overlay)) << ToUtf8(Renderer->GetLastError());
		if (Pixels.Num() != Width * Height)
		{
			Pixels.Init(FColor(), Width * Height);
		}
		return Pixels;
	}

	// Rows follow each other from the top, so (15, 10) is element 10 * 96 + 15 = 975. The
	// coordinates are not checked.
	static FColor At(const TArray<FColor>& Pixels, int32 X, int32 Y) { return Pixels[Y * Width + X]; }

	static FOffscreenRenderer* Renderer;
	FRendererScene Scene;
};

FOffscreenRenderer* RendererCanvasTest::Renderer = nullptr;

TEST_F(RendererCanvasTest, RectsCoverInOrderAndBlendByAlpha)
{
	FRendererCanvas Canvas;
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	const FLinearColor HalfGreen(0.0f, 1.0f, 0.0f, 0.5f);
	// Position first, then size: this one covers X 10 to 30 and Y 5 to 15, the next X 20 to 40.
	// They share X 20 to 30, where the later one must lie on top.
	Canvas.AddRect(Red, FVector2D(10.0f, 5.0f), FVector2D(20.0f, 10.0f));
	// Overlaps the red one's right half and reaches past it over the sky.
	Canvas.AddRect(HalfGreen, FVector2D(20.0f, 5.0f), FVector2D(20.0f, 10.0f));
	const TArray<FColor> Pixels = Render(&Canvas);

	EXPECT_TRUE(ColorNear(At(Pixels, 15, 10), Expected(Red), ColorTolerance));
	// Blended over the encoded colours: half of sRGB red and half of sRGB green.
	EXPECT_TRUE(ColorNear(At(Pixels, 25, 10), EncodedMix(Red, FLinearColor(0.0f, 1.0f, 0.0f), 0.5f), ColorTolerance));
	EXPECT_TRUE(ColorNear(At(Pixels, 35, 10), EncodedMix(SkyColor, FLinearColor(0.0f, 1.0f, 0.0f), 0.5f), ColorTolerance));
	EXPECT_TRUE(ColorNear(At(Pixels, 5, 10), Expected(SkyColor), ColorTolerance)) << "left of the rects";
	EXPECT_TRUE(ColorNear(At(Pixels, 15, 2), Expected(SkyColor), ColorTolerance)) << "above: Y grows downward";
	EXPECT_TRUE(ColorNear(At(Pixels, 15, 16), Expected(SkyColor), ColorTolerance)) << "below";

	// The same renderer draws again without an overlay, so rects kept over from the previous frame
	// would show up here.
	const TArray<FColor> Plain = Render(nullptr);
	EXPECT_TRUE(ColorNear(At(Plain, 15, 10), Expected(SkyColor), ColorTolerance)) << "no overlay, no rects";
}

TEST_F(RendererCanvasTest, TextDrawsInsideTheBoxItsFontMeasures)
{
	const std::shared_ptr<FRendererFont> Font = LoadSans(16);
	ASSERT_TRUE(Font);
	struct FCase
	{
		const TCHAR* Text;
		float Scale;
	};
	for (const FCase& Case : {FCase{TEXT("Kestrane"), 1.0f}, FCase{TEXT("Road\nmap"), 0.75f}, FCase{TEXT("Seed 42"), 1.5f}})
	{
		FRendererCanvas Canvas;
		const FVector2D Origin(6.0f, 4.0f);
		Canvas.AddText(Font, Case.Text, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), Origin, Case.Scale);
		const TArray<FColor> Pixels = Render(&Canvas);
		const FVector2D Size = Font->MeasureText(Case.Text, Case.Scale);

		int32 Inside = 0;
		int32 Outside = 0;
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				// Wider than ColorTolerance, so that the faintest edges of smoothed glyphs count
				// as sky.
				if (ColorNear(At(Pixels, X, Y), Expected(SkyColor), 8))
				{
					continue;
				}
				// A pixel counts inside when it touches the measured box (one pixel of filtering either way).
				const bool bInside = X + 1 >= Origin.X && X <= Origin.X + Size.X + 1.0f && Y + 1 >= Origin.Y && Y <= Origin.Y + Size.Y + 1.0f;
				// The conditional yields one of the two counters itself, so the increment lands on
				// the chosen one.
				++(bInside ? Inside : Outside);
			}
		}
		// Without this lower bound, a frame with no text at all would pass the check for stray
		// pixels below.
		EXPECT_GT(Inside, 20) << ToUtf8(FString(Case.Text));
		EXPECT_EQ(Outside, 0) << ToUtf8(FString(Case.Text));
	}
}

TEST_F(RendererCanvasTest, EmptyTextAndNullFontAddNothing)
{
	FRendererCanvas Canvas;
	Canvas.AddText(nullptr, TEXT("x"), FLinearColor::White, FVector2D(0.0f, 0.0f), 1.0f);
	Canvas.AddText(LoadSans(16), TEXT(""), FLinearColor::White, FVector2D(0.0f, 0.0f), 1.0f);
	EXPECT_EQ(Canvas.GetItems().Num(), 0);
}
