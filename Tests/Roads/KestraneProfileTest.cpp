/*
 * Checks how a road profile turns its settings into a half cross-section of parts, a list of
 * painted lines and a material per part kind, and that the fallback profile is one shared, lasting
 * object. A fixture test changes a few fields of a fresh profile, lets it fill the fixture's
 * arrays and compares them entry by entry, often through ExpectParts or ExpectLines. Fields a test
 * leaves alone keep their defaults, so the expected numbers depend on those too. Lengths are in
 * centimetres.
 */
#include "Road/KestraneProfile.h"

#include "Materials/Material.h"
#include "Road/KestraneRoad.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Neighbouring floats between 1024 and 2048 lie about 1.2e-4 apart, so at an offset such as
	// 1036 this admits only the exact value.
	constexpr float Tolerance = 1e-4f;

	// Heights run from the inner edge to the outer one, and in the lists below each part starts at
	// the height where the part before it ended. Material is not compared here.
	struct FExpectedPart
	{
		const TCHAR* Name;
		EKestranePartKind Kind;
		float Width;
		float InnerHeight;
		float OuterHeight;
		bool bCollision;
	};

	// A wrong count ends this helper before the loop can index past the list. ASSERT_EQ returns
	// only from the helper, so the calling test carries on.
	void ExpectParts(const TArray<FKestraneCrossSectionPart>& Parts, std::initializer_list<FExpectedPart> Expected)
	{
		ASSERT_EQ(Parts.Num(), static_cast<int32>(Expected.size()));
		int32 Index = 0;
		for (const FExpectedPart& Part : Expected)
		{
			SCOPED_TRACE(testing::Message() << "part " << Index);
			EXPECT_EQ(Parts[Index].Name, FName(Part.Name));
			EXPECT_EQ(Parts[Index].Kind, Part.Kind);
			EXPECT_NEAR(Parts[Index].Width, Part.Width, Tolerance);
			EXPECT_NEAR(Parts[Index].InnerHeight, Part.InnerHeight, Tolerance);
			EXPECT_NEAR(Parts[Index].OuterHeight, Part.OuterHeight, Tolerance);
			EXPECT_EQ(Parts[Index].bCollision, Part.bCollision);
			++Index;
		}
	}

	UMaterialInterface* NewMaterial(const TCHAR* Name)
	{
		// Named after the role for readable failures; tests share the transient package, so the name is a prefix.
		UMaterialInterface* Material = NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), MakeUniqueObjectName(GetTransientPackage(), UMaterial::StaticClass(), FName(Name)));
		check(Material);
		return Material;
	}

	// Leaves the name and heights at the struct's defaults. A null material lets the profile
	// supply the one for the part's kind.
	FKestraneCrossSectionPart CustomPart(EKestranePartKind Kind, float Width, UMaterialInterface* Material = nullptr)
	{
		FKestraneCrossSectionPart Part;
		Part.Kind = Kind;
		Part.Width = Width;
		Part.Material = Material;
		return Part;
	}
}

class KestraneProfileTest : public testing::Test
{
protected:
	// The raw pointer does not protect the object from garbage collection, so a test must not
	// collect while it uses the profile.
	UKestraneProfile* Profile = NewObject<UKestraneProfile>();
	TArray<FKestraneCrossSectionPart> Parts;
	TArray<FKestraneMarking> Markings;
};

TEST_F(KestraneProfileTest, DefaultQuickLayout)
{
	Profile->GetParts(true, Parts);
	ExpectParts(Parts, {
		{ TEXT("Lane1"), EKestranePartKind::Surface, 350.0f, 0.0f, 0.0f, true },
		{ TEXT("Shoulder"), EKestranePartKind::Shoulder, 50.0f, 0.0f, 0.0f, true },
		{ TEXT("Verge"), EKestranePartKind::Verge, 100.0f, 0.0f, -12.0f, false },
	});
	EXPECT_NEAR(Profile->GetCarriagewayHalfWidth(), 400.0f, Tolerance);
	EXPECT_NEAR(Profile->GetTotalHalfWidth(), 500.0f, Tolerance);
}

// The crown of 10 is spread over both lanes, 5 each, and the shoulder drops a further 2.5. The
// verge then falls its usual 12 from there: -12.5 - 12 = -24.5.
TEST_F(KestraneProfileTest, CrownFallsAcrossLanesAndShoulder)
{
	Profile->LanesPerSide = 2;
	Profile->Crown = 10.0f;
	Profile->GetParts(false, Parts);
	ExpectParts(Parts, {
		{ TEXT("Lane1"), EKestranePartKind::Surface, 350.0f, 0.0f, -5.0f, true },
		{ TEXT("Lane2"), EKestranePartKind::Surface, 350.0f, -5.0f, -10.0f, true },
		{ TEXT("Shoulder"), EKestranePartKind::Shoulder, 50.0f, -10.0f, -12.5f, true },
		{ TEXT("Verge"), EKestranePartKind::Verge, 100.0f, -12.5f, -24.5f, false },
	});
}

// Each side gets half the median, 100 / 2 = 50. The kerb is two parts: a face of no width that
// climbs from 0 to 15, and a flat top. Parts further out start from the raised height, so the
// verge ends at 17 - 12 = 5.
TEST_F(KestraneProfileTest, KerbSidewalkAndMedian)
{
	Profile->MedianWidth = 100.0f;
	Profile->CurbHeight = 15.0f;
	Profile->CurbWidth = 25.0f;
	Profile->SidewalkWidth = 200.0f;
	Profile->GetParts(true, Parts);
	ExpectParts(Parts, {
		{ TEXT("Median"), EKestranePartKind::Median, 50.0f, 0.0f, 0.0f, true },
		{ TEXT("Lane1"), EKestranePartKind::Surface, 350.0f, 0.0f, 0.0f, true },
		{ TEXT("Shoulder"), EKestranePartKind::Shoulder, 50.0f, 0.0f, 0.0f, true },
		{ TEXT("CurbFace"), EKestranePartKind::Curb, 0.0f, 0.0f, 15.0f, true },
		{ TEXT("CurbTop"), EKestranePartKind::Curb, 25.0f, 15.0f, 15.0f, true },
		{ TEXT("Sidewalk"), EKestranePartKind::Sidewalk, 200.0f, 15.0f, 17.0f, true },
		{ TEXT("Verge"), EKestranePartKind::Verge, 100.0f, 17.0f, 5.0f, false },
	});
	// The carriageway stops at the kerb face.
	EXPECT_NEAR(Profile->GetCarriagewayHalfWidth(), 450.0f, Tolerance);
	// 50 + 350 + 50 + 0 + 25 + 200 + 100, the verge included.
	EXPECT_NEAR(Profile->GetTotalHalfWidth(), 775.0f, Tolerance);
}

TEST_F(KestraneProfileTest, NoLanesGivesNoLanesAndNoGeneratedMarkings)
{
	Profile->LanesPerSide = 0;
	// With a style set, the empty list shows that the missing lanes suppress the centre line, not
	// a style of None.
	Profile->CentreLine = EKestraneMarkingStyle::Solid;
	Profile->GetParts(true, Parts);
	ExpectParts(Parts, {
		{ TEXT("Shoulder"), EKestranePartKind::Shoulder, 50.0f, 0.0f, 0.0f, true },
		{ TEXT("Verge"), EKestranePartKind::Verge, 100.0f, 0.0f, -12.0f, false },
	});
	Profile->GetMarkings(Markings);
	EXPECT_EQ(Markings.Num(), 0);
}

// Without symmetry the custom parts belong to one side and the other stays empty, yet the half
// width is still 300 + 50, taken from the filled side.
TEST_F(KestraneProfileTest, CustomAsymmetricSides)
{
	Profile->bUseQuickLayout = false;
	Profile->bSymmetric = false;
	Profile->CustomParts = { CustomPart(EKestranePartKind::Surface, 300.0f), CustomPart(EKestranePartKind::Verge, 50.0f) };

	Profile->GetParts(false, Parts);
	EXPECT_EQ(Parts.Num(), 0);
	EXPECT_NEAR(Profile->GetTotalHalfWidth(), 350.0f, Tolerance);

	Profile->bSymmetric = true;
	Profile->GetParts(false, Parts);
	EXPECT_EQ(Parts.Num(), 2);
}

TEST_F(KestraneProfileTest, GetPartsEmptiesTheListKeepingItsStorage)
{
	// Forty old entries are more than the three parts need, so an unchanged Max shows the array
	// was emptied without giving up its memory.
	Parts.SetNum(40);
	const int32 Capacity = Parts.Max();
	Profile->GetParts(true, Parts);
	EXPECT_EQ(Parts.Num(), 3);
	EXPECT_EQ(Parts.Max(), Capacity);
}

TEST_F(KestraneProfileTest, MaterialFallbackChains)
{
	UMaterialInterface* Surface = NewMaterial(TEXT("Surface"));
	UMaterialInterface* Verge = NewMaterial(TEXT("Verge"));
	UMaterialInterface* Sidewalk = NewMaterial(TEXT("Sidewalk"));
	UMaterialInterface* Curb = NewMaterial(TEXT("Curb"));

	// With no material set the chain ends in null, not in some default material.
	EXPECT_EQ(Profile->GetMaterialForKind(EKestranePartKind::Median), nullptr);

	Profile->SurfaceMaterial = Surface;
	Profile->VergeMaterial = Verge;
	Profile->SidewalkMaterial = Sidewalk;
	struct FCase { EKestranePartKind Kind; UMaterialInterface* Expected; };
	// Shoulder, median and kerb have no material of their own here, so each shows its fallback.
	// Water and the cast value 200 both end at the surface material.
	const FCase Cases[] = {
		{ EKestranePartKind::Surface, Surface },
		{ EKestranePartKind::Shoulder, Surface },
		{ EKestranePartKind::Median, Verge },
		{ EKestranePartKind::Curb, Sidewalk },
		{ EKestranePartKind::Sidewalk, Sidewalk },
		{ EKestranePartKind::Verge, Verge },
		{ EKestranePartKind::Water, Surface },
		{ static_cast<EKestranePartKind>(200), Surface },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Profile->GetMaterialForKind(Case.Kind), Case.Expected) << static_cast<int>(Case.Kind);
	}

	// The fallback between kerb and sidewalk works both ways: whichever is missing borrows the
	// other's.
	Profile->CurbMaterial = Curb;
	Profile->SidewalkMaterial = nullptr;
	EXPECT_EQ(Profile->GetMaterialForKind(EKestranePartKind::Sidewalk), Curb);
}

TEST_F(KestraneProfileTest, CustomPartKeepsItsOwnMaterial)
{
	UMaterialInterface* Own = NewMaterial(TEXT("Own"));
	UMaterialInterface* Shoulder = NewMaterial(TEXT("Shoulder"));
	Profile->bUseQuickLayout = false;
	Profile->ShoulderMaterial = Shoulder;
	Profile->CustomParts = { CustomPart(EKestranePartKind::Shoulder, 100.0f, Own), CustomPart(EKestranePartKind::Shoulder, 100.0f) };

	Profile->GetParts(true, Parts);
	ASSERT_EQ(Parts.Num(), 2);
	EXPECT_EQ(Parts[0].Material, Own);
	EXPECT_EQ(Parts[1].Material, Shoulder);
	// The fallback goes into the returned copy only. Written back to CustomParts, it would hide a
	// later change of ShoulderMaterial.
	EXPECT_EQ(Profile->CustomParts[1].Material, nullptr);
}

namespace
{
	// A mirrored line stands for a pair, at Offset and at -Offset.
	struct FExpectedLine
	{
		float Offset;
		bool bDashed;
		bool bMirror;
	};

	// Compares in list order, so the order in which the profile produces its markings counts as
	// well.
	void ExpectLines(const TArray<FKestraneMarking>& Lines, std::initializer_list<FExpectedLine> Expected)
	{
		ASSERT_EQ(Lines.Num(), static_cast<int32>(Expected.size()));
		int32 Index = 0;
		for (const FExpectedLine& Line : Expected)
		{
			SCOPED_TRACE(testing::Message() << "line " << Index);
			EXPECT_NEAR(Lines[Index].Offset, Line.Offset, Tolerance);
			EXPECT_EQ(Lines[Index].bDashed, Line.bDashed);
			EXPECT_EQ(Lines[Index].bMirror, Line.bMirror);
			++Index;
		}
	}
}

// A double solid line is one mirrored entry at 14.4, which is 1.2 times the line width of 12.
// Solid-dashed differs from side to side, so it takes two unmirrored entries.
TEST_F(KestraneProfileTest, CentreLineStylesWithoutMedian)
{
	Profile->LaneLines = EKestraneMarkingStyle::None;
	struct FCase { EKestraneMarkingStyle Style; std::initializer_list<FExpectedLine> Lines; };
	const FCase Cases[] = {
		{ EKestraneMarkingStyle::None, {} },
		{ EKestraneMarkingStyle::Solid, { { 0.0f, false, false } } },
		{ EKestraneMarkingStyle::Dashed, { { 0.0f, true, false } } },
		{ EKestraneMarkingStyle::DoubleSolid, { { 14.4f, false, true } } },
		{ EKestraneMarkingStyle::SolidDashed, { { -14.4f, false, false }, { 14.4f, true, false } } },
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Style));
		Profile->CentreLine = Case.Style;
		Profile->GetMarkings(Markings);
		ExpectLines(Markings, Case.Lines);
	}
}

// The line sits 12 outside the median's edge at 50, and the dashed style asked for is ignored.
TEST_F(KestraneProfileTest, MedianCentreLineIsAlwaysSolidAndMirrored)
{
	Profile->MedianWidth = 100.0f;
	Profile->CentreLine = EKestraneMarkingStyle::Dashed;
	Profile->LaneLines = EKestraneMarkingStyle::None;
	Profile->GetMarkings(Markings);
	ExpectLines(Markings, { { 62.0f, false, true } });
}

// Three lanes have two boundaries between them, at 350 and 700. SolidDashed gives a single solid
// line at each, not a pair.
TEST_F(KestraneProfileTest, LaneAndEdgeLines)
{
	Profile->LanesPerSide = 3;
	Profile->LaneLines = EKestraneMarkingStyle::SolidDashed;
	Profile->bEdgeLines = true;
	Profile->GetMarkings(Markings);
	// Edge line: 3 x 350 - 12 / 2 - 8.
	ExpectLines(Markings, { { 350.0f, false, true }, { 700.0f, false, true }, { 1036.0f, false, true } });
	// Dash and gap lengths are filled in for solid lines too.
	for (const FKestraneMarking& Line : Markings)
	{
		EXPECT_NEAR(Line.Width, 12.0f, Tolerance);
		EXPECT_NEAR(Line.DashLength, 300.0f, Tolerance);
		EXPECT_NEAR(Line.GapLength, 600.0f, Tolerance);
	}
}

// The list runs centre line, lane line, then the extra markings in their own order. An extra
// without a material takes MarkingMaterial, and CentreLineMaterial leaves the lane line alone.
TEST_F(KestraneProfileTest, MarkingMaterialsAndExtraMarkings)
{
	UMaterialInterface* Paint = NewMaterial(TEXT("Paint"));
	UMaterialInterface* Yellow = NewMaterial(TEXT("Yellow"));
	UMaterialInterface* Own = NewMaterial(TEXT("Own"));
	Profile->MarkingMaterial = Paint;
	Profile->CentreLine = EKestraneMarkingStyle::Solid;
	Profile->LanesPerSide = 2;

	FKestraneMarking Plain;
	Plain.Offset = 500.0f;
	FKestraneMarking Coloured = Plain;
	Coloured.Material = Own;
	Profile->ExtraMarkings = { Plain, Coloured };

	Profile->GetMarkings(Markings);
	ASSERT_EQ(Markings.Num(), 4);
	EXPECT_EQ(Markings[0].Material, Paint);
	EXPECT_TRUE(Markings[1].bDashed);
	EXPECT_EQ(Markings[2].Material, Paint);
	EXPECT_EQ(Markings[3].Material, Own);

	Profile->CentreLineMaterial = Yellow;
	Profile->GetMarkings(Markings);
	EXPECT_EQ(Markings[0].Material, Yellow);
	EXPECT_EQ(Markings[1].Material, Paint);

	// Outside the quick layout no lines are generated and only the extras remain.
	Profile->bUseQuickLayout = false;
	Profile->GetMarkings(Markings);
	ExpectLines(Markings, { { 500.0f, false, false }, { 500.0f, false, false } });
}

TEST(KestraneFallbackProfileTest, OneRootedTransientProfile)
{
	UKestraneProfile* Fallback = GetFallbackProfile();
	ASSERT_NE(Fallback, nullptr);
	EXPECT_EQ(GetFallbackProfile(), Fallback);
	EXPECT_EQ(Fallback->GetName(), FString(TEXT("KestraneFallbackProfile")));
	EXPECT_EQ(Fallback->GetOuter(), static_cast<UObject*>(GetTransientPackage()));
	EXPECT_TRUE(Fallback->HasAnyFlags(RF_Transient));
	// Rooting keeps the profile alive between calls. Every caller gets the same pointer, which
	// would dangle once the object was collected.
	EXPECT_TRUE(Fallback->IsRooted());
	EXPECT_EQ(Fallback->LaneLines, EKestraneMarkingStyle::None);
	// The lane of 300 and 40 more make the carriageway; another 80 reaches the outer edge.
	EXPECT_NEAR(Fallback->GetCarriagewayHalfWidth(), 340.0f, Tolerance);
	EXPECT_NEAR(Fallback->GetTotalHalfWidth(), 420.0f, Tolerance);

	// RF_NoFlags spares no object for its flags, so the profile has to survive through the root
	// set.
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(GetFallbackProfile(), Fallback);
	EXPECT_TRUE(IsValid(Fallback));
}
