#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "Ground/KestraneShaper.h"
#include "Networks/KestraneRouteSettings.h"
#include "Road/KestraneBuildBudget.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMarkingStyle.h"
#include "Road/KestranePathPoint.h"
#include "Road/KestranePathSample.h"
#include "Road/KestraneSpan.h"
#include "Road/KestraneSurfaceInputs.h"
#include "KestraneRoad.generated.h"

class AKestraneJunction;
class UDecalComponent;
class UHierarchicalInstancedStaticMeshComponent;
class UKestraneProfile;
class UMaterialInterface;
class UProceduralMeshComponent;
class USplineComponent;
class UStaticMesh;
class UStaticMeshComponent;
struct FKestraneExtrusion;
struct FKestraneMarking;
struct FKestranePathBlocks;
struct FKestraneMeshBuilder;
struct FKestraneScatterItem;
struct FKestraneScatterRule;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FKestraneRoadSignature, AKestraneRoad*, Road);

/**
 * The spline road. Every construction step, and BeginPlay when not built yet, throws away what it
 * generated and rebuilds it from the spline, the profile and its own settings, then rebuilds the
 * junctions at its ends, refreshes its ground status and broadcasts OnRebuilt. Does not tick.
 */
UCLASS()
class KESTRANE_API AKestraneRoad : public AKestraneShaper
{
	GENERATED_BODY()

public:
	AKestraneRoad();

	/** The road's centre line and root component; starts as a straight 4000 cm line along +X. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Road")
	USplineComponent* Spline = nullptr;

	/** The recipe; none builds with GetFallbackProfile(). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	UKestraneProfile* Profile = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	UMaterialInterface* SurfaceMaterialOverride = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	EKestraneHeightMode HeightMode = EKestraneHeightMode::FollowGround;

	/** Added to ground-following heights, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	float HeightOffset = 0.0f;

	/** Use HeightSmoothing instead of the profile's. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	bool bOverrideHeightSmoothing = false;

	/** Smoothing length of the heights when overridden, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	float HeightSmoothing = 800.0f;

	/** Keep the carriageway edges above the ground. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Height")
	bool bStayAboveGround = false;

	/** Scales every width of the cross-section. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	float WidthMultiplier = 1.0f;

	/** The spline points' Y scale scales the width too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	bool bWidthFromSplineScale = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	EKestraneBridgeMode Bridges = EKestraneBridgeMode::Auto;

	/** Use WaterLevel instead of the level reported by the ground. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	bool bOverrideWaterLevel = false;

	/** Water level when overridden, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	float WaterLevel = 0.0f;

	/** Seeds decoration, decals and the ground shape. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	int32 Seed = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	AKestraneJunction* StartJunction = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	AKestraneJunction* EndJunction = nullptr;

	/** Use StartCap and EndCap instead of the profile's EndCap. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ends")
	bool bOverrideEndCaps = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ends")
	EKestraneEndCap StartCap = EKestraneEndCap::Flat;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ends")
	EKestraneEndCap EndCap = EKestraneEndCap::Flat;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	bool bLaneMarkings = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	bool bDecoration = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	bool bDecals = true;

	/** Generated meshes collide. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	bool bCollision = true;

	/** Length of one surface mesh chunk, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	float ChunkLength = 6000.0f;

	/** Draw distance of the markings, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Road")
	float MarkingCullDistance = 25000.0f;

	/**
	 * Most triangles one rebuild may make (chunk surfaces, markings, extrusions, wires); default
	 * 4,000,000, room for well over 100 km of two lanes a side with kerbs, sidewalks and a rail. Checked before
	 * each chunk (against an upper bound of what it makes) and each rule's wires: past it the road
	 * builds no more, and BuildInfo and the log say by how much.
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Road")
	int32 TriangleBudget = 4000000;

	/** Most instances one rebuild may place (decoration items, bridge piers, decals); default 100,000. Checked like TriangleBudget. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Road")
	int32 InstanceBudget = 100000;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	FKestraneRouteSettings RouteSettings;

	/** Route with the profile's grade limit instead of RouteSettings.MaxGradePercent. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	bool bRouteWithProfileGrade = true;

	/** Route through every spline point instead of only between the two ends. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Routing")
	bool bRouteThroughPoints = false;

	/** Report of the last routing action. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, Transient, Category = "Routing")
	FString RouteInfo;

	/** Static meshes the road was baked into; while set they are shown instead of the chunks. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Road")
	TArray<UStaticMesh*> BakedMeshes;

	/** Broadcast at the end of every rebuild. */
	UPROPERTY(BlueprintAssignable, Category = "Road")
	FKestraneRoadSignature OnRebuilt;

	/** One-line report of the last build. */
	UPROPERTY(VisibleInstanceOnly, Transient, Category = "Road")
	FString BuildInfo;

	/** Heights of the last computed path, one per sample. */
	UPROPERTY()
	TArray<FKestranePathPoint> CachedPath;

	/** Checksum of the inputs that produced CachedPath; 0 never matches. */
	UPROPERTY()
	uint32 CachedPathKey = 0;

	/** Ground heights in 1 m cells, refreshed only in editor worlds. */
	UPROPERTY()
	TMap<FIntPoint, float> GroundCache;

	UPROPERTY(Transient)
	TArray<UProceduralMeshComponent*> ChunkMeshes;

	UPROPERTY(Transient)
	TArray<UStaticMeshComponent*> BakedComponents;

	UPROPERTY(Transient)
	TArray<UHierarchicalInstancedStaticMeshComponent*> DecorationComponents;

	UPROPERTY(Transient)
	TArray<UDecalComponent*> DecalComponents;

	UPROPERTY(Transient)
	TArray<UProceduralMeshComponent*> WireMeshes;

	/** The built path, ordered by distance; empty when the road is too short to build. */
	TArray<FKestranePathSample> Samples;
	/** The profile's part lists, cached for this build. */
	FKestraneCrossSection CrossSection;
	/** Distance ranges built as bridges. */
	TArray<FKestraneSpan> BridgeSpans;
	/** World points where the path crosses itself. */
	TArray<FVector> SelfCrossings;
	/** Distances at which the path is split into chunks, cm. */
	TArray<double> ChunkBreaks;
	/** Spline distance where the built path begins, after the start junction's trim, cm. */
	double StartDistance = 0.0;
	/** Spline distance where the built path ends, before the end junction's trim, cm. */
	double EndDistance = 0.0;
	/** Re-entry guard of Rebuild. */
	bool bRebuilding = false;
	/** Rebuild has run to its end at least once; never cleared. */
	bool bBuilt = false;
	/** Triangles of the chunk meshes of the last build. */
	int32 TriangleCount = 0;
	/** Wires made by the last decoration pass. */
	int32 WireCount = 0;
	/** What the last rebuild used of TriangleBudget and InstanceBudget, and whether it ran out. */
	FKestraneBuildBudget Budget;
	/** Why the last rebuild built no path although the spline is long enough (non-finite or far-out geometry); empty otherwise. */
	FString BuildProblem;

	/** See AActor::BeginPlay. Rebuilds first when the road has never been built. */
	virtual void BeginPlay() override;

	/** See AActor::OnConstruction. Rebuilds. */
	virtual void OnConstruction(const FTransform& Transform) override;

	/** See AActor::Destroyed. Afterwards rebuilds the junctions at both ends so they drop this road. */
	virtual void Destroyed() override;

	/** See AKestraneShaper::Rebuild. The whole pipeline, guarded against re-entry. */
	virtual void Rebuild() override;

	/** Editor button: rebuilds. */
	UFUNCTION(CallInEditor, Category = "Road")
	void RebuildRoad();

	/** Destroys every generated component and empties the five lists, keeping their storage. */
	void ClearGenerated();

	/** Starts this rebuild's budget and fills CrossSection from the profile; a cross-section past the triangle budget is left empty, with the reason in BuildProblem. */
	void FillCrossSection(const UKestraneProfile& ActiveProfile);

	/** Writes BuildInfo from what the last build made: length, chunks, triangles, decoration, bridges; or why it built nothing or stopped at its budget, which it also logs. */
	void WriteBuildReport();

	// Path sampling: the spline between the junction trims as adaptive samples (KestraneRoadPath.cpp).

	/**
	 * Rebuild step 5: Samples (with widths, tapers, heights, curvature), StartDistance, EndDistance,
	 * ChunkBreaks, SelfCrossings and BridgeSpans. Empty below 50 cm of path; ChunkLength <= 0 makes
	 * no breaks. Also empty, with the reason in BuildProblem, when the spline, the path or the
	 * cross-section is not finite or reaches beyond 1,000 km, and after a refused cross-section.
	 */
	void BuildPath(const UKestraneProfile& Profile);

	/**
	 * Samples InSpline from FromDistance to ToDistance (clamped to the spline) into OutSamples
	 * (emptied first): steps of at most max(MaxStep, 10) cm, halved down to max(M / 16, 5) while
	 * the flat heading turns by more than MaxAngleStep (0.25 to 45 degrees), landing exactly on
	 * every break; then the frames. Nothing with fewer than two spline points or under 1 cm;
	 * stops after 199,999 steps.
	 */
	static void SampleSpline(const USplineComponent* InSpline, double FromDistance, double ToDistance, float MaxStep, float MaxAngleStep, bool bWidthFromScale, const TArray<double>& Breaks, TArray<FKestranePathSample>& OutSamples);

	/** Appends the sample at a spline distance: world location and direction; WidthScale = max(scale Y, 0.05) when bWidthFromScale. */
	static void AddSampleAt(const USplineComponent& InSpline, double Distance, bool bWidthFromScale, TArray<FKestranePathSample>& OutSamples);

	/** With a Problem: keeps it as BuildProblem and empties the path, so nothing is built; false (nothing changed) without one. */
	bool RefuseBadPath(const FString& Problem);

	/** The cap shape of one end: Flat on a closed loop or with a junction there, else StartCap/EndCap when bOverrideEndCaps, else the profile's EndCap. */
	EKestraneEndCap GetEndCapShape(bool bAtStart, const UKestraneProfile& Profile) const;

	// Chunks: surface, skirts, decks, rounded caps, edge blend, extrusions and markings (KestraneRoadChunks.cpp, KestraneEndCaps.cpp, KestraneRoadExtrusions.cpp, KestraneRoadMarkings.cpp).

	/**
	 * Rebuild step 7: one surface and one marking component per chunk between the first sample,
	 * ChunkBreaks and the last sample, into ChunkMeshes (surface then markings, chunk by chunk; a
	 * builder without triangles makes none) with their triangles summed in TriangleCount. Non-empty
	 * BakedMeshes are shown instead as static mesh components in BakedComponents, and then no chunk is built.
	 */
	void BuildChunks(const UKestraneProfile& ActiveProfile);

	/** This road's inputs of the surface stages (KestraneSurface.h) with the given profile: its cross-section, material override, collision and junction ends. */
	FKestraneSurfaceInputs GetSurfaceInputs(const UKestraneProfile& ActiveProfile) const;

	/** KestraneSurface::BuildChunkSurface with this road's inputs and its own (or the fallback) profile. */
	void BuildChunkSurface(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, bool bStartCap, bool bEndCap, FKestraneMeshBuilder& Builder) const;

	/** KestraneSurface::BuildRoundedCap with this road's inputs. */
	void BuildRoundedCap(const FKestranePathSample& Sample, bool bStart, FKestraneMeshBuilder& Builder) const;

	/** KestraneSurface::BuildEdgeBlend with this road's inputs. */
	void BuildEdgeBlend(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, FKestraneMeshBuilder& Builder) const;

	/** Sweeps each enabled extrusion of the profile over the runs of samples First..Last its placement takes, clear of junction ends by its JunctionClearance; stretches of 10 cm or less are skipped. */
	void BuildChunkExtrusions(const TArray<FKestranePathSample>& PathSamples, const UKestraneProfile& ActiveProfile, int32 First, int32 Last, FKestraneMeshBuilder& Builder) const;

	/** Sweeps one extrusion along one stretch on the right side (and mirrored on the left when bBothSides); closed shapes face outward and are capped at both ends, open ones get both faces. */
	static void BuildExtrusion(const TArray<FKestranePathSample>& Stretch, const FKestraneCrossSection& InCrossSection, const FKestraneExtrusion& Extrusion, bool bBridge, bool bRoadCollision, FKestraneMeshBuilder& Builder);

	/**
	 * Draws the markings over samples First..Last clipped to [StartLimit, EndLimit], Style.Lift
	 * (1.2 cm) above the surface; nothing when that range is under Style.MinLength (5 cm). Dashes
	 * start at whole periods (max(DashLength + GapLength, 20)) after DashAnchor; pieces of
	 * Style.MinLength or less are dropped.
	 */
	static void BuildMarkings(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, double DashAnchor, const FKestraneCrossSection& InCrossSection,
		const TArray<FKestraneMarking>& Markings, FKestraneMeshBuilder& Builder, double StartLimit, double EndLimit, const FKestraneMarkingStyle& Style = FKestraneMarkingStyle());

	// Ground: path heights with the saved path cache (KestraneRoadHeights.cpp), the ground shape (KestraneRoadGroundShape.cpp) and ground queries (KestraneRoadGround.cpp).

	/**
	 * BuildPath step 11: the final Location.Z, Bank, GroundZ, bHasGround and bBridge of every
	 * sample, then BridgeSpans. When the path key equals CachedPathKey and CachedPath has one entry
	 * per sample they are restored from it without any ground query; otherwise they are computed
	 * and CachedPath and CachedPathKey replaced. Junction heights count only with their flag set.
	 */
	void ComputeHeights(const UKestraneProfile& ActiveProfile, float StartJunctionHeight, float EndJunctionHeight, bool bHasStartJunction, bool bHasEndJunction);

	/** The cache-miss half of ComputeHeights: ComputePathHeights (KestraneHeights.h) with this road's settings and QueryGround, then DetectBridges. Leaves the cache alone. */
	void ComputeFreshHeights(const UKestraneProfile& ActiveProfile, float StartJunctionHeight, float EndJunctionHeight, bool bHasStartJunction, bool bHasEndJunction);

	/**
	 * CRC of every input of the heights but the ground itself, each quantised to a tenth (so a
	 * change below 0.05 keeps the key); -1 stands for an absent junction's height. Never 0, the key
	 * of a road never built. Also holds the profile's ground mode, its carriageway half width and
	 * the water level bridges test (the world's sea level unless the road overrides it).
	 */
	uint32 ComputePathKey(const UKestraneProfile& ActiveProfile, float StartHeight, float EndHeight) const;

	/** Rebuild step 6: GroundShape from Samples and CrossSection with the profile's ground settings; a path of fewer than two samples gives no segments (channel width and bridge clearance then stay). */
	void BuildGroundShape(const UKestraneProfile& ActiveProfile);

	/**
	 * Ground heights at Points (X, Y, cm) into OutHeights and OutFound, both resized to Points;
	 * entries found on entry stay. Points nothing answers keep their height (0 for new entries).
	 * A point in a GroundCache cell takes the cached height; the others go through
	 * QueryGroundHeights. In editor worlds the editor hook is asked first (its answers bypass the
	 * cache) and newly measured cells are added to GroundCache, which keeps the cells of earlier
	 * calls, so a decoration query does not drop the path's cells; game worlds only read it.
	 */
	void QueryGround(const TArray<FVector2D>& Points, TArray<float>& OutHeights, TArray<bool>& OutFound);

	// Bridges: which samples are bridges, and the piers under them (KestraneRoadBridges.cpp).

	/**
	 * The cache-miss step of the heights that sets every sample's bBridge: all with Bridges Always,
	 * none with Never or a channel-cutting profile; in Auto, runs high above the ground (kept from
	 * MinLength), over water or over other roads' channels (widened by 1.5 carriageway widths x
	 * WidthMultiplier + 200 cm), gaps under max(MinLength / 2, 800 cm) closed, the two ends left
	 * on the ground once there are more than two samples.
	 */
	void DetectBridges(const UKestraneProfile& ActiveProfile);

	/**
	 * One decoration component of pier instances under BridgeSpans, evenly spaced at most
	 * max(PierSpacing, 200) cm apart with none at the span ends, standing 300 cm into the ground
	 * (or a channel bed; 3000 cm below the deck without ground); piers whose visible height is
	 * under MinPierHeight are left out. Nothing without a pier mesh.
	 */
	void BuildBridgePiers(const UKestraneProfile& ActiveProfile);

	/** Sum of the ground shape hashes of the channels DetectBridges tests (0 when it tests none), so the path key changes when a channel appears, moves or goes. */
	uint32 GetChannelShapesHash(const UKestraneProfile& ActiveProfile) const;

	// Decoration: seeded roadside items kept off other roads, and the wires between them (KestraneRoadDecoration.cpp; its stages in KestraneScatter.h).

	/**
	 * Rebuild step 7: per enabled rule with a mesh, items from its own stream (seeded by its index,
	 * its case-insensitive name and Seed) into one component of DecorationComponents, and their
	 * wires into one component of WireMeshes, counted in WireCount. Nothing below two samples.
	 */
	void BuildDecoration(const UKestraneProfile& ActiveProfile);

	/** One rule's wires between its items (world transforms ItemWorldTransforms) as a component of WireMeshes, counted in WireCount; none without a wire triangle. */
	void BuildWireMesh(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, const TArray<FTransform>& ItemWorldTransforms);

	/** A registered transient instanced component in DecorationComponents; instances cull from 0.8 x CullDistance to CullDistance when that is above 0. */
	UHierarchicalInstancedStaticMeshComponent* MakeDecorationComponent(UStaticMesh* Mesh, bool bWithCollision, bool bCastShadow, float CullDistance);

	// Decals: seeded decal components over the carriageway (KestraneRoadDecals.cpp).

	/**
	 * Rebuild step 7: per enabled rule with a material, decals from its own stream (seeded by Seed
	 * and the rule's index only) at least 50 cm apart, at most 19,999 candidates, kept on the
	 * carriageway and clear of junction ends, into DecalComponents. Nothing below two samples.
	 */
	void BuildDecals(const UKestraneProfile& ActiveProfile);

	// Queries over the last build: none of them rebuilds or changes anything (KestraneRoadQueries.cpp).

	/** Point on the built surface at a spline distance and signed lateral offset (cm, + = right), lifted along the sample's Up; without samples the spline's world point at Distance (Lateral ignored), without a spline the actor's location. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	FVector GetSurfaceLocation(float Distance, float Lateral) const;

	/** Outer offset of the right carriageway at that distance, cm; scales 1 without samples. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	float GetHalfWidthAt(float Distance) const;

	/** Surface point in the middle of a lane (0 = innermost) of the side traffic in that direction drives on; an index past the lanes or below 0 gives the outermost lane, no lanes the centre line. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	FVector GetLaneCenter(int32 Lane, bool bForward, float Distance) const;

	/** X along the sample's Forward, Z towards its Up; without samples the spline's world rotation, without a spline the actor's. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	FRotator GetRotationAtDistance(float Distance) const;

	/** Nearest point of the sample polyline (the earlier segment on ties), its distance, lateral offset and surface point; false with the outputs untouched below two samples. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	bool FindClosestPoint(FVector WorldLocation, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation) const;

	/** FindClosestPoint, searching only the runs of the path that Blocks (built from Samples) say can hold the answer; the same result. */
	bool FindClosestPointWithBlocks(const FVector& WorldLocation, float& OutDistance, float& OutLateral, FVector& OutSurfaceLocation, const FKestranePathBlocks* Blocks) const;

	/** Last sample's distance minus the first's, cm; 0 below two samples. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	float GetRoadLength() const;

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	float GetStartDistance() const;

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	float GetEndDistance() const;

	/** Some bridge span holds Distance, both ends included. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	bool IsBridgeAt(float Distance) const;

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	TArray<FKestraneSpan> GetBridgeSpans() const;

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	TArray<FVector> GetSelfCrossings() const;

	/** Instances now in the decoration components, piers included: counted at the call, so removals show at once. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	int32 GetDecorationCount() const;

	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	int32 GetWireCount() const;

	/** The quick layout's LanesPerSide, else the Surface parts of the built right side (0 before any build). */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	int32 GetLanesPerSide() const;

	/** Profile, or GetFallbackProfile() without one. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	const UKestraneProfile* GetProfileOrDefault() const;

	/** SurfaceMaterialOverride when set, else the effective profile's Surface material. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Road")
	UMaterialInterface* GetSurfaceMaterial() const;

	/** Spline distance from the chosen end at which the spline first leaves the horizontal circle (Radius, cm) around Center; 0.45 of the length when it stays inside the first half, 0 without a spline. */
	float FindExitDistance(const FVector& Center, float Radius, bool bFromStart) const;

	/** World location of the spline's first (bStart) or last point; the actor's location without spline points. */
	FVector GetEndLocation(bool bStart) const;

	// Editing actions: each changes the road and rebuilds it (KestraneRoadEditing.cpp).

	/** Editor button: every spline point over ground moves to the ground's height + HeightOffset (X and Y kept); points over no ground keep theirs. Nothing without a spline. */
	UFUNCTION(CallInEditor, Category = "Road")
	void DropPointsToGround();

	/**
	 * Editor button: each end without a junction takes the world's junction nearest to it in X and
	 * Y (the first of equals) that is closer than that junction's SnapDistance, and its end point
	 * moves onto the junction's location, height included. Rebuilds even when nothing snapped.
	 * Nothing outside a world or without a spline.
	 */
	UFUNCTION(CallInEditor, Category = "Junctions")
	void SnapEndsToJunctions();

	/** Editor button: junctions where this road crosses other roads within 300 cm of its height (UKestraneLibrary::CreateJunctionsAtCrossings). */
	UFUNCTION(CallInEditor, Category = "Junctions")
	void CreateJunctionsAtCrossings();

	/** Editor button: asks the editor module (its command hook, "Bake") to bake the road into BakedMeshes; nothing without the hook. */
	UFUNCTION(CallInEditor, Category = "Road")
	void BakeToStaticMeshes();

	/** Editor button: forgets BakedMeshes and rebuilds, so the chunks follow the spline again. */
	UFUNCTION(CallInEditor, Category = "Road")
	void Unbake();

	/** Sets SurfaceMaterialOverride (null goes back to the profile's surface material) and rebuilds. */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Road")
	void SetSurfaceMaterial(UMaterialInterface* NewMaterial);

	// Routing: the spline re-laid along a terrain route (KestraneRoadRouting.cpp).

	/**
	 * Lays the spline (opened) on the terrain route from Start to End with the road's search
	 * settings, writes RouteInfo and rebuilds. Returns the route's bFound: false both when nothing
	 * was laid (no world or spline, a route of one point or less) and when the straight line was.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kestrane|Road")
	bool RouteBetween(FVector Start, FVector End);

	/** Editor button: routes between the first and last spline points, or with bRouteThroughPoints leg by leg through every point. */
	UFUNCTION(CallInEditor, Category = "Routing")
	void RouteAlongTerrain();

	/** RouteSettings, with the effective profile's MaxGradePercent when bRouteWithProfileGrade and that grade is above 0. */
	FKestraneRouteSettings GetRouteSearchSettings() const;

private:
	/** The text of WriteBuildReport. */
	void WriteBuildText();

	/** Rebuilds a junction at one end unless it is gone or going. */
	static void RebuildJunction(AKestraneJunction* Junction);
};
