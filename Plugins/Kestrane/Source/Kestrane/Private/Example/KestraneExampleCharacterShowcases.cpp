// Showcases, the map tour and the road-surface cycle of the example character.

#include "Example/KestraneExampleCharacter.h"

#include "Engine/World.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Controller.h"
#include "Kismet/GameplayStatics.h"
#include "Library/KestraneLibrary.h"
#include "Materials/MaterialInterface.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

namespace
{
	/** A drive-here visitor is put this high above the showcase before it gets into a car, cm. */
	constexpr float DriveHereLift = 120.0f;
	/** G changes the road nearest to the player only within this distance, cm. */
	constexpr float SurfaceSearchDistance = 6000.0f;

	/** The long package name of World's map, without the prefix of levels played in the editor. */
	FString CurrentMapPackageName(const UWorld& World)
	{
		return World.GetOutermost()->GetName().Replace(*World.StreamingLevelsPrefix, TEXT(""), ESearchCase::IgnoreCase);
	}
}

void AKestraneExampleCharacter::JumpToShowcase(int32 Index)
{
	TArray<AKestraneExampleShowcase*> Showcases;
	GetShowcasesInOrder(this, Showcases);
	if (!Showcases.IsValidIndex(Index))
	{
		return;
	}
	const AKestraneExampleShowcase* const Showcase = Showcases[Index];
	TutorialFlags |= TutorialShowcase;

	UClass* const Car = CarClass.Get();
	if (Showcase->bDriveHere && Car && Car->IsChildOf(AKestraneExampleCar::StaticClass()))
	{
		SetActorLocation(Showcase->GetActorLocation() + FVector(0.0f, 0.0f, DriveHereLift), false, nullptr, ETeleportType::TeleportPhysics);
		if (AKestraneExampleCar* const Driven = DriveNearestCar())
		{
			Driven->PlaceOnRoad(false, 0.0f);
		}
	}
	else
	{
		ArriveAtShowcase(*Showcase);
	}
	// Read now: after getting into a car the controller drives the car, and no showcase message shows.
	if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
	{
		HUD->ShowMessage(Showcase->Title, Showcase->Description);
	}
}

void AKestraneExampleCharacter::ArriveAtShowcase(const AKestraneExampleShowcase& Showcase)
{
	UCharacterMovementComponent* const Movement = GetCharacterMovement();
	Movement->SetMovementMode(Showcase.bFly ? MOVE_Flying : MOVE_Falling);
	UpdateSpeed();
	SetActorLocation(Showcase.GetActorLocation(), false, nullptr, ETeleportType::TeleportPhysics);
	Movement->Velocity = FVector::ZeroVector;
	if (AController* const Controller = GetController())
	{
		Controller->SetControlRotation(Showcase.GetActorRotation());
	}
}

void AKestraneExampleCharacter::NextMap()
{
	const UWorld* const World = GetWorld();
	if (TourMaps.Num() == 0 || !World)
	{
		return;
	}
	if (World->GetNetMode() == NM_Client)
	{
		if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
		{
			HUD->ShowMessage(NSLOCTEXT("KestraneExamples", "HostMapTitle", "Only the host changes maps"),
				NSLOCTEXT("KestraneExamples", "HostMapText", "You are connected to another player's game."));
		}
		return;
	}
	const FString Current = CurrentMapPackageName(*World);
	// The last entry naming the current map decides; a map not in the list goes to the first entry.
	int32 Next = 0;
	for (int32 Index = 0; Index < TourMaps.Num(); ++Index)
	{
		if (TourMaps[Index].GetLongPackageName().Equals(Current, ESearchCase::IgnoreCase))
		{
			Next = (Index + 1) % TourMaps.Num();
		}
	}
	UGameplayStatics::OpenLevel(this, FName(*TourMaps[Next].GetLongPackageName()), true, FString());
}

void AKestraneExampleCharacter::NextSurface()
{
	const AController* const Controller = GetController();
	const APawn* const ControlledPawn = Controller ? Controller->GetPawn() : nullptr;
	// In the car the hidden driver has no controller, and the car moves it to itself first.
	const FVector SearchPoint = ControlledPawn ? ControlledPawn->GetActorLocation() : GetActorLocation();
	float Distance = 0.0f;
	float Lateral = 0.0f;
	FVector Surface = FVector::ZeroVector;
	AKestraneRoad* const Road = UKestraneLibrary::FindNearestRoad(this, SearchPoint, SurfaceSearchDistance, Distance, Lateral, Surface);
	if (!Road || SurfaceCycle.Num() == 0)
	{
		return;
	}
	// A surface not in the cycle (Find gives INDEX_NONE, -1) moves to the first entry.
	const int32 Current = SurfaceCycle.Find(Road->GetSurfaceMaterial());
	UMaterialInterface* const NewSurface = SurfaceCycle[(Current + 1) % SurfaceCycle.Num()];
	Road->SurfaceMaterialOverride = NewSurface;
	Road->Rebuild();
	if (AKestraneExampleHUD* const HUD = GetExampleHUD(this))
	{
		HUD->ShowMessage(NSLOCTEXT("KestraneExamples", "SurfaceTitle", "Road surface"),
			FText::Format(NSLOCTEXT("KestraneExamples", "SurfaceText", "{0}: one field on the road (Surface Material Override). Junctions follow."),
				FText::FromString(NewSurface ? NewSurface->GetName() : FString(TEXT("None")))));
	}
}
