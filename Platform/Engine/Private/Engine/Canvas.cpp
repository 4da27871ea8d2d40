#include "Engine/Canvas.h"

void UCanvas::Init(int32 InSizeX, int32 InSizeY)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	ClipX = static_cast<float>(InSizeX);
	ClipY = static_cast<float>(InSizeY);
}
