#pragma once

#include "CoreMinimal.h"
#include "StaticMeshPrimitive.generated.h"

class UMaterialInterface;

/** The shapes a static mesh asset can be made of. */
UENUM()
enum class EStaticMeshPrimitiveShape : uint8
{
	/** Size is the full extent along X, Y and Z, centred on Offset. */
	Box,
	/** Upright along Z: Size.X and Size.Y are the diameters, Size.Z the height; its base centre is at Offset. */
	Cylinder,
	/** Flat, facing +Z: Size.X by Size.Y, centred on Offset; Size.Z is ignored. */
	Plane,
};

/** One shape a static mesh asset is built from; each becomes one section. */
USTRUCT()
struct ENGINE_API FStaticMeshPrimitive
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Primitive")
	EStaticMeshPrimitiveShape Shape = EStaticMeshPrimitiveShape::Box;

	/** cm; see the shape. */
	UPROPERTY(EditAnywhere, Category = "Primitive")
	FVector Size = FVector(100.0f, 100.0f, 100.0f);

	/** Where the shape sits in the mesh's space, cm. */
	UPROPERTY(EditAnywhere, Category = "Primitive")
	FVector Offset = FVector(0.0f, 0.0f, 0.0f);

	/** Turns the shape about Offset. */
	UPROPERTY(EditAnywhere, Category = "Primitive")
	FRotator Rotation = FRotator(0.0f, 0.0f, 0.0f);

	/** Sides of a cylinder (at least 3 are used); cells along each side of a plane (at least 1); a box ignores it. At most MaxSegments. */
	UPROPERTY(EditAnywhere, Category = "Primitive")
	int32 Segments = 16;

	/**
	 * The most Segments a primitive is built with; more is refused (see UStaticMesh::BuildFromPrimitives).
	 * A plane of 1024 x 1024 cells is 2,097,152 triangles and 4,194,304 vertices (about 130 MB of
	 * section data), far more than any ground tile or prop needs; a cylinder with 1024 sides is
	 * smooth at any size. The bound keeps one mistyped number from asking for gigabytes.
	 */
	static constexpr int32 MaxSegments = 1024;

	UPROPERTY(EditAnywhere, Category = "Primitive")
	UMaterialInterface* Material = nullptr;
};
