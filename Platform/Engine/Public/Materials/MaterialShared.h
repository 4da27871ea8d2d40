#pragma once

// What the renderer has made of materials: feature levels, quality levels, render resources and shader maps.

#include "CoreMinimal.h"

class UMaterial;

namespace ERHIFeatureLevel
{
	enum Type : uint8
	{
		ES3_1,
		/** OpenGL 4.5 core, what the renderer draws with. */
		SM5,
		Num
	};
}

namespace EMaterialQualityLevel
{
	/** Num stands for the active quality level; there is one here, so every level shares a resource. */
	enum Type : uint8
	{
		Low,
		High,
		Medium,
		Num
	};
}

/** The highest feature level the renderer offers: SM5. */
extern ENGINE_API const ERHIFeatureLevel::Type GMaxRHIFeatureLevel;

/**
 * The compiled shaders a material draws with. The renderer draws every material with its one
 * surface program (colour, blending and lighting are its parameters), so all materials share one
 * map, which exists once the renderer has compiled that program: from the first rendered frame on,
 * never under -nullrhi.
 */
class ENGINE_API FMaterialShaderMap
{
public:
	/** The shared map, null while the renderer has not compiled its program. */
	static const FMaterialShaderMap* GetCompiled();
	/** For the engine loop: the renderer has compiled its program (true) or has gone (false). */
	static void SetRendererCompiled(bool bCompiled);
};

/** A base material's render resource for one feature level. */
class ENGINE_API FMaterialResource
{
public:
	explicit FMaterialResource(ERHIFeatureLevel::Type InFeatureLevel = ERHIFeatureLevel::SM5) : FeatureLevel(InFeatureLevel) {}

	ERHIFeatureLevel::Type GetFeatureLevel() const { return FeatureLevel; }
	/** The shader map the game thread sees: the renderer's one map at its own feature level, else null. */
	const FMaterialShaderMap* GetGameThreadShaderMap() const;

private:
	ERHIFeatureLevel::Type FeatureLevel;
};
