#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "GlApi.h"
#include "Math/Color.h"

/**
 * The framebuffers of one image size: an sRGB colour buffer and a 32-bit float depth buffer,
 * multisampled when Samples > 1 and then resolved into a single-sample buffer for reading.
 */
class FGlRenderTarget
{
public:
	FGlRenderTarget() = default;
	/** Needs the context current. */
	~FGlRenderTarget();
	FGlRenderTarget(const FGlRenderTarget&) = delete;
	FGlRenderTarget& operator=(const FGlRenderTarget&) = delete;

	/** Makes the buffers for this size unless they exist already; false with the reason in OutError. */
	bool Resize(int32 InWidth, int32 InHeight, int32 InSamples, FString& OutError);
	/** Binds the framebuffer to draw into, with its viewport. */
	void BindForDrawing() const;
	/** Resolves the samples and reads the image: top row first, alpha forced to 255. */
	void ReadPixels(TArray<FColor>& OutPixels) const;

private:
	void Release();

	int32 Width = 0;
	int32 Height = 0;
	int32 Samples = 0;
	GLuint DrawFramebuffer = 0;
	GLuint ResolveFramebuffer = 0;
	GLuint Renderbuffers[3] = {0, 0, 0};
};
