// The decoration stages: candidates from a rule's seeded stream, ground snapping, rejection near
// carriageways, item transforms and wires.

#include "Roadside/KestraneScatter.h"

#include "Common/KestraneChecksum.h"
#include "Ground/KestraneGroundShape.h"
#include "Ground/KestraneShaper.h"
#include "Math/RandomStream.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneCrossSectionSpan.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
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

	bool BoundsOverlap(const FBox2D& A, const FBox2D& B)
	{
		return A.Min.X <= B.Max.X && B.Min.X <= A.Max.X && A.Min.Y <= B.Max.Y && B.Min.Y <= A.Max.Y;
	}

	/** (sin, cos) of ring vertex M's angle around the wire; the first vertex of a horizontal wire's ring is on top. */
	FVector2D RingDirection(int32 M)
	{
		const double Theta = FMath::DegreesToRadians(90.0 + 120.0 * M);
		return FVector2D(std::sin(Theta), std::cos(Theta));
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

		Section.ReserveMore(3 * (WireSegments + 1), 18 * WireSegments);
		// The ring's three directions, the same for every ring of every wire.
		static const FVector2D RingDirections[3] = { RingDirection(0), RingDirection(1), RingDirection(2) };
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
				Normals[M] = Up2 * RingDirections[M].X + Side * RingDirections[M].Y;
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


namespace KestraneScatter
{
	int32 RuleSeed(const FKestraneScatterRule& Rule, int32 RuleIndex, int32 RoadSeed)
	{
		const uint32 NameHash = GetTypeHash(Rule.Name.ToString());
		const uint32 Mixed = (NameHash * 0xC2B2AE3Du + 0x4823032Du)
			^ (static_cast<uint32>(RuleIndex) * 0x85EBCA77u + 0xC1CF3FC3u)
			^ (static_cast<uint32>(RoadSeed) * 0x9E3779B1u);
		return static_cast<int32>(KestraneMixSeed(Mixed));
	}

	void GatherNeighbourShapes(const FKestraneGroundShape& OwnShape, const TArray<const AKestraneShaper*>& Shapers, TArray<const FKestraneGroundShape*>& OutShapes)
	{
		OutShapes.Reset();
		if (!OwnShape.Bounds.bIsValid)
		{
			return;
		}
		for (const AKestraneShaper* const Other : Shapers)
		{
			if (Other->GroundShape.HasContent() && Other->GroundShape.Bounds.bIsValid && BoundsOverlap(Other->GroundShape.Bounds, OwnShape.Bounds))
			{
				OutShapes.Add(&Other->GroundShape);
			}
		}
	}

	void PlaceCandidates(const FKestraneScatterRule& Rule, int32 Seed, const TArray<FKestranePathSample>& Samples, const FKestraneCrossSection& CrossSection,
		bool bStartJunction, bool bEndJunction, TArray<FKestraneScatterItem>& OutCandidates)
	{
		OutCandidates.Reset();
		if (Samples.Num() < 2)
		{
			return;
		}
		FRandomStream Stream(Seed);
		const double First = Samples[0].Distance;
		const double Last = Samples.Last().Distance;

		TArray<float> Sides;
		TArray<FKestraneCrossSectionSpan> Spans;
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
					|| (bStartJunction && Here - First < Rule.JunctionClearance)
					|| (bEndJunction && Last - Here < Rule.JunctionClearance))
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

				FKestraneScatterItem& Candidate = OutCandidates.AddDefaulted_GetRef();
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
	}

	void SnapToGround(TArray<FKestraneScatterItem>& Candidates, TFunctionRef<void(const TArray<FVector2D>&, TArray<float>&, TArray<bool>&)> QueryHeights,
		const FKestraneGroundShape* ShapeToCome)
	{
		TArray<FVector2D> GroundPoints;
		TArray<int32> GroundCandidates;
		TArray<float> GroundHeights;
		TArray<bool> GroundFound;
		for (int32 Index = 0; Index < Candidates.Num(); ++Index)
		{
			if (Candidates[Index].bConform)
			{
				GroundPoints.Add(FVector2D(Candidates[Index].Position.X, Candidates[Index].Position.Y));
				GroundCandidates.Add(Index);
			}
		}
		if (GroundPoints.Num() == 0)
		{
			return;
		}
		QueryHeights(GroundPoints, GroundHeights, GroundFound);
		for (int32 Point = 0; Point < GroundPoints.Num(); ++Point)
		{
			if (!GroundFound[Point])
			{
				continue;
			}
			const float Found = GroundHeights[Point];
			FVector& Position = Candidates[GroundCandidates[Point]].Position;
			Position.Z = Found;
			// The editor shows items on the ground as the road will shape it, before it is applied.
			FKestraneGroundEval Eval;
			if (ShapeToCome && ShapeToCome->Evaluate(FVector(Position.X, Position.Y, Found), Found, Eval) && Eval.Weight > 0.0f)
			{
				Position.Z = Found + (Eval.TargetHeight - Found) * Eval.Weight;
			}
		}
	}

	void RejectCandidates(const TArray<FKestraneScatterItem>& Candidates, const TArray<const FKestraneGroundShape*>& NeighbourShapes, const FKestraneGroundShape* OwnCarriageway,
		TArray<FKestraneScatterItem>& OutItems)
	{
		OutItems.Reset();
		for (const FKestraneScatterItem& Candidate : Candidates)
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
			if (!bRejected && OwnCarriageway
				&& OwnCarriageway->Evaluate(Candidate.Position, static_cast<float>(Candidate.Position.Z), Eval) && Eval.EdgeDistance < OwnCarriagewayTolerance)
			{
				bRejected = true;
			}
			if (!bRejected)
			{
				OutItems.Add(Candidate);
			}
		}
	}

	FTransform GetItemTransform(const FKestraneScatterItem& Item, float HeightOffset)
	{
		return FTransform(FRotator(0.0f, Item.Yaw, 0.0f), FVector(Item.Position.X, Item.Position.Y, Item.Position.Z + HeightOffset), FVector(Item.Scale));
	}

	bool IsWiredPair(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, int32 Item)
	{
		// Sides are generated one after the other, so this also keeps the last right item from the first left one.
		const double MaxLength = Rule.MaxWireLength > 0.0f ? Rule.MaxWireLength : 2.2 * Rule.Spacing;
		return Items[Item].SideSign == Items[Item + 1].SideSign && FMath::Abs(Items[Item + 1].Distance - Items[Item].Distance) <= MaxLength;
	}

	int64 CountWireCandidates(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items)
	{
		int64 Pairs = 0;
		for (int32 Item = 0; Item + 1 < Items.Num(); ++Item)
		{
			Pairs += IsWiredPair(Rule, Items, Item) ? 1 : 0;
		}
		return Pairs * Rule.WireAttachPoints.Num();
	}

	int32 BuildWires(const FKestraneScatterRule& Rule, const TArray<FKestraneScatterItem>& Items, const TArray<FTransform>& ItemTransforms, FKestraneMeshSection& Section)
	{
		const float Radius = 0.5f * Rule.WireThickness;
		int32 Wires = 0;
		for (int32 Item = 0; Item + 1 < Items.Num(); ++Item)
		{
			if (!IsWiredPair(Rule, Items, Item))
			{
				continue;
			}
			for (const FVector& Attach : Rule.WireAttachPoints)
			{
				if (AddWire(ItemTransforms[Item].TransformPosition(Attach), ItemTransforms[Item + 1].TransformPosition(Attach), Rule.WireSag, Radius, Section))
				{
					++Wires;
				}
			}
		}
		return Wires;
	}
}
