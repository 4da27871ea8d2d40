/*
 * Settles on one view by trying sources in turn and returning at the first that answers, so a null
 * world or one without cameras still yields a default-constructed view.
 */
#include "Rendering/WorldView.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"

namespace
{
	FRendererView ToRendererView(const FMinimalViewInfo& Info)
	{
		FRendererView View;
		View.Location = Info.Location;
		// A field of view of 200 becomes 170, and 0 becomes 1.
		View.Rotation = Info.Rotation;
		// The renderer takes (0, 180); the engine's wider settings are clamped to what it can draw.
		View.FOV = FMath::Clamp(Info.FOV, 1.0f, 170.0f);
		return View;
	}
}

FRendererView FWorldView::Compute(const UWorld* World)
{
	if (World == nullptr)
	{
		return FRendererView();
	}
	if (const APlayerController* Player = World->GetFirstLocalPlayerController())
	{
		return ToRendererView(Player->GetPlayerViewPoint());
	}
	for (TActorIterator<ACameraActor> It(World); It; ++It)
	{
		// A camera actor without a component is passed over and the search goes on.
		if (UCameraComponent* Camera = It->GetCameraComponent())
		{
			FMinimalViewInfo Info;
			Camera->GetCameraView(0.0f, Info);
			return ToRendererView(Info);
		}
	}
	return FRendererView();
}
