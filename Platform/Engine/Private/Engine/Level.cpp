/*
 * Tells whether a level is its world's persistent one; false without a world.
 */
#include "Engine/Level.h"

#include "Engine/World.h"

bool ULevel::IsPersistentLevel() const
{
	return OwningWorld && OwningWorld->PersistentLevel == this;
}
