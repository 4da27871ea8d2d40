#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "Road/KestraneCrossSectionPart.h"
#include "Road/KestraneCrossSectionSpan.h"

class UKestraneProfile;
struct FKestranePathSample;

/** A road's cached cross-section: the profile's part lists of both sides, centre outward, and two profile flags. */
struct KESTRANE_API FKestraneCrossSection
{
	TArray<FKestraneCrossSectionPart> RightParts;
	TArray<FKestraneCrossSectionPart> LeftParts;
	bool bSingleTrack = false;
	bool bFadeVergeEdge = true;

	/** Refills both lists and both flags from one profile, keeping the lists' storage. */
	void Fill(const UKestraneProfile& Profile);

	/**
	 * One span per part of a side (bRight = right), in part order, into OutSpans (emptied first,
	 * storage kept). Surface, Shoulder and Median widths take WidthScale; every width takes
	 * TaperScale. bSkipVerge (bridge samples) leaves verges out entirely.
	 */
	void GetSpans(bool bRight, float WidthScale, float TaperScale, bool bSkipVerge, TArray<FKestraneCrossSectionSpan>& OutSpans) const;

	/**
	 * Surface height above the centre line at a signed lateral offset (cm, negative = left, 0 = right).
	 * 0 on a side without parts; the last outer height beyond the outermost edge. Exactly at a kerb
	 * line (a span narrower than 0.01 cm) it is the raised height: a point on a span's outer edge
	 * walks on to the next span.
	 */
	float HeightAtOffset(float Offset, float WidthScale, float TaperScale, bool bSkipVerge) const;

	/** The side's parts, right or left. */
	const TArray<FKestraneCrossSectionPart>& GetParts(bool bRight) const { return bRight ? RightParts : LeftParts; }

	/** Surface, Shoulder, Median and Water: a side's carriageway runs up to its first part of another kind. */
	static bool IsCarriagewayKind(EKestranePartKind Kind);

	/** Surface, Shoulder and Median: the kinds whose width follows the sample's width scale. */
	static bool IsWidthScaledKind(EKestranePartKind Kind);
};

/** Outer offset of a side's carriageway (its spans up to the first Curb, Sidewalk or Verge), cm; 0 when the first part is none of the carriageway kinds. Verges are never skipped here. */
KESTRANE_API float CarriagewayEdgeOffset(const FKestraneCrossSection& CrossSection, bool bRight, float WidthScale, float TaperScale);

/**
 * Unit normal of a span at a path frame: (-SideSign * Rise) * Right + Width * Up, so it leans away
 * from the side on which the span rises. SideSign is +1 right, -1 left; Rise is outer minus inner
 * height. A nearly zero result (every component at most 1e-4) gives the sample's Up.
 */
KESTRANE_API FVector SpanNormal(const FKestranePathSample& Sample, float SideSign, float Width, float Rise);
