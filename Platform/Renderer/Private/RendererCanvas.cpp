/*
 * Appends rectangles and text to a canvas's item list; the order of the calls is the order in
 * which the items are drawn.
 */
#include "RendererCanvas.h"

void FRendererCanvas::AddRect(const FLinearColor& Color, const FVector2D& Position, const FVector2D& Size)
{
	FRendererCanvasItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ERendererCanvasItemKind::Rect;
	Item.Position = Position;
	Item.Size = Size;
	Item.Color = Color;
}

void FRendererCanvas::AddText(const std::shared_ptr<const FRendererFont>& Font, const FString& Text, const FLinearColor& Color, const FVector2D& Position, float Scale)
{
	// Nothing is added without a font or text, so a text item made here has both.
	if (!Font || Text.IsEmpty())
	{
		return;
	}
	FRendererCanvasItem& Item = Items.AddDefaulted_GetRef();
	Item.Kind = ERendererCanvasItemKind::Text;
	Item.Position = Position;
	Item.Color = Color;
	Item.Font = Font;
	Item.Text = Text;
	Item.Scale = Scale;
}
