#pragma once

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "GameFramework/HUD.h"
#include "TestHUD.generated.h"

/** Counts its frames and keeps the canvas size it was given. */
UCLASS()
class ATestHUD : public AHUD
{
	GENERATED_BODY()

public:
	int32 Draws = 0;
	float LastClipX = 0.0f;
	float LastClipY = 0.0f;

	virtual void DrawHUD() override
	{
		++Draws;
		LastClipX = Canvas->ClipX;
		LastClipY = Canvas->ClipY;
	}
};
