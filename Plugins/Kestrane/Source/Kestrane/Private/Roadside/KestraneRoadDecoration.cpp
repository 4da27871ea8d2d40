#include "Road/KestraneRoad.h"

#include "Common/KestraneChecksum.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Ground/KestraneGroundQuery.h"
#include "Math/RandomStream.h"
#include "Road/KestraneBuildChecks.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSectionSpan.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Roadside/KestraneScatterRule.h"

namespace
{
	/** A side is cut off after this many steps, so a degenerate spacing cannot stall a rebuild. */
	constexpr int32 MaxStepsPerSide = 100000;

	/** No step is shorter than this, whatever the spacing jitter draws, cm. */
	constexpr double MinStep = 10.0;

	/** OutsideOfCurves alone only decorates bends tighter than a 600 m radius, 1/cm. */
	constexpr float OutsideOfCurvesMinCurvature = 1.0f / 60000.0f;

	/** Items this close to another road's carriageway edge (or inside it, or near a junction) are dropped, cm. */
	constexpr float NeighbourClearance = 30.0f;

	/** Items further than this inside the road's own carriageway are dropped, cm. */
	constexpr float OwnCarriagewayTolerance = -20.0f;

	/** Wires shorter than this are not built, cm. */
	constexpr double MinWireLength = 10.0;

	/** Rings along a wire; the sag parabola is sampled at these. */
	constexpr int32 WireSegments = 8;

	struct FCandidate
	{
		FVector Position = FVector::ZeroVector;
		float Yaw = 0.0f;
		float Scale = 1.0f;
		bool bConform = false;
		float SideSign = 0.0f;
		double Distance = 0.0;
	};

	bool BoundsOverlap(const FBox2D& A, const FBox2D& B)
	{
		return A.Min.X <= B.Max.X && B.Min.X <= A.Max.X && A.Min.Y <= B.Max.Y && B.Min.Y <= A.Max.Y;
	}

	/** The rule's stream seed: depends only on its index, its name (case-insensitive) and the road's seed. */
	int32 RuleSeed(const FKestraneScatterRule& Rule, int32 RuleIndex, int32 RoadSeed)
	{
		const uint32 NameHash = GetTypeHash(Rule.Name.ToString());
		const uint32 Mixed = (NameHash * 0xC2B2AE3Du + 0x4823032Du)
			^ (static_cast<uint32>(RuleIndex) * 0x85EBCA77u + 0xC1CF3FC3u)
			^ (static_cast<uint32>(RoadSeed) * 0x9E3779B1u);
		return static_cast<int32>(KestraneMixSeed(Mixed));
	}

	/** Appends one sagging wire from P0 to P1 as a three-sided tube; false (nothing added) when shorter than MinWireLength. */
	bool AddWire(const FVector& P0, const FVector& P1, float Sag, float Radius, FKestraneMeshSection& Section)
	{
		const FVector Delta = P1 - P0;
		const double Length = Delta.Size();
		if (Length < MinWireLength)
		{
			return false;
		}
		const FVector Dir = Delta / Length;
		FVector Side = FVector::CrossProduct(FVector(0.0, 0.0, 1.0), Dir);
		Side = Side.SizeSquared() < 1e-8 ? FVector::ZeroVector : Side.GetSafeNormal();
		const FVector Up2 = FVector::CrossProduct(Dir, Side);

		int32 Previous[3] = { 0, 0, 0 };
		for (int32 K = 0; K <= WireSegments; ++K)
		{
			const double T = static_cast<double>(K) / WireSegments;
			FVector Centre = P0 + Delta * T;
			Centre.Z -= 4.0 * T * (1.0 - T) * Length * Sag;
			int32 Current[3];
			FVector Normals[3];
			for (int32 M = 0; M < 3; ++M)
			{
				// The first vertex of a horizontal wire's ring is on top.
				const double Theta = FMath::DegreesToRadians(90.0 + 120.0 * M);
				Normals[M] = Up2 * std::sin(Theta) + Side * std::cos(Theta);
				Current[M] = Section.AddVertex(Centre + Normals[M] * Radius, Normals[M],
					FVector2D(T * Length * KestraneChunk::MetresPerCm, M / 3.0), Dir, KestraneChunk::PlainColour);
			}
			if (K > 0)
			{
				for (int32 M = 0; M < 3; ++M)
				{
					const int32 Next = (M + 1) % 3;
					const FVector Reference = (Normals[M] + Normals[Next]).GetSafeNormal();
					Section.AddTriangle(Previous[M], Previous[Next], Current[Next], Reference);
					Section.AddTriangle(Previous[M], Current[Next], Current[M], Reference);
				}
			}
			for (int32 M = 0; M < 3; ++M)
			{
				Previous[M] = Current[M];
			}
		}
		return true;
	}
}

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
		Component->SetCullDistances(FMath::FloorToInt(0.8f * CullDistance + 0.5f), FMath::FloorToInt(CullDistance + 0.5f));
	}
	Component->RegisterComponent();
	DecorationComponents.Add(Component);
	return Component;
}

void AKestraneRoad::BuildDecoration(const UKestraneProfile& ActiveProfile)
{
	if (Samples.Num() < 2)
	{
		return;
	}
	UWorld* const World = GetWorld();
	const USceneComponent* const Root = GetRootComponent();
	const FTransform RootTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;

	TArray<const FKestraneGroundShape*> NeighbourShapes;
	if (World && GroundShape.Bounds.bIsValid)
	{
		for (TActorIterator<AKestraneShaper> It(World); It; ++It)
		{
			const AKestraneShaper* const Other = *It;
			if (Other != this && Other->GroundShape.HasContent() && Other->GroundShape.Bounds.bIsValid
				&& BoundsOverlap(Other->GroundShape.Bounds, GroundShape.Bounds))
			{
				NeighbourShapes.Add(&Other->GroundShape);
			}
		}
	}

	const double First = Samples[0].Distance;
	const double Last = Samples.Last().Distance;
	const bool bInGame = World && World->IsGameWorld();

	// Carriageway width of the right side, the only side the own-carriageway test needs to know is there.
	float CarriagewayWidth = 0.0f;
	{
		TArray<FKestraneCrossSectionPart> RightParts;
		ActiveProfile.GetParts(true, RightParts);
		for (const FKestraneCrossSectionPart& Part : RightParts)
		{
			if (Part.Kind == EKestranePartKind::Curb || Part.Kind == EKestranePartKind::Sidewalk || Part.Kind == EKestranePartKind::Verge)
			{
				break;
			}
			CarriagewayWidth += Part.Width;
		}
		CarriagewayWidth *= WidthMultiplier;
	}

	TArray<FCandidate> Candidates;
	TArray<FKestraneCrossSectionSpan> Spans;
	TArray<FVector2D> GroundPoints;
	TArray<int32> GroundCandidates;
	TArray<float> GroundHeights;
	TArray<bool> GroundFound;
	TArray<FTransform> ItemTransforms;
	TArray<FCandidate> Items;

	for (int32 RuleIndex = 0; RuleIndex < ActiveProfile.Decoration.Num(); ++RuleIndex)
	{
		const FKestraneScatterRule& Rule = ActiveProfile.Decoration[RuleIndex];
		if (!Rule.bEnabled || !Rule.Mesh)
		{
			continue;
		}
		FRandomStream Stream(RuleSeed(Rule, RuleIndex, Seed));

		TArray<float> Sides;
		switch (Rule.Side)
		{
		case EKestraneSide::Left:
			Sides.Add(-1.0f);
			break;
		case EKestraneSide::Right:
			Sides.Add(1.0f);
			break;
		case EKestraneSide::Centre:
			Sides.Add(0.0f);
			break;
		case EKestraneSide::Both:
		case EKestraneSide::OutsideOfCurves:
			Sides.Add(1.0f);
			Sides.Add(-1.0f);
			break;
		}
		const bool bOutsideOfCurves = Rule.Side == EKestraneSide::OutsideOfCurves;
		const float MinCurvature = Rule.OnlyInCurvesTighterThan > 0.0f ? 1.0f / Rule.OnlyInCurvesTighterThan
			: (bOutsideOfCurves ? OutsideOfCurvesMinCurvature : 0.0f);

		Candidates.Reset();
		for (const float SideSign : Sides)
		{
			int32 Hint = 0;
			int32 Steps = 0;
			double D = First + Rule.StartOffset;
			bool bAdvanced = true;
			while (bAdvanced && D <= Last)
			{
				if (++Steps >= MaxStepsPerSide)
				{
					break;
				}
				// All six draws on every step, so whether a position passes never shifts later ones.
				const float RSpacing = Stream.GetFraction();
				const float RProbability = Stream.GetFraction();
				const float RLateral = Stream.GetFraction();
				const float RYawJitter = Stream.GetFraction();
				const float RFreeYaw = Stream.GetFraction();
				const float RScale = Stream.GetFraction();
				const double Here = D;
				D += FMath::Max(static_cast<double>(((2.0f * RSpacing - 1.0f) * Rule.SpacingJitter + 1.0f) * Rule.Spacing), MinStep);
				// Far enough out (a StartOffset of -1e38) a step no longer moves D: this position is the side's last.
				bAdvanced = D > Here;

				if (RProbability > Rule.Probability
					|| (StartJunction && Here - First < Rule.JunctionClearance)
					|| (EndJunction && Last - Here < Rule.JunctionClearance))
				{
					continue;
				}
				const FKestranePathSample Frame = InterpolatePath(Samples, Here, &Hint);
				if ((Rule.Placement == EKestraneBridgeFilter::OffBridges && Frame.bBridge)
					|| (Rule.Placement == EKestraneBridgeFilter::OnlyOnBridges && !Frame.bBridge)
					|| (MinCurvature > 0.0f && FMath::Abs(Frame.Curvature) < MinCurvature)
					|| (bOutsideOfCurves && FMath::Sign(Frame.Curvature) == SideSign))
				{
					continue;
				}

				float Lateral;
				if (SideSign == 0.0f)
				{
					Lateral = (2.0f * RLateral - 1.0f) * Rule.LateralJitter + Rule.LateralOffset;
				}
				else
				{
					float Edge = 0.0f;
					if (Rule.OffsetFrom != EKestraneOffsetFrom::Centre)
					{
						CrossSection.GetSpans(SideSign > 0.0f, Frame.WidthScale, Frame.TaperScale, Frame.bBridge, Spans);
						Edge = Spans.Num() > 0 ? Spans.Last().OuterOffset : 0.0f;
					}
					Lateral = (Edge + Rule.LateralOffset + (2.0f * RLateral - 1.0f) * Rule.LateralJitter) * SideSign;
				}
				const float Height = CrossSection.HeightAtOffset(Lateral, Frame.WidthScale, Frame.TaperScale, Frame.bBridge);

				FCandidate& Candidate = Candidates.AddDefaulted_GetRef();
				Candidate.Position = Frame.Location + Frame.Right * Lateral + Frame.Up * Height;
				if (Rule.bAlignToRoad)
				{
					Candidate.Yaw = static_cast<float>(FMath::RadiansToDegrees(std::atan2(Frame.Forward.Y, Frame.Forward.X)))
						+ (SideSign < 0.0f ? 180.0f : 0.0f) + Rule.YawOffset;
				}
				else
				{
					Candidate.Yaw = RFreeYaw * 360.0f;
				}
				Candidate.Yaw += (2.0f * RYawJitter - 1.0f) * Rule.RandomYaw;
				Candidate.Scale = Rule.MinScale + (FMath::Max(Rule.MaxScale, Rule.MinScale) - Rule.MinScale) * RScale;
				Candidate.bConform = Rule.bConformToGround && !Frame.bBridge;
				Candidate.SideSign = SideSign;
				Candidate.Distance = Here;
			}
		}

		GroundPoints.Reset();
		GroundCandidates.Reset();
		for (int32 Index = 0; Index < Candidates.Num(); ++Index)
		{
			if (Candidates[Index].bConform)
			{
				GroundPoints.Add(FVector2D(Candidates[Index].Position.X, Candidates[Index].Position.Y));
				GroundCandidates.Add(Index);
			}
		}
		if (GroundPoints.Num() > 0)
		{
			GroundHeights.Reset();
			GroundFound.Reset();
			if (bInGame)
			{
				QueryGroundHeights(World, GroundPoints, GroundHeights, GroundFound);
			}
			else
			{
				QueryGround(GroundPoints, GroundHeights, GroundFound);
			}
			for (int32 Point = 0; Point < GroundPoints.Num(); ++Point)
			{
				if (!GroundFound[Point])
				{
					continue;
				}
				const float Found = GroundHeights[Point];
				FVector& Position = Candidates[GroundCandidates[Point]].Position;
				Position.Z = Found;
				// The editor shows items on the ground as this road will shape it, before it is applied.
				FKestraneGroundEval Eval;
				if (!bInGame && bShapeGround && GroundShape.Evaluate(FVector(Position.X, Position.Y, Found), Found, Eval) && Eval.Weight > 0.0f)
				{
					Position.Z = Found + (Eval.TargetHeight - Found) * Eval.Weight;
				}
			}
		}

		const bool bCheckOwnCarriageway = Rule.LateralOffset >= 0.0f && Rule.Side != EKestraneSide::Centre && CarriagewayWidth > 0.0f;
		Items.Reset();
		ItemTransforms.Reset();
		TArray<FTransform> ItemWorldTransforms;
		for (const FCandidate& Candidate : Candidates)
		{
			FKestraneGroundEval Eval;
			bool bRejected = false;
			for (const FKestraneGroundShape* Shape : NeighbourShapes)
			{
				if (Shape->Evaluate(Candidate.Position, static_cast<float>(Candidate.Position.Z), Eval) && Eval.EdgeDistance < NeighbourClearance)
				{
					bRejected = true;
					break;
				}
			}
			if (!bRejected && bCheckOwnCarriageway
				&& GroundShape.Evaluate(Candidate.Position, static_cast<float>(Candidate.Position.Z), Eval) && Eval.EdgeDistance < OwnCarriagewayTolerance)
			{
				bRejected = true;
			}
			if (bRejected)
			{
				continue;
			}
			const FTransform WorldTransform(FRotator(0.0f, Candidate.Yaw, 0.0f),
				FVector(Candidate.Position.X, Candidate.Position.Y, Candidate.Position.Z + Rule.HeightOffset), FVector(Candidate.Scale));
			Items.Add(Candidate);
			ItemWorldTransforms.Add(WorldTransform);
			ItemTransforms.Add(WorldTransform.GetRelativeTransform(RootTransform));
		}

		if (Items.Num() > 0)
		{
			if (!Budget.Reserve(EKestraneBudget::Instances, Items.Num()))
			{
				return;
			}
			UHierarchicalInstancedStaticMeshComponent* const Component = MakeDecorationComponent(Rule.Mesh, bCollision && Rule.bCollision, Rule.bCastShadow, Rule.CullDistance);
			Component->AddInstances(ItemTransforms, false);
		}

		if (!Rule.bConnectWithWires || Rule.WireAttachPoints.Num() == 0 || Items.Num() < 2)
		{
			continue;
		}
		const double MaxLength = Rule.MaxWireLength > 0.0f ? Rule.MaxWireLength : 2.2 * Rule.Spacing;
		// Sides are generated one after the other, so this also keeps the last right item from the first left one.
		auto IsWired = [&Items, MaxLength](int32 Item)
		{
			return Items[Item].SideSign == Items[Item + 1].SideSign && FMath::Abs(Items[Item + 1].Distance - Items[Item].Distance) <= MaxLength;
		};
		int64 WiredPairs = 0;
		for (int32 Item = 0; Item + 1 < Items.Num(); ++Item)
		{
			WiredPairs += IsWired(Item) ? 1 : 0;
		}
		if (!Budget.Reserve(EKestraneBudget::Triangles, WiredPairs * Rule.WireAttachPoints.Num() * KestraneBuildChecks::TrianglesPerWire))
		{
			return;
		}
		FKestraneMeshBuilder Builder;
		FKestraneMeshSection& Section = Builder.GetSection(Rule.WireMaterial, false);
		const float Radius = 0.5f * Rule.WireThickness;
		for (int32 Item = 0; Item + 1 < Items.Num(); ++Item)
		{
			if (!IsWired(Item))
			{
				continue;
			}
			for (const FVector& Attach : Rule.WireAttachPoints)
			{
				if (AddWire(ItemWorldTransforms[Item].TransformPosition(Attach), ItemWorldTransforms[Item + 1].TransformPosition(Attach), Rule.WireSag, Radius, Section))
				{
					++WireCount;
				}
			}
		}
		if (Builder.GetTriangleCount() == 0)
		{
			continue;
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
}
