/*
 * Stores the field of view, clamped to 0.001 through 360.
 */
#include "Camera/CameraComponent.h"

void UCameraComponent::SetFieldOfView(float InFieldOfView)
{
	FieldOfView = FMath::Clamp(InFieldOfView, 0.001f, 360.0f);
}
