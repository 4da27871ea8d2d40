/*
 * Sets every axis key binding's stored value back to zero.
 */
#include "Components/InputComponent.h"

void UInputComponent::ClearBindingValues()
{
	for (FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		Binding.AxisValue = 0.0f;
	}
}
