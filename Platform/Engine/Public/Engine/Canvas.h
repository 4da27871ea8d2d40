#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

/** The surface a HUD draws on for one frame: the size of the picture, in pixels. */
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

	/** Sets the size and the clip to the whole picture. */
	void Init(int32 InSizeX, int32 InSizeY);
};
