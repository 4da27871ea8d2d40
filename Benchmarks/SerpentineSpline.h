#pragma once

// The long benchmark road: a spline that runs back and forth in rows, so even 100 km stays within
// a few km of the origin (single precision), with tight turns between rows and gentle swings
// within them, so every sample curves a little.

#include "CoreMinimal.h"

namespace SerpentineSpline
{
	/** Length of one row, cm. */
	constexpr float RowLength = 500000.0f;

	/** Distance between neighbouring rows, cm; the turns between them are tight curves. */
	constexpr float RowSpacing = 30000.0f;

	/** Spline points along a row, cm. */
	constexpr float PointSpacing = 50000.0f;

	/** Sideways swing of alternate points, cm, so the rows curve too. */
	constexpr float Swing = 6000.0f;

	/** Spline points of a serpentine whose polyline is just over Length cm long. */
	inline TArray<FVector> MakePoints(double Length)
	{
		TArray<FVector> Points;
		const int32 PointsPerRow = static_cast<int32>(RowLength / PointSpacing);
		double Covered = 0.0;
		for (int32 Row = 0; Covered < Length; ++Row)
		{
			const bool bForward = Row % 2 == 0;
			for (int32 Index = 0; Index <= PointsPerRow && Covered < Length; ++Index)
			{
				const float Along = PointSpacing * (bForward ? Index : PointsPerRow - Index);
				const float Side = (Index % 2 == 1) ? Swing : 0.0f;
				const FVector Point(Along, Row * RowSpacing + Side, 0.0f);
				if (Points.Num() > 0)
				{
					Covered += FVector::Dist(Points.Last(), Point);
				}
				Points.Add(Point);
			}
		}
		return Points;
	}
}
