/*
 * Marks a place with an actor that has a bare root and no tick, and lists a world's markers sorted
 * by their Order.
 */
#include "Example/KestraneExampleShowcase.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"

AKestraneExampleShowcase::AKestraneExampleShowcase()
{
	PrimaryActorTick.bCanEverTick = false;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}

void GetShowcasesInOrder(const UObject* WorldContextObject, TArray<AKestraneExampleShowcase*>& OutShowcases)
{
	OutShowcases.Reset();
	const UWorld* const World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	for (TActorIterator<AKestraneExampleShowcase> It(World); It; ++It)
	{
		OutShowcases.Add(*It);
	}
	// Sort is not stable, so markers with equal Order may come in either sequence.
	OutShowcases.Sort([](const AKestraneExampleShowcase& A, const AKestraneExampleShowcase& B) { return A.Order < B.Order; });
}
