#pragma once

// The enumerations a material's settings use; values are the engine's, so saved content keeps its meaning.

#include "CoreMinimal.h"
#include "MaterialTypes.generated.h"

/** How a surface combines with what lies behind it. */
UENUM()
enum EBlendMode : uint8
{
	BLEND_Opaque,
	/** Opaque where opacity is at least 1/3, else not drawn. */
	BLEND_Masked,
	/** Mixed with the background by opacity: decals and edge blend strips. */
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
};

/** How light affects a surface. */
UENUM()
enum EMaterialShadingModel : uint8
{
	/** The base colour as it is, without light. */
	MSM_Unlit,
	/** Sun and sky light the base colour. */
	MSM_DefaultLit,
};

/** What a material is drawn on. */
UENUM()
enum EMaterialDomain : uint8
{
	MD_Surface,
	/** Projected onto surfaces by a decal component. */
	MD_DeferredDecal,
};

/** The mesh kinds a material may be drawn on besides plain and procedural meshes (which every material supports). */
UENUM()
enum EMaterialUsage : uint8
{
	MATUSAGE_InstancedStaticMeshes,
	MATUSAGE_SplineMesh,
};
