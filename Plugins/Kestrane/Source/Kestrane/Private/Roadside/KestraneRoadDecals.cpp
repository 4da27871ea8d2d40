#include "Road/KestraneRoad.h"

#include "Common/KestraneChecksum.h"
#include "Components/DecalComponent.h"
#include "Math/RandomStream.h"
#include "Math/RotationMatrix.h"
#include "Road/KestranePath.h"
#include "Road/KestraneProfile.h"
#include "Roadside/KestraneDecalRule.h"

namespace
{
	/** The candidate counter stops a rule when it reaches this, so a rule tries at most one fewer. */
	constexpr int32 DecalCandidateLimit = 20000;

	/** Shortest step between candidates, cm: a tiny or negative spacing cannot pile decals up. */
	constexpr float MinDecalStep = 50.0f;

	/** Up to this random yaw a decal stays roughly aligned with the road, so a quarter of its larger side keeps it on the carriageway. */
	constexpr float NearlyAlignedYaw = 5.0f;

	/** Start of rule RuleIndex's stream: rules are told apart by their index only, so reordering rules reseeds them. */
	int32 DecalStreamSeed(int32 RoadSeed, int32 RuleIndex)
	{
		const uint32 Combined = (static_cast<uint32>(RoadSeed) * 0x9E3779B1u)
			^ (0x56C89A54u + static_cast<uint32>(RuleIndex) * 0x7A143589u)
			^ 0x2439E36Fu;
		return static_cast<int32>(KestraneMixSeed(Combined));
	}

	/** The five draws of one candidate, all taken whatever becomes of it, so a rule's positions never depend on its probability. */
	struct FDecalDraws
	{
		float Spacing = 0.0f;
		float Probability = 0.0f;
		float Side = 0.0f;
		float Yaw = 0.0f;
		float Scale = 0.0f;

		explicit FDecalDraws(const FRandomStream& Stream)
			: Spacing(Stream.GetFraction())
			, Probability(Stream.GetFraction())
			, Side(Stream.GetFraction())
			, Yaw(Stream.GetFraction())
			, Scale(Stream.GetFraction())
		{
		}
	};
}

void AKestraneRoad::BuildDecals(const UKestraneProfile& ActiveProfile)
{
	if (Samples.Num() < 2)
	{
		return;
	}

	USceneComponent* const Root = GetRootComponent();
	const FTransform RootTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;
	const double FirstDistance = Samples[0].Distance;
	const double LastDistance = Samples.Last().Distance;

	for (int32 RuleIndex = 0; RuleIndex < ActiveProfile.Decals.Num(); ++RuleIndex)
	{
		const FKestraneDecalRule& Rule = ActiveProfile.Decals[RuleIndex];
		if (!Rule.bEnabled || !Rule.Material)
		{
			continue;
		}

		const FRandomStream Stream(DecalStreamSeed(Seed, RuleIndex));
		const float LargerSide = FMath::Max(Rule.Size.X, Rule.Size.Y);
		const float TopScale = FMath::Max(Rule.MaxScale, Rule.MinScale);
		int32 Hint = 0;
		int32 Candidates = 0;
		double Distance = FirstDistance + 0.5 * Rule.Spacing * Stream.GetFraction();
		while (Distance < LastDistance && ++Candidates < DecalCandidateLimit)
		{
			const FDecalDraws Draws(Stream);
			const double CandidateDistance = Distance;
			Distance += FMath::Max(Rule.Spacing * (1.0f + Rule.SpacingJitter * (2.0f * Draws.Spacing - 1.0f)), MinDecalStep);

			if (Draws.Probability > Rule.Probability)
			{
				continue;
			}

			const float Scale = Rule.MinScale + (TopScale - Rule.MinScale) * Draws.Scale;
			const float HalfExtent = LargerSide * 0.5f * Scale;
			if ((StartJunction && CandidateDistance - FirstDistance < HalfExtent + Rule.JunctionClearance)
				|| (EndJunction && LastDistance - CandidateDistance < HalfExtent + Rule.JunctionClearance))
			{
				continue;
			}

			const FKestranePathSample Frame = InterpolatePath(Samples, CandidateDistance, &Hint);
			const float SideSign = 2.0f * Draws.Side - 1.0f;
			const float Edge = CarriagewayEdgeOffset(CrossSection, SideSign >= 0.0f, Frame.WidthScale, Frame.TaperScale);
			const float Margin = (Rule.RandomYaw <= NearlyAlignedYaw) ? LargerSide * 0.25f * Scale : HalfExtent;
			if (Edge - Margin < 0.0f)
			{
				continue;
			}
			const float Offset = SideSign * FMath::Min(Rule.LateralRange * Edge, Edge - Margin);
			const float Height = CrossSection.HeightAtOffset(Offset, Frame.WidthScale, Frame.TaperScale, Frame.bBridge);
			const FVector Location = Frame.Location + Frame.Right * Offset + Frame.Up * Height;

			// The decal projects along its X axis, into the road; its Z axis carries the length of the decal.
			const float Yaw = (2.0f * Draws.Yaw - 1.0f) * Rule.RandomYaw;
			const FVector Along = Frame.Forward.RotateAngleAxis(Yaw, Frame.Up);
			const FQuat Rotation = FRotationMatrix::MakeFromXZ(-Frame.Up, Along).ToQuat();
			const FTransform WorldTransform(Rotation, Location);

			if (!Budget.Reserve(EKestraneBudget::Instances, 1))
			{
				return;
			}
			UDecalComponent* const Decal = NewObject<UDecalComponent>(this, NAME_None, RF_Transient);
			if (Root)
			{
				Decal->SetupAttachment(Root);
			}
			Decal->SetDecalMaterial(Rule.Material);
			Decal->DecalSize = FVector(Rule.Size.Z * 0.5f, Rule.Size.Y * 0.5f * Scale, Rule.Size.X * 0.5f * Scale);
			Decal->FadeScreenSize = (Rule.FadeDistance > 0.0f)
				? FMath::Clamp(Scale * Rule.Size.X / Rule.FadeDistance * 0.35f, 0.0005f, 0.2f)
				: 0.01f;
			Decal->SetRelativeTransform(WorldTransform.GetRelativeTransform(RootTransform));
			Decal->RegisterComponent();
			DecalComponents.Add(Decal);
		}
	}
}
