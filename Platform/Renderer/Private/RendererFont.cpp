/*
 * Loads a font face at one pixel size through FreeType and renders its glyphs on demand into 8-bit
 * coverage bitmaps. Load opens the face and stores the line metrics. GetGlyph renders a code point
 * at its first use and answers from the cache afterwards, raising Revision so that a texture built
 * from the glyphs can tell it is out of date. MeasureText takes its advances from GetGlyph, so
 * measuring can add glyphs too.
 */
#include "RendererFont.h"

#include "Containers/StringConv.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// The face is closed before its library, since closing the library also frees the faces opened
// from it. Load's early returns rely on this destructor to free whatever was opened so far.
struct FRendererFont::FFace
{
	FT_Library Library = nullptr;
	FT_Face Face = nullptr;

	~FFace()
	{
		if (Face)
		{
			FT_Done_Face(Face);
		}
		if (Library)
		{
			FT_Done_FreeType(Library);
		}
	}
};

namespace
{
	constexpr int32 MaxPixelSize = 512;

	/** 26.6 fixed point to pixels. */
	float FromFixed(FT_Pos Value)
	{
		// For example, 832 / 64 = 13 pixels, and 840 / 64 = 13.125.
		return static_cast<float>(Value) / 64.0f;
	}
}

FRendererFont::FRendererFont() = default;

FRendererFont::~FRendererFont() = default;

std::shared_ptr<FRendererFont> FRendererFont::Load(const FString& FontFile, int32 PixelSize, FString& OutError)
{
	if (PixelSize < 1 || PixelSize > MaxPixelSize)
	{
		OutError = FString::Printf(TEXT("%s: pixel size %d is out of range, valid 1..%d"), *FontFile, PixelSize, MaxPixelSize);
		return nullptr;
	}
	std::unique_ptr<FFace> Face = std::make_unique<FFace>();
	if (FT_Init_FreeType(&Face->Library) != 0)
	{
		OutError = TEXT("FreeType cannot start");
		return nullptr;
	}
	if (FT_New_Face(Face->Library, TCHAR_TO_UTF8(*FontFile), 0, &Face->Face) != 0)
	{
		OutError = FString::Printf(TEXT("%s: not a font file FreeType can open"), *FontFile);
		return nullptr;
	}
	// A width of 0 tells FreeType to use the height for both.
	if (FT_Set_Pixel_Sizes(Face->Face, 0, static_cast<FT_UInt>(PixelSize)) != 0)
	{
		OutError = FString::Printf(TEXT("%s: has no size %d"), *FontFile, PixelSize);
		return nullptr;
	}
	std::shared_ptr<FRendererFont> Font(new FRendererFont());
	const FT_Size_Metrics& Metrics = Face->Face->size->metrics;
	Font->PixelSize = PixelSize;
	Font->Ascent = FromFixed(Metrics.ascender);
	Font->LineHeight = FromFixed(Metrics.height);
	Font->Face = std::move(Face);
	return Font;
}

const FRendererFont::FGlyph& FRendererFont::GetGlyph(uint32 CodePoint) const
{
	const auto Found = Glyphs.find(CodePoint);
	if (Found != Glyphs.end())
	{
		return Found->second;
	}
	// Stored before rendering, so a code point that fails to load stays as an empty glyph and is
	// not tried again.
	FGlyph& Glyph = Glyphs[CodePoint];
	CodePoints.Add(CodePoint);
	++Revision;
	// Index 0 is the face's missing-glyph box.
	const FT_UInt GlyphIndex = FT_Get_Char_Index(Face->Face, CodePoint);
	if (FT_Load_Glyph(Face->Face, GlyphIndex, FT_LOAD_RENDER) != 0)
	{
		return Glyph;
	}
	const FT_GlyphSlot Slot = Face->Face->glyph;
	Glyph.Advance = FromFixed(Slot->advance.x);
	Glyph.BearingX = Slot->bitmap_left;
	Glyph.BearingY = Slot->bitmap_top;
	const FT_Bitmap& Bitmap = Slot->bitmap;
	if (Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
	{
		// The advance is already set, so text still moves on past a glyph without a grey bitmap,
		// which keeps no coverage.
		return Glyph;
	}
	Glyph.Width = static_cast<int32>(Bitmap.width);
	Glyph.Height = static_cast<int32>(Bitmap.rows);
	Glyph.Coverage.SetNumUninitialized(Glyph.Width * Glyph.Height);
	for (int32 Row = 0; Row < Glyph.Height; ++Row)
	{
		// Source rows lie Pitch bytes apart, which can be more than Width. With width 5 and pitch
		// 8, row 2 starts at byte 16 here but at 10 in the packed copy.
		const uint8* Source = Bitmap.buffer + static_cast<ptrdiff_t>(Row) * Bitmap.pitch;
		for (int32 Column = 0; Column < Glyph.Width; ++Column)
		{
			Glyph.Coverage[Row * Glyph.Width + Column] = Source[Column];
		}
	}
	return Glyph;
}

// Advances of 10 and 8 on one line and 12 on the next, with LineHeight 20 and Scale 2, give 18 * 2
// = 36 wide and 2 * 20 * 2 = 80 high. A trailing newline counts as one more line.
FVector2D FRendererFont::MeasureText(const FString& Text, float Scale) const
{
	if (Text.IsEmpty())
	{
		return FVector2D(0.0f, 0.0f);
	}
	float Widest = 0.0f;
	float LineWidth = 0.0f;
	int32 Lines = 1;
	ForEachCodePoint(Text, [&](uint32 CodePoint) {
		if (CodePoint == '\n')
		{
			++Lines;
			LineWidth = 0.0f;
		}
		else if (CodePoint != '\r')
		{
			LineWidth += GetGlyph(CodePoint).Advance;
			Widest = FMath::Max(Widest, LineWidth);
		}
	});
	return FVector2D(Widest * Scale, static_cast<float>(Lines) * LineHeight * Scale);
}
