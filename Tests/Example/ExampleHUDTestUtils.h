#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "RendererCanvas.h"
#include "UObject/Package.h"

namespace ExampleHUDTest
{
	/** The engine object with its fonts, made once for the test process when nothing made one. */
	inline void EnsureEngine()
	{
		if (!GEngine)
		{
			GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("TestEngine")));
			GEngine->AddToRoot();
			GEngine->Init();
		}
	}

	/** The first text item containing Fragment, or null. */
	inline const FRendererCanvasItem* FindText(const TArray<FRendererCanvasItem>& Items, const FString& Fragment)
	{
		for (const FRendererCanvasItem& Item : Items)
		{
			if (Item.Kind == ERendererCanvasItemKind::Text && Item.Text.Contains(Fragment, ESearchCase::CaseSensitive))
			{
				return &Item;
			}
		}
		return nullptr;
	}

	/** The first text item reading exactly Text, or null. */
	inline const FRendererCanvasItem* FindExactText(const TArray<FRendererCanvasItem>& Items, const FString& Text)
	{
		for (const FRendererCanvasItem& Item : Items)
		{
			if (Item.Kind == ERendererCanvasItemKind::Text && Item.Text.Equals(Text, ESearchCase::CaseSensitive))
			{
				return &Item;
			}
		}
		return nullptr;
	}

	/** The first rectangle whose top-left corner is within a thousandth of a pixel of (X, Y), or null. */
	inline const FRendererCanvasItem* FindRectAt(const TArray<FRendererCanvasItem>& Items, float X, float Y)
	{
		for (const FRendererCanvasItem& Item : Items)
		{
			if (Item.Kind == ERendererCanvasItemKind::Rect && FMath::Abs(Item.Position.X - X) < 1e-3f && FMath::Abs(Item.Position.Y - Y) < 1e-3f)
			{
				return &Item;
			}
		}
		return nullptr;
	}

	inline bool SameColor(const FLinearColor& A, const FLinearColor& B)
	{
		return FMath::Abs(A.R - B.R) < 1e-6f && FMath::Abs(A.G - B.G) < 1e-6f && FMath::Abs(A.B - B.B) < 1e-6f && FMath::Abs(A.A - B.A) < 1e-6f;
	}
}
