/*
 * Expands a road profile into the parts of one side, listed from the centre outwards, and into its
 * painted lines. Parts come from the quick layout's few numbers or from the custom lists, and both
 * pass through the same step that fills in missing materials. The width queries build that list
 * afresh on each call, so they follow the current settings. A shared fallback profile serves roads
 * that have none of their own.
 */
#include "Road/KestraneProfile.h"

#include "Road/KestraneCrossSection.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

namespace
{
	/** The quick layout's sidewalk rises this much across its width, cm. */
	constexpr float SidewalkRise = 2.0f;

	/** Generated double lines sit this many line widths either side of their offset. */
	constexpr float DoubleLineSpread = 1.2f;

	/** An edge line's outer side lies this far inside the outer lane edge, cm. */
	constexpr float EdgeLineInset = 8.0f;

	FKestraneCrossSectionPart MakePart(const TCHAR* Name, EKestranePartKind Kind, float Width, float InnerHeight, float OuterHeight, bool bCollision = true)
	{
		FKestraneCrossSectionPart Part;
		Part.Name = FName(Name);
		Part.Kind = Kind;
		Part.Width = Width;
		Part.InnerHeight = InnerHeight;
		Part.OuterHeight = OuterHeight;
		Part.bCollision = bCollision;
		return Part;
	}

	FKestraneMarking MakeLine(float Offset, bool bDashed, bool bMirror, UMaterialInterface* Material, const UKestraneProfile& Profile)
	{
		FKestraneMarking Line;
		Line.Offset = Offset;
		Line.Width = Profile.LineWidth;
		Line.bDashed = bDashed;
		Line.DashLength = Profile.DashLength;
		Line.GapLength = Profile.DashGap;
		Line.bMirror = bMirror;
		Line.Material = Material;
		return Line;
	}

	float SumWidths(const TArray<FKestraneCrossSectionPart>& Parts)
	{
		float Sum = 0.0f;
		for (const FKestraneCrossSectionPart& Part : Parts)
		{
			Sum += Part.Width;
		}
		return Sum;
	}
}

void UKestraneProfile::GetParts(bool bRightSide, TArray<FKestraneCrossSectionPart>& OutParts) const
{
	OutParts.Reset();
	if (bUseQuickLayout)
	{
		AppendQuickLayoutParts(OutParts);
	}
	else
	{
		// CustomLeftParts counts only for the left side of a profile that is not symmetric;
		// otherwise both sides use CustomParts.
		OutParts = (bSymmetric || bRightSide) ? CustomParts : CustomLeftParts;
	}

	for (FKestraneCrossSectionPart& Part : OutParts)
	{
		// Fills the caller's copy, not the profile's own list, so a part left without a material
		// picks up a later change of the profile's materials at the next call.
		if (!Part.Material)
		{
			Part.Material = GetMaterialForKind(Part.Kind);
		}
	}
}

// Bounds the part count without building the list, so a caller can refuse a huge profile cheaply.
// Custom lists give their exact count; a quick layout of two lanes gives 2 + 6 = 8. The sum is
// 64-bit, so a lane count near the int32 limit cannot overflow it. A new part in
// AppendQuickLayoutParts must also raise MaxOtherQuickParts.
int64 UKestraneProfile::GetMaxPartCount(bool bRightSide) const
{
	if (!bUseQuickLayout)
	{
		return ((bSymmetric || bRightSide) ? CustomParts : CustomLeftParts).Num();
	}
	// The lanes, then at most a median, a shoulder, two kerb parts, a sidewalk and a verge.
	constexpr int64 MaxOtherQuickParts = 6;
	return FMath::Max<int64>(LanesPerSide, 0) + MaxOtherQuickParts;
}

// Height carries the outer height of the last part into the next one, so the surface has no steps
// but the kerb face. With a Crown of 8 and a CurbHeight of 12, the lanes end at -8, the shoulder
// at -10, the kerb top lies at 2 and the sidewalk ends at 4.
void UKestraneProfile::AppendQuickLayoutParts(TArray<FKestraneCrossSectionPart>& OutParts) const
{
	float Height = 0.0f;

	if (MedianWidth > 0.0f)
	{
		// Each side takes half of the median, as its parts start at the road's centre.
		OutParts.Add(MakePart(TEXT("Median"), EKestranePartKind::Median, MedianWidth * 0.5f, 0.0f, 0.0f));
	}

	const int32 LaneDivisor = FMath::Max(LanesPerSide, 1);
	for (int32 Lane = 1; Lane <= LanesPerSide; ++Lane)
	{
		// Crown is the fall over all lanes together, not per lane: with two lanes and a Crown of
		// 8, the first falls from 0 to -4 and the second from -4 to -8.
		const float InnerHeight = -(static_cast<float>(Lane - 1) * Crown / static_cast<float>(LaneDivisor));
		const float OuterHeight = -(static_cast<float>(Lane) * Crown / static_cast<float>(LaneDivisor));
		OutParts.Add(MakePart(*FString::Printf(TEXT("Lane%d"), Lane), EKestranePartKind::Surface, LaneWidth, InnerHeight, OuterHeight));
	}
	if (LanesPerSide > 0)
	{
		Height = -Crown;
	}

	if (ShoulderWidth > 0.0f)
	{
		const float ShoulderFall = 0.25f * Crown;
		OutParts.Add(MakePart(TEXT("Shoulder"), EKestranePartKind::Shoulder, ShoulderWidth, Height, Height - ShoulderFall));
		Height -= ShoulderFall;
	}

	if (CurbHeight > 0.0f)
	{
		// No width but two different heights makes this part a vertical face; the flat top follows
		// as a part of its own.
		OutParts.Add(MakePart(TEXT("CurbFace"), EKestranePartKind::Curb, 0.0f, Height, Height + CurbHeight));
		Height += CurbHeight;
		OutParts.Add(MakePart(TEXT("CurbTop"), EKestranePartKind::Curb, CurbWidth, Height, Height));
	}

	if (SidewalkWidth > 0.0f)
	{
		OutParts.Add(MakePart(TEXT("Sidewalk"), EKestranePartKind::Sidewalk, SidewalkWidth, Height, Height + SidewalkRise));
		Height += SidewalkRise;
	}

	if (VergeWidth > 0.0f)
	{
		OutParts.Add(MakePart(TEXT("Verge"), EKestranePartKind::Verge, VergeWidth, Height, Height - VergeDrop, /*bCollision*/ false));
	}
}

void UKestraneProfile::GetMarkings(TArray<FKestraneMarking>& OutMarkings) const
{
	OutMarkings.Reset();
	// A custom layout gets no generated lines, only its ExtraMarkings.
	if (bUseQuickLayout && LanesPerSide > 0)
	{
		AppendGeneratedMarkings(OutMarkings);
	}

	for (const FKestraneMarking& Extra : ExtraMarkings)
	{
		FKestraneMarking& Line = OutMarkings.Add_GetRef(Extra);
		if (!Line.Material)
		{
			Line.Material = MarkingMaterial;
		}
	}
}

void UKestraneProfile::AppendGeneratedMarkings(TArray<FKestraneMarking>& OutMarkings) const
{
	const float HalfMedian = MedianWidth * 0.5f;
	UMaterialInterface* CentreMaterial = CentreLineMaterial ? CentreLineMaterial : MarkingMaterial;

	if (HalfMedian > 0.0f)
	{
		// Beside a median the centre line is always one solid line on each side of it.
		if (CentreLine != EKestraneMarkingStyle::None)
		{
			// The offset is the line's middle, so half a line width stays clear between the
			// median's edge and the paint.
			OutMarkings.Add(MakeLine(HalfMedian + LineWidth, false, true, CentreMaterial, *this));
		}
	}
	else
	{
		// With a LineWidth of 10 the two lines are centred at -12 and 12, which leaves 14 clear
		// between them.
		const float Spread = DoubleLineSpread * LineWidth;
		switch (CentreLine)
		{
		case EKestraneMarkingStyle::Solid:
			OutMarkings.Add(MakeLine(0.0f, false, false, CentreMaterial, *this));
			break;
		case EKestraneMarkingStyle::Dashed:
			OutMarkings.Add(MakeLine(0.0f, true, false, CentreMaterial, *this));
			break;
		case EKestraneMarkingStyle::DoubleSolid:
			OutMarkings.Add(MakeLine(Spread, false, true, CentreMaterial, *this));
			break;
		case EKestraneMarkingStyle::SolidDashed:
			// The two lines differ, so each is placed by its own sign; mirroring them would lay a
			// solid and a dashed line on both sides.
			OutMarkings.Add(MakeLine(-Spread, false, false, CentreMaterial, *this));
			OutMarkings.Add(MakeLine(Spread, true, false, CentreMaterial, *this));
			break;
		case EKestraneMarkingStyle::None:
			break;
		}
	}

	if (LaneLines != EKestraneMarkingStyle::None)
	{
		// Every style but None and Dashed gives single solid lane lines, the double styles
		// included.
		const bool bDashedLanes = LaneLines == EKestraneMarkingStyle::Dashed;
		// Only the borders between lanes are marked, so three lanes a side get two lines and one
		// lane gets none; the outer border belongs to the edge line.
		for (int32 Lane = 1; Lane < LanesPerSide; ++Lane)
		{
			OutMarkings.Add(MakeLine(static_cast<float>(Lane) * LaneWidth + HalfMedian, bDashedLanes, true, MarkingMaterial, *this));
		}
	}

	if (bEdgeLines)
	{
		// Two lanes of 350 without a median and a LineWidth of 12 give 700 - 6 - 8 = 686, so the
		// paint ends at 692, 8 cm inside the lane edge.
		const float EdgeOffset = static_cast<float>(LanesPerSide) * LaneWidth + HalfMedian - LineWidth * 0.5f - EdgeLineInset;
		OutMarkings.Add(MakeLine(EdgeOffset, false, true, MarkingMaterial, *this));
	}
}

UMaterialInterface* UKestraneProfile::GetMaterialForKind(EKestranePartKind Kind) const
{
	// Takes the first material that is set, in order of preference, and SurfaceMaterial when none
	// is. That one may be unset too, so the result can be null.
	auto FirstSet = [this](std::initializer_list<UMaterialInterface*> Chain) -> UMaterialInterface*
	{
		for (UMaterialInterface* Material : Chain)
		{
			if (Material)
			{
				return Material;
			}
		}
		return SurfaceMaterial;
	};

	switch (Kind)
	{
	case EKestranePartKind::Shoulder: return FirstSet({ ShoulderMaterial });
	case EKestranePartKind::Median:   return FirstSet({ MedianMaterial, VergeMaterial });
	case EKestranePartKind::Curb:     return FirstSet({ CurbMaterial, SidewalkMaterial });
	case EKestranePartKind::Sidewalk: return FirstSet({ SidewalkMaterial, CurbMaterial });
	case EKestranePartKind::Verge:    return FirstSet({ VergeMaterial });
	case EKestranePartKind::Water:    return FirstSet({ WaterMaterial });
	default:                          return SurfaceMaterial;
	}
}

// Adds up the right side's parts until the first one that is not carriageway. A carriageway part
// further out, beyond a kerb for instance, is not counted.
float UKestraneProfile::GetCarriagewayHalfWidth() const
{
	TArray<FKestraneCrossSectionPart> Parts;
	GetParts(true, Parts);

	float HalfWidth = 0.0f;
	for (const FKestraneCrossSectionPart& Part : Parts)
	{
		if (!FKestraneCrossSection::IsCarriagewayKind(Part.Kind))
		{
			break;
		}
		HalfWidth += Part.Width;
	}
	return HalfWidth;
}

// Gives the wider side's width, as the two sides of an asymmetric profile can differ. GetParts
// empties the array first, so it can be reused for the left side.
float UKestraneProfile::GetTotalHalfWidth() const
{
	TArray<FKestraneCrossSectionPart> Parts;
	GetParts(true, Parts);
	const float Right = SumWidths(Parts);
	GetParts(false, Parts);
	const float Left = SumWidths(Parts);
	return FMath::Max(Right, Left);
}

UKestraneProfile* GetFallbackProfile()
{
	// Built once, on the first call, and then shared by every road without a profile. Settings not
	// listed here keep their class defaults.
	static UKestraneProfile* Fallback = []
	{
		UKestraneProfile* Profile = NewObject<UKestraneProfile>(GetTransientPackage(), UKestraneProfile::StaticClass(), TEXT("KestraneFallbackProfile"), RF_Transient);
		// The garbage collector does not see a static pointer, so without the root set it could
		// free the profile and leave the pointer dangling.
		Profile->AddToRoot();
		Profile->LanesPerSide = 1;
		Profile->LaneWidth = 300.0f;
		Profile->ShoulderWidth = 40.0f;
		Profile->VergeWidth = 80.0f;
		Profile->LaneLines = EKestraneMarkingStyle::None;
		return Profile;
	}();
	return Fallback;
}

FString ProfileDisplayName(const AKestraneRoad* Road)
{
	if (!Road || !Road->Profile)
	{
		return TEXT("Road");
	}

	static const FString AssetPrefix = TEXT("PF_Kestrane_");
	FString Name = Road->Profile->GetName();
	if (Name.StartsWith(AssetPrefix, ESearchCase::IgnoreCase))
	{
		Name.RightChopInline(AssetPrefix.Len());
	}

	FString Display;
	Display.Reserve(Name.Len() * 2);
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR Character = Name[Index];
		// A space goes before a capital only when the character before it is not one:
		// PF_Kestrane_TwoLaneRoad becomes "Two Lane Road", while a run of capitals stays together.
		if (Index > 0 && FChar::IsUpper(Character) && !FChar::IsUpper(Name[Index - 1]))
		{
			Display.AppendChar(TEXT(' '));
		}
		Display.AppendChar(Character);
	}
	return Display;
}
