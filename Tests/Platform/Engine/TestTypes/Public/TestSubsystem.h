#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"

#include <string>
#include <vector>

#include "TestSubsystem.generated.h"

/** A game-instance subsystem that writes its initialise and deinitialise calls to one shared log. */
UCLASS()
class UTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	static std::vector<std::string>& Log()
	{
		static std::vector<std::string> Entries;
		return Entries;
	}

	virtual void Initialize(FSubsystemCollectionBase& Collection) override { Log().push_back("init"); }
	virtual void Deinitialize() override { Log().push_back("deinit"); }
};
