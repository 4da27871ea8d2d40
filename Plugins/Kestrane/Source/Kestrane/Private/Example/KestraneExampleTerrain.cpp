#include "Example/KestraneExampleTerrain.h"

#include "Common/KestraneChecksum.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "Example/KestraneFractalNoise.h"
#include "Math/RandomStream.h"
#include "TimerManager.h"

#include <limits>

namespace
{
	/** The rim rises between these fractions of the half side, measured from the centre. */
	constexpr float RimStart = 0.72f;
	constexpr float RimEnd = 1.05f;

	/** The noise mask's scale, 1 / 70 m, its seed offset and the band it maps onto 0..1. */
	constexpr float MaskScale = 0.00014285714f;
	constexpr int32 MaskSeedOffset = 500;
	constexpr float MaskLow = -0.1f;
	constexpr float MaskHigh = 0.25f;

	/** Scatter: tries per wanted instance, stream seed factors, clustering noise (1 / 90 m). */
	constexpr int64 TriesPerInstance = 12;
	constexpr uint32 ScatterSeedFactor = 7919u;
	constexpr uint32 ScatterLayerFactor = 131u;
	constexpr float ClusterScale = 0.00011111111f;
	constexpr int32 ClusterSeedOffset = 900;
	constexpr float ClusterLow = 0.05f;
	constexpr float ClusterHigh = 0.3f;

	/** A stamp visits the square of half side StampReachScale * Radius + StampReachMargin around its centre. */
	constexpr float StampReachScale = 1.2f;
	constexpr float StampReachMargin = 100.0f;
	/** Paint under a stamp: full weight, its edge as a fraction of FlatRadius, and its fade width, cm. */
	constexpr float PaintWeight = 0.7f;
	constexpr float PaintEdgeScale = 0.9f;
	constexpr float PaintFade = 380.0f;
	/** Scatter is cleared this far beyond a stamp's radius, cm. */
	constexpr float ClearMargin = 200.0f;

	/** SampleHeight keeps this far (in cells) inside the far edge, so the four corners exist. */
	constexpr float EdgeInset = 0.001f;

	/** Seed plus offset, wrapping like all integer arithmetic here. */
	int32 OffsetSeed(int32 Seed, int32 Offset)
	{
		return static_cast<int32>(static_cast<uint32>(Seed) + static_cast<uint32>(Offset));
	}

	/** A grid index from a floored or ceiled coordinate, clamped to [0, Cells]; NaN gives 0. */
	int32 ClampToGrid(float Index, int32 Cells)
	{
		if (Index >= static_cast<float>(Cells))
		{
			return Cells;
		}
		return Index > 0.0f ? static_cast<int32>(Index) : 0;
	}
}

AKestraneExampleTerrain::AKestraneExampleTerrain()
{
	USceneComponent* const Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Root->SetMobility(EComponentMobility::Static);
	SetRootComponent(Root);
	PrimaryActorTick.bCanEverTick = false;
}

FVector AKestraneExampleTerrain::GetOrigin() const
{
	return GetRootComponent() ? GetActorLocation() : FVector::ZeroVector;
}

void AKestraneExampleTerrain::BeginPlay()
{
	Super::BeginPlay();
	EnsureHeights();
	FlushShape();
}

void AKestraneExampleTerrain::OnConstruction(const FTransform& Transform)
{
	bHeightsBuilt = false;
	EnsureHeights();
	const UWorld* const World = GetWorld();
	if (World && !World->IsGameWorld())
	{
		FlushShape();
	}
}

void AKestraneExampleTerrain::EnsureHeights()
{
	if (bHeightsBuilt)
	{
		return;
	}
	bHeightsBuilt = true;
	// Without a usable grid (no cells, or a cell size that is not positive) there is no ground:
	// every per-vertex array is empty, queries answer nothing and no chunk is made.
	const bool bUsableGrid = Cells >= 1 && CellSize > 0.0f && FMath::IsFinite(CellSize);
	GridSize = bUsableGrid ? Cells + 1 : 0;
	GridCellSize = bUsableGrid ? CellSize : 0.0f;

	BuildBaseHeights();
	ShapedHeights = BaseHeights;
	StampPaint.Init(0.0f, GridSize * GridSize);
	ScatterCleared.Init(0, GridSize * GridSize);
	BuildScatterInstances();
	bShapeDirty = true;
}

void AKestraneExampleTerrain::BuildBaseHeights()
{
	const int32 NumVertices = GridSize * GridSize;
	BaseHeights.SetNumUninitialized(NumVertices);
	NoiseMask.SetNumUninitialized(NumVertices);
	if (NumVertices == 0)
	{
		return;
	}
	const int32 GridCells = GetGridCells();
	const float Half = static_cast<float>(GridCells) * GridCellSize * 0.5f;
	const float InvHalf = 1.0f / Half;
	// A zero hill size has no scale to sample the noise at: the ground then has no hills.
	const bool bHills = HillSize != 0.0f;
	const float InvHillSize = bHills ? 1.0f / HillSize : 0.0f;
	const int32 MaskSeed = OffsetSeed(TerrainSeed, MaskSeedOffset);
	for (int32 Row = 0; Row <= GridCells; ++Row)
	{
		const float Y = static_cast<float>(Row) * GridCellSize;
		for (int32 Column = 0; Column <= GridCells; ++Column)
		{
			const float X = static_cast<float>(Column) * GridCellSize;
			const float R = FMath::Sqrt((Y - Half) * (Y - Half) + (X - Half) * (X - Half)) * InvHalf;
			const float Rim = FMath::SmoothStep(RimStart, RimEnd, R);
			const float Hills = bHills ? FractalNoise(X * InvHillSize, Y * InvHillSize, TerrainSeed) * HillHeight : 0.0f;
			const int32 Index = Row * GridSize + Column;
			BaseHeights[Index] = Hills + Rim * RimHeight;
			NoiseMask[Index] = FMath::SmoothStep(MaskLow, MaskHigh, FractalNoise(X * MaskScale, Y * MaskScale, MaskSeed));
		}
	}
}

void AKestraneExampleTerrain::BuildScatterInstances()
{
	ScatterInstances.Reset();
	ScatterInstances.SetNum(Scatter.Num());
	const float Extent = static_cast<float>(FMath::Max(GetGridCells(), 0)) * GridCellSize;
	const int32 ClusterSeed = OffsetSeed(TerrainSeed, ClusterSeedOffset);
	for (int32 Layer = 0; Layer < Scatter.Num(); ++Layer)
	{
		const FKestraneExampleScatter& Settings = Scatter[Layer];
		TArray<FKestraneScatterInstance>& Instances = ScatterInstances[Layer];
		if (Settings.Count <= 0 || GridSize == 0)
		{
			continue;
		}
		const FRandomStream Stream(static_cast<int32>(static_cast<uint32>(TerrainSeed) * ScatterSeedFactor + static_cast<uint32>(Layer) * ScatterLayerFactor));
		const float ScaleRange = FMath::Max(Settings.MaxScale, Settings.MinScale) - Settings.MinScale;
		// The budget is decremented before each try, so at most TriesPerInstance * Count - 1 tries run.
		for (int64 Budget = TriesPerInstance * Settings.Count; --Budget > 0 && Instances.Num() < Settings.Count;)
		{
			// All five draws every try, so a rejection does not shift the stream of the next one.
			const float X = Stream.GetFraction() * Extent;
			const float Y = Stream.GetFraction() * Extent;
			const float Yaw = Stream.GetFraction() * 360.0f;
			const float S = Stream.GetFraction();
			const float C = Stream.GetFraction();
			if (Settings.bClustered && C > FMath::SmoothStep(ClusterLow, ClusterHigh, FractalNoise(X * ClusterScale, Y * ClusterScale, ClusterSeed)))
			{
				continue;
			}
			Instances.Add({ X, Y, Yaw, Settings.MinScale + ScaleRange * S });
		}
	}
}

bool AKestraneExampleTerrain::ShouldShapeKestraneGroundOnClients_Implementation()
{
	return true;
}

void AKestraneExampleTerrain::ApplyKestraneStamps_Implementation(UObject* Shaper, const TArray<FKestraneGroundStamp>& Stamps)
{
	EnsureHeights();
	FKestraneShaperStamps* const Entry = ShaperStamps.FindByPredicate([Shaper](const FKestraneShaperStamps& Candidate) { return Candidate.Shaper == Shaper; });
	if (Entry)
	{
		Entry->Stamps = Stamps;
	}
	else
	{
		ShaperStamps.Add({ Shaper, Stamps });
	}
	MarkShapeDirty();
}

void AKestraneExampleTerrain::RemoveKestraneStamps_Implementation(UObject* Shaper)
{
	const int32 Removed = ShaperStamps.RemoveAll([Shaper](const FKestraneShaperStamps& Entry) { return Entry.Shaper == Shaper || !Entry.Shaper.IsValid(); });
	if (Removed > 0)
	{
		MarkShapeDirty();
	}
}

void AKestraneExampleTerrain::MarkShapeDirty()
{
	bShapeDirty = true;
	if (!GetWorld() || bFlushQueued)
	{
		return;
	}
	bFlushQueued = true;
	GetWorldTimerManager().SetTimerForNextTick(this, &AKestraneExampleTerrain::OnFlushTimer);
}

void AKestraneExampleTerrain::OnFlushTimer()
{
	bFlushQueued = false;
	FlushShape();
}

void AKestraneExampleTerrain::FlushShape()
{
	EnsureHeights();
	if (!bShapeDirty && Chunks.Num() > 0)
	{
		return;
	}
	bShapeDirty = false;
	ResetShapedData();
	ApplyStampPass();
	UpdatePresentation();
}

void AKestraneExampleTerrain::ResetShapedData()
{
	const int32 NumVertices = GridSize * GridSize;
	ShapedHeights = BaseHeights;
	StampPaint.Init(0.0f, NumVertices);
	ScatterCleared.Init(0, NumVertices);
	StampNearest.Init(std::numeric_limits<float>::max(), NumVertices);
}

void AKestraneExampleTerrain::ApplyStampPass()
{
	if (GridSize == 0)
	{
		return;
	}
	const FVector Origin = GetOrigin();
	for (const FKestraneShaperStamps& Entry : ShaperStamps)
	{
		for (const FKestraneGroundStamp& Stamp : Entry.Stamps)
		{
			ApplyStamp(Stamp, Origin);
		}
	}
}

void AKestraneExampleTerrain::ApplyStamp(const FKestraneGroundStamp& Stamp, const FVector& Origin)
{
	const int32 GridCells = GetGridCells();
	const float InvCell = 1.0f / GridCellSize;
	const float SX = Stamp.Location.X - Origin.X;
	const float SY = Stamp.Location.Y - Origin.Y;
	const float Target = Stamp.Location.Z - Origin.Z - GroundClearance;
	const float Reach = StampReachScale * Stamp.Radius + StampReachMargin;
	const int32 Column0 = ClampToGrid(FMath::FloorToFloat((SX - Reach) * InvCell), GridCells);
	const int32 Column1 = ClampToGrid(FMath::Ceil((SX + Reach) * InvCell), GridCells);
	const int32 Row0 = ClampToGrid(FMath::FloorToFloat((SY - Reach) * InvCell), GridCells);
	const int32 Row1 = ClampToGrid(FMath::Ceil((SY + Reach) * InvCell), GridCells);
	const float RadiusScale = FMath::Max(Stamp.Radius, 1.0f);
	const float PaintEdge = PaintEdgeScale * Stamp.FlatRadius;

	for (int32 Row = Row0; Row <= Row1; ++Row)
	{
		const float DY = static_cast<float>(Row) * GridCellSize - SY;
		for (int32 Column = Column0; Column <= Column1; ++Column)
		{
			const float DX = static_cast<float>(Column) * GridCellSize - SX;
			const float D = FMath::Sqrt(DY * DY + DX * DX);
			const int32 Index = Row * GridSize + Column;
			if (D < Stamp.Radius)
			{
				// The stamp nearest relative to its radius decides alone: stamps never stack.
				const float Nearness = D / RadiusScale;
				if (Nearness < StampNearest[Index])
				{
					StampNearest[Index] = Nearness;
					const float Base = BaseHeights[Index];
					ShapedHeights[Index] = Base + (1.0f - FMath::SmoothStep(Stamp.FlatRadius, Stamp.Radius, D)) * Stamp.Strength * (Target - Base);
				}
			}
			StampPaint[Index] = FMath::Max(StampPaint[Index], PaintWeight - PaintWeight * FMath::SmoothStep(PaintEdge, PaintEdge + PaintFade, D));
			if (Stamp.bClearScatter && D < Stamp.Radius + ClearMargin)
			{
				ScatterCleared[Index] = 1;
			}
		}
	}
}

float AKestraneExampleTerrain::SampleHeight(const TArray<float>& Heights, float X, float Y) const
{
	if (GridSize < 2 || Heights.Num() != GridSize * GridSize)
	{
		return 0.0f;
	}
	const float InvCell = 1.0f / GridCellSize;
	const float MaxCoordinate = static_cast<float>(GetGridCells()) - EdgeInset;
	// Written so that NaN clamps to 0.
	const auto ClampCoordinate = [MaxCoordinate](float Value) { return Value > 0.0f ? FMath::Min(Value, MaxCoordinate) : 0.0f; };
	const float GX = ClampCoordinate(X * InvCell);
	const float GY = ClampCoordinate(Y * InvCell);
	const int32 IX = FMath::FloorToInt(GX);
	const int32 IY = FMath::FloorToInt(GY);
	const float FX = GX - static_cast<float>(IX);
	const float FY = GY - static_cast<float>(IY);
	const int32 Index = IY * GridSize + IX;
	const float Bottom = FMath::Lerp(Heights[Index], Heights[Index + 1], FX);
	const float Top = FMath::Lerp(Heights[Index + GridSize], Heights[Index + GridSize + 1], FX);
	return FMath::Lerp(Bottom, Top, FY);
}

bool AKestraneExampleTerrain::GetKestraneGroundHeight_Implementation(FVector WorldLocation, float& OutHeight)
{
	EnsureHeights();
	if (GridSize == 0)
	{
		return false;
	}
	const FVector Origin = GetOrigin();
	const float DX = WorldLocation.X - Origin.X;
	const float DY = WorldLocation.Y - Origin.Y;
	const float Extent = static_cast<float>(GetGridCells()) * GridCellSize;
	// Written so that NaN lies outside.
	if (!(DX >= 0.0f && DX <= Extent && DY >= 0.0f && DY <= Extent))
	{
		return false;
	}
	OutHeight = SampleHeight(BaseHeights, DX, DY) + Origin.Z;
	return true;
}

float AKestraneExampleTerrain::GetShapedHeightAt(FVector WorldLocation) const
{
	const FVector Origin = GetOrigin();
	return SampleHeight(ShapedHeights, WorldLocation.X - Origin.X, WorldLocation.Y - Origin.Y) + Origin.Z;
}

int32 AKestraneExampleTerrain::GetHeightHash()
{
	EnsureHeights();
	FlushShape();
	FKestraneChecksum Checksum;
	for (const float Height : ShapedHeights)
	{
		Checksum.AddRaw(FMath::RoundToInt(Height));
	}
	return static_cast<int32>(Checksum.GetCrc());
}

int32 AKestraneExampleTerrain::GetStampCount() const
{
	int32 Count = 0;
	for (const FKestraneShaperStamps& Entry : ShaperStamps)
	{
		Count += Entry.Stamps.Num();
	}
	return Count;
}
