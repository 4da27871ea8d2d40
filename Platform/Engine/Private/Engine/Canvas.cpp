/*
 * Records rectangles and text as draw items; Init must run before each frame's drawing, as it
 * drops the previous frame's items.
 */
#include "Engine/Canvas.h"

#include "Engine/Font.h"

void UCanvas::Init(int32 InSizeX, int32 InSizeY)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	ClipX = static_cast<float>(InSizeX);
	ClipY = static_cast<float>(InSizeY);
	Items.Reset();
}

void UCanvas::DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height)
{
	Items.AddRect(Color, FVector2D(X, Y), FVector2D(Width, Height));
}

void UCanvas::DrawText(const UFont* Font, const FString& Text, const FLinearColor& Color, float X, float Y, float Scale)
{
	if (Font)
	{
		Items.AddText(Font->GetFace(), Text, Color, FVector2D(X, Y), Scale);
	}
}

void UCanvas::TextSize(const UFont* Font, const FString& Text, float& OutWidth, float& OutHeight, float ScaleX, float ScaleY) const
{
	// Without a font the size is 0 by 0. Text measuring 80 wide gives 40 at ScaleX 0.5.
	const FVector2D Size = Font ? Font->MeasureText(Text) : FVector2D(0.0f, 0.0f);
	OutWidth = Size.X * ScaleX;
	OutHeight = Size.Y * ScaleY;
}
