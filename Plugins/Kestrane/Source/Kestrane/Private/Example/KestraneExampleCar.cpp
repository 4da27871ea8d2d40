#include "Example/KestraneExampleCar.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "GameFramework/SpringArmComponent.h"

AKestraneExampleCar::AKestraneExampleCar()
{
	PrimaryActorTick.bCanEverTick = true;
	AutoPossessAI = EAutoPossessAI::Disabled;

	Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
	Box->SetBoxExtent(FVector(210.0f, 88.0f, 45.0f));
	Box->SetCollisionProfileName(TEXT("Pawn"));
	SetRootComponent(Box);

	Body = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Body"));
	Body->SetupAttachment(Box);
	Body->SetRelativeLocation(FVector(0.0f, 0.0f, -80.0f));
	Body->SetCollisionEnabled(ECollisionEnabled::NoCollision);

	Arm = CreateDefaultSubobject<USpringArmComponent>(TEXT("Arm"));
	Arm->SetupAttachment(Box);
	Arm->TargetArmLength = 820.0f;
	Arm->SocketOffset = FVector(0.0f, 0.0f, 160.0f);
	Arm->bDoCollisionTest = true;
	Arm->bEnableCameraLag = true;
	Arm->CameraLagSpeed = 7.0f;
	Arm->bInheritPitch = false;
	Arm->bInheritRoll = false;

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(Arm);
	Camera->SetFieldOfView(85.0f);
}

float AKestraneExampleCar::GetSpeedKmh() const
{
	return Speed * 0.035999972f;
}

bool AKestraneExampleCar::IsOnRoad() const
{
	return bOnRoad;
}

void AKestraneExampleCar::Exit()
{
}

void AKestraneExampleCar::ResetToRoad()
{
	PlaceOnRoad(false, 0.0f);
}

void AKestraneExampleCar::PlaceOnRoad(bool bAvoidBridges, float OffsetAlong)
{
	(void)bAvoidBridges;
	(void)OffsetAlong;
}

void AKestraneExampleCar::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

void AKestraneExampleCar::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
}
