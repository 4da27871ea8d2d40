/*
 * Keeps track of whether a shaper's ground shape matches what was last applied, and passes its
 * stamps on to terrains and targets. A shape change drops the kept hash, tells the registry,
 * refreshes the status text and, in editor worlds, may trigger an automatic apply. The editor
 * commands are only forwarded to the hooks, while stamps can also be applied at begin play.
 */
#include "Ground/KestraneShaper.h"

#include "Editor/KestraneEditorHooks.h"
#include "Engine/World.h"
#include "Ground/KestraneGroundTargets.h"
#include "HAL/PlatformTime.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** Stamps lie a third of their radius apart, so their flat parts overlap and the ground between them stays flat. */
	constexpr float StampSpacingFactor = 0.33f;
}

AKestraneShaper::AKestraneShaper()
{
	PrimaryActorTick.bCanEverTick = false;
}

void AKestraneShaper::Rebuild()
{
}

bool AKestraneShaper::IsGroundOutOfDate() const
{
	if (bShapeGround)
	{
		// An empty shape is never out of date, even if an earlier one was applied.
		return GroundShape.HasContent() && GroundShape.GetHash() != AppliedGroundHash;
	}
	// With shaping off, anything still recorded as applied counts as out of date, because it waits
	// to be restored.
	return LandscapeFootprint.Num() > 0 || AppliedStamps.Num() > 0;
}

void AKestraneShaper::UpdateGroundStatus()
{
	if (!bShapeGround)
	{
		const bool bAwaitsRestore = LandscapeFootprint.Num() > 0 || AppliedStamps.Num() > 0;
		GroundStatus = bAwaitsRestore ? TEXT("Ground shaping off - press Restore Ground") : TEXT("Ground shaping off");
		return;
	}

	if (!GroundShape.HasContent())
	{
		GroundStatus = TEXT("Nothing to apply");
	}
	else if (!IsGroundOutOfDate())
	{
		int32 TileCount = 0;
		for (const FKestraneFootprint& Footprint : LandscapeFootprint)
		{
			TileCount += Footprint.Tiles.Num();
		}
		GroundStatus = FString::Printf(TEXT("Applied (%d landscape tiles, %d terrain stamps)"), TileCount, AppliedStamps.Num());
	}
	else if (AppliedGroundHash != 0)
	{
		// A non-zero applied hash marks an earlier apply; zero falls through to the text for
		// ground not yet applied.
		GroundStatus = TEXT("Out of date - press Apply To Ground");
	}
	else
	{
		GroundStatus = TEXT("Not applied yet");
	}
}

void AKestraneShaper::NoteShapeChanged()
{
	// Cleared before the registry hears of the change, so a hash requested during that call is
	// computed from the new shape.
	bGroundShapeHashKept = false;
	if (UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetWorld()))
	{
		Registry->NoteShapeChanged(*this);
	}
}

uint32 AKestraneShaper::GetGroundShapeHash() const
{
	// The hash is computed once and kept until NoteShapeChanged, so code that alters GroundShape
	// must call that or this returns the old value.
	if (!bGroundShapeHashKept)
	{
		GroundShapeHash = GroundShape.GetHash();
		bGroundShapeHashKept = true;
	}
	return GroundShapeHash;
}

void AKestraneShaper::NotifyGroundChanged()
{
	NoteShapeChanged();
	UpdateGroundStatus();

	UWorld* World = GetWorld();
	// The out-of-date test stands last because it may hash the whole shape, which the cheaper
	// tests often spare.
	if (!World || World->IsGameWorld() || !FKestraneEditorHooks::AutoApplyHook || !bAutoApplyGround || HasAnyFlags(RF_ClassDefaultObject) || !IsGroundOutOfDate())
	{
		return;
	}
	FKestraneEditorHooks::AutoApplyHook(this);
}

void AKestraneShaper::ApplyGroundTargets()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	if (bShapeGround && bShapeOtherTerrains && GroundShape.HasContent())
	{
		TArray<FKestraneGroundStamp> Stamps;
		GroundShape.MakeStamps(StampSpacingFactor, Stamps);
		ApplyStampsToTargets(World, this, Stamps, AppliedStamps);
	}
	else if (AppliedStamps.Num() > 0)
	{
		// Reached when shaping or other terrains are switched off, or the shape is empty, so
		// stamps from an earlier apply don't linger.
		RemoveStampsFromTargets(World, this, AppliedStamps);
	}
}

void AKestraneShaper::BeginPlay()
{
	Super::BeginPlay();
	if (bApplyStampsOnBeginPlay)
	{
		ApplyGroundTargets();
	}
}

void AKestraneShaper::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Only a destroyed actor takes its stamps back; other reasons, such as level unloading or the
	// end of play, leave them in place.
	if (bApplyStampsOnBeginPlay && EndPlayReason == EEndPlayReason::Destroyed && AppliedStamps.Num() > 0)
	{
		RemoveStampsFromTargets(GetWorld(), this, AppliedStamps);
	}
	Super::EndPlay(EndPlayReason);
}

void AKestraneShaper::SendEditorCommand(const TCHAR* Command)
{
	FKestraneEditorHooks::SendCommand(this, Command);
}

void AKestraneShaper::ApplyToGround()
{
	SendEditorCommand(TEXT("ApplyGround"));
}

void AKestraneShaper::ClearFoliage()
{
	SendEditorCommand(TEXT("ClearFoliage"));
}

void AKestraneShaper::ReapplyAllRoads()
{
	SendEditorCommand(TEXT("ReapplyAll"));
}

void AKestraneShaper::RestoreGround()
{
	SendEditorCommand(TEXT("RestoreGround"));
}

void AKestraneShaper::PostLoad()
{
	Super::PostLoad();
	LoadTime = FPlatformTime::Seconds();
}
