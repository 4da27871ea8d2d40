// AKestraneRoad::BuildDecoration: the road's inputs of the decoration stages (KestraneScatter.h),
// rule by rule, into instance components and wire meshes.

#include "Road/KestraneRoad.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "Ground/KestraneGroundQuery.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneBuildChecks.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Roadside/KestraneScatter.h"
#include "Roadside/KestraneScatterRule.h"
#include "World/KestraneWorldRegistry.h"

namespace
{
	/** The other roads and junctions of the road's world whose shapes reach its own, in iteration order. */
	void GetOtherShapers(const AKestraneRoad& Road, TArray<const AKestraneShaper*>& OutShapers)
	{
		OutShapers.Reset();
		UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(Road.GetWorld());
		if (!Registry)
		{
			return;
		}
		TArray<AKestraneShaper*> Overlapping;
		// The query returns shapers in scan order and flushes pending bounds changes first, so a
		// road rebuilt just before this one is found at its new place.
		Registry->FindShapersOverlapping(Road.GroundShape.Bounds, Overlapping);
		for (const AKestraneShaper* const Other : Overlapping)
		{
			// A road's bounds overlap themselves, so the query can return this road too. Left in,
			// it would be tested as a neighbour, and every item within 30 cm of its own
			// carriageway edge would be dropped.
			if (Other != &Road)
			{
				OutShapers.Add(Other);
			}
		}
	}
}

// Makes one transient component for one rule's mesh, so it is never saved with the level.
// Everything is set before RegisterComponent, and the result is listed in DecorationComponents,
// including when it has no instances yet.
UHierarchicalInstancedStaticMeshComponent* AKestraneRoad::MakeDecorationComponent(UStaticMesh* Mesh, bool bWithCollision, bool bCastShadow, float CullDistance)
{
	UHierarchicalInstancedStaticMeshComponent* const Component = NewObject<UHierarchicalInstancedStaticMeshComponent>(this, NAME_None, RF_Transient);
	Component->SetStaticMesh(Mesh);
	if (USceneComponent* const Root = GetRootComponent())
	{
		Component->SetupAttachment(Root);
	}
	Component->SetCollisionProfileName(KestraneChunk::GetCollisionProfileName(bWithCollision));
	Component->SetCastShadow(bCastShadow);
	if (CullDistance > 0.0f)
	{
		// Both distances are rounded to the nearest whole cm: a cull distance of 5000 gives 4000
		// and 5000. Zero or less leaves the component's defaults.
		Component->SetCullDistances(FMath::FloorToInt(0.8f * CullDistance + 0.5f), FMath::FloorToInt(CullDistance + 0.5f));
	}
	Component->RegisterComponent();
	DecorationComponents.Add(Component);
	return Component;
}

// Runs each enabled rule through placing, snapping, rejecting and instancing, in profile order. A
// refused budget reservation ends the whole build, and what earlier rules made stays.
void AKestraneRoad::BuildDecoration(const UKestraneProfile& ActiveProfile)
{
	if (Samples.Num() < 2)
	{
		return;
	}
	UWorld* const World = GetWorld();
	const bool bInGame = World && World->IsGameWorld();
	const USceneComponent* const Root = GetRootComponent();
	const FTransform RootTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;

	TArray<const AKestraneShaper*> OtherShapers;
	GetOtherShapers(*this, OtherShapers);
	TArray<const FKestraneGroundShape*> NeighbourShapes;
	// These are pointers into the other shapers' own GroundShape members, so they must not be kept
	// beyond this call.
	KestraneScatter::GatherNeighbourShapes(GroundShape, OtherShapers, NeighbourShapes);

	// The right side's carriageway is what the own-carriageway test needs to know is there.
	const float CarriagewayWidth = ActiveProfile.GetCarriagewayHalfWidth() * WidthMultiplier;
	// In a game world items sit on the live ground; in the editor on the road's ground cache, shaped as this road will shape it.
	const auto QueryHeights = [this, World, bInGame](const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)
	{
		if (bInGame)
		{
			QueryGroundHeights(World, Points, Heights, Found);
		}
		else
		{
			QueryGround(Points, Heights, Found);
		}
	};
	const FKestraneGroundShape* const ShapeToCome = (!bInGame && bShapeGround) ? &GroundShape : nullptr;

	TArray<FKestraneScatterItem> Candidates;
	TArray<FKestraneScatterItem> Items;
	TArray<FTransform> ItemWorldTransforms;
	TArray<FTransform> ItemTransforms;
	for (int32 RuleIndex = 0; RuleIndex < ActiveProfile.Decoration.Num(); ++RuleIndex)
	{
		const FKestraneScatterRule& Rule = ActiveProfile.Decoration[RuleIndex];
		if (!Rule.bEnabled || !Rule.Mesh)
		{
			continue;
		}
		// The rule's index is part of its seed, so switching a rule off leaves the others' items
		// in place, while reordering rules scatters them anew.
		KestraneScatter::PlaceCandidates(Rule, KestraneScatter::RuleSeed(Rule, RuleIndex, Seed), Samples, CrossSection, StartJunction != nullptr, EndJunction != nullptr, Candidates);
		// Snapping comes before rejection because the shapes are evaluated at each item's final
		// height.
		KestraneScatter::SnapToGround(Candidates, QueryHeights, ShapeToCome);
		// Centre items and rules with a negative lateral offset may stand on the road, so they
		// skip this test. For the others, an edge distance of -25 cm is dropped and -10 cm is
		// kept.
		const bool bCheckOwnCarriageway = Rule.LateralOffset >= 0.0f && Rule.Side != EKestraneSide::Centre && CarriagewayWidth > 0.0f;
		KestraneScatter::RejectCandidates(Candidates, NeighbourShapes, bCheckOwnCarriageway ? &GroundShape : nullptr, Items);
		if (Items.Num() == 0)
		{
			continue;
		}

		ItemWorldTransforms.Reset();
		ItemTransforms.Reset();
		for (const FKestraneScatterItem& Item : Items)
		{
			ItemWorldTransforms.Add(KestraneScatter::GetItemTransform(Item, Rule.HeightOffset));
			// AddInstances takes component space here, which equals root space because the
			// component is attached without an offset. The world transforms are kept for the
			// wires.
			ItemTransforms.Add(ItemWorldTransforms.Last().GetRelativeTransform(RootTransform));
		}
		if (!Budget.Reserve(EKestraneBudget::Instances, Items.Num()))
		{
			return;
		}
		UHierarchicalInstancedStaticMeshComponent* const Component = MakeDecorationComponent(Rule.Mesh, bCollision && Rule.bCollision, Rule.bCastShadow, Rule.CullDistance);
		Component->AddInstances(ItemTransforms, false);

		if (Rule.bConnectWithWires && Rule.WireAttachPoints.Num() > 0 && Items.Num() >= 2)
		{
			// This is an upper bound, since wires under 10 cm are counted but not built. Five
			// right and four left items, all within reach, give 4 + 3 = 7 pairs, so two attach
			// points reserve for 14 wires. On refusal the rule keeps its items without wires.
			if (!Budget.Reserve(EKestraneBudget::Triangles, KestraneScatter::CountWireCandidates(Rule, Items) * KestraneBuildChecks::TrianglesPerWire))
			{
				return;
			}
			BuildWireMesh(Rule, Items, ItemWorldTransforms);
		}
	}
}

// Builds all wires of one rule into a single section. Items and ItemWorldTransforms must run in
// parallel, as neighbours are paired by index.
void AKestraneRoad::BuildWireMesh(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, const TArray<FTransform>& ItemWorldTransforms)
{
	FKestraneMeshBuilder Builder;
	WireCount += KestraneScatter::BuildWires(Rule, Items, ItemWorldTransforms, Builder.GetSection(Rule.WireMaterial, false));
	if (Builder.GetTriangleCount() == 0)
	{
		return;
	}
	const float CullDistance = Rule.CullDistance;
	UProceduralMeshComponent* const Wires = Builder.CreateMeshComponent(*this, false,
		[CullDistance](UProceduralMeshComponent& Mesh)
		{
			Mesh.SetCollisionEnabled(ECollisionEnabled::NoCollision);
			Mesh.SetCastShadow(false);
			if (CullDistance > 0.0f)
			{
				Mesh.SetCullDistance(CullDistance);
			}
		});
	if (Wires)
	{
		WireMeshes.Add(Wires);
	}
}
