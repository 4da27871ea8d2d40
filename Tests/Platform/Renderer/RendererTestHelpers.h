#pragma once

#include "Math/Color.h"
#include "Math/Vector.h"
#include "RendererMeshSection.h"

#include <gtest/gtest.h>

namespace RendererTest
{
	/**
	 * A square of 2 * HalfSize centred on Center, facing Facing (a unit vector), normals Facing.
	 * Its triangles are stored as road geometry stores them: (P2 - P0) ^ (P1 - P0) along Facing.
	 *
	 *   3---2      U ^ V = Facing; triangles (0, 1, 3) and (2, 3, 1),
	 *   |   |  U   counter-clockwise as drawn, seen from the side they face
	 *   0---1  |
	 *     V -> +
	 */
	inline FRendererMeshSection MakeQuad(const FVector& Center, const FVector& Facing, float HalfSize, const FRendererMaterial& Material)
	{
		const FVector Helper = FMath::Abs(Facing.Z) < 0.9f ? FVector::UpVector : FVector::ForwardVector;
		const FVector VAxis = (Facing ^ Helper).GetSafeNormal();
		const FVector U = (VAxis ^ Facing) * HalfSize;
		const FVector V = VAxis * HalfSize;
		FRendererMeshSection Section;
		for (const FVector& Corner : {Center - U - V, Center - U + V, Center + U + V, Center + U - V})
		{
			FRendererVertex Vertex;
			Vertex.Position = Corner;
			Vertex.Normal = Facing;
			Section.Vertices.Add(Vertex);
		}
		Section.Indices = {0, 1, 3, 2, 3, 1};
		Section.Material = Material;
		return Section;
	}

	inline FRendererMaterial MakeMaterial(const FLinearColor& Color, ERendererShadingModel ShadingModel = ERendererShadingModel::Unlit)
	{
		FRendererMaterial Material;
		Material.BaseColor = Color;
		Material.ShadingModel = ShadingModel;
		return Material;
	}

	/** Each channel within Tolerance (in 8-bit steps) of Expected. */
	inline ::testing::AssertionResult ColorNear(const FColor& Actual, const FColor& Expected, int32 Tolerance)
	{
		const bool bNear = FMath::Abs(Actual.R - Expected.R) <= Tolerance && FMath::Abs(Actual.G - Expected.G) <= Tolerance && FMath::Abs(Actual.B - Expected.B) <= Tolerance && Actual.A == Expected.A;
		if (bNear)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "colour (" << int(Actual.R) << ", " << int(Actual.G) << ", " << int(Actual.B) << ", " << int(Actual.A) << ") is not within "
											 << Tolerance << " of (" << int(Expected.R) << ", " << int(Expected.G) << ", " << int(Expected.B) << ", " << int(Expected.A) << ")";
	}
}
