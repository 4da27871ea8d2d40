#pragma once

// Helpers shared by the stages that build a road chunk: surface, caps, edge blend, markings and
// extrusions.

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "Road/KestranePathSample.h"

class UKestraneProfile;
class UMaterialInterface;

namespace KestraneChunk
{
	/** Road and junction surfaces never repeat their texture over less than this, cm. */
	inline constexpr float MinTextureSize = 10.0f;

	/** Markings, extrusions and edge blend strips map their texture in metres, independent of TextureSize. */
	inline constexpr float MetresPerCm = 0.01f;

	/** Colour of vertices that carry no surface data (skirts, decks, caps, markings, extrusions). */
	inline constexpr FLinearColor PlainColour(0.0f, 0.0f, 0.0f, 1.0f);

	/**
	 * A stretch of a chunk whose segments share one bridge state. A segment is a bridge segment when
	 * both of its samples are bridge samples, so a lone bridge sample between road samples makes no
	 * bridge run. Neighbouring runs share their boundary sample.
	 */
	struct FBridgeRun
	{
		int32 First = 0;
		int32 Last = 0;
		bool bBridge = false;
	};

	/** The run that starts at First and extends while the segments keep the first segment's bridge state, up to Last (First < Last). */
	FBridgeRun FindBridgeRun(const TArray<FKestranePathSample>& Samples, int32 First, int32 Last);

	/** The profile's TextureSize, at least MinTextureSize, cm. */
	float GetTextureRepeat(const UKestraneProfile& Profile);

	/** The road's own profile, else the fallback profile. */
	const UKestraneProfile& ProfileOrFallback(const UKestraneProfile* Profile);

	/**
	 * A part's material with the road's SurfaceMaterialOverride applied: the override (when set)
	 * replaces only a Surface part whose material is the profile's surface material, so a custom
	 * Surface part with a material of its own keeps it.
	 */
	UMaterialInterface* ApplySurfaceOverride(UMaterialInterface* Material, EKestranePartKind Kind, const UKestraneProfile& Profile, UMaterialInterface* Override);

	/** The index of the sample whose distance is nearest to Distance; the lower index wins ties. Samples must not be empty. */
	int32 FindNearestSample(const TArray<FKestranePathSample>& Samples, double Distance);

	/** The horizontal part of V, normalised; zero when V has none (squared length below 1e-8). */
	FVector HorizontalNormal(const FVector& V);

	/** Collision profile of generated mesh components: "BlockAll" when their owner collides, else "NoCollision". */
	FName GetCollisionProfileName(bool bCollision);
}
