#pragma once

// Draws an FRendererScene into memory with OpenGL, headless.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Color.h"

#include <memory>

class FRendererCanvas;
class FRendererScene;
struct FRendererView;

/**
 * An OpenGL 4.5 core context through EGL without any window: Mesa's surfaceless platform
 * first, then the first EGL device, then the default display (software rendering by llvmpipe
 * where there is no GPU). Depth is reversed 32-bit float, so thin layers such as markings
 * stay apart far away. Game thread only; the context is made current on each Render.
 */
class FOffscreenRenderer
{
public:
	FOffscreenRenderer();
	/** Frees the GPU copies and the context; the EGL display stays open for the process. */
	~FOffscreenRenderer();
	FOffscreenRenderer(const FOffscreenRenderer&) = delete;
	FOffscreenRenderer& operator=(const FOffscreenRenderer&) = delete;

	/**
	 * Opens the display and the context. False with the reason in GetLastError() when no display
	 * or context can be had; never crashes. After a success, calling again does nothing.
	 * MsaaSamples is clamped to 1..the GPU's maximum (1 means no multisampling).
	 */
	bool Initialize(int32 MsaaSamples = 4);
	/** True once Initialize has succeeded. */
	bool CanEverRender() const;
	/** Why the last failing call failed; empty until one has. */
	const FString& GetLastError() const;

	/**
	 * Renders the scene from the view into OutPixels: Width * Height colours, top row first, each
	 * row left to right, sRGB-encoded, alpha 255. False (OutPixels emptied, reason in
	 * GetLastError()) without a successful Initialize, with a size outside 1..the GPU's maximum,
	 * or with a view whose FOV or clipping planes are out of range. A non-null Overlay (the HUD's
	 * canvas) is drawn over the scene, its items in order.
	 */
	bool Render(const FRendererScene& Scene, const FRendererView& View, int32 Width, int32 Height, TArray<FColor>& OutPixels, const FRendererCanvas* Overlay = nullptr);

	/** Mesh geometry uploads so far (one per mesh per change of its sections): shows that unchanged meshes are not sent again. */
	int32 GetGeometryUploadCount() const;

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
