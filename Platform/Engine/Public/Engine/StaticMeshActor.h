#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

/** A static mesh placed in a map (ground, props); maps set its mesh through the component "StaticMeshComponent0". */
UCLASS()
class ENGINE_API AStaticMeshActor : public AActor
{
	GENERATED_BODY()

public:
	AStaticMeshActor();

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
	/** The root; collides as its component's profile says. */
	UPROPERTY(VisibleAnywhere, Category = "StaticMeshActor")
	UStaticMeshComponent* StaticMeshComponent = nullptr;
};
