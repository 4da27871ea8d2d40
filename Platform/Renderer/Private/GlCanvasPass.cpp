/*
 * Draws a canvas's rectangles and texts over the bound framebuffer as plain triangles, in item
 * order. Build must succeed first; without a program Draw does nothing. Draw turns the items into
 * one vertex list, cut into runs that share a texture, and issues one draw call per run. Glyph
 * pixels come from one atlas texture per font, which FindAtlas creates, repacks when the font's
 * revision changes and drops once the font is gone. All of this, destruction included, needs the
 * GL context to be current.
 */
#include "GlCanvasPass.h"

#include "GlShaderProgram.h"
#include "RendererCanvas.h"
#include "RendererFont.h"

#include <cstddef>

namespace
{
	// The position formula maps pixels to clip space and flips Y. On an 800 by 600 image, (0, 0)
	// becomes (-1, 1), (400, 300) the centre and (800, 600) becomes (1, -1). The attribute
	// locations 0 to 2 are the ones Build sets up.
	const char* const VertexSource = R"(#version 450 core
layout(location = 0) in vec2 InPosition;
layout(location = 1) in vec2 InUV;
layout(location = 2) in vec4 InColor;

// Pixels from the top-left corner, Y down.
uniform vec2 ImageSize;

out vec2 UV;
out vec4 Color;

void main()
{
	UV = InUV;
	Color = InColor;
	gl_Position = vec4(InPosition.x / ImageSize.x * 2.0 - 1.0, 1.0 - InPosition.y / ImageSize.y * 2.0, 0.0, 1.0);
}
)";

	// The step picks the straight part of the sRGB curve below 0.0031308 and the power part from
	// there on; linear 0.5 comes out near 0.735. Alpha is not encoded, and it is not multiplied
	// into the colour.
	const char* const FragmentSource = R"(#version 450 core
in vec2 UV;
in vec4 Color;

uniform bool bTextured;
uniform sampler2D Coverage;

out vec4 OutColor;

// The canvas blends over the encoded image, as a user interface is composited: colours are
// encoded here and the target's own sRGB conversion is off for this pass.
vec3 EncodeSrgb(vec3 Linear)
{
	vec3 Clamped = clamp(Linear, 0.0, 1.0);
	return mix(Clamped * 12.92, 1.055 * pow(Clamped, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), Clamped));
}

void main()
{
	float Alpha = bTextured ? texture(Coverage, UV).r : 1.0;
	OutColor = vec4(EncodeSrgb(Color.rgb), clamp(Color.a, 0.0, 1.0) * Alpha);
}
)";

	struct FCanvasVertex
	{
		float X, Y, U, V, R, G, B, A;
	};
	// Vertices are uploaded as raw bytes, so the struct must have no padding: eight 4-byte floats,
	// with position at 0, texture coordinates at 8 and colour at 16.
	static_assert(sizeof(FCanvasVertex) == 32 && offsetof(FCanvasVertex, U) == 8 && offsetof(FCanvasVertex, R) == 16);

	/** A run of vertices drawn with one texture (0 for none). */
	struct FDrawRun
	{
		GLuint Texture = 0;
		int32 First = 0;
		// Filled in by Draw once all vertices are known.
		int32 Count = 0;
	};

	/** Texels between glyphs, so linear filtering at a scale never reads a neighbour. */
	constexpr int32 GlyphPadding = 1;
	// The width is fixed; the height follows from the rows Pack needs.
	constexpr int32 AtlasWidth = 1024;

	// Two triangles sharing the diagonal from (X0, Y0) to (X1, Y1), six vertices in all because
	// the draw uses no index buffer.
	void AddQuad(TArray<FCanvasVertex>& Vertices, float X0, float Y0, float X1, float Y1, float U0, float V0, float U1, float V1, const FLinearColor& Color)
	{
		const FCanvasVertex Corners[6] = {
			{X0, Y0, U0, V0, Color.R, Color.G, Color.B, Color.A},
			{X1, Y0, U1, V0, Color.R, Color.G, Color.B, Color.A},
			{X1, Y1, U1, V1, Color.R, Color.G, Color.B, Color.A},
			{X0, Y0, U0, V0, Color.R, Color.G, Color.B, Color.A},
			{X1, Y1, U1, V1, Color.R, Color.G, Color.B, Color.A},
			{X0, Y1, U0, V1, Color.R, Color.G, Color.B, Color.A},
		};
		for (const FCanvasVertex& Corner : Corners)
		{
			Vertices.Add(Corner);
		}
	}
}

FGlCanvasPass::~FGlCanvasPass()
{
	for (FAtlas& Atlas : Atlases)
	{
		glDeleteTextures(1, &Atlas.Texture);
	}
	// Build makes the vertex array and the buffer together, so one test covers both.
	if (VertexArray)
	{
		glDeleteVertexArrays(1, &VertexArray);
		glDeleteBuffers(1, &VertexBuffer);
	}
	if (Program)
	{
		glDeleteProgram(Program);
	}
}

bool FGlCanvasPass::Build(FString& OutError)
{
	if (Program)
	{
		return true;
	}
	if (!LinkGlProgram(VertexSource, FragmentSource, Program, OutError))
	{
		return false;
	}
	ImageSize = glGetUniformLocation(Program, "ImageSize");
	bTextured = glGetUniformLocation(Program, "bTextured");

	glCreateVertexArrays(1, &VertexArray);
	glCreateBuffers(1, &VertexBuffer);
	// The three attributes read one interleaved buffer through binding 0. The vertex array
	// remembers the buffer by name, so Draw can refill it without repeating this setup.
	glVertexArrayVertexBuffer(VertexArray, 0, VertexBuffer, 0, sizeof(FCanvasVertex));
	const GLuint Sizes[3] = {2, 2, 4};
	const GLuint Offsets[3] = {offsetof(FCanvasVertex, X), offsetof(FCanvasVertex, U), offsetof(FCanvasVertex, R)};
	for (GLuint Attribute = 0; Attribute < 3; ++Attribute)
	{
		glEnableVertexArrayAttrib(VertexArray, Attribute);
		glVertexArrayAttribFormat(VertexArray, Attribute, static_cast<GLint>(Sizes[Attribute]), GL_FLOAT, GL_FALSE, Offsets[Attribute]);
		glVertexArrayAttribBinding(VertexArray, Attribute, 0);
	}
	return true;
}

// Places glyphs left to right in rows, each row as tall as its tallest glyph, then copies their
// coverage and uploads the result as a new texture. Glyphs 500, 500 and 100 wide start at X 1, 502
// and, as 1003 + 100 + 1 exceeds 1024, at X 1 of the next row.
void FGlCanvasPass::Pack(const FRendererFont& Font, FAtlas& Atlas)
{
	const TArray<uint32>& CodePoints = Font.GetCodePoints();
	Atlas.Corners.Reset();
	int32 X = GlyphPadding;
	int32 Y = GlyphPadding;
	int32 RowHeight = 0;
	for (int32 Index = 0; Index < CodePoints.Num(); ++Index)
	{
		const FRendererFont::FGlyph& Glyph = Font.GetGlyph(CodePoints[Index]);
		if (X + Glyph.Width + GlyphPadding > AtlasWidth)
		{
			X = GlyphPadding;
			Y += RowHeight + GlyphPadding;
			RowHeight = 0;
		}
		Atlas.Corners.Add(CodePoints[Index], FIntPoint(X, Y));
		X += Glyph.Width + GlyphPadding;
		RowHeight = FMath::Max(RowHeight, Glyph.Height);
	}
	Atlas.Width = AtlasWidth;
	Atlas.Height = FMath::Max(Y + RowHeight + GlyphPadding, 1);

	TArray<uint8> Texels;
	// Zeroed so that the padding is empty and filtered glyph edges fade out.
	Texels.SetNumZeroed(Atlas.Width * Atlas.Height);
	for (int32 Index = 0; Index < CodePoints.Num(); ++Index)
	{
		const FRendererFont::FGlyph& Glyph = Font.GetGlyph(CodePoints[Index]);
		const FIntPoint& Corner = *Atlas.Corners.Find(CodePoints[Index]);
		for (int32 Row = 0; Row < Glyph.Height; ++Row)
		{
			for (int32 Column = 0; Column < Glyph.Width; ++Column)
			{
				Texels[(Corner.Y + Row) * Atlas.Width + Corner.X + Column] = Glyph.Coverage[Row * Glyph.Width + Column];
			}
		}
	}
	// Texture storage made by glTextureStorage2D cannot be resized, so a repack needs a new
	// texture, and the old name becomes invalid.
	if (Atlas.Texture)
	{
		glDeleteTextures(1, &Atlas.Texture);
	}
	glCreateTextures(GL_TEXTURE_2D, 1, &Atlas.Texture);
	glTextureStorage2D(Atlas.Texture, 1, GL_R8, Atlas.Width, Atlas.Height);
	// The rows are single bytes with no gaps between them. The setting belongs to the context and
	// stays at 1 afterwards.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTextureSubImage2D(Atlas.Texture, 0, 0, 0, Atlas.Width, Atlas.Height, GL_RED, GL_UNSIGNED_BYTE, Texels.GetData());
	glTextureParameteri(Atlas.Texture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTextureParameteri(Atlas.Texture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTextureParameteri(Atlas.Texture, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTextureParameteri(Atlas.Texture, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	Atlas.Revision = Font.GetRevision();
}

FGlCanvasPass::FAtlas& FGlCanvasPass::FindAtlas(const std::shared_ptr<const FRendererFont>& Font)
{
	// Fonts that have gone take their textures with them.
	for (int32 Index = Atlases.Num() - 1; Index >= 0; --Index)
	{
		// Walking down from the end means RemoveAt shifts only entries already checked.
		if (Atlases[Index].Font.expired())
		{
			glDeleteTextures(1, &Atlases[Index].Texture);
			Atlases.RemoveAt(Index);
		}
	}
	FAtlas* Found = nullptr;
	for (FAtlas& Atlas : Atlases)
	{
		// The atlas holds its font weakly, so caching a texture does not keep the font alive.
		if (Atlas.Font.lock() == Font)
		{
			Found = &Atlas;
		}
	}
	if (!Found)
	{
		Found = &Atlases.AddDefaulted_GetRef();
		Found->Font = Font;
	}
	if (Found->Revision != Font->GetRevision())
	{
		Pack(*Font, *Found);
	}
	// The reference points into Atlases, and a later call may add or remove entries and move it.
	// Draw uses it within a single item.
	return *Found;
}

void FGlCanvasPass::Draw(const FRendererCanvas& Canvas, int32 Width, int32 Height)
{
	const TArray<FRendererCanvasItem>& Items = Canvas.GetItems();
	if (Items.Num() == 0 || !Program)
	{
		return;
	}
	// Every glyph the texts need exists before the atlases are packed.
	for (const FRendererCanvasItem& Item : Items)
	{
		if (Item.Kind == ERendererCanvasItemKind::Text)
		{
			// Called for its effect on the font; the size is dropped. A glyph added halfway
			// through the loop below could force a repack, deleting a texture that an earlier run
			// still names.
			Item.Font->MeasureText(Item.Text);
		}
	}

	TArray<FCanvasVertex> Vertices;
	TArray<FDrawRun> Runs;
	const auto StartRun = [&](GLuint Texture) {
		// Call this before adding an item's quads, as First is the current vertex count. Only
		// neighbours are merged, which keeps the blending order: rectangle, rectangle, text,
		// rectangle makes three runs.
		if (Runs.Num() == 0 || Runs.Last().Texture != Texture)
		{
			Runs.Add(FDrawRun{Texture, Vertices.Num(), 0});
		}
	};
	for (const FRendererCanvasItem& Item : Items)
	{
		if (Item.Kind == ERendererCanvasItemKind::Rect)
		{
			StartRun(0);
			AddQuad(Vertices, Item.Position.X, Item.Position.Y, Item.Position.X + Item.Size.X, Item.Position.Y + Item.Size.Y, 0.0f, 0.0f, 0.0f, 0.0f, Item.Color);
			continue;
		}
		const FAtlas& Atlas = FindAtlas(Item.Font);
		StartRun(Atlas.Texture);
		const float InvWidth = 1.0f / static_cast<float>(Atlas.Width);
		const float InvHeight = 1.0f / static_cast<float>(Atlas.Height);
		const float Scale = Item.Scale;
		Item.Font->ForEachGlyph(Item.Text, Item.Position.X, Item.Position.Y, Scale, [&](uint32 CodePoint, const FRendererFont::FGlyph& Glyph, float PenX, float Baseline) {
			const FIntPoint* Corner = Atlas.Corners.Find(CodePoint);
			// A glyph without pixels adds no quad.
			if (!Corner || Glyph.Width == 0 || Glyph.Height == 0)
			{
				return;
			}
			const float X0 = PenX + static_cast<float>(Glyph.BearingX) * Scale;
			// BearingY counts up from the baseline while canvas Y runs down. With baseline 100,
			// bearing 12 and scale 2 the top is at 76; a height of 14 then ends at 104, below the
			// baseline.
			const float Y0 = Baseline - static_cast<float>(Glyph.BearingY) * Scale;
			const float U0 = static_cast<float>(Corner->X) * InvWidth;
			const float V0 = static_cast<float>(Corner->Y) * InvHeight;
			// Scale applies to the size on screen but not to the atlas rectangle.
			AddQuad(Vertices, X0, Y0, X0 + static_cast<float>(Glyph.Width) * Scale, Y0 + static_cast<float>(Glyph.Height) * Scale, U0, V0,
				U0 + static_cast<float>(Glyph.Width) * InvWidth, V0 + static_cast<float>(Glyph.Height) * InvHeight, Item.Color);
		});
	}
	for (int32 Index = 0; Index < Runs.Num(); ++Index)
	{
		// A run ends where the next begins. Starts of 0, 12 and 30 with 36 vertices give counts of
		// 12, 18 and 6.
		const int32 End = Index + 1 < Runs.Num() ? Runs[Index + 1].First : Vertices.Num();
		Runs[Index].Count = End - Runs[Index].First;
	}

	glNamedBufferData(VertexBuffer, static_cast<GLsizeiptr>(Vertices.Num() * sizeof(FCanvasVertex)), Vertices.GetData(), GL_STREAM_DRAW);
	glUseProgram(Program);
	glUniform2f(ImageSize, static_cast<float>(Width), static_cast<float>(Height));
	glBindVertexArray(VertexArray);
	// With no depth test, later items cover earlier ones by draw order alone.
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	glDepthMask(GL_FALSE);
	glEnable(GL_BLEND);
	// The shader has already encoded the colours; left on, this would encode them twice.
	glDisable(GL_FRAMEBUFFER_SRGB);
	for (const FDrawRun& Run : Runs)
	{
		glUniform1i(bTextured, Run.Texture != 0);
		// Coverage is not assigned a unit in this pass, so it keeps the GL default of 0, the unit
		// bound here.
		glBindTextureUnit(0, Run.Texture);
		glDrawArrays(GL_TRIANGLES, Run.First, Run.Count);
	}
	// These states are set to fixed values, not to what they were before the call. Face culling
	// stays off, so a later pass that wants it must enable it.
	glEnable(GL_FRAMEBUFFER_SRGB);
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);
	glEnable(GL_DEPTH_TEST);
	glBindVertexArray(0);
}
