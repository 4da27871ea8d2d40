#pragma once

#include "CoreMinimal.h"
#include "Engine/Canvas.h"
#include "GameFramework/HUD.h"
#include "TestHUD.generated.h"

/** Counts its frames, keeps the canvas size it was given and draws a white panel with a word at half size over the top-left quarter. */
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
		DrawRect(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.0f, Canvas->ClipX * 0.25f, Canvas->ClipY * 0.25f);
		DrawText(TEXT("HUD"), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), 2.0f, 2.0f, nullptr, 0.5f);
	}
};
