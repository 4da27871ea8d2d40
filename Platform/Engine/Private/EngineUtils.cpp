/*
 * Steps through the actors of a world's levels, stopping at each one that passes the class and
 * flag filter. The constructor advances once, so the state starts on the first match; a null
 * CurrentActor means the end.
 */
#include "EngineUtils.h"

FActorIteratorState::FActorIteratorState(const UWorld* InWorld, const UClass* InClass, EActorIteratorFlags InFlags)
	: World(InWorld), Class(InClass), Flags(InFlags)
{
	Advance();
}

bool FActorIteratorState::Accepts(const AActor* Actor) const
{
	if (!Actor || (Class && !Actor->IsA(Class)))
	{
		return false;
	}
	return !(Flags & EActorIteratorFlags::SkipPendingKill) || !Actor->IsPendingKillPending();
}

void FActorIteratorState::Advance()
{
	CurrentActor = nullptr;
	if (!World)
	{
		return;
	}
	const TArray<ULevel*>& Levels = World->GetLevels();
	while (LevelIndex < Levels.Num())
	{
		const ULevel* Level = Levels[LevelIndex];
		const bool bVisitLevel = Level && (!(Flags & EActorIteratorFlags::OnlyActiveLevels) || World->IsLevelActive(Level));
		while (bVisitLevel && ActorIndex < Level->Actors.Num())
		{
			// The index moves on before the test, so the next Advance resumes after this actor.
			AActor* Actor = Level->Actors[ActorIndex++];
			if (Accepts(Actor))
			{
				CurrentActor = Actor;
				return;
			}
		}
		++LevelIndex;
		ActorIndex = 0;
	}
}
