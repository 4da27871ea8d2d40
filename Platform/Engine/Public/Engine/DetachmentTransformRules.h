#pragma once

#include "CoreTypes.h"

/** How one part of a component's transform is treated when it is detached. */
enum class EDetachmentRule : uint8
{
	/** The relative value stays and becomes the world value. */
	KeepRelative,
	/** The world value stays. */
	KeepWorld,
};

/** The rules of DetachFromComponent for location, rotation and scale. */
struct FDetachmentTransformRules
{
	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	/** Kept for the engine's signature; there is no undo history. */
	bool bCallModify;

	constexpr FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
inline constexpr FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
