/*
 * Fills a view from the component's world transform and field of view, first turning the component
 * itself to its pawn's control rotation when that is switched on.
 */
#include "Camera/CameraComponent.h"

#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"

void UCameraComponent::SetFieldOfView(float InFieldOfView)
{
	FieldOfView = FMath::Clamp(InFieldOfView, 0.001f, 360.0f);
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
	if (bUsePawnControlRotation)
	{
		const APawn* OwningPawn = Cast<APawn>(GetOwner());
		if (OwningPawn && OwningPawn->GetController())
		{
			const FRotator ControlRotation = OwningPawn->GetControlRotation();
			// A nearly equal rotation is skipped, which saves a transform update that would also
			// run through attached children.
			if (!ControlRotation.Equals(GetComponentRotation()))
			{
				SetWorldRotation(ControlRotation);
			}
		}
	}
	DesiredView.Location = GetComponentLocation();
	DesiredView.Rotation = GetComponentRotation();
	DesiredView.FOV = FieldOfView;
}
