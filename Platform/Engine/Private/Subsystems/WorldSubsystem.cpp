/*
 * Ties a subsystem to the world that is its outer, refusing creation under any other outer or an
 * unsupported world type.
 */
#include "Subsystems/WorldSubsystem.h"

#include "Engine/World.h"

UWorld* UWorldSubsystem::GetWorld() const
{
	// Null when the outer is not a world.
	return Cast<UWorld>(GetOuter());
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UWorld* World = Cast<UWorld>(Outer);
	return World != nullptr && DoesSupportWorldType(World->WorldType);
}

bool UWorldSubsystem::DoesSupportWorldType(EWorldType::Type WorldType) const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::Editor || WorldType == EWorldType::PIE;
}
