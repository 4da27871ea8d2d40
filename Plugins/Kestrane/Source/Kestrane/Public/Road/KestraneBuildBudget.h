#pragma once

#include "CoreMinimal.h"

/** The two things one road rebuild may make only so many of. */
enum class EKestraneBudget : uint8
{
	/** Chunk surfaces, markings, extrusions and wires. */
	Triangles,
	/** Decoration items, bridge piers and decals. */
	Instances,
};

/**
 * What one rebuild may still make. Each stage asks it before it reserves geometry or instances;
 * the first request past a limit is refused, and from then on every request is, so the road
 * builds no more and can say which budget ran out and by how much.
 */
struct KESTRANE_API FKestraneBuildBudget
{
	/** Starts a rebuild: nothing used, nothing refused. Limits below 0 count as 0. */
	void Start(int64 TriangleLimit, int64 InstanceLimit);

	/** Whether Count more of Kind fit, without taking them; a request that does not fit is remembered as the refusal. */
	bool Fits(EKestraneBudget Kind, int64 Count);

	/** Takes Count of Kind when they fit (Fits), else nothing; false once anything was refused. */
	bool Reserve(EKestraneBudget Kind, int64 Count);

	/** A request was refused during this rebuild. */
	bool IsExceeded() const { return bExceeded; }

	/** How much of Kind was taken so far. */
	int64 GetUsed(EKestraneBudget Kind) const { return Used[Index(Kind)]; }

	/** "" within the budget, else one line naming the budget, its limit and the overrun, e.g. "over the triangle budget of 2000000 by 1200 (TriangleBudget): built no further". */
	FString Describe() const;

private:
	static int32 Index(EKestraneBudget Kind) { return static_cast<int32>(Kind); }

	int64 Limits[2] = { 0, 0 };
	int64 Used[2] = { 0, 0 };
	bool bExceeded = false;
	EKestraneBudget RefusedKind = EKestraneBudget::Triangles;
	/** Used plus the refused request, minus the limit. */
	int64 Overrun = 0;
};
