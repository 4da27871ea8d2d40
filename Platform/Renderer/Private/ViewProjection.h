#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "RendererView.h"

/**
 * The camera of one render as OpenGL wants it. Positions reach the shader camera-relative
 * (world minus the view location), so only rotation and projection are left here.
 */
struct FViewProjection
{
	/** Row-major (uploaded transposed): camera-relative world position to clip space. */
	float CameraToClip[4][4] = {};

	/**
	 * Checks the view and fills CameraToClip; false with the reason in OutError. The camera's
	 * X, Y, Z axes become OpenGL eye space's -Z, +X, +Y, so +Y shows on the right and +Z at the
	 * top. Depth is reversed (1 at the near plane, 0 at the far plane or at infinity).
	 */
	bool Build(const FRendererView& View, int32 Width, int32 Height, FString& OutError);
};
