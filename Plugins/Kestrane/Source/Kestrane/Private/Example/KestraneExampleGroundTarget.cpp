/*
 * Computes ground height from a formula, a level minus a valley plus a hill, with no mesh or
 * stored grid. The height query answers with that formula alone, while GetShapedHeight blends in
 * the stamps kept per shaper, so stamping does not feed back into what the query returns.
 */
#include "Example/KestraneExampleGroundTarget.h"

#include "Components/SceneComponent.h"

namespace
{
	/** The valley's sides end at this multiple of its half width. */
	constexpr float ValleyOuterScale = 1.6f;
	/** Smallest hill radius, cm. */
	constexpr float MinHillRadius = 1.0f;
}

AKestraneExampleGroundTarget::AKestraneExampleGroundTarget()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	PrimaryActorTick.bCanEverTick = false;
}

float AKestraneExampleGroundTarget::GetAnalyticHeight(const FVector& Location) const
{
	const FVector Origin = GetRootComponent() ? GetActorLocation() : FVector::ZeroVector;
	float Valley = 0.0f;
	if (ValleyDepth > 0.0f)
	{
		const float Distance = FMath::Abs(Location.X - Origin.X);
		// Only X counts, so the valley runs along Y. With a half width of 1000 it has full depth
		// up to 1000 from the centre line, half at 1300 and none from 1600.
		Valley = ValleyDepth * (1.0f - FMath::SmoothStep(ValleyHalfWidth, ValleyOuterScale * ValleyHalfWidth, Distance));
	}
	float Hill = 0.0f;
	if (HillHeight > 0.0f)
	{
		const float DY = Origin.Y - Location.Y;
		const float DX = Origin.X - Location.X;
		const float Distance = FMath::Sqrt(DY * DY + DX * DX);
		// The minimum radius keeps the step's range above zero when HillRadius is zero or
		// negative.
		Hill = HillHeight * (1.0f - FMath::SmoothStep(0.0f, FMath::Max(HillRadius, MinHillRadius), Distance));
	}
	return GroundHeight - Valley + Hill;
}

bool AKestraneExampleGroundTarget::GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight)
{
	OutHeight = GetAnalyticHeight(WorldLocation);
	return true;
}

float AKestraneExampleGroundTarget::GetShapedHeight(FVector WorldLocation) const
{
	// This class's own ground, never a Blueprint override of the query event.
	float Height = GetAnalyticHeight(WorldLocation);
	for (const TPair<TWeakObjectPtr<UObject>, TArray<FKestraneGroundStamp>>& Entry : StampsByShaper)
	{
		for (const FKestraneGroundStamp& Stamp : Entry.Value)
		{
			const float DX = Stamp.Location.X - WorldLocation.X;
			const float DY = Stamp.Location.Y - WorldLocation.Y;
			const float Distance = FMath::Sqrt(DX * DX + DY * DY);
			if (Distance < Stamp.Radius)
			{
				// Each stamp starts from the height the earlier ones left, so overlaps add up:
				// from height 0, a stamp at Z 100 with strength 1 and weight 0.5 gives 50, and a
				// second one like it gives 75.
				Height = Height + (1.0f - FMath::SmoothStep(Stamp.FlatRadius, Stamp.Radius, Distance)) * Stamp.Strength * (Stamp.Location.Z - Height);
			}
		}
	}
	return Height;
}

int32 AKestraneExampleGroundTarget::GetStampCount() const
{
	int32 Count = 0;
	for (const TPair<TWeakObjectPtr<UObject>, TArray<FKestraneGroundStamp>>& Entry : StampsByShaper)
	{
		Count += Entry.Value.Num();
	}
	return Count;
}

bool AKestraneExampleGroundTarget::ShouldShapeKestraneGroundOnClients_Implementation()
{
	return false;
}

void AKestraneExampleGroundTarget::ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps)
{
	StampsByShaper.Add(TWeakObjectPtr<UObject>(Shaper), Stamps);
}

void AKestraneExampleGroundTarget::RemoveKestraneStamps_Implementation(UObject* Shaper)
{
	// Heights are computed anew on each call, so dropping the entry is enough to restore the
	// ground.
	StampsByShaper.Remove(TWeakObjectPtr<UObject>(Shaper));
}
