#include "Networks/KestraneHeightGrid.h"

#include "Ground/KestraneGroundQuery.h"

#include <cmath>

namespace
{
	bool IsFinite(const FVector2D& Point)
	{
		return std::isfinite(Point.X) && std::isfinite(Point.Y);
	}

	/** Nodes along one axis of Extent cm: the cells that cover it plus one, at least 2. */
	int32 NodeCount(float Extent, float CellSize)
	{
		return FMath::Max(static_cast<int32>(std::ceil(Extent / CellSize)) + 1, 2);
	}
}

void FKestraneHeightGrid::Build(UWorld* World, const FVector2D& Min, const FVector2D& Max, float RequestedCellSize, int32 MaxCells)
{
	Origin = Min;
	CellSize = 0.0f;
	NumX = 0;
	NumY = 0;
	Heights.Reset();
	bValid.Reset();
	// A box or cell that is not finite would never fit MaxCells or count its nodes.
	if (!IsFinite(Min) || !IsFinite(Max) || !std::isfinite(RequestedCellSize) || MaxCells < 1)
	{
		return;
	}
	const float ExtentX = Max.X - Min.X;
	const float ExtentY = Max.Y - Min.Y;
	if (!std::isfinite(ExtentX) || !std::isfinite(ExtentY))
	{
		return;
	}
	CellSize = FMath::Max(RequestedCellSize, MinCellSize);
	while (ExtentX / CellSize > MaxCells || ExtentY / CellSize > MaxCells)
	{
		CellSize *= CellGrowth;
	}
	NumX = NodeCount(ExtentX, CellSize);
	NumY = NodeCount(ExtentY, CellSize);

	TArray<FVector2D> Points;
	Points.Reserve(NumX * NumY);
	for (int32 Y = 0; Y < NumY; ++Y)
	{
		for (int32 X = 0; X < NumX; ++X)
		{
			Points.Add(NodePosition(X, Y));
		}
	}
	QueryGroundHeights(World, Points, Heights, bValid);
	// Without a world the query leaves the arrays unsized; every node then has no ground.
	Heights.SetNumZeroed(Points.Num());
	bValid.SetNumZeroed(Points.Num());
}

bool FKestraneHeightGrid::IsConsistent() const
{
	return NumX >= 2 && NumY >= 2 && Heights.Num() == NumX * NumY && bValid.Num() == NumX * NumY && CellSize > 0.0f;
}

float FKestraneHeightGrid::HeightAt(const FVector2D& Point) const
{
	if (NumX < 1 || NumY < 1 || Heights.Num() < NumX * NumY || CellSize <= 0.0f)
	{
		return 0.0f;
	}
	const float GX = FMath::Clamp((Point.X - Origin.X) / CellSize, 0.0f, static_cast<float>(NumX - 1));
	const float GY = FMath::Clamp((Point.Y - Origin.Y) / CellSize, 0.0f, static_cast<float>(NumY - 1));
	const int32 X0 = FMath::Min(FMath::FloorToInt(GX), FMath::Max(NumX - 2, 0));
	const int32 Y0 = FMath::Min(FMath::FloorToInt(GY), FMath::Max(NumY - 2, 0));
	const int32 X1 = FMath::Min(X0 + 1, NumX - 1);
	const int32 Y1 = FMath::Min(Y0 + 1, NumY - 1);
	const float TX = GX - X0;
	const float TY = GY - Y0;
	const float Bottom = FMath::Lerp(Heights[NodeIndex(X0, Y0)], Heights[NodeIndex(X1, Y0)], TX);
	const float Top = FMath::Lerp(Heights[NodeIndex(X0, Y1)], Heights[NodeIndex(X1, Y1)], TX);
	return FMath::Lerp(Bottom, Top, TY);
}

FIntPoint FKestraneHeightGrid::NearestNode(const FVector2D& Point) const
{
	if (CellSize <= 0.0f)
	{
		return FIntPoint(0, 0);
	}
	// Rounded in double and clamped before the conversion, so far-off points cannot overflow.
	const auto Nearest = [this](float Value, float Start, int32 Count)
	{
		const double Cell = std::floor((static_cast<double>(Value) - Start) / CellSize + 0.5);
		return static_cast<int32>(FMath::Clamp(Cell, 0.0, static_cast<double>(FMath::Max(Count - 1, 0))));
	};
	return FIntPoint(Nearest(Point.X, Origin.X, NumX), Nearest(Point.Y, Origin.Y, NumY));
}
