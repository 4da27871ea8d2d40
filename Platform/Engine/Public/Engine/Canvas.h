#pragma once

#include "CoreMinimal.h"
#include "RendererCanvas.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class UFont;

/**
 * The surface a HUD draws on for one frame: the size of the picture in pixels and what was drawn
 * on it, in order. Drawing only records items; a screenshot with UI renders them over the scene,
 * and without rendering (-nullrhi) they are dropped at the next Init.
 */
UCLASS(Transient)
class ENGINE_API UCanvas : public UObject
{
	GENERATED_BODY()

public:
	/** Width and height of the drawable area, pixels. */
	float ClipX = 0.0f;
	float ClipY = 0.0f;
	int32 SizeX = 0;
	int32 SizeY = 0;

	/** Sets the size and the clip to the whole picture and forgets the last frame's items. */
	void Init(int32 InSizeX, int32 InSizeY);

	/** A filled rectangle, pixels from the top-left corner. */
	void DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height);
	/** Text with its first line's top-left corner at (X, Y), scaled by Scale; nothing for a null font or an empty text. */
	void DrawText(const UFont* Font, const FString& Text, const FLinearColor& Color, float X, float Y, float Scale = 1.0f);
	/** The size Text takes in Font at the scales (see UFont::MeasureText); 0 for a null font. */
	void TextSize(const UFont* Font, const FString& Text, float& OutWidth, float& OutHeight, float ScaleX = 1.0f, float ScaleY = 1.0f) const;

	/** This frame's items, for the renderer and for tests. */
	const FRendererCanvas& GetRendererCanvas() const { return Items; }

private:
	FRendererCanvas Items;
};
