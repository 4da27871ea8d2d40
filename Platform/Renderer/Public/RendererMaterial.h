#pragma once

// How a mesh section is shaded.

#include "CoreTypes.h"
#include "Math/Color.h"

enum class ERendererShadingModel : uint8
{
	/** Base colour times (ambient + sun colour * Lambert term). */
	Lit,
	/** Base colour as it is, no lighting. */
	Unlit,
};

enum class ERendererBlendMode : uint8
{
	/** Writes depth; drawn first, in scene order. */
	Opaque,
	/** Blended by Opacity over what is behind, no depth write; drawn after all opaque meshes, farthest mesh first. */
	Translucent,
};

struct FRendererMaterial
{
	/** Linear colour; its alpha is ignored (see Opacity). */
	FLinearColor BaseColor = FLinearColor::Gray;
	ERendererShadingModel ShadingModel = ERendererShadingModel::Lit;
	ERendererBlendMode BlendMode = ERendererBlendMode::Opaque;
	/** 0..1, used by Translucent only. */
	float Opacity = 1.0f;
	/** Back faces are culled unless set, as the engine's one-sided materials; a two-sided back face is lit with its normal flipped. */
	bool bTwoSided = false;
	/**
	 * Multiplies BaseColor by the vertex colour and Opacity by its alpha. Off by default: road
	 * meshes use vertex colours as data channels (lane coordinates, fades), not as tint.
	 */
	bool bUseVertexColor = false;
};
