#include "GameFramework/HUD.h"

#include "Engine/Canvas.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD()
{
	PrimaryActorTick.bCanEverTick = true;
}

void AHUD::PostRender(UCanvas* InCanvas)
{
	Canvas = InCanvas;
	if (bShowHUD && Canvas)
	{
		DrawHUD();
	}
	Canvas = nullptr;
}

APlayerController* AHUD::GetOwningPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}

APawn* AHUD::GetOwningPawn() const
{
	const APlayerController* Controller = GetOwningPlayerController();
	return Controller ? Controller->GetPawn() : nullptr;
}
