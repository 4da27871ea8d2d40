#pragma once

#include "CoreMinimal.h"

class AActor;
class UPrimitiveComponent;

/** How a trace or sweep runs: its tag, simple or complex collision, and what it passes through. */
struct ENGINE_API FCollisionQueryParams
{
	/** A label for debugging traces; it filters nothing. */
	FName TraceTag;

	/** Trace against triangles rather than simple shapes. Triangle meshes answer both alike here, so it changes no result. */
	bool bTraceComplex = false;

	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

	/** Every component of the actor is passed through. Null does nothing; an actor added twice is kept once. */
	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	/** The component is passed through. Null does nothing; a component added twice is kept once. */
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);

	/** Collision ids of the ignored actors and components, in the order they were added. */
	const TArray<uint64>& GetIgnoredActors() const { return IgnoreActors; }
	const TArray<uint64>& GetIgnoredComponents() const { return IgnoreComponents; }

	/** No tag, simple collision, nothing ignored. */
	static const FCollisionQueryParams DefaultQueryParam;

private:
	TArray<uint64> IgnoreActors;
	TArray<uint64> IgnoreComponents;
};
