// Input test checks around R and Shift+R: a new network each time, the previous one back
// identically, flying kept, and over a series of rerolls no slowdown, a faithful return to the
// first seed and nothing piling up.

#include "KestraneShotSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleTerrain.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMemory.h"
#include "KestraneInputReport.h"
#include "KestraneNetworkFingerprint.h"
#include "Networks/KestraneNetwork.h"
#include "UObject/UObjectIterator.h"

namespace
{
	/** The workload's time never counts below this, s, so a sample never divides by 0. */
	constexpr float MinWorkloadSeconds = 0.001f;
	/** Rerolls later in the series may take up to this factor of the early ones' worst frame. */
	constexpr float MaxSlowdown = 1.5f;
	/** Objects that may be left after the series beyond the baseline's (caches, pools). */
	constexpr int32 ObjectSlack = 400;
	/** A flying visitor must stay at least this high above the new ground, cm. */
	constexpr float MinFlyingClearance = 100.0f;

	// Physical memory of the whole process, not just of the networks. It is noisy, so it appears
	// in the report but decides no check.
	uint64 UsedMemory()
	{
		return FPlatformMemory::GetStats().UsedPhysical;
	}
}

// Counts the actors of one world, and gives 0 without a world. The const_cast is there for the
// iterator, which takes a non-const world; nothing is changed.
int32 UKestraneShotSubsystem::CountActors(const UWorld* World)
{
	int32 Count = 0;
	if (World)
	{
		for (TActorIterator<AActor> It(const_cast<UWorld*>(World)); It; ++It)
		{
			++Count;
		}
	}
	return Count;
}

// Walks the objects of the whole process, including unreachable ones not yet collected. Two counts
// can be compared only if a garbage collection went before each.
int32 UKestraneShotSubsystem::CountObjects()
{
	int32 Count = 0;
	for (FObjectIterator It; It; ++It)
	{
		++Count;
	}
	return Count;
}

// Shift goes down a step and 0.05 s before R, so that it is already held when R arrives, and is
// let go afterwards. FingerprintBefore belongs to this one check and carries the old network to
// CheckReroll.
void UKestraneShotSubsystem::AddRerollCheck(const FString& CheckName, bool bShift)
{
	const TSharedPtr<FString> FingerprintBefore = MakeShared<FString>();
	AddStep([this, bShift, FingerprintBefore](float) { return BeginReroll(bShift, FingerprintBefore); });
	AddWait(0.05f);
	AddKeyPress(EKeys::R);
	AddStep([this, bShift](float) { return ReleaseShift(bShift); });
	AddWait(1.2f);
	AddStep([this, CheckName, bShift, FingerprintBefore](float) { return CheckReroll(CheckName, bShift, FingerprintBefore); });
}

bool UKestraneShotSubsystem::BeginReroll(bool bShift, const TSharedPtr<FString>& FingerprintBefore)
{
	*FingerprintBefore = NetworkFingerprint(GetInputWorld());
	if (bShift)
	{
		InjectKey(EKeys::LeftShift, true);
	}
	return true;
}

bool UKestraneShotSubsystem::CheckReroll(const FString& CheckName, bool bShift, const TSharedPtr<FString>& FingerprintBefore)
{
	int32 RoadCount = 0;
	const FString Now = NetworkFingerprint(GetInputWorld(), nullptr, &RoadCount);
	// Kept up to date after either kind of reroll, but R presses queued without this check do not
	// touch it.
	LastFingerprint = Now;
	if (bShift)
	{
		// Starting from network A, R gives B and stores A, the next R gives C and stores B, and
		// Shift+R must then bring B back. PreviousFingerprint is left as it is in this branch.
		Report(CheckName, Now.Equals(PreviousFingerprint, ESearchCase::IgnoreCase), FString::Printf(TEXT("%s (expected %s)"), *Now, *PreviousFingerprint));
	}
	else
	{
		// A network that lost all its roads would have a different fingerprint too, so at least
		// one road is required.
		Report(CheckName, !Now.Equals(*FingerprintBefore, ESearchCase::IgnoreCase) && RoadCount >= 1, FString::Printf(TEXT("%s -> %s"), **FingerprintBefore, *Now));
		// The next Shift+R should bring back what this R replaced.
		PreviousFingerprint = *FingerprintBefore;
	}
	return true;
}

bool UKestraneShotSubsystem::CheckRerollWhileFlying()
{
	const AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(GetInputPawn());
	const float Clearance = Character ? MeasureGroundClearance(Character) : -1.0f;
	// The -1 for no character or no ground lies below the minimum, so falling out of the world
	// cannot pass as flying high.
	Report(TEXT("R while flying keeps flying above the ground"), Character && Clearance > MinFlyingClearance && Character->IsFlying(), FString::Printf(TEXT("%.0f cm up"), Clearance));
	return true;
}

bool UKestraneShotSubsystem::StorePreviousFingerprint()
{
	PreviousFingerprint = NetworkFingerprint(GetInputWorld());
	return true;
}

bool UKestraneShotSubsystem::StoreLastFingerprint()
{
	LastFingerprint = NetworkFingerprint(GetInputWorld());
	return true;
}

// Asks for a full purge, which the engine carries out later in its own tick. The script therefore
// waits before anything is counted.
bool UKestraneShotSubsystem::ForceFullGarbageCollection()
{
	if (GEngine)
	{
		GEngine->ForceGarbageCollection(true);
	}
	return true;
}

// Run after a forced collection, or garbage from earlier rerolls would raise the counts and hide a
// later leak. The seed is stored with the fingerprint so that CheckRerollTiming can build the same
// network again.
bool UKestraneShotSubsystem::TakeRerollBaseline(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	UWorld* const World = GetInputWorld();
	Baseline->Objects = CountObjects();
	Baseline->Actors = CountActors(World);
	Baseline->Fingerprint = NetworkFingerprint(World, &Baseline->Seed);
	Baseline->Memory = UsedMemory();
	return true;
}

bool UKestraneShotSubsystem::RecordMidMemory(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	Baseline->MemoryMid = UsedMemory();
	return true;
}

// Times the workload anew before each reroll, so that a machine that slows down during the series
// slows the yardstick too.
bool UKestraneShotSubsystem::MeasureWorkload(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	float Sum = 0.0f;
	const float Seconds = static_cast<float>(TimeRerollWorkload(Sum));
	Baseline->WorkloadSeconds = Seconds > MinWorkloadSeconds ? Seconds : MinWorkloadSeconds;
	// The workload blocks its own frame for a while, and that must not count as the reroll's worst
	// frame. The long frame may only show up afterwards, so the script calls ResetWorstDelta once
	// more after a short wait.
	WorstDelta = 0.0f;
	return true;
}

bool UKestraneShotSubsystem::ResetWorstDelta()
{
	WorstDelta = 0.0f;
	return true;
}

bool UKestraneShotSubsystem::RecordRerollSample(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	// A ratio, not a time: a worst frame of 0.06 s with a workload of 0.02 s gives 3.
	// MeasureWorkload must have run before; its lower limit keeps the divisor above 0.
	Baseline->FrameSamples.Add(WorstDelta / Baseline->WorkloadSeconds);
	return true;
}

// Judges the series and then prepares the next check by going back to the baseline seed.
// CheckRerollRestore depends on this second part, which runs whatever the timing result is.
bool UKestraneShotSubsystem::CheckRerollTiming(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	float First = 0.0f;
	float Second = 0.0f;
	if (FindRerollMedians(Baseline->FrameSamples, First, Second))
	{
		// Medians keep one stray hitch from deciding the result. With 4.0 for the first half, the
		// second must stay below 6.0.
		Report(TEXT("16 rerolls do not get slower"), Second < MaxSlowdown * First, FString::Printf(TEXT("worst frame relative to a fixed workload: first eight %.1f, last eight %.1f"), First, Second));
	}
	else
	{
		// With fewer than two rerolls one half has no sample: nothing was compared, so nothing passed.
		Report(TEXT("16 rerolls do not get slower"), false, FString::Printf(TEXT("too few rerolls to compare two halves: %d"), Baseline->FrameSamples.Num()));
	}

	UWorld* const World = GetInputWorld();
	if (World)
	{
		for (TActorIterator<AKestraneNetwork> It(World); It; ++It)
		{
			It->GenerateFromSeed(Baseline->Seed);
		}
		for (TActorIterator<AKestraneExampleTerrain> It(World); It; ++It)
		{
			It->FlushShape();
		}
	}
	if (AKestraneExampleCharacter* const Character = Cast<AKestraneExampleCharacter>(GetInputPawn()))
	{
		// The ground under the character has just been replaced, so it is put on the regenerated
		// network instead of being left inside or above it.
		Character->PlaceOnNetwork();
	}
	return true;
}

// Expects the baseline seed to be back in place and a garbage collection to have run since;
// otherwise the fingerprint and the object count would be of no use.
bool UKestraneShotSubsystem::CheckRerollRestore(const TSharedPtr<FKestraneRerollBaseline>& Baseline)
{
	UWorld* const World = GetInputWorld();
	const FString Now = NetworkFingerprint(World);
	const int32 Objects = CountObjects();
	const int32 Actors = CountActors(World);
	const uint64 Memory = UsedMemory();
	Report(TEXT("same seed after 16 rerolls: identical roads and ground, nothing stacked"), Now.Equals(Baseline->Fingerprint, ESearchCase::IgnoreCase), FString::Printf(TEXT("%s vs %s"), *Now, *Baseline->Fingerprint));
	// Actors must match exactly, as one extra would mean a reroll left something behind. Objects
	// have some room: from 50000, up to 50399 pass, and fewer pass too.
	Report(TEXT("nothing left behind"), Actors == Baseline->Actors && Objects < Baseline->Objects + ObjectSlack,
		FString::Printf(TEXT("actors %d -> %d, objects %d -> %d, memory %+.0f MB (%+.0f MB in the first half, %+.0f MB in the second)"), Baseline->Actors, Actors, Baseline->Objects, Objects,
			MemoryChangeMiB(Baseline->Memory, Memory), MemoryChangeMiB(Baseline->Memory, Baseline->MemoryMid), MemoryChangeMiB(Baseline->MemoryMid, Memory)));
	return true;
}
