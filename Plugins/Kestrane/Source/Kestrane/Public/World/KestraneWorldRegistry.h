#pragma once

#include "CoreMinimal.h"
#include "Road/KestranePathBlocks.h"
#include "Delegates/DelegateHandle.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "KestraneWorldRegistry.generated.h"

class AActor;
class AKestraneJunction;
class AKestraneRoad;
class AKestraneShaper;
class UWorld;

/**
 * One world's roads, junctions and other shapers, ground targets and outside terrains, so that no
 * caller scans the world's actors itself. Actors are kept from the moment they join their level
 * (deferred spawns included) until they are destroyed.
 *
 * Lists come in the order an actor scan of the world meets them: level by level in the world's
 * order, spawn (load) order within a level, only actors of active levels, never an actor that is
 * being destroyed or pending kill. Spatial queries answer from a grid over each shaper's bounds
 * (its ground shape's bounds and, for a road, the box its built surface can reach); a shaper tells
 * the registry when those change (NoteShapeChanged), which every road and junction rebuild does.
 * Game thread only.
 */
UCLASS()
class KESTRANE_API UKestraneWorldRegistry : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	/** The registry of World; null without a world (or before the world made its subsystems and after it let them go). */
	static UKestraneWorldRegistry* Get(const UWorld* World);

	/** Starts following the world's actors, and takes in those already there. See USubsystem::Initialize. */
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	/** See USubsystem::Deinitialize. */
	virtual void Deinitialize() override;

	/** Every road (subclasses included), in scan order. */
	void GetRoads(TArray<AKestraneRoad*>& OutRoads) const;
	/** Every shaper: roads, junctions and any other subclass, in scan order. */
	void GetShapers(TArray<AKestraneShaper*>& OutShapers) const;
	void GetJunctions(TArray<AKestraneJunction*>& OutJunctions) const;
	/** Every actor whose class implements the ground-target interface, in scan order. */
	void GetGroundTargets(TArray<AActor*>& OutActors) const;
	/** Every actor of the outside terrain class (by its class path, subclasses included), in scan order. */
	void GetOutsideTerrains(TArray<AActor*>& OutActors) const;

	/**
	 * The roads GetRoads lists whose last rebuilt ground shape cuts a channel, in scan order: the
	 * few that other roads' bridges and path keys look at, without walking every road.
	 */
	void GetChannelRoads(TArray<AKestraneRoad*>& OutRoads) const;

	/** Whether Actor is one of the shapers GetShapers lists now. */
	bool IsListedShaper(const AActor* Actor) const;

	/**
	 * Shapers whose ground shape has content and valid bounds that overlap Bounds (closed intervals
	 * on both axes), in scan order. Bounds invalid: none.
	 */
	void FindShapersOverlapping(const FBox2D& Bounds, TArray<AKestraneShaper*>& OutShapers) const;

	/**
	 * Visits built roads (at least two path samples) nearest first by a lower bound of the distance
	 * from Location to any point of their surface (see GetSurfaceReach), until that bound exceeds
	 * InOutBest. Visit may lower InOutBest. ScanIndex orders roads as GetRoads does, for ties;
	 * PathBlocks are the road's path blocks as of its last noted change.
	 */
	void VisitRoadsNear(const FVector& Location, double& InOutBest, TFunctionRef<void(AKestraneRoad& Road, int64 ScanIndex, const FKestranePathBlocks& PathBlocks)> Visit) const;

	/**
	 * Whatever point of Road's surface the road queries report lies within this box: its path
	 * samples' box grown by the widest side's outer edge and the highest or lowest part; invalid
	 * for a road with fewer than two samples.
	 */
	static FBox GetSurfaceReach(const AKestraneRoad& Road);

	/** Called by a shaper whose ground shape or path changed: its bounds are read again before the next spatial query. */
	void NoteShapeChanged(AKestraneShaper& Shaper);

protected:
	/** Every world: actor scans work in worlds of any type, so the registry does too. */
	virtual bool DoesSupportWorldType(EWorldType::Type WorldType) const override { return true; }

private:
	enum EKind : uint8
	{
		KindRoad = 1 << 0,
		KindJunction = 1 << 1,
		KindShaper = 1 << 2,
		KindGroundTarget = 1 << 3,
		KindOutsideTerrain = 1 << 4,
		/** Not a class kind: set while the road's last shape cuts a channel. */
		KindChannelRoad = 1 << 5,
		KindCount = 6,
	};

	/** One kept actor. Entries are never moved, only marked dead, so grid cells hold their indices. */
	struct FEntry
	{
		TWeakObjectPtr<AActor> Actor;
		/** Level first, then spawn serial: sorting by it gives scan order. */
		int64 ScanIndex = 0;
		uint8 Kinds = 0;
		bool bDead = false;
		bool bDirty = false;
		/** The ground shape's bounds, valid only when the shape has content. */
		FBox2D ShapeBounds;
		/** GetSurfaceReach of a road. */
		FBox SurfaceReach;
		/** A road's path blocks, for its closest-point searches. */
		FKestranePathBlocks PathBlocks;
		/** Grid cells holding this entry: Min and Max corners, inclusive; Min.X > Max.X for none. */
		FIntPoint CellMin = FIntPoint(1, 1);
		FIntPoint CellMax = FIntPoint(0, 0);
		bool bOversize = false;
		/** Whether the entry's index is in the channel road list (it stays there once added). */
		bool bInChannelList = false;
		/** The query that saw this entry last, so entries spread over several cells are met once. */
		mutable uint32 VisitStamp = 0;
	};

	void AddActor(AActor* Actor);
	void RemoveActor(AActor* Actor);
	uint8 ClassifyClass(const UClass* Class);
	void AddToKindLists(int32 EntryIndex, uint8 Kinds);

	/** Whether a scan would meet the entry's actor now. */
	AActor* GetListedActor(const FEntry& Entry) const;
	template <typename ActorType>
	void GetOfKind(uint8 Kind, TArray<ActorType*>& OutActors) const;

	/** Reads the bounds of every shaper that changed since the last query. */
	void FlushDirty() const;
	void RefreshBounds(int32 EntryIndex);
	void InsertIntoGrid(int32 EntryIndex);
	void RemoveFromGrid(int32 EntryIndex);
	/** Makes a grid covering Box (and what it covers now) and puts every entry back into it. */
	void GrowGrid(const FBox2D& Box);
	FIntPoint CellOf(const FVector2D& Point) const;
	/** Whether a box is finite and near enough to the origin to be put into the grid. */
	static bool FitsGrid(const FBox2D& Box);
	FBox2D GetIndexedBox(const FEntry& Entry) const;

	FDelegateHandle SpawnedHandle;
	FDelegateHandle DestroyedHandle;
	int64 NextSerial = 0;

	TArray<FEntry> Entries;
	TMap<const AActor*, int32> EntryOfActor;
	TMap<const UClass*, uint8> KindsOfClass;
	/** Per kind bit, the entries that ever had it, in entry order; dead ones are skipped. */
	TArray<int32> EntriesOfKind[KindCount];
	/** Entries whose bounds wait to be read. */
	mutable TArray<int32> DirtyEntries;
	/** Live entries: when dead ones outnumber them, the list is compacted. */
	int32 LiveEntries = 0;

	/** The grid: cells of CellSize cm from GridOrigin, GridSize.X by GridSize.Y, row after row. */
	FVector2D GridOrigin = FVector2D(0.0f, 0.0f);
	float CellSize = 0.0f;
	FIntPoint GridSize = FIntPoint(0, 0);
	TArray<TArray<int32>> Cells;
	/** Entries spread over too many cells to be put into each; every query looks at them. */
	TArray<int32> Oversize;
	mutable uint32 QueryStamp = 0;
};
