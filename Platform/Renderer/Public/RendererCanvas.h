#pragma once

// What a HUD drew on one frame: rectangles and texts in image pixels, drawn over the scene in order.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"

#include <memory>

class FRendererFont;

enum class ERendererCanvasItemKind : uint8
{
	/** A filled rectangle of Color. */
	Rect,
	/** Text in Font at Scale, its first line's top-left corner at Position. */
	Text,
};

/** One drawing. Positions and sizes in pixels from the image's top-left corner, X right, Y down. */
struct FRendererCanvasItem
{
	ERendererCanvasItemKind Kind = ERendererCanvasItemKind::Rect;
	FVector2D Position;
	/** Rect only. */
	FVector2D Size;
	/** Linear colour, drawn sRGB-encoded; alpha blends over the encoded colours below, as a user interface does. */
	FLinearColor Color;
	/** Text only. */
	std::shared_ptr<const FRendererFont> Font;
	FString Text;
	float Scale = 1.0f;
};

/**
 * Plain data, no GPU work: later items cover earlier ones. Game thread only.
 */
class FRendererCanvas
{
public:
	/** Forgets every item. */
	void Reset() { Items.Reset(); }

	void AddRect(const FLinearColor& Color, const FVector2D& Position, const FVector2D& Size);
	/** Nothing for a null font or an empty text. */
	void AddText(const std::shared_ptr<const FRendererFont>& Font, const FString& Text, const FLinearColor& Color, const FVector2D& Position, float Scale);

	const TArray<FRendererCanvasItem>& GetItems() const { return Items; }

private:
	TArray<FRendererCanvasItem> Items;
};
