// The junction actor: its arms and trims, its effective profile, and the rebuild that turns its
// geometry (KestraneJunctionMesh.cpp) into components.

#include "Junctions/KestraneJunction.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SplineComponent.h"
#include "Junctions/KestraneJunctionGeometry.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "World/KestraneWorldRegistry.h"

using namespace KestraneJunction;

namespace
{
	/** Spline scale below this does not narrow an arm further. */
	constexpr float MinSplineWidthScale = 0.05f;

	/** The direction probe stands this far beyond twice the arm's wider carriageway half, cm. */
	constexpr float ProbeExtraDistance = 600.0f;

	/** Every plain trim is at least the widest arm's half road width plus this share. */
	constexpr float PlainTrimMargin = 1.05f;

	/** tan(gap / 2) is floored here, so nearly coincident arms stay finite (and are capped). */
	constexpr float MinCornerTangent = 0.05f;

	/** No plain trim exceeds this many road half widths plus the corner radius. */
	constexpr float MaxTrimHalfWidths = 8.0f;

	/** The roundabout's trim leaves at least this, or half the corner radius, beyond the ring, cm. */
	constexpr float MinRoundaboutApproach = 400.0f;

	/** Automatic ring width: this many times the widest arm half width, clamped to the two bounds, cm. */
	constexpr float RingWidthPerHalfWidth = 1.6f;
	constexpr float MinRingWidth = 600.0f;
	constexpr float MaxRingWidth = 1400.0f;

	/** The centre mesh stands this far above the island kerb, cm. */
	constexpr float CentreMeshLift = 10.0f;

	/** A corner mesh looks for outline points within about 5.73 degrees of the corner's bisector. */
	constexpr float CornerConeCos = 0.995f;

	/** The carriageway and total half widths of one side of a road at one width scale, cm. */
	struct FSideWidths
	{
		float Carriageway = 0.0f;
		float Total = 0.0f;
	};

	FSideWidths MeasureSide(const FKestraneCrossSection& CrossSection, bool bRight, float WidthScale, TArray<FKestraneCrossSectionSpan>& Scratch)
	{
		CrossSection.GetSpans(bRight, WidthScale, 1.0f, false, Scratch);
		FSideWidths Widths;
		Widths.Carriageway = CarriagewayEdgeOffset(CrossSection, bRight, WidthScale, 1.0f);
		Widths.Total = Scratch.Num() > 0 ? Scratch.Last().OuterOffset : 0.0f;
		return Widths;
	}

	/** Outward direction of an arm: towards the probe point, else along the spline's end, else +X. */
	FVector2D MeasureDirection(const USplineComponent& Spline, const FVector& Centre, bool bAtStart, float Length, float ProbeDistance)
	{
		const FVector Probe = Spline.GetLocationAtDistanceAlongSpline(bAtStart ? ProbeDistance : Length - ProbeDistance, ESplineCoordinateSpace::World);
		const FVector2D Towards = UnitOrZero(FVector2D(Probe.X - Centre.X, Probe.Y - Centre.Y));
		if (!Towards.IsNearlyZero(NearlyZero))
		{
			return Towards;
		}
		// The probe stands on the centre: the spline's own direction at the end, pointing out.
		const FVector Along = Spline.GetDirectionAtDistanceAlongSpline(bAtStart ? 0.0f : Length, ESplineCoordinateSpace::World) * (bAtStart ? 1.0f : -1.0f);
		const FVector2D Tangent = UnitOrZero(FVector2D(Along.X, Along.Y));
		return Tangent.IsNearlyZero(NearlyZero) ? FVector2D(1.0f, 0.0f) : Tangent;
	}

	/** One arm of Road's start or end, measured from the road's spline and profile. */
	FKestraneJunctionArm MeasureArm(AKestraneRoad& Road, bool bAtStart, const FVector& Centre, FKestraneCrossSection& CrossSection, TArray<FKestraneCrossSectionSpan>& Scratch)
	{
		const USplineComponent& Spline = *Road.Spline;
		CrossSection.Fill(*(Road.Profile ? Road.Profile : GetFallbackProfile()));

		const float Length = Spline.GetSplineLength();
		const float EndDistance = bAtStart ? 0.0f : Length;
		float WidthScale = 1.0f;
		if (Road.bWidthFromSplineScale)
		{
			WidthScale = FMath::Max(Spline.GetScaleAtDistanceAlongSpline(EndDistance).Y, MinSplineWidthScale);
		}
		WidthScale *= Road.WidthMultiplier;

		const FSideWidths RoadRight = MeasureSide(CrossSection, true, WidthScale, Scratch);
		const FSideWidths RoadLeft = MeasureSide(CrossSection, false, WidthScale, Scratch);

		FKestraneJunctionArm Arm;
		Arm.Road = &Road;
		Arm.bAtStart = bAtStart;
		// Looking out of the junction an end arm runs the road backwards, so its sides swap.
		Arm.RightHalfWidth = bAtStart ? RoadRight.Carriageway : RoadLeft.Carriageway;
		Arm.LeftHalfWidth = bAtStart ? RoadLeft.Carriageway : RoadRight.Carriageway;
		Arm.ExtraWidth = FMath::Max(RoadRight.Total - RoadRight.Carriageway, RoadLeft.Total - RoadLeft.Carriageway);

		const float ProbeDistance = FMath::Min(2.0f * FMath::Max(RoadRight.Carriageway, RoadLeft.Carriageway) + ProbeExtraDistance, Length / 2.0f);
		Arm.Direction = MeasureDirection(Spline, Centre, bAtStart, Length, ProbeDistance);
		Arm.Angle = FMath::Atan2(Arm.Direction.Y, Arm.Direction.X);
		return Arm;
	}
}

AKestraneJunction::AKestraneJunction()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);
}

void AKestraneJunction::BeginPlay()
{
	if (!Surface)
	{
		Rebuild();
	}
	Super::BeginPlay();
}

void AKestraneJunction::OnConstruction(const FTransform& Transform)
{
	Rebuild();
}

void AKestraneJunction::RebuildJunction()
{
	Rebuild();
}

FVector AKestraneJunction::GetCentre() const
{
	const USceneComponent* const RootComponent = GetRootComponent();
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

void AKestraneJunction::CollectArms()
{
	Arms.Reset();
	const UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(GetWorld());
	if (!Registry)
	{
		return;
	}
	const FVector Centre = GetCentre();
	FKestraneCrossSection CrossSection;
	TArray<FKestraneCrossSectionSpan> Scratch;

	// The world's roads in scan (spawn) order, those being destroyed left out.
	TArray<AKestraneRoad*> Roads;
	Registry->GetRoads(Roads);
	for (AKestraneRoad* const Road : Roads)
	{
		if (!Road->Spline || Road->Spline->IsClosedLoop())
		{
			continue;
		}
		if (Road->StartJunction == this)
		{
			Arms.Add(MeasureArm(*Road, true, Centre, CrossSection, Scratch));
		}
		if (Road->EndJunction == this)
		{
			Arms.Add(MeasureArm(*Road, false, Centre, CrossSection, Scratch));
		}
	}

	// Stable, so arms of equal angle keep the scan's order: earlier-spawned roads first, and a
	// road's start before its end. Everything downstream (corners, pairing, the outline) then
	// comes out the same on every run.
	Arms.StableSort([](const FKestraneJunctionArm& A, const FKestraneJunctionArm& B) { return A.Angle < B.Angle; });

	if (Arms.Num() > 0)
	{
		ComputeArmTrims();
	}
}

void AKestraneJunction::ComputeArmTrims()
{
	const float Corner = GetEffectiveCornerRadius();
	float WidestWithSides = 0.0f;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		WidestWithSides = FMath::Max(WidestWithSides, FMath::Max(Arm.RightHalfWidth, Arm.LeftHalfWidth) + Arm.ExtraWidth);
	}

	if (bRoundabout)
	{
		// Every arm reaches past the ring by the same amount.
		const float Trim = FMath::Max(Corner / 2.0f, MinRoundaboutApproach) + GetEffectiveRingWidth() + IslandRadius + ExtraRadius;
		for (FKestraneJunctionArm& Arm : Arms)
		{
			Arm.TrimDistance = Trim;
		}
		return;
	}

	for (FKestraneJunctionArm& Arm : Arms)
	{
		Arm.TrimDistance = PlainTrimMargin * WidestWithSides + ExtraRadius;
	}
	const int32 NumArms = Arms.Num();
	if (NumArms >= 2)
	{
		for (int32 Index = 0; Index < NumArms; ++Index)
		{
			FKestraneJunctionArm& Arm = Arms[Index];
			FKestraneJunctionArm& Next = Arms[(Index + 1) % NumArms];
			const float Gap = WrapGap(Next.Angle - Arm.Angle);
			if (Gap >= CornerMaxGap)
			{
				continue;
			}
			// Push both arms out until a corner of the radius fits between their facing edges.
			const float Tangent = FMath::Max(FMath::Tan(Gap / 2.0f), MinCornerTangent);
			const float Needed = (FMath::Max(Arm.RightHalfWidth + Arm.ExtraWidth, Next.LeftHalfWidth + Next.ExtraWidth) + Corner) / Tangent + ExtraRadius;
			Arm.TrimDistance = FMath::Max(Arm.TrimDistance, Needed);
			Next.TrimDistance = FMath::Max(Next.TrimDistance, Needed);
		}
	}
	const float MaxTrim = MaxTrimHalfWidths * WidestWithSides + Corner + ExtraRadius;
	for (FKestraneJunctionArm& Arm : Arms)
	{
		Arm.TrimDistance = FMath::Min(Arm.TrimDistance, MaxTrim);
	}
}

float AKestraneJunction::GetTrimDistance(AKestraneRoad* Road, bool bAtStart)
{
	CollectArms();
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		if (Arm.Road == Road && Arm.bAtStart == bAtStart)
		{
			return Road->FindExitDistance(GetCentre(), Arm.TrimDistance, bAtStart);
		}
	}
	return 0.0f;
}

UKestraneProfile* AKestraneJunction::GetEffectiveProfile() const
{
	if (Profile)
	{
		return Profile;
	}
	UKestraneProfile* Best = nullptr;
	float BestWidth = -1.0f;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		const AKestraneRoad* const Road = Arm.Road.Get();
		if (!Road)
		{
			continue;
		}
		UKestraneProfile* const RoadProfile = Road->Profile ? Road->Profile : GetFallbackProfile();
		const float Width = RoadProfile->GetCarriagewayHalfWidth();
		if (Width > BestWidth)
		{
			BestWidth = Width;
			Best = RoadProfile;
		}
	}
	return Best ? Best : GetFallbackProfile();
}

float AKestraneJunction::GetEffectiveCornerRadius() const
{
	return CornerRadius > 0.0f ? CornerRadius : GetEffectiveProfile()->JunctionCornerRadius;
}

float AKestraneJunction::GetEffectiveRingWidth() const
{
	if (RingWidth > 0.0f)
	{
		return RingWidth;
	}
	float Widest = 0.0f;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		Widest = FMath::Max(Widest, FMath::Max(Arm.RightHalfWidth, Arm.LeftHalfWidth));
	}
	return FMath::Clamp(RingWidthPerHalfWidth * Widest, MinRingWidth, MaxRingWidth);
}

TArray<AKestraneRoad*> AKestraneJunction::GetConnectedRoads() const
{
	TArray<AKestraneRoad*> Roads;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		AKestraneRoad* const Road = Arm.Road.Get();
		if (Road && !Road->IsActorBeingDestroyed())
		{
			Roads.AddUnique(Road);
		}
	}
	return Roads;
}

int32 AKestraneJunction::GetArmCount() const
{
	int32 Count = 0;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		const AKestraneRoad* const Road = Arm.Road.Get();
		Count += (Road && !Road->IsActorBeingDestroyed()) ? 1 : 0;
	}
	return Count;
}

void AKestraneJunction::RebuildWithRoads()
{
	CollectArms();
	TArray<AKestraneRoad*> Roads;
	for (const FKestraneJunctionArm& Arm : Arms)
	{
		Roads.AddUnique(Arm.Road.Get());
	}
	for (AKestraneRoad* Road : Roads)
	{
		// Each road rebuilds its path with the new trims and then this junction; that nested
		// rebuild is the one that sees every road built except those still to come.
		if (Road)
		{
			Road->Rebuild();
		}
	}
	Rebuild();
}

void AKestraneJunction::Rebuild()
{
	if (bRebuilding || HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	bRebuilding = true;

	if (Surface)
	{
		Surface->DestroyComponent();
		Surface = nullptr;
	}
	for (UHierarchicalInstancedStaticMeshComponent* Component : Instances)
	{
		if (Component)
		{
			Component->DestroyComponent();
		}
	}
	Instances.Reset();

	FKestraneMeshBuilder Builder;
	BuildJunctionMesh(Builder);
	const int32 Triangles = Builder.GetTriangleCount();
	CreateSurface(Builder);

	const UKestraneProfile& EffectiveProfile = *GetEffectiveProfile();
	PlaceCornerMeshes(EffectiveProfile);
	if (bRoundabout && CentreMesh)
	{
		const float KerbHeight = EffectiveProfile.CurbHeight > 0.0f ? EffectiveProfile.CurbHeight : DefaultIslandKerbHeight;
		const FTransform Transform(FRotator::ZeroRotator, GetCentre() + FVector(0.0f, 0.0f, KerbHeight + CentreMeshLift), FVector(CentreMeshScale));
		AddMeshInstances(CentreMesh, { Transform });
	}

	BuildInfo = FString::Printf(TEXT("%d roads, %d triangles%s"), Arms.Num(), Triangles, bRoundabout ? TEXT(", roundabout") : TEXT(""));
	NotifyGroundChanged();
	bRebuilding = false;
}

void AKestraneJunction::CreateSurface(FKestraneMeshBuilder& Builder)
{
	const bool bCollides = bCollision;
	// Registered after its sections, as road chunks are, so collision is cooked once.
	Surface = Builder.CreateMeshComponent(*this, bCollides, [bCollides](UProceduralMeshComponent& Mesh)
	{
		Mesh.SetCollisionProfileName(KestraneChunk::GetCollisionProfileName(bCollides));
	});
}

void AKestraneJunction::PlaceCornerMeshes(const UKestraneProfile& EffectiveProfile)
{
	const int32 NumArms = Arms.Num();
	if (!CornerMesh || NumArms < 2 || bRoundabout)
	{
		return;
	}
	const FVector Centre = GetCentre();
	TArray<FTransform> Transforms;
	for (int32 Index = 0; Index < NumArms; ++Index)
	{
		const FKestraneJunctionArm& Arm = Arms[Index];
		const FKestraneJunctionArm& Next = Arms[(Index + 1) % NumArms];
		// A straight or outside edge has no corner to mark; exactly 165 degrees still does.
		if (WrapGap(Next.Angle - Arm.Angle) > CornerMaxGap)
		{
			continue;
		}
		const FVector2D Bisector = UnitOrZero(Arm.Direction + Next.Direction);
		float Farthest = 0.0f;
		for (const FVector2D& Point : OutlinePoints)
		{
			const FVector2D Offset(Point.X - Centre.X, Point.Y - Centre.Y);
			const float Distance = Offset.Size();
			if ((Bisector | UnitOrZero(Offset)) > CornerConeCos && Distance > Farthest)
			{
				Farthest = Distance;
			}
		}
		if (Farthest <= 0.0f)
		{
			continue;
		}
		const float Reach = Farthest + Arm.ExtraWidth + CornerMeshOffset;
		const FVector Location(Centre.X + Bisector.X * Reach, Centre.Y + Bisector.Y * Reach, Centre.Z + EffectiveProfile.CurbHeight);
		// The mesh's +Y axis points along the bisector, away from the junction.
		const float Yaw = FMath::RadiansToDegrees(FMath::Atan2(Bisector.Y, Bisector.X)) - 90.0f;
		Transforms.Add(FTransform(FRotator(0.0f, Yaw, 0.0f), Location));
	}
	AddMeshInstances(CornerMesh, Transforms);
}

void AKestraneJunction::AddMeshInstances(UStaticMesh* Mesh, const TArray<FTransform>& Transforms)
{
	if (!Mesh || Transforms.Num() == 0)
	{
		return;
	}
	USceneComponent* const RootComponent = GetRootComponent();
	const FTransform RootTransform = RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;

	UHierarchicalInstancedStaticMeshComponent* const Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(this, NAME_None, RF_Transient);
	Component->SetStaticMesh(Mesh);
	if (RootComponent)
	{
		Component->SetupAttachment(RootComponent);
	}
	Component->SetCollisionProfileName(KestraneChunk::GetCollisionProfileName(bCollision));
	Component->RegisterComponent();

	TArray<FTransform> Relative;
	Relative.Reserve(Transforms.Num());
	for (const FTransform& Transform : Transforms)
	{
		Relative.Add(Transform.GetRelativeTransform(RootTransform));
	}
	Component->AddInstances(Relative, false);
	Instances.Add(Component);
}
