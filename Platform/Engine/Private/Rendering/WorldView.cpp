#include "Rendering/WorldView.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "EngineUtils.h"

FRendererView FWorldView::Compute(const UWorld* World)
{
	FRendererView View;
	if (World == nullptr)
	{
		return View;
	}
	for (TActorIterator<ACameraActor> It(World); It; ++It)
	{
		if (const UCameraComponent* Camera = It->GetCameraComponent())
		{
			View.Location = Camera->GetComponentLocation();
			View.Rotation = Camera->GetComponentRotation();
			// The renderer takes (0, 180); the engine's wider settings are clamped to what it can draw.
			View.FOV = FMath::Clamp(Camera->FieldOfView, 1.0f, 170.0f);
			return View;
		}
	}
	return View;
}
