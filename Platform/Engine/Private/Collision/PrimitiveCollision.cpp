/*
 * Keeps a primitive's bodies in the collision world in step with the component, and answers where
 * a root can move or spawn. Geometry comes in two kinds: triangles share one mesh with a body per
 * instance, while a simple shape has a single body and no mesh, so a valid CollisionMesh is what
 * tells the two apart later. Rebuild starts with Release and fills the handles on the primitive;
 * Move and SweepMove then work from those handles. SweepMove and FindSpawnSpot only query and
 * return locations, leaving the component where it is.
 */
#include "Collision/PrimitiveCollision.h"

#include "Collision/CollisionBridge.h"
#include "CollisionQueryParams.h"
#include "CollisionWorld.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
	FCollisionWorld* CollisionWorldOf(const UPrimitiveComponent& Primitive)
	{
		const UWorld* World = Primitive.GetWorld();
		return World ? World->GetCollisionWorld() : nullptr;
	}

	// A component without an owner counts as if its owner's collision were on.
	bool WantsBodies(const UPrimitiveComponent& Primitive)
	{
		const ECollisionEnabled::Type Enabled = Primitive.GetCollisionEnabled();
		const AActor* Owner = Primitive.GetOwner();
		return Primitive.IsRegistered() && !Primitive.IsBeingDestroyed()
			&& (Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics)
			&& (!Owner || Owner->GetActorEnableCollision());
	}

	// A shape carries its world scale in its sizes, so its body stands at the unscaled transform.
	FTransform ShapeBodyTransform(const UPrimitiveComponent& Primitive)
	{
		FTransform Transform = Primitive.GetComponentTransform();
		Transform.SetScale3D(FVector(1.0f, 1.0f, 1.0f));
		return Transform;
	}
}

// Bodies go before the mesh they were made from. The handles are cleared even without a world, so
// a second call finds nothing to release.
void FPrimitiveCollision::Release(UPrimitiveComponent& Primitive)
{
	if (FCollisionWorld* World = CollisionWorldOf(Primitive))
	{
		for (const FCollisionBodyHandle& Body : Primitive.CollisionBodies)
		{
			World->DestroyBody(Body);
		}
		if (Primitive.CollisionMesh.IsValid())
		{
			World->ReleaseTriangleMesh(Primitive.CollisionMesh);
		}
	}
	Primitive.CollisionBodies.Reset();
	Primitive.CollisionMesh = FCollisionMeshHandle();
}

void FPrimitiveCollision::Rebuild(UPrimitiveComponent& Primitive)
{
	// Releasing comes before the checks, so a primitive that no longer wants bodies loses the ones
	// it had.
	Release(Primitive);
	FCollisionWorld* World = CollisionWorldOf(Primitive);
	if (!World || !WantsBodies(Primitive))
	{
		return;
	}

	FCollisionBodySettings Settings;
	Settings.ObjectType = Primitive.ObjectType;
	Settings.ResponseToChannels = Primitive.ResponseToChannels;
	Settings.ComponentId = CollisionBridge::GetCollisionId(&Primitive);
	Settings.OwnerId = Settings.ComponentId;
	Settings.ActorId = CollisionBridge::GetCollisionId(Primitive.GetOwner());

	TArray<FVector> Vertices;
	TArray<int32> Indices;
	if (Primitive.GetCollisionTriangles(Vertices, Indices))
	{
		TArray<FTransform> Instances;
		Primitive.GetCollisionInstances(Instances);
		// Checked before the mesh is made, so no mesh is held without an instance to use it.
		if (Instances.Num() == 0)
		{
			return;
		}
		Primitive.CollisionMesh = World->CreateTriangleMesh(MoveTemp(Vertices), MoveTemp(Indices));
		Settings.Mesh = Primitive.CollisionMesh;
		if (!Settings.Mesh.IsValid())
		{
			return;
		}
		for (const FTransform& Instance : Instances)
		{
			// The instance transform applies first, then the component's: an instance at (100, 0,
			// 0) in an unrotated, unscaled component at (0, 50, 0) gets its body at (100, 50, 0).
			Settings.Transform = Instance * Primitive.GetComponentTransform();
			const FCollisionBodyHandle Body = World->CreateBody(Settings);
			if (Body.IsValid())
			{
				Primitive.CollisionBodies.Add(Body);
			}
		}
		return;
	}

	Settings.Shape = Primitive.GetCollisionShape();
	// A line has no volume to block with, so it gets no body.
	if (Settings.Shape.IsLine())
	{
		return;
	}
	Settings.Transform = ShapeBodyTransform(Primitive);
	const FCollisionBodyHandle Body = World->CreateBody(Settings);
	if (Body.IsValid())
	{
		Primitive.CollisionBodies.Add(Body);
	}
}

void FPrimitiveCollision::Move(UPrimitiveComponent& Primitive)
{
	// No bodies means nothing to follow. A primitive that has just come to want bodies needs
	// Rebuild, as Move won't make its first ones.
	if (Primitive.CollisionBodies.Num() == 0)
	{
		return;
	}
	FCollisionWorld* World = CollisionWorldOf(Primitive);
	if (!World || !Primitive.CollisionMesh.IsValid())
	{
		Rebuild(Primitive);
		return;
	}
	TArray<FTransform> Instances;
	Primitive.GetCollisionInstances(Instances);
	// Bodies are remade on every instance change, so they pair with the instances one to one.
	const int32 NumBodies = FMath::Min(Instances.Num(), Primitive.CollisionBodies.Num());
	for (int32 Index = 0; Index < NumBodies; ++Index)
	{
		World->SetBodyTransform(Primitive.CollisionBodies[Index], Instances[Index] * Primitive.GetComponentTransform());
	}
}

// Computes the end location only; applying it is up to the caller. Roots with triangle bodies are
// not swept and go straight to Target.
FVector FPrimitiveCollision::SweepMove(USceneComponent& Root, const FVector& Target, bool bSweep, FHitResult* OutHit)
{
	const FVector Start = Root.GetComponentLocation();
	if (OutHit)
	{
		*OutHit = FHitResult();
		// The trace ends are set before the early returns, so OutHit describes the move even when
		// no sweep runs.
		OutHit->TraceStart = Start;
		OutHit->TraceEnd = Target;
	}
	UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(&Root);
	if (!bSweep || !Primitive || Primitive->CollisionBodies.Num() == 0 || Primitive->CollisionMesh.IsValid())
	{
		return Target;
	}
	const UWorld* World = Primitive->GetWorld();
	const FCollisionShape Shape = Primitive->GetCollisionShape();
	const FCollisionQueryFilter Filter = FCollisionQueryFilter::ByChannel(Primitive->ObjectType, Primitive->ResponseToChannels);
	FCollisionQueryParams Params;
	Params.AddIgnoredActor(Primitive->GetOwner());
	Params.AddIgnoredComponent(Primitive);

	FHitResult Hit;
	bool bHit = CollisionBridge::SweepSingle(World->GetCollisionWorld(), Hit, Start, Target, Primitive->GetComponentQuat(), Shape, Filter, Params);
	// The dot product is positive when the move heads out along the surface normal. With Normal
	// (0, 0, 1), a move of (0, 0, 10) gives 10 and is let through, while (0, 0, -10) gives -10 and
	// stays blocked, as does a zero move.
	if (bHit && Hit.bStartPenetrating && ((Target - Start) | Hit.Normal) > 0.0f)
	{
		// Only this one component is passed through; the second sweep can still be stopped by
		// another, and its result is final.
		Params.AddIgnoredComponent(Hit.GetComponent());
		bHit = CollisionBridge::SweepSingle(World->GetCollisionWorld(), Hit, Start, Target, Primitive->GetComponentQuat(), Shape, Filter, Params);
	}
	if (!bHit)
	{
		return Target;
	}
	if (OutHit)
	{
		*OutHit = Hit;
	}
	return Hit.Location;
}

// Works from the component's settings and shape rather than its bodies, because the root has none
// before it is registered.
bool FPrimitiveCollision::FindSpawnSpot(const USceneComponent& Root, FVector& OutLocation)
{
	const FVector Start = Root.GetComponentLocation();
	// Set up front, so the early returns and the final failure all hand back the root's own
	// location.
	OutLocation = Start;
	const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(&Root);
	const AActor* Owner = Root.GetOwner();
	const UWorld* World = Root.GetWorld();
	const FCollisionWorld* CollisionWorld = World ? World->GetCollisionWorld() : nullptr;
	if (!Primitive || !CollisionWorld || !Primitive->IsCollisionEnabled() || (Owner && !Owner->GetActorEnableCollision()))
	{
		return true;
	}
	TArray<FVector> Vertices;
	TArray<int32> Indices;
	const FCollisionShape Shape = Primitive->GetCollisionShape();
	// The triangles themselves are not used; the call only tells whether the primitive has them,
	// in which case the spot is accepted untested.
	if (Shape.IsLine() || Primitive->GetCollisionTriangles(Vertices, Indices))
	{
		return true;
	}
	FCollisionQueryFilter Filter = FCollisionQueryFilter::ByChannel(Primitive->ObjectType, Primitive->ResponseToChannels);
	FCollisionQueryParams Params;
	Params.AddIgnoredActor(Owner);
	CollisionBridge::AddIgnored(Filter, Params);
	const FQuat Rotation = Primitive->GetComponentQuat();
	// An adjustment is a nudge: never further than the shape's own largest half size.
	const float Reach = Shape.IsBox() ? Shape.HalfExtent.GetMax() : FMath::Max(Shape.Radius, Shape.HalfHeight);
	FVector Location = Start;
	// The count allows nine tests around eight pushes, so the spot reached by the last push is
	// tested too. Distance is measured from Start, not summed over pushes: a box with half sizes
	// 50, 50 and 100 may end up at most 100 cm away.
	for (int32 Push = 0; Push <= MaxSpawnPushes && FVector::Dist(Location, Start) <= Reach; ++Push)
	{
		FCollisionHit Overlap;
		// A sweep that does not move reports the deepest overlap at its start.
		if (!CollisionWorld->SweepSingle(Overlap, Location, Location, Rotation, Shape, Filter))
		{
			OutLocation = Location;
			return true;
		}
		// An overlap 5 cm deep moves the shape 5.1 cm along the normal. The new spot may overlap
		// something else, which the next pass finds.
		Location += Overlap.Normal * (Overlap.PenetrationDepth + SpawnPushMargin);
	}
	return false;
}
