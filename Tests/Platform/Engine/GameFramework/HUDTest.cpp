/*
 * Checks what a HUD records on a canvas and how it measures text, by reading the canvas's item
 * list instead of pixels. PostRender lends the HUD its canvas for the length of the call, and draw
 * calls made without one leave no items. Init empties the list, so a test calls it again where a
 * new frame should start. The fixture prepares a world, an engine with fonts, a HUD and a canvas
 * for each test.
 */
#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "EngineTestFixture.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "RendererFont.h"
#include "TestHUD.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	/** A player controller with the test HUD, the engine's fonts and a canvas of 200 x 100. */
	class HUDTest : public FGameWorldTest
	{
	protected:
		void SetUp() override
		{
			FGameWorldTest::SetUp();
			// The engine is global and outlives the test: whichever test finds none makes it, and
			// later ones reuse it. It is rooted because TearDown collects garbage and would
			// otherwise take it.
			if (!GEngine)
			{
				GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("HUDTestEngine")));
				GEngine->AddToRoot();
				GEngine->Init();
			}
			APlayerController* Player = Spawn<APlayerController>();
			Player->ClientSetHUD(ATestHUD::StaticClass());
			HUD = Cast<ATestHUD>(Player->GetHUD());
			Canvas = NewObject<UCanvas>(GetTransientPackage());
			// The fixture's plain pointer does not keep the canvas alive through a collection; the
			// root does.
			Canvas->AddToRoot();
			Canvas->Init(200, 100);
		}

		void TearDown() override
		{
			// Unrooting comes first so that the collection in the base TearDown can take this
			// test's canvas.
			Canvas->RemoveFromRoot();
			FGameWorldTest::TearDown();
		}

		ATestHUD* HUD = nullptr;
		UCanvas* Canvas = nullptr;
	};
}

TEST_F(HUDTest, DrawingRecordsItemsOnlyWhileTheHUDHasItsCanvas)
{
	ASSERT_NE(HUD, nullptr);
	HUD->DrawText(TEXT("outside"), FLinearColor::White, 0.0f, 0.0f);
	HUD->DrawRect(FLinearColor::White, 0.0f, 0.0f, 1.0f, 1.0f);
	EXPECT_EQ(Canvas->GetRendererCanvas().GetItems().Num(), 0);
	EXPECT_EQ(HUD->Canvas, nullptr);

	HUD->PostRender(Canvas);
	// The test HUD draws its panel, then its word in the medium font at half size.
	const TArray<FRendererCanvasItem>& Items = Canvas->GetRendererCanvas().GetItems();
	// An assertion, because the lines below index both items.
	ASSERT_EQ(Items.Num(), 2);
	EXPECT_EQ(Items[0].Kind, ERendererCanvasItemKind::Rect);
	EXPECT_EQ(Items[0].Size, FVector2D(50.0f, 25.0f));
	EXPECT_EQ(Items[1].Kind, ERendererCanvasItemKind::Text);
	EXPECT_EQ(Items[1].Text, FString(TEXT("HUD")));
	EXPECT_EQ(Items[1].Font, GEngine->GetMediumFont()->GetFace());
	EXPECT_EQ(Items[1].Scale, 0.5f);
	EXPECT_EQ(HUD->Canvas, nullptr) << "only during PostRender";

	// Without bShowHUD nothing draws; the next frame's Init forgets the last one's items.
	HUD->bShowHUD = false;
	// Without this Init the two items of the first PostRender would still be counted.
	Canvas->Init(200, 100);
	HUD->PostRender(Canvas);
	EXPECT_EQ(Canvas->GetRendererCanvas().GetItems().Num(), 0);
	EXPECT_EQ(HUD->Draws, 1);
}

TEST_F(HUDTest, TextPositionsScaleOnlyWhenAskedAndSizesComeFromTheFont)
{
	Canvas->Init(200, 100);
	// Set by hand to draw outside PostRender, and cleared again below so that the HUD is left as
	// PostRender would leave it.
	HUD->Canvas = Canvas;
	HUD->DrawText(TEXT("a"), FLinearColor::White, 10.0f, 20.0f, GEngine->GetSmallFont(), 2.0f);
	// Same position and scale as the line before; the final true scales the position as well, from
	// (10, 20) to (20, 40).
	HUD->DrawText(TEXT("b"), FLinearColor::White, 10.0f, 20.0f, GEngine->GetSmallFont(), 2.0f, true);
	HUD->DrawText(TEXT(""), FLinearColor::White, 10.0f, 20.0f);
	HUD->Canvas = nullptr;
	const TArray<FRendererCanvasItem>& Items = Canvas->GetRendererCanvas().GetItems();
	ASSERT_EQ(Items.Num(), 2) << "an empty text draws nothing";
	EXPECT_EQ(Items[0].Position, FVector2D(10.0f, 20.0f));
	EXPECT_EQ(Items[1].Position, FVector2D(20.0f, 40.0f));
	EXPECT_EQ(Items[1].Scale, 2.0f);

	float Width = 0.0f;
	float Height = 0.0f;
	// The HUD has no canvas here, so measuring needs nothing but the font.
	HUD->GetTextSize(TEXT("Seed 42"), Width, Height, GEngine->GetSmallFont(), 1.5f);
	const FVector2D Expected = GEngine->GetSmallFont()->GetFace()->MeasureText(TEXT("Seed 42"), 1.5f);
	EXPECT_EQ(Width, Expected.X);
	EXPECT_EQ(Height, Expected.Y);
	float CanvasWidth = 0.0f;
	float CanvasHeight = 0.0f;
	Canvas->TextSize(GEngine->GetSmallFont(), TEXT("Seed 42"), CanvasWidth, CanvasHeight, 1.5f, 1.5f);
	EXPECT_NEAR(CanvasWidth, Width, 1e-4f);
	EXPECT_NEAR(CanvasHeight, Height, 1e-4f);

	// A font whose file is missing loads nothing, measures nothing and draws nothing.
	UFont* Missing = NewObject<UFont>(GetTransientPackage());
	EXPECT_FALSE(Missing->LoadFace(TEXT("/nonexistent/Font.ttf"), 16));
	// Width and Height still hold the size of the earlier text, so the zeros show that they were
	// overwritten.
	HUD->GetTextSize(TEXT("x"), Width, Height, Missing);
	EXPECT_EQ(Width, 0.0f);
	EXPECT_EQ(Height, 0.0f);
}
