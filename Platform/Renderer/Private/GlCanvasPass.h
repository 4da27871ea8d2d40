#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Containers/Map.h"
#include "GlApi.h"
#include "Math/IntPoint.h"

#include <memory>

class FRendererCanvas;
class FRendererFont;

/**
 * Draws a canvas over the image in the bound framebuffer: each item in order, without depth,
 * blended over the sRGB-encoded image (not in linear light), as user interfaces are composited. Each font's glyphs live in one coverage texture, remade when the font gains glyphs.
 * Needs the context current for every call, the destructor included.
 */
class FGlCanvasPass
{
public:
	FGlCanvasPass() = default;
	~FGlCanvasPass();
	FGlCanvasPass(const FGlCanvasPass&) = delete;
	FGlCanvasPass& operator=(const FGlCanvasPass&) = delete;

	/** Compiles the program; false with the reason in OutError. */
	bool Build(FString& OutError);
	/** Draws Canvas onto a Width x Height image; leaves depth test and writes on, blending off and sRGB writes on, as the scene pass has them. */
	void Draw(const FRendererCanvas& Canvas, int32 Width, int32 Height);

private:
	/** One font's glyphs packed in rows; UV rectangles by the font's code point order. */
	struct FAtlas
	{
		std::weak_ptr<const FRendererFont> Font;
		uint64 Revision = 0;
		GLuint Texture = 0;
		int32 Width = 0;
		int32 Height = 0;
		/** Each glyph's left and top corner in texels, by code point. */
		TMap<uint32, FIntPoint> Corners;
	};

	/** The atlas of Font, made or refreshed for the glyphs it has now. */
	FAtlas& FindAtlas(const std::shared_ptr<const FRendererFont>& Font);
	static void Pack(const FRendererFont& Font, FAtlas& Atlas);

	GLuint Program = 0;
	GLint ImageSize = -1;
	GLint bTextured = -1;
	GLuint VertexArray = 0;
	GLuint VertexBuffer = 0;
	TArray<FAtlas> Atlases;
};
