/*
 * Supplies a subsystem that needs another one, so the shared log can show which of the two started
 * first.
 */
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/SubsystemCollection.h"
#include "TestSubsystem.h"

#include "TestDependentSubsystem.generated.h"

/** Needs UTestSubsystem: asks for it first, then logs. */
UCLASS()
class UTestDependentSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override
	{
		/* Has to precede the log entry, so that "init" lands before "init dependent". */
		Dependency = Collection.InitializeDependency(UTestSubsystem::StaticClass());
		UTestSubsystem::Log().push_back("init dependent");
	}
	virtual void Deinitialize() override { UTestSubsystem::Log().push_back("deinit dependent"); }

	USubsystem* Dependency = nullptr;
};
