#pragma once

// A font face at one pixel size, rasterised by FreeType: the one source of glyph metrics for
// measuring text and for drawing it.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Vector2D.h"

#include <memory>
#include <unordered_map>

/**
 * Glyphs are rasterised (hinted, 8-bit coverage) the first time a character is asked for and
 * kept. Text is laid out on whole-pixel hinted advances without kerning; '\n' starts a new line
 * LineHeight further down (a closing one too, so it counts as a line), '\r' is skipped, and a
 * character the face lacks shows its missing-glyph box. Game thread only.
 */
class FRendererFont
{
public:
	/** One rasterised character. Bearings and sizes in pixels at scale 1. */
	struct FGlyph
	{
		/** Pen movement after the glyph. */
		float Advance = 0.0f;
		/** From the pen to the bitmap's left edge. */
		int32 BearingX = 0;
		/** From the baseline up to the bitmap's top edge. */
		int32 BearingY = 0;
		int32 Width = 0;
		int32 Height = 0;
		/** Width * Height coverage values, top row first. */
		TArray<uint8> Coverage;
	};

	~FRendererFont();
	FRendererFont(const FRendererFont&) = delete;
	FRendererFont& operator=(const FRendererFont&) = delete;

	/** The face in FontFile (a TrueType or OpenType file) at PixelSize (1..512); null with the reason in OutError. */
	static std::shared_ptr<FRendererFont> Load(const FString& FontFile, int32 PixelSize, FString& OutError);

	int32 GetPixelSize() const { return PixelSize; }
	/** Baseline to baseline, pixels at scale 1. */
	float GetLineHeight() const { return LineHeight; }
	/** Top of a line to its baseline, pixels at scale 1. */
	float GetAscent() const { return Ascent; }

	/** Width of the widest line and the number of lines times LineHeight, both times Scale; (0, 0) for an empty text. */
	FVector2D MeasureText(const FString& Text, float Scale = 1.0f) const;

	/** The glyph of a Unicode code point, rasterised on first use; the reference stays valid as long as the font. */
	const FGlyph& GetGlyph(uint32 CodePoint) const;
	/** The code points rasterised so far, in the order they were first asked for. */
	const TArray<uint32>& GetCodePoints() const { return CodePoints; }
	/** Bumped whenever a glyph is added, so a drawing cache knows to refresh. */
	uint64 GetRevision() const { return Revision; }

	/**
	 * Calls Visit(CodePoint, Glyph, PenX, BaselineY) for every drawn character of Text laid out from the
	 * line's top-left corner (X, Y) at Scale: the one layout both measuring and drawing use.
	 */
	template <typename VisitorType>
	void ForEachGlyph(const FString& Text, float X, float Y, float Scale, VisitorType&& Visit) const
	{
		float PenX = X;
		float Baseline = Y + Ascent * Scale;
		ForEachCodePoint(Text, [&](uint32 CodePoint) {
			if (CodePoint == '\n')
			{
				PenX = X;
				Baseline += LineHeight * Scale;
				return;
			}
			if (CodePoint == '\r')
			{
				return;
			}
			const FGlyph& Glyph = GetGlyph(CodePoint);
			Visit(CodePoint, Glyph, PenX, Baseline);
			PenX += Glyph.Advance * Scale;
		});
	}

private:
	struct FFace;

	FRendererFont();

	/** UTF-16 to code points; an unpaired surrogate becomes U+FFFD. */
	template <typename VisitorType>
	static void ForEachCodePoint(const FString& Text, VisitorType&& Visit)
	{
		const int32 Length = Text.Len();
		for (int32 Index = 0; Index < Length; ++Index)
		{
			const uint32 Unit = static_cast<uint16>(Text[Index]);
			if (Unit >= 0xD800 && Unit < 0xDC00 && Index + 1 < Length)
			{
				const uint32 Low = static_cast<uint16>(Text[Index + 1]);
				if (Low >= 0xDC00 && Low < 0xE000)
				{
					Visit(0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00));
					++Index;
					continue;
				}
			}
			Visit(Unit >= 0xD800 && Unit < 0xE000 ? 0xFFFDu : Unit);
		}
	}

	std::unique_ptr<FFace> Face;
	int32 PixelSize = 0;
	float LineHeight = 0.0f;
	float Ascent = 0.0f;
	/** Node-based, so a glyph's reference survives later insertions. */
	mutable std::unordered_map<uint32, FGlyph> Glyphs;
	mutable TArray<uint32> CodePoints;
	mutable uint64 Revision = 1;
};
