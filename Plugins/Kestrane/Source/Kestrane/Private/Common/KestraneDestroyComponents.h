#pragma once

#include "CoreMinimal.h"

/** Destroys every component of a generated list (skipping empty slots) and empties the list. */
template <typename ComponentType>
void KestraneDestroyComponents(TArray<ComponentType*>& Components)
{
	for (ComponentType* Component : Components)
	{
		if (Component)
		{
			Component->DestroyComponent();
		}
	}
	Components.Reset();
}
