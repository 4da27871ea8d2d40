#include "World/KestraneWorldRegistry.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Ground/KestraneGroundTarget.h"
#include "Ground/KestraneShaper.h"
#include "Junctions/KestraneJunction.h"
#include "OutsideTerrain/KestraneBrackenfold.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneCrossSectionPart.h"
#include "Road/KestraneRoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	/** Side of a grid cell, cm: about a fifth of a 1 km road, so a road sits in a handful of cells. */
	constexpr float BaseCellSize = 20000.0f;
	/** The grid never holds more cells than this; a wider world gets larger cells. */
	constexpr int64 MaxGridCells = 1 << 18;
	/** An entry spread over more cells than this is kept aside and looked at by every query. */
	constexpr int64 MaxCellsPerEntry = 4096;
	/** Bounds reaching further from the origin than this, cm, stay out of the grid. */
	constexpr float MaxGridReach = 1.0e10f;
	/** Dead entries are dropped once there are this many and more than live ones. */
	constexpr int32 CompactThreshold = 64;

	/** Levels are only ever added, so an actor's level index is fixed for its life. */
	int64 MakeScanIndex(const UWorld& World, const AActor& Actor, int64 Serial)
	{
		constexpr int32 SerialBits = 40;
		const int32 LevelIndex = FMath::Max(World.GetLevels().Find(Actor.GetLevel()), 0);
		return (int64(LevelIndex) << SerialBits) | Serial;
	}

	bool IsOutsideTerrainClass(const UClass* Class)
	{
		for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
		{
			if (Current->GetPathName() == BrackenfoldTerrainClassPath)
			{
				return true;
			}
		}
		return false;
	}

	double BoxDistance(const FBox& Box, const FVector& Point)
	{
		const auto Gap = [](double Value, double Min, double Max)
		{
			return Value < Min ? Min - Value : (Value > Max ? Value - Max : 0.0);
		};
		const double X = Gap(Point.X, Box.Min.X, Box.Max.X);
		const double Y = Gap(Point.Y, Box.Min.Y, Box.Max.Y);
		const double Z = Gap(Point.Z, Box.Min.Z, Box.Max.Z);
		return FMath::Sqrt(X * X + Y * Y + Z * Z);
	}

	bool BoundsOverlap(const FBox2D& A, const FBox2D& B)
	{
		return A.Min.X <= B.Max.X && B.Min.X <= A.Max.X && A.Min.Y <= B.Max.Y && B.Min.Y <= A.Max.Y;
	}
}

UKestraneWorldRegistry* UKestraneWorldRegistry::Get(const UWorld* InWorld)
{
	return InWorld ? InWorld->GetSubsystem<UKestraneWorldRegistry>() : nullptr;
}

void UKestraneWorldRegistry::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	UWorld* const Owner = GetWorld();
	if (!Owner)
	{
		return;
	}
	SpawnedHandle = Owner->AddOnActorPreSpawnInitialization(FOnActorSpawned::FDelegate::CreateUObject(this, &UKestraneWorldRegistry::AddActor));
	DestroyedHandle = Owner->AddOnActorDestroyedHandler(FOnActorDestroyed::FDelegate::CreateUObject(this, &UKestraneWorldRegistry::RemoveActor));
	// The one walk over the world's actors: any that joined before the registry was made.
	for (const ULevel* const Level : Owner->GetLevels())
	{
		if (!Level)
		{
			continue;
		}
		for (AActor* const Actor : Level->Actors)
		{
			if (Actor && !Actor->IsPendingKillPending())
			{
				AddActor(Actor);
			}
		}
	}
}

void UKestraneWorldRegistry::Deinitialize()
{
	if (UWorld* const Owner = GetWorld())
	{
		Owner->RemoveOnActorPreSpawnInitialization(SpawnedHandle);
		Owner->RemoveOnActorDestroyedHandler(DestroyedHandle);
	}
	Super::Deinitialize();
}

uint8 UKestraneWorldRegistry::ClassifyClass(const UClass* Class)
{
	if (const uint8* const Known = KindsOfClass.Find(Class))
	{
		return *Known;
	}
	uint8 Kinds = 0;
	if (Class->IsChildOf(AKestraneShaper::StaticClass()))
	{
		Kinds |= KindShaper;
	}
	if (Class->IsChildOf(AKestraneRoad::StaticClass()))
	{
		Kinds |= KindRoad;
	}
	if (Class->IsChildOf(AKestraneJunction::StaticClass()))
	{
		Kinds |= KindJunction;
	}
	if (Class->ImplementsInterface(UKestraneGroundTarget::StaticClass()))
	{
		Kinds |= KindGroundTarget;
	}
	if (IsOutsideTerrainClass(Class))
	{
		Kinds |= KindOutsideTerrain;
	}
	KindsOfClass.Add(Class, Kinds);
	return Kinds;
}

void UKestraneWorldRegistry::AddActor(AActor* Actor)
{
	UWorld* const Owner = GetWorld();
	if (!Actor || !Owner)
	{
		return;
	}
	if (const int32* const Known = EntryOfActor.Find(Actor))
	{
		if (Entries[*Known].Actor.Get() == Actor)
		{
			return;
		}
		// An actor that went without being destroyed left its address to this one.
		RemoveActor(Actor);
	}
	const uint8 Kinds = ClassifyClass(Actor->GetClass());
	if (Kinds == 0)
	{
		return;
	}
	FEntry Entry;
	Entry.Actor = Actor;
	Entry.ScanIndex = MakeScanIndex(*Owner, *Actor, NextSerial++);
	Entry.Kinds = Kinds;
	const int32 Index = Entries.Add(Entry);
	EntryOfActor.Add(Actor, Index);
	AddToKindLists(Index, Kinds);
	++LiveEntries;
	if (Kinds & KindShaper)
	{
		Entries[Index].bDirty = true;
		DirtyEntries.Add(Index);
	}
}

void UKestraneWorldRegistry::RemoveActor(AActor* Actor)
{
	const int32* const Found = EntryOfActor.Find(Actor);
	if (!Found)
	{
		return;
	}
	const int32 Index = *Found;
	EntryOfActor.Remove(Actor);
	RemoveFromGrid(Index);
	Entries[Index].bDead = true;
	--LiveEntries;

	const int32 DeadEntries = Entries.Num() - LiveEntries;
	if (DeadEntries < CompactThreshold || DeadEntries <= LiveEntries)
	{
		return;
	}
	// Compacting keeps the order of the live entries, so scan order is untouched.
	TArray<FEntry> Live;
	Live.Reserve(LiveEntries);
	for (const FEntry& Entry : Entries)
	{
		if (!Entry.bDead)
		{
			Live.Add(Entry);
		}
	}
	Entries = MoveTemp(Live);
	EntryOfActor.Reset();
	DirtyEntries.Reset();
	for (TArray<int32>& List : EntriesOfKind)
	{
		List.Reset();
	}
	for (TArray<int32>& Cell : Cells)
	{
		Cell.Reset();
	}
	Oversize.Reset();
	for (int32 Kept = 0; Kept < Entries.Num(); ++Kept)
	{
		FEntry& Entry = Entries[Kept];
		EntryOfActor.Add(Entry.Actor.Get(), Kept);
		AddToKindLists(Kept, Entry.Kinds);
		Entry.bInChannelList = (Entry.Kinds & KindChannelRoad) != 0;
		Entry.CellMin = FIntPoint(1, 1);
		Entry.CellMax = FIntPoint(0, 0);
		Entry.bOversize = false;
		if (Entry.Kinds & KindShaper)
		{
			Entry.bDirty = true;
			DirtyEntries.Add(Kept);
		}
	}
}

AActor* UKestraneWorldRegistry::GetListedActor(const FEntry& Entry) const
{
	if (Entry.bDead)
	{
		return nullptr;
	}
	AActor* const Actor = Entry.Actor.Get();
	if (!Actor || Actor->IsPendingKillPending())
	{
		return nullptr;
	}
	const UWorld* const Owner = GetWorld();
	return Owner && Owner->IsLevelActive(Actor->GetLevel()) ? Actor : nullptr;
}

void UKestraneWorldRegistry::AddToKindLists(int32 EntryIndex, uint8 Kinds)
{
	for (int32 Bit = 0; Bit < KindCount; ++Bit)
	{
		if (Kinds & (1 << Bit))
		{
			EntriesOfKind[Bit].Add(EntryIndex);
		}
	}
}

template <typename ActorType>
void UKestraneWorldRegistry::GetOfKind(uint8 Kind, TArray<ActorType*>& OutActors) const
{
	OutActors.Reset();
	int32 Bit = 0;
	while ((1 << Bit) != Kind)
	{
		++Bit;
	}
	bool bSorted = true;
	int64 LastIndex = std::numeric_limits<int64>::min();
	TArray<int64> ScanIndices;
	for (const int32 EntryIndex : EntriesOfKind[Bit])
	{
		const FEntry& Entry = Entries[EntryIndex];
		if (!(Entry.Kinds & Kind))
		{
			continue;
		}
		if (AActor* const Actor = GetListedActor(Entry))
		{
			OutActors.Add(static_cast<ActorType*>(Actor));
			ScanIndices.Add(Entry.ScanIndex);
			bSorted &= Entry.ScanIndex > LastIndex;
			LastIndex = Entry.ScanIndex;
		}
	}
	if (bSorted)
	{
		return;
	}
	// Actors of a later level spawned before those of an earlier one (or channels in the order
	// they were cut): put them in scan order.
	TArray<int32> Order;
	for (int32 Index = 0; Index < OutActors.Num(); ++Index)
	{
		Order.Add(Index);
	}
	std::stable_sort(Order.GetData(), Order.GetData() + Order.Num(), [&ScanIndices](int32 A, int32 B) { return ScanIndices[A] < ScanIndices[B]; });
	TArray<ActorType*> Sorted;
	for (const int32 Index : Order)
	{
		Sorted.Add(OutActors[Index]);
	}
	OutActors = MoveTemp(Sorted);
}

void UKestraneWorldRegistry::GetRoads(TArray<AKestraneRoad*>& OutRoads) const
{
	GetOfKind(KindRoad, OutRoads);
}

void UKestraneWorldRegistry::GetShapers(TArray<AKestraneShaper*>& OutShapers) const
{
	GetOfKind(KindShaper, OutShapers);
}

void UKestraneWorldRegistry::GetJunctions(TArray<AKestraneJunction*>& OutJunctions) const
{
	GetOfKind(KindJunction, OutJunctions);
}

void UKestraneWorldRegistry::GetGroundTargets(TArray<AActor*>& OutActors) const
{
	GetOfKind(KindGroundTarget, OutActors);
}

void UKestraneWorldRegistry::GetOutsideTerrains(TArray<AActor*>& OutActors) const
{
	GetOfKind(KindOutsideTerrain, OutActors);
}

void UKestraneWorldRegistry::GetChannelRoads(TArray<AKestraneRoad*>& OutRoads) const
{
	FlushDirty();
	GetOfKind(KindChannelRoad, OutRoads);
}

bool UKestraneWorldRegistry::IsListedShaper(const AActor* Actor) const
{
	const int32* const Found = EntryOfActor.Find(Actor);
	return Found && (Entries[*Found].Kinds & KindShaper) && GetListedActor(Entries[*Found]) != nullptr;
}

void UKestraneWorldRegistry::NoteShapeChanged(AKestraneShaper& Shaper)
{
	const int32* const Found = EntryOfActor.Find(&Shaper);
	if (Found && !Entries[*Found].bDirty)
	{
		Entries[*Found].bDirty = true;
		DirtyEntries.Add(*Found);
	}
}

FBox UKestraneWorldRegistry::GetSurfaceReach(const AKestraneRoad& Road)
{
	FBox Reach(ForceInit);
	if (Road.Samples.Num() < 2)
	{
		return Reach;
	}
	// Every surface point is a sample location (or one between two) plus at most the outer edge
	// along Right and at most the largest part height along Up, both unit vectors. The outer edge
	// grows with the width and taper scales, so their largest sizes bound it.
	float WidthScale = 1.0f;
	float TaperScale = 0.0f;
	for (const FKestranePathSample& Sample : Road.Samples)
	{
		Reach += Sample.Location;
		WidthScale = FMath::Max(WidthScale, FMath::Abs(Sample.WidthScale));
		TaperScale = FMath::Max(TaperScale, FMath::Abs(Sample.TaperScale));
	}
	float Grow = 0.0f;
	for (const bool bRight : { true, false })
	{
		float Outer = 0.0f;
		float Height = 0.0f;
		for (const FKestraneCrossSectionPart& Part : Road.CrossSection.GetParts(bRight))
		{
			const float KindScale = FKestraneCrossSection::IsWidthScaledKind(Part.Kind) ? WidthScale : 1.0f;
			Outer += FMath::Abs(Part.Width) * TaperScale * KindScale;
			Height = FMath::Max(Height, FMath::Max(FMath::Abs(Part.InnerHeight), FMath::Abs(Part.OuterHeight)));
		}
		Grow = FMath::Max(Grow, Outer + Height);
	}
	// A little more for the rounding of the interpolated frames.
	return Reach.ExpandBy(Grow * 1.001f + 1.0f);
}

FBox2D UKestraneWorldRegistry::GetIndexedBox(const FEntry& Entry) const
{
	FBox2D Box = Entry.ShapeBounds;
	if (Entry.SurfaceReach.IsValid)
	{
		Box += FBox2D(FVector2D(Entry.SurfaceReach.Min.X, Entry.SurfaceReach.Min.Y), FVector2D(Entry.SurfaceReach.Max.X, Entry.SurfaceReach.Max.Y));
	}
	return Box;
}

void UKestraneWorldRegistry::FlushDirty() const
{
	if (DirtyEntries.Num() == 0)
	{
		return;
	}
	UKestraneWorldRegistry* const Self = const_cast<UKestraneWorldRegistry*>(this);
	const TArray<int32> Dirty = MoveTemp(Self->DirtyEntries);
	Self->DirtyEntries.Reset();
	for (const int32 Index : Dirty)
	{
		Self->RefreshBounds(Index);
	}
}

void UKestraneWorldRegistry::RefreshBounds(int32 EntryIndex)
{
	FEntry& Entry = Entries[EntryIndex];
	Entry.bDirty = false;
	if (Entry.bDead)
	{
		return;
	}
	RemoveFromGrid(EntryIndex);
	Entry.ShapeBounds = FBox2D();
	Entry.SurfaceReach = FBox(ForceInit);
	Entry.PathBlocks.Reset();
	const AKestraneShaper* const Shaper = Cast<AKestraneShaper>(Entry.Actor.Get());
	if (!Shaper)
	{
		return;
	}
	if (Shaper->GroundShape.HasContent() && Shaper->GroundShape.Bounds.bIsValid)
	{
		Entry.ShapeBounds = Shaper->GroundShape.Bounds;
	}
	if (const AKestraneRoad* const Road = Cast<AKestraneRoad>(Shaper))
	{
		Entry.SurfaceReach = GetSurfaceReach(*Road);
		if (Road->Samples.Num() >= 2)
		{
			Entry.PathBlocks.Build(Road->Samples);
		}
		if (Road->GroundShape.Settings.Mode == EKestraneGroundMode::Channel)
		{
			Entry.Kinds |= KindChannelRoad;
			if (!Entry.bInChannelList)
			{
				Entry.bInChannelList = true;
				AddToKindLists(EntryIndex, KindChannelRoad);
			}
		}
		else
		{
			// Its index stays in the channel list and is skipped there by the kind bit.
			Entry.Kinds &= ~KindChannelRoad;
		}
	}
	InsertIntoGrid(EntryIndex);
}

FIntPoint UKestraneWorldRegistry::CellOf(const FVector2D& Point) const
{
	// A point off the grid (far away, or not a number) is taken to the ring of cells just outside
	// it: nearer the grid than the point itself, so distances from it still bound the point's.
	const auto Axis = [this](double Value, double Origin, int32 Count)
	{
		const double Cell = (Value - Origin) / CellSize;
		if (!(Cell >= 0.0))
		{
			return -1;
		}
		return Cell >= double(Count) ? Count : int32(std::floor(Cell));
	};
	return FIntPoint(Axis(Point.X, GridOrigin.X, GridSize.X), Axis(Point.Y, GridOrigin.Y, GridSize.Y));
}

bool UKestraneWorldRegistry::FitsGrid(const FBox2D& Box)
{
	const auto Fits = [](float Value) { return FMath::Abs(Value) <= MaxGridReach; };
	return Fits(Box.Min.X) && Fits(Box.Min.Y) && Fits(Box.Max.X) && Fits(Box.Max.Y);
}

void UKestraneWorldRegistry::InsertIntoGrid(int32 EntryIndex)
{
	const FBox2D Box = GetIndexedBox(Entries[EntryIndex]);
	if (!Box.bIsValid)
	{
		return;
	}
	if (!FitsGrid(Box))
	{
		// Absurd bounds would make an absurd grid: such an entry is looked at by every query.
		Entries[EntryIndex].bOversize = true;
		Oversize.Add(EntryIndex);
		return;
	}
	const FIntPoint Min = GridSize.X > 0 ? CellOf(Box.Min) : FIntPoint(-1, -1);
	const FIntPoint Max = GridSize.X > 0 ? CellOf(Box.Max) : FIntPoint(-1, -1);
	if (Min.X < 0 || Min.Y < 0 || Max.X >= GridSize.X || Max.Y >= GridSize.Y)
	{
		GrowGrid(Box);
		return;
	}
	FEntry& Entry = Entries[EntryIndex];
	if (int64(Max.X - Min.X + 1) * int64(Max.Y - Min.Y + 1) > MaxCellsPerEntry)
	{
		Entry.bOversize = true;
		Oversize.Add(EntryIndex);
		return;
	}
	Entry.CellMin = Min;
	Entry.CellMax = Max;
	for (int32 Y = Min.Y; Y <= Max.Y; ++Y)
	{
		for (int32 X = Min.X; X <= Max.X; ++X)
		{
			Cells[Y * GridSize.X + X].Add(EntryIndex);
		}
	}
}

void UKestraneWorldRegistry::RemoveFromGrid(int32 EntryIndex)
{
	FEntry& Entry = Entries[EntryIndex];
	if (Entry.bOversize)
	{
		Oversize.RemoveSingle(EntryIndex);
		Entry.bOversize = false;
	}
	for (int32 Y = Entry.CellMin.Y; Y <= Entry.CellMax.Y; ++Y)
	{
		for (int32 X = Entry.CellMin.X; X <= Entry.CellMax.X; ++X)
		{
			TArray<int32>& Cell = Cells[Y * GridSize.X + X];
			const int32 Position = Cell.Find(EntryIndex);
			if (Position != INDEX_NONE)
			{
				Cell.RemoveAtSwap(Position, 1, false);
			}
		}
	}
	Entry.CellMin = FIntPoint(1, 1);
	Entry.CellMax = FIntPoint(0, 0);
}

void UKestraneWorldRegistry::GrowGrid(const FBox2D& Box)
{
	FBox2D Covered = Box;
	if (GridSize.X > 0)
	{
		Covered += FBox2D(GridOrigin, GridOrigin + FVector2D(GridSize.X * CellSize, GridSize.Y * CellSize));
	}
	// Twice what is needed, so a world that grows road by road regrids only now and then.
	const FVector2D Centre = Covered.GetCenter();
	const FVector2D Half = Covered.GetExtent() * 2.0f + FVector2D(BaseCellSize, BaseCellSize);
	CellSize = BaseCellSize;
	while (int64(FMath::CeilToInt(2.0f * Half.X / CellSize)) * int64(FMath::CeilToInt(2.0f * Half.Y / CellSize)) > MaxGridCells)
	{
		CellSize *= 2.0f;
	}
	GridOrigin = Centre - Half;
	GridSize = FIntPoint(FMath::CeilToInt(2.0f * Half.X / CellSize), FMath::CeilToInt(2.0f * Half.Y / CellSize));
	Cells.Reset();
	Cells.SetNum(GridSize.X * GridSize.Y);
	Oversize.Reset();
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		FEntry& Entry = Entries[Index];
		Entry.CellMin = FIntPoint(1, 1);
		Entry.CellMax = FIntPoint(0, 0);
		Entry.bOversize = false;
	}
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		if (!Entries[Index].bDead && !Entries[Index].bDirty)
		{
			InsertIntoGrid(Index);
		}
	}
}

void UKestraneWorldRegistry::FindShapersOverlapping(const FBox2D& Bounds, TArray<AKestraneShaper*>& OutShapers) const
{
	OutShapers.Reset();
	FlushDirty();
	if (!Bounds.bIsValid || GridSize.X <= 0)
	{
		return;
	}
	const uint32 Stamp = ++QueryStamp;
	TArray<int32> Found;
	const auto Consider = [&](int32 Index)
	{
		const FEntry& Entry = Entries[Index];
		if (Entry.VisitStamp == Stamp)
		{
			return;
		}
		Entry.VisitStamp = Stamp;
		if (Entry.ShapeBounds.bIsValid && BoundsOverlap(Entry.ShapeBounds, Bounds) && GetListedActor(Entry))
		{
			Found.Add(Index);
		}
	};
	const FIntPoint Min = CellOf(Bounds.Min);
	const FIntPoint Max = CellOf(Bounds.Max);
	for (int32 Y = FMath::Max(Min.Y, 0); Y <= FMath::Min(Max.Y, GridSize.Y - 1); ++Y)
	{
		for (int32 X = FMath::Max(Min.X, 0); X <= FMath::Min(Max.X, GridSize.X - 1); ++X)
		{
			for (const int32 Index : Cells[Y * GridSize.X + X])
			{
				Consider(Index);
			}
		}
	}
	for (const int32 Index : Oversize)
	{
		Consider(Index);
	}
	Found.Sort([this](int32 A, int32 B) { return Entries[A].ScanIndex < Entries[B].ScanIndex; });
	for (const int32 Index : Found)
	{
		OutShapers.Add(static_cast<AKestraneShaper*>(Entries[Index].Actor.Get()));
	}
}

void UKestraneWorldRegistry::VisitRoadsNear(const FVector& Location, double& InOutBest, TFunctionRef<void(AKestraneRoad& Road, int64 ScanIndex, const FKestranePathBlocks& PathBlocks)> Visit) const
{
	FlushDirty();
	if (GridSize.X <= 0)
	{
		return;
	}
	struct FCandidate
	{
		double Bound;
		int32 Index;
	};
	TArray<FCandidate> Candidates;
	const uint32 Stamp = ++QueryStamp;
	const auto Consider = [&](int32 Index)
	{
		const FEntry& Entry = Entries[Index];
		if (Entry.VisitStamp == Stamp)
		{
			return;
		}
		Entry.VisitStamp = Stamp;
		if ((Entry.Kinds & KindRoad) && Entry.SurfaceReach.IsValid)
		{
			// A bound that is not a number (a point or a road that is not) bounds nothing: visit it.
			const double Bound = BoxDistance(Entry.SurfaceReach, Location);
			Candidates.Add({ Bound >= 0.0 ? Bound : 0.0, Index });
		}
	};
	// Visits the candidates whose bound is at most Limit, nearest first; the rest wait.
	const auto VisitUpTo = [&](double Limit)
	{
		Candidates.Sort([](const FCandidate& A, const FCandidate& B) { return A.Bound > B.Bound; });
		while (Candidates.Num() > 0 && Candidates.Last().Bound <= Limit && Candidates.Last().Bound <= InOutBest)
		{
			const FCandidate Next = Candidates.Pop();
			if (AActor* const Actor = GetListedActor(Entries[Next.Index]))
			{
				Visit(*static_cast<AKestraneRoad*>(Actor), Entries[Next.Index].ScanIndex, Entries[Next.Index].PathBlocks);
			}
		}
	};

	for (const int32 Index : Oversize)
	{
		Consider(Index);
	}
	// Rings of cells around the point's cell: every cell of ring R lies at least (R - 1) cells away.
	const FIntPoint Centre = CellOf(FVector2D(Location.X, Location.Y));
	const int32 FirstRing = FMath::Max(FMath::Max(-Centre.X, Centre.X - (GridSize.X - 1)), FMath::Max(-Centre.Y, Centre.Y - (GridSize.Y - 1)));
	const int32 LastRing = FMath::Max(FMath::Max(Centre.X, GridSize.X - 1 - Centre.X), FMath::Max(Centre.Y, GridSize.Y - 1 - Centre.Y));
	for (int32 Ring = FMath::Max(FirstRing, 0); Ring <= LastRing; ++Ring)
	{
		for (int32 Y = FMath::Max(Centre.Y - Ring, 0); Y <= FMath::Min(Centre.Y + Ring, GridSize.Y - 1); ++Y)
		{
			const bool bEdgeRow = Y == Centre.Y - Ring || Y == Centre.Y + Ring;
			const int32 Step = bEdgeRow ? 1 : 2 * Ring;
			for (int32 X = Centre.X - Ring; X <= Centre.X + Ring; X += FMath::Max(Step, 1))
			{
				if (X >= 0 && X < GridSize.X)
				{
					for (const int32 Index : Cells[Y * GridSize.X + X])
					{
						Consider(Index);
					}
				}
			}
		}
		const double NextRingBound = double(Ring) * CellSize;
		VisitUpTo(NextRingBound);
		if (InOutBest < NextRingBound && (Candidates.Num() == 0 || Candidates.Last().Bound > InOutBest))
		{
			return;
		}
	}
	VisitUpTo(std::numeric_limits<double>::infinity());
}
