#pragma once

#include "CoreMinimal.h"
#include "KestraneTypes.generated.h"

// The plug-in's enumerations. All are 8-bit and their values run in order from 0: saved levels,
// path keys and content files store them by value.

/** What a cross-section part is: decides width scaling, material fallback and carriageway extent. */
UENUM(BlueprintType)
enum class EKestranePartKind : uint8
{
	Surface,
	Shoulder,
	Median,
	Curb,
	Sidewalk,
	Verge,
	Water
};

/** Style of a generated centre or lane line. */
UENUM(BlueprintType)
enum class EKestraneMarkingStyle : uint8
{
	None,
	Solid,
	Dashed,
	DoubleSolid,
	SolidDashed
};

/** Where a lateral offset is measured from. */
UENUM(BlueprintType)
enum class EKestraneOffsetFrom : uint8
{
	RoadEdge,
	Centre
};

/** Which stretches of a road a rule applies to. */
UENUM(BlueprintType)
enum class EKestraneBridgeFilter : uint8
{
	Everywhere,
	OffBridges,
	OnlyOnBridges
};

/** Which side(s) of a road a decoration rule places items on. */
UENUM(BlueprintType)
enum class EKestraneSide : uint8
{
	Both,
	Left,
	Right,
	Centre,
	OutsideOfCurves
};

/** How the ground is shaped under a road. */
UENUM(BlueprintType)
enum class EKestraneGroundMode : uint8
{
	Flatten,
	Channel,
	None
};

/** Shape of a free road end. */
UENUM(BlueprintType)
enum class EKestraneEndCap : uint8
{
	Flat,
	Rounded,
	Taper
};

/** Where a road's heights come from. */
UENUM(BlueprintType)
enum class EKestraneHeightMode : uint8
{
	FollowGround,
	Spline
};

/** Whether a road detects bridges itself, never builds them or is a bridge along its whole length. */
UENUM(BlueprintType)
enum class EKestraneBridgeMode : uint8
{
	Auto,
	Never,
	Always
};
