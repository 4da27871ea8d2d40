#pragma once

#include "CoreMinimal.h"
#include "Engine/WorldType.h"
#include "Subsystems/Subsystem.h"
#include "WorldSubsystem.generated.h"

class UWorld;

/**
 * Every non-abstract subclass is made with each world that it agrees to (CreateWorld, after the
 * persistent level exists and before any actor) and goes with it (DestroyWorld, after the actors
 * ended play and were destroyed, so their EndPlay still finds it).
 */
UCLASS(abstract)
class ENGINE_API UWorldSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	/** The world this subsystem belongs to (its outer). */
	virtual UWorld* GetWorld() const override final;

	/** True for a world whose type DoesSupportWorldType accepts. See USubsystem::ShouldCreateSubsystem. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;

protected:
	/** Game, Editor and PIE worlds; previews and inactive worlds get none unless a subclass says so. */
	virtual bool DoesSupportWorldType(EWorldType::Type WorldType) const;
};
