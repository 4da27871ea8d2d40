#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class APlayerController;
class UWorld;

/** The game's one object that outlives worlds: it owns the game-instance subsystems. */
UCLASS()
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	/** Makes the subsystems (see UGameInstanceSubsystem). Called once by the engine loop before the first world opens. */
	virtual void Init();
	/** Deinitialises the subsystems. Called once by the engine loop after the last world went. */
	virtual void Shutdown();

	/** The world being played, null between worlds. */
	virtual UWorld* GetWorld() const override { return World; }
	/** For the engine loop: the world now played (null when it goes). */
	void SetWorld(UWorld* InWorld) { World = InWorld; }

	/** The first player controller of World (the game instance's world when null) that is local to this machine; null when none. */
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld = nullptr) const;

	/**
	 * Travel: URL (a map name or path, then "?" and options) is opened in place of the world at
	 * the start of the engine loop's next frame; a later request before then replaces it. An
	 * empty URL is a request too (for a map that cannot be opened).
	 */
	void SetTravelURL(const FString& URL);
	bool HasPendingTravel() const { return bTravelPending; }
	/** The pending travel's URL; no travel is pending afterwards. */
	FString TakeTravelURL();

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>();
	}

	const TArray<USubsystem*>& GetSubsystems() const { return SubsystemCollection.GetSubsystems(); }

private:
	UWorld* World = nullptr;
	FString TravelURL;
	bool bTravelPending = false;
	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
};
