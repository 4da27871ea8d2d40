#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "GameInstanceSubsystem.generated.h"

class UGameInstance;

/** Every non-abstract subclass is made with each game instance and lives as long as it (across level changes). */
UCLASS(abstract)
class ENGINE_API UGameInstanceSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	/** The game instance this subsystem belongs to (its outer). */
	UGameInstance* GetGameInstance() const;
};
