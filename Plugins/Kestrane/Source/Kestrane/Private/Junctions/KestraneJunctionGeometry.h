#pragma once

// Angles, tolerances and small vector helpers shared by the junction's stages: arms and trims,
// outline and surface, corner sides, markings and corner meshes. Angles are radians in single
// precision: several rules sit exactly on these boundaries.

#include "CoreMinimal.h"
#include "Road/KestraneCrossSection.h"

namespace KestraneJunction
{
	/** Below this gap (165 degrees) two neighbouring arms form a corner that needs the corner radius; at it the corner is a straight edge. */
	inline constexpr float CornerMaxGap = 2.8797932f;

	/** Up to this gap (195 degrees) the edge between two arms is straight; beyond it, an arc about the centre. */
	inline constexpr float StraightMaxGap = 3.403392f;

	/** Two arms continue each other when the turn between them is within this of straight (22 degrees). */
	inline constexpr float StraightTolerance = 0.38397244f;

	/** A squared length at or below this has no direction. */
	inline constexpr float MinDirectionSquared = 1.e-8f;

	/** A component at most this large counts as zero. */
	inline constexpr float NearlyZero = 1.e-4f;

	/** A roundabout island's kerb height when the profile has no kerb, cm. */
	inline constexpr float DefaultIslandKerbHeight = 15.0f;

	/** gap brought into (0, 2 pi] by whole turns: a gap of exactly 0 is a full turn. */
	inline float WrapGap(float Gap)
	{
		while (Gap <= 0.0f)
		{
			Gap += UE_TWO_PI;
		}
		while (Gap > UE_TWO_PI)
		{
			Gap -= UE_TWO_PI;
		}
		return Gap;
	}

	/** The unit vector of V, zero when its squared length is MinDirectionSquared or less. */
	inline FVector2D UnitOrZero(const FVector2D& V)
	{
		const float SizeSquared = V.SizeSquared();
		return SizeSquared <= MinDirectionSquared ? FVector2D::ZeroVector : V / FMath::Sqrt(SizeSquared);
	}

	/** Where a side's carriageway ends: the outer offset and outer height of its leading run of carriageway spans. */
	struct FCarriagewayEdge
	{
		float Offset = 0.0f;
		float Height = 0.0f;
	};

	/**
	 * The carriageway edge of a side's spans; zeros when the first span is of another kind. The
	 * height is the carriageway's own at its edge, not HeightAtOffset's there, which takes a kerb
	 * face standing on the edge line and would lift the junction's edge onto the kerb.
	 */
	inline FCarriagewayEdge FindCarriagewayEdge(const TArray<FKestraneCrossSectionSpan>& Spans)
	{
		FCarriagewayEdge Edge;
		for (const FKestraneCrossSectionSpan& Span : Spans)
		{
			if (!FKestraneCrossSection::IsCarriagewayKind(Span.Kind))
			{
				break;
			}
			Edge.Offset = Span.OuterOffset;
			Edge.Height = Span.OuterHeight;
		}
		return Edge;
	}

	/** The unit XY vector from Centre to Point, Z 0; zero when they stand over one another. */
	inline FVector RadialDirection(const FVector& Centre, const FVector& Point)
	{
		const FVector2D Radial = UnitOrZero(FVector2D(Point.X - Centre.X, Point.Y - Centre.Y));
		return FVector(Radial.X, Radial.Y, 0.0f);
	}
}
