#include "Engine/StaticMeshActor.h"

#include "Components/StaticMeshComponent.h"

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
	SetRootComponent(StaticMeshComponent);
	// Placed level geometry is static world: it blocks everything, and ground traces by the world-static object type find it.
	StaticMeshComponent->SetMobility(EComponentMobility::Static);
	StaticMeshComponent->SetCollisionProfileName(TEXT("BlockAll"));
}
