#pragma once

#include "CoreMinimal.h"
#include "Ground/KestraneShaper.h"
#include "Junctions/KestraneJunctionArm.h"
#include "Junctions/KestraneSplinePointRecord.h"
#include "KestraneJunction.generated.h"

class AKestraneRoad;
class UHierarchicalInstancedStaticMeshComponent;
class UKestraneProfile;
class UMaterialInterface;
class UProceduralMeshComponent;
class USceneComponent;
class USplineComponent;
class UStaticMesh;
struct FKestraneJunctionBuild;
struct FKestraneMeshBuilder;

/**
 * Joins road ends into a plain junction or a roundabout. It keeps no list of its roads: a road
 * joins by naming it as its StartJunction or EndJunction, and the junction finds its arms among
 * the world registry's roads whenever it needs them. From the arms come the trims the roads cut
 * their paths to, the junction's surface, kerbs, markings and its one ground polygon. Angles are
 * radians in single precision, growing from +X towards +Y. Does not tick.
 */
UCLASS()
class KESTRANE_API AKestraneJunction : public AKestraneShaper
{
	GENERATED_BODY()

public:
	AKestraneJunction();

	/** Surface, kerbs, markings and ground; none: the widest arm road's profile (see GetEffectiveProfile). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	UKestraneProfile* Profile = nullptr;

	/** Build a ring round a central island instead of a plain junction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	bool bRoundabout = false;

	/** Radius of the roundabout's island, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Roundabout")
	float IslandRadius = 900.0f;

	/** Width of the roundabout's ring, cm; 0 or less: clamp(1.6 x the widest arm half width, 600, 1400). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Roundabout")
	float RingWidth = 0.0f;

	/** Island top; none: the effective profile's Verge material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Roundabout")
	UMaterialInterface* IslandMaterial = nullptr;

	/** Placed on the roundabout's island. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Roundabout")
	UStaticMesh* CentreMesh = nullptr;

	/** Uniform scale of CentreMesh. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Roundabout")
	float CentreMeshScale = 1.0f;

	/** Corner radius, cm; 0 or less: the effective profile's JunctionCornerRadius. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	float CornerRadius = 0.0f;

	/** Added to every trim, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	float ExtraRadius = 0.0f;

	/** Lower bound of the junction's skirt depths, cm; above 0 a roundabout gets a surface skirt too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Junction")
	float MinSkirtDepth = 0.0f;

	/** Instanced at each corner of a plain junction. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	UStaticMesh* CornerMesh = nullptr;

	/** How far beyond the corner's edge and the arm's outside width a corner mesh stands, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	float CornerMeshOffset = 150.0f;

	/** Build stop lines, crosswalks, through lines and ring dashes. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	bool bMarkings = true;

	/** The surface and the instanced meshes collide. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	bool bCollision = true;

	/** Reach of the connect and split actions, cm. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junction")
	float SnapDistance = 2500.0f;

	/** "%d roads, %d triangles" of the last rebuild, with ", roundabout" on a roundabout. */
	UPROPERTY(VisibleAnywhere, Transient, Category = "Junction")
	FString BuildInfo;

	/** The root component; its world location is the junction centre. */
	UPROPERTY(VisibleAnywhere, Category = "Junction")
	USceneComponent* Root = nullptr;

	/** The surface made by the last rebuild; null when it had no triangles. */
	UPROPERTY(Transient)
	UProceduralMeshComponent* Surface = nullptr;

	/** The instanced-mesh components made by the last rebuild (corner meshes, centre mesh). */
	UPROPERTY(Transient)
	TArray<UHierarchicalInstancedStaticMeshComponent*> Instances;

	/** The road ends meeting here, sorted by Angle; refilled by every CollectArms. */
	TArray<FKestraneJunctionArm> Arms;
	/** XY of the outline of the last BuildJunctionMesh, in order; read by the corner meshes. */
	TArray<FVector2D> OutlinePoints;
	/** Re-entry guard of Rebuild. */
	bool bRebuilding = false;

	/** See AActor::BeginPlay. Rebuilds first when nothing was built (a loaded level keeps no Surface). */
	virtual void BeginPlay() override;

	/** See AActor::OnConstruction. Rebuilds. */
	virtual void OnConstruction(const FTransform& Transform) override;

	/** See AKestraneShaper::Rebuild. Surface, corner and centre meshes, BuildInfo and the ground shape; guarded against re-entry. */
	virtual void Rebuild() override;

	/** Editor button: rebuilds. */
	UFUNCTION(CallInEditor, Category = "Junction")
	void RebuildJunction();

	/** Rebuilds every arm road once (so their trims follow this junction), then this junction. */
	void RebuildWithRoads();

	/**
	 * Refills Arms from the world registry's roads that name this junction (closed loops and roads
	 * without a spline give none), measured with their profiles (the fallback without one), sorted
	 * by Angle, with their trims. Nothing without a world.
	 */
	void CollectArms();

	/** The trims of Arms as they stand: the roundabout rule, or the plain rule with its corner fit and cap. */
	void ComputeArmTrims();

	/** Spline distance from the given end at which the road is cut for this junction, cm; rescans the arms; 0 for a road that is not an arm. */
	float GetTrimDistance(AKestraneRoad* Road, bool bAtStart);

	/** Profile, else the arm road profile with the widest right carriageway (first of equals, in arm order), else the fallback. Reads Arms as they stand. Never null. */
	UKestraneProfile* GetEffectiveProfile() const;

	/** The distinct roads of the last collection, in arm order; roads gone since are left out. No rescan. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Junction")
	TArray<AKestraneRoad*> GetConnectedRoads() const;

	/** Arms of the last collection whose road still exists (a road with both ends here counts twice). No rescan. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Junction")
	int32 GetArmCount() const;

	/** World location of the root component; the origin without one. */
	FVector GetCentre() const;

	/** The ring width in use: RingWidth above 0, else clamp(1.6 x the widest arm half width, 600, 1400), cm. */
	float GetEffectiveRingWidth() const;

	/** The corner radius in use: CornerRadius above 0, else the effective profile's JunctionCornerRadius, cm. */
	float GetEffectiveCornerRadius() const;

	/**
	 * All of the junction's geometry into Builder (world space): collects the arms, then the mouths,
	 * outline and corners, the surface, the corner sides and skirts, the markings when bMarkings,
	 * and last the ground polygon. Refills OutlinePoints and the ground shape; without arms both
	 * end up empty and nothing is built.
	 */
	void BuildJunctionMesh(FKestraneMeshBuilder& Builder);

	/**
	 * Pairs arms that continue each other straight across: each arm in order without a partner
	 * takes the unpaired arm of the same profile whose turn is nearest to straight, within 22
	 * degrees; on equal turns the earlier arm wins. OutStraightPartner holds each arm's partner, or
	 * INDEX_NONE. ArmProfiles holds the profile of each arm's road (the fallback without one).
	 */
	static void FindStraightPartners(const TArray<FKestraneJunctionArm>& InArms, const TArray<const UKestraneProfile*>& ArmProfiles, TArray<int32>& OutStraightPartner);

	// Editing actions: joining roads to the junction and keeping them joined (KestraneJunctionEditing.cpp).

	/**
	 * Editor button: every free end of an open road whose end point lies within SnapDistance
	 * (horizontally) of the centre joins this junction, even when another junction is nearer, and
	 * its end point moves onto the centre; then RebuildWithRoads. An end that has a junction is
	 * never taken over. Nothing outside a world.
	 */
	UFUNCTION(CallInEditor, Category = "Junction")
	void ConnectNearbyRoads();

	/** Editor button: moves the junction onto the ground under its centre, and its arms' end points with it, then RebuildWithRoads; nothing changes without ground there. */
	UFUNCTION(CallInEditor, Category = "Junction")
	void SnapToGround();

	/** Editor button: SplitNearestRoad. */
	UFUNCTION(CallInEditor, Category = "Junction")
	void SplitRoadThroughHere();

	/**
	 * Cuts the open road passing nearest to the centre (horizontally closer than SnapDistance, the
	 * first of equals, and more than 1000 cm along from both of its ends) in two at the centre: the
	 * road keeps its start and now ends here; a new road, spawned from it as a template, starts here
	 * with Seed + 1 and takes over its end junction. Both meet the junction with 1500 cm tangents
	 * along the road. Returns the new road; none when no road qualifies or the spawn fails, and
	 * then nothing changed.
	 */
	AKestraneRoad* SplitNearestRoad();

	/**
	 * Replaces all points of Spline by Records (world space) and updates it once. The tangents are
	 * set before the type, because setting tangents makes a point CurveCustomTangent: so every
	 * point takes back the type it had, and only custom-tangent points keep recorded tangents.
	 */
	static void RestoreSplinePoints(USplineComponent& Spline, const TArray<FKestraneSplinePointRecord>& Records);

private:
	/** The surface component from Builder (moved into the root's space), or none without triangles. */
	void CreateSurface(FKestraneMeshBuilder& Builder);

	/** BuildJunctionMesh's last step: the ground shape's one polygon over the outline, flattening. */
	void BuildJunctionGround(const FKestraneJunctionBuild& Build);

	/** One instance transform per corner of a plain junction with CornerMesh, beside the bisector's farthest outline point. */
	void PlaceCornerMeshes(const UKestraneProfile& EffectiveProfile);

	/** One instanced-mesh component of Mesh with the world Transforms (none for a null mesh or no transforms). */
	void AddMeshInstances(UStaticMesh* Mesh, const TArray<FTransform>& Transforms);
};
