#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

/** What a trace or sweep hit, and where. World space, cm. */
struct FHitResult
{
	/** Something blocked the query; every other member but the trace ends is meaningful only then. */
	bool bBlockingHit = false;
	/** The query started inside what it hit: Time and Distance are 0 and Location is TraceStart. */
	bool bStartPenetrating = false;

	/** The triangle hit on a mesh (its first index is 3 * FaceIndex); INDEX_NONE on a box or capsule. */
	int32 FaceIndex = INDEX_NONE;
	/** Fraction of the way from TraceStart to TraceEnd, 0..1; 1 without a hit. */
	float Time = 1.0f;
	/** From TraceStart to Location. */
	float Distance = 0.0f;
	/** Where the trace point, or the swept shape's centre, is at the hit. */
	FVector Location = FVector::ZeroVector;
	/** The point of contact on the surface hit; a line trace's is Location. */
	FVector ImpactPoint = FVector::ZeroVector;
	/** A line trace: the surface normal, facing the trace's start. A sweep: out of the body hit, towards the swept shape. */
	FVector Normal = FVector::ZeroVector;
	/** A mesh: the hit triangle's face normal on the query's side. A box or capsule: Normal. */
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	/** With bStartPenetrating, how far (cm) to move along Normal to get out; 0 for a line trace. */
	float PenetrationDepth = 0.0f;

	/** The actor and component hit; null without a hit, and once they are gone. */
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	FHitResult() = default;
	explicit FHitResult(float InTime) : Time(InTime) {}

	AActor* GetActor() const { return Actor.Get(); }
	UPrimitiveComponent* GetComponent() const { return Component.Get(); }
};
