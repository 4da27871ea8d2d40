#pragma once

#include "CoreMinimal.h"
#include "ProcMeshTangent.h"

/** One vertex of a procedural mesh section, as rendering and collision read it. */
struct FProcMeshVertex
{
	FVector Position = FVector::ZeroVector;
	FVector Normal = FVector(0.0f, 0.0f, 1.0f);
	FProcMeshTangent Tangent;
	/** 8-bit linear colour (no sRGB curve). */
	FColor Color = FColor(255, 255, 255, 255);
	FVector2D UV0 = FVector2D::ZeroVector;
	FVector2D UV1 = FVector2D::ZeroVector;
	FVector2D UV2 = FVector2D::ZeroVector;
	FVector2D UV3 = FVector2D::ZeroVector;
};
