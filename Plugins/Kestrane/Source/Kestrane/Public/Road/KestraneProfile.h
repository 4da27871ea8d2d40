#pragma once

#include "Common/KestraneTypes.h"
#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Ground/KestraneGroundSettings.h"
#include "Ground/KestranePaintLayer.h"
#include "Road/KestraneBridgeSettings.h"
#include "Road/KestraneCrossSectionPart.h"
#include "Road/KestraneExtrusion.h"
#include "Road/KestraneMarking.h"
#include "Roadside/KestraneDecalRule.h"
#include "Roadside/KestraneScatterRule.h"
#include "KestraneProfile.generated.h"

class AKestraneRoad;
class UMaterialInterface;

/**
 * The road recipe: a quick lane layout or hand-made part lists, materials per part kind, markings,
 * extrusions, decoration, decals, ground, sampling, heights, banking, end caps, bridges and
 * junction settings. Lengths are cm, angles degrees. Roads read it on every rebuild.
 */
UCLASS(BlueprintType)
class KESTRANE_API UKestraneProfile : public UDataAsset
{
	GENERATED_BODY()

public:
	/** Generate the cross-section from the quick-layout numbers; needed for generated markings too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	bool bUseQuickLayout = true;

	/** Driving lanes on each side of the centre line; 0 or less gives no lanes and no generated markings. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	int32 LanesPerSide = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float LaneWidth = 350.0f;

	/** Full width of the central median; each side gets half. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float MedianWidth = 0.0f;

	/** Shoulder outside the outer lane; 0 = none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float ShoulderWidth = 50.0f;

	/** Height of the kerb face; 0 = no kerb (and no kerb top). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float CurbHeight = 0.0f;

	/** Width of the kerb top. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float CurbWidth = 25.0f;

	/** Sidewalk outside the kerb; 0 = none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float SidewalkWidth = 0.0f;

	/** The outermost part; 0 = none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float VergeWidth = 100.0f;

	/** The verge's outer edge lies this much below its inner edge. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float VergeDrop = 12.0f;

	/** Total fall of the lanes from the centre line to the outer lane edge; the shoulder falls a further quarter of it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	float Crown = 0.0f;

	/** Hand-made parts of the right side, centre outward; also the left side when bSymmetric. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	TArray<FKestraneCrossSectionPart> CustomParts;

	/** The left side uses CustomParts too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	bool bSymmetric = true;

	/** Hand-made parts of the left side when not bSymmetric. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	TArray<FKestraneCrossSectionPart> CustomLeftParts;

	/** Depth of the skirt hung from the outer road edge and around rounded caps; 0 = no skirt. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float SkirtDepth = 80.0f;

	/** World length of one texture repeat of road and junction surfaces (at least 10 is used). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float TextureSize = 400.0f;

	/** Material of Surface parts and the last fallback of every kind. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* SurfaceMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* ShoulderMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* MedianMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* CurbMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* SidewalkMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* VergeMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* WaterMaterial = nullptr;

	/** Material of the edge blend strip. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* EdgeBlendMaterial = nullptr;

	/** Width of the edge blend strip outside the carriageway edge; 0 = no strip. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float EdgeBlendWidth = 0.0f;

	/** How far the strip reaches back over the carriageway. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float EdgeBlendOverlap = 35.0f;

	/** Place the strip at the outer edge of the shoulder instead of the carriageway edge. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	bool bEdgeBlendAtShoulder = false;

	/** The outer edge of an outermost verge gets vertex alpha 0. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	bool bFadeVergeEdge = true;

	/** Single-track road: the lane coordinate runs across the whole carriageway. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layout")
	bool bSingleTrack = false;

	/** Material of lane lines, edge lines and extra markings without their own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	UMaterialInterface* MarkingMaterial = nullptr;

	/** Material of the generated centre line; none takes MarkingMaterial. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	UMaterialInterface* CentreLineMaterial = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	EKestraneMarkingStyle CentreLine = EKestraneMarkingStyle::None;

	/** Style of the lines between lanes of one side (only Dashed makes them dashed). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	EKestraneMarkingStyle LaneLines = EKestraneMarkingStyle::Dashed;

	/** Draw a solid line along the outer edge of the outer lane. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	bool bEdgeLines = false;

	/** Width of generated lines. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	float LineWidth = 12.0f;

	/** Dash length of generated dashed lines. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	float DashLength = 300.0f;

	/** Gap between dashes of generated dashed lines. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	float DashGap = 600.0f;

	/** Further lines, appended after the generated ones. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	TArray<FKestraneMarking> ExtraMarkings;

	/** Traffic keeps left: the lanes of the road's own direction of travel are on the left side. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Markings")
	bool bLeftHandTraffic = false;

	/** Shapes swept along the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Extrusions")
	TArray<FKestraneExtrusion> Extrusions;

	/** Roadside meshes and wires. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decoration")
	TArray<FKestraneScatterRule> Decoration;

	/** Decals scattered on the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Decoration")
	TArray<FKestraneDecalRule> Decals;

	/** How the ground is shaped under and beside the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	FKestraneGroundSettings Ground;

	/** Ground layers painted along the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ground")
	TArray<FKestranePaintLayer> PaintLayers;

	/** Spacing of path samples along the spline. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float SampleSpacing = 250.0f;

	/** Largest heading change between neighbouring samples, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float MaxAngleStep = 4.0f;

	/** Grade limit of the road's heights, percent. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float MaxGradePercent = 12.0f;

	/** Smoothing length of the road's heights; a road may override it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float HeightSmoothing = 3000.0f;

	/** Heights may only fall along the road. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	bool bOnlyDownhill = false;

	/** Banking factor in curves; 0 = flat. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float Banking = 0.0f;

	/** Speed in km/h from which the bank angle is computed. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float DesignSpeed = 80.0f;

	/** Largest bank angle, degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Path")
	float MaxBankAngle = 7.0f;

	/** Shape of free road ends, unless the road overrides its caps. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ends")
	EKestraneEndCap EndCap = EKestraneEndCap::Flat;

	/** Length over which a Taper cap narrows the road (at least 50 is used). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ends")
	float TaperLength = 1200.0f;

	/** Bridge detection, deck and piers. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Bridge")
	FKestraneBridgeSettings Bridge;

	/** Corner radius of junctions that use this profile and set none of their own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	float JunctionCornerRadius = 700.0f;

	/** Material of junction surfaces; none takes the surface material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	UMaterialInterface* JunctionMaterial = nullptr;

	/** Junctions draw stop lines at their arms. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	bool bStopLines = true;

	/** Junctions draw crosswalks at their arms; the road's own markings then stop short of junction ends. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	bool bCrosswalks = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Junctions")
	float CrosswalkWidth = 300.0f;

	/** Fills OutParts (emptied first, allocation kept) with one side's parts, centre outward, each with a material. */
	void GetParts(bool bRightSide, TArray<FKestraneCrossSectionPart>& OutParts) const;

	/** At least as many parts as GetParts gives for that side, counted without building them, so a rebuild can refuse a huge LanesPerSide before it allocates. */
	int64 GetMaxPartCount(bool bRightSide) const;

	/** Fills OutMarkings (emptied first) with the generated lines, then ExtraMarkings, each with a material. */
	void GetMarkings(TArray<FKestraneMarking>& OutMarkings) const;

	/** The material of a part kind with its fallbacks; SurfaceMaterial ends every chain and answers unknown kinds. */
	UMaterialInterface* GetMaterialForKind(EKestranePartKind Kind) const;

	/** Width of the right side's carriageway: its parts up to the first Curb, Sidewalk or Verge, cm. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Profile")
	float GetCarriagewayHalfWidth() const;

	/** The larger of the two sides' total part widths, cm. */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Kestrane|Profile")
	float GetTotalHalfWidth() const;

private:
	void AppendQuickLayoutParts(TArray<FKestraneCrossSectionPart>& OutParts) const;
	void AppendGeneratedMarkings(TArray<FKestraneMarking>& OutMarkings) const;
};

/** The one transient, rooted profile used wherever a road or junction has none. Created on first use. */
KESTRANE_API UKestraneProfile* GetFallbackProfile();

/** The name of a road's own profile for display: "Road" without one; "PF_Kestrane_TwoLaneRural" gives "Two Lane Rural". */
KESTRANE_API FString ProfileDisplayName(const AKestraneRoad* Road);
