#pragma once

// Small collision scenes: actors built from components at run time, so each test shows its own set-up.

#include "CoreMinimal.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "ProceduralMeshComponent.h"

namespace CollisionTestActors
{
	/** A registered component of class T made the root of Owner. */
	template <typename T>
	T* AddRoot(AActor* Owner)
	{
		T* Component = NewObject<T>(Owner);
		Owner->SetRootComponent(Component);
		Component->RegisterComponent();
		return Component;
	}

	/** Section 0 of Mesh: a flat square of half size HalfSize, at height Z in the component's space. */
	inline void MakeFlatSection(UProceduralMeshComponent* Mesh, float Z, float HalfSize = 500.0f, bool bCreateCollision = true)
	{
		const TArray<FVector> Vertices = {FVector(-HalfSize, -HalfSize, Z), FVector(HalfSize, -HalfSize, Z), FVector(HalfSize, HalfSize, Z), FVector(-HalfSize, HalfSize, Z)};
		const TArray<int32> Triangles = {0, 2, 1, 0, 3, 2};
		Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, bCreateCollision);
	}

	/** An actor at Location whose root is a procedural mesh with a flat section at Z (component space), under Profile. */
	inline UProceduralMeshComponent* SpawnFloor(UWorld* World, const FVector& Location, float Z, FName Profile = TEXT("BlockAll"))
	{
		AActor* Actor = World->SpawnActor<AActor>(Location, FRotator::ZeroRotator);
		UProceduralMeshComponent* Mesh = AddRoot<UProceduralMeshComponent>(Actor);
		Actor->SetActorLocation(Location);
		Mesh->SetCollisionProfileName(Profile);
		MakeFlatSection(Mesh, Z);
		return Mesh;
	}

	/** An actor at Location whose root is a box of the given half extents, under Profile. */
	inline UBoxComponent* SpawnBox(UWorld* World, const FVector& Location, const FVector& HalfExtent, FName Profile = TEXT("BlockAll"), const FRotator& Rotation = FRotator::ZeroRotator)
	{
		AActor* Actor = World->SpawnActor<AActor>(Location, Rotation);
		UBoxComponent* Box = AddRoot<UBoxComponent>(Actor);
		Box->SetBoxExtent(HalfExtent);
		Box->SetCollisionProfileName(Profile);
		Actor->SetActorLocationAndRotation(Location, Rotation);
		return Box;
	}

	/** An actor at Location whose root is a capsule of the "Pawn" profile. */
	inline UCapsuleComponent* SpawnPawnCapsule(UWorld* World, const FVector& Location, float Radius, float HalfHeight)
	{
		AActor* Actor = World->SpawnActor<AActor>(Location, FRotator::ZeroRotator);
		UCapsuleComponent* Capsule = AddRoot<UCapsuleComponent>(Actor);
		Capsule->InitCapsuleSize(Radius, HalfHeight);
		Capsule->SetCollisionProfileName(TEXT("Pawn"));
		Actor->SetActorLocation(Location);
		return Capsule;
	}
}
