#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "TimerManager.h"

#include <functional>
#include <string>
#include <vector>

#include "TestLifecycleActor.generated.h"

/** An actor with a scene root that counts its lifecycle calls and writes them, tagged, to one shared log. */
UCLASS()
class ATestLifecycleActor : public AActor
{
	GENERATED_BODY()

public:
	ATestLifecycleActor()
	{
		PrimaryActorTick.bCanEverTick = true;
		Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
		SetRootComponent(Root);
	}

	/** "<Tag>:<event>" entries of every test actor, in call order; tests clear it. */
	static std::vector<std::string>& Log()
	{
		static std::vector<std::string> Entries;
		return Entries;
	}

	UPROPERTY()
	USceneComponent* Root = nullptr;

	/** Names the actor in the log; reflected, so a template passes it on. */
	UPROPERTY()
	int32 Tag = 0;

	/** Reflected and transient: a template does not pass it on. */
	UPROPERTY(Transient)
	int32 TransientValue = 0;

	/** Destroyed from this actor's EndPlay. */
	UPROPERTY()
	AActor* DestroyOnEndPlay = nullptr;

	/** Runs inside Destroyed, before the base Destroyed. */
	std::function<void()> OnDestroyed;

	int32 Constructions = 0;
	int32 Ticks = 0;
	int32 TimerCalls = 0;
	EEndPlayReason::Type LastEndPlayReason = EEndPlayReason::Quit;

	void CountTimer() { ++TimerCalls; }

	virtual void OnConstruction(const FTransform& Transform) override
	{
		++Constructions;
		Write("construct");
	}

	virtual void BeginPlay() override
	{
		Super::BeginPlay();
		Write("begin");
	}

	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override
	{
		LastEndPlayReason = EndPlayReason;
		Write("end" + std::to_string(static_cast<int>(EndPlayReason)));
		if (DestroyOnEndPlay)
		{
			DestroyOnEndPlay->Destroy();
		}
		Super::EndPlay(EndPlayReason);
	}

	virtual void Destroyed() override
	{
		Write(IsActorBeingDestroyed() ? "destroyed" : "destroyed-unmarked");
		if (OnDestroyed)
		{
			OnDestroyed();
		}
		Super::Destroyed();
	}

	virtual void Tick(float DeltaSeconds) override
	{
		++Ticks;
		Write("tick");
	}

private:
	void Write(const std::string& Event) const { Log().push_back(std::to_string(Tag) + ":" + Event); }
};
