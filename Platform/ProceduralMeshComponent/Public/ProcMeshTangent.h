#pragma once

#include "CoreMinimal.h"

/** The tangent of a procedural mesh vertex: its direction and whether the binormal is flipped. */
struct FProcMeshTangent
{
	FVector TangentX = FVector(1.0f, 0.0f, 0.0f);
	bool bFlipTangentBinormal = false;

	FProcMeshTangent() = default;

	FProcMeshTangent(float X, float Y, float Z)
		: TangentX(X, Y, Z)
	{
	}

	FProcMeshTangent(const FVector& InTangentX, bool bInFlipTangentBinormal)
		: TangentX(InTangentX), bFlipTangentBinormal(bInFlipTangentBinormal)
	{
	}
};
