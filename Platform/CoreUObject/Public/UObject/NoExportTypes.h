/*
 * Describes the basic math, colour, integer and identifier structures to the reflection system
 * without defining them a second time for C++. A C++ compiler defines __cplusplus, so the guard
 * drops the whole block, and only a tool that reads the text without honouring the guard takes it
 * in. Simple structures come before the ones that nest them: FTransform and the boxes are built
 * from the vectors and FQuat above them. A changed Core structure needs the same change here.
 */
#pragma once

// The Core structures as the header tool reads them: it makes their reflection data from these
// declarations (members in order, as in the real types), and the generated code checks the size
// and every member offset against the real types in Core. The compiler never sees this part.

#if !defined(__cplusplus)

#include "NoExportTypes.generated.h"

// The noexport specifier marks a type whose C++ definition lives elsewhere, so this declaration
// supplies reflection data only.
USTRUCT(noexport, BlueprintType)
struct FVector
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector)
	float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector)
	float Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector)
	float Z;
};

USTRUCT(noexport, BlueprintType)
struct FVector2D
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector2D)
	float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector2D)
	float Y;
};

USTRUCT(noexport, BlueprintType)
struct FVector4
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector4)
	float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector4)
	float Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector4)
	float Z;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Vector4)
	float W;
};

// Member order matters even among equal types: swapping Pitch and Yaw would keep the size at 12
// bytes but exchange offsets 0 and 4, which a size check alone would not notice.
USTRUCT(noexport, BlueprintType)
struct FRotator
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Rotator)
	float Pitch;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Rotator)
	float Yaw;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Rotator)
	float Roll;
};

USTRUCT(noexport, BlueprintType)
struct FQuat
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Quat)
	float X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Quat)
	float Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Quat)
	float Z;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Quat)
	float W;
};

// Rotation comes first, as a four-float FQuat rather than an FRotator.
USTRUCT(noexport, BlueprintType)
struct FTransform
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Transform)
	FQuat Rotation;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Transform)
	FVector Translation;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Transform)
	FVector Scale3D;
};

USTRUCT(noexport, BlueprintType)
struct FLinearColor
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = LinearColor)
	float R;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = LinearColor)
	float G;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = LinearColor)
	float B;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = LinearColor)
	float A;
};

// Members follow memory order, blue first: B, G, R and A sit at offsets 0, 1, 2 and 3, unlike
// FLinearColor, which starts with R.
USTRUCT(noexport, BlueprintType)
struct FColor
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Color)
	uint8 B;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Color)
	uint8 G;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Color)
	uint8 R;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Color)
	uint8 A;
};

USTRUCT(noexport, BlueprintType)
struct FIntPoint
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = IntPoint)
	int32 X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = IntPoint)
	int32 Y;
};

USTRUCT(noexport, BlueprintType)
struct FIntVector
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = IntVector)
	int32 X;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = IntVector)
	int32 Y;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = IntVector)
	int32 Z;
};

// The four parts are editable and saved but have no BlueprintReadWrite, so the type is open to
// scripts while its parts are not exposed to them.
USTRUCT(noexport, BlueprintType)
struct FGuid
{
	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 A;
	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 B;
	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 C;
	UPROPERTY(EditAnywhere, SaveGame, Category = Guid)
	uint32 D;
};

USTRUCT(noexport, BlueprintType)
struct FBox
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Box)
	FVector Min;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Box)
	FVector Max;
	// Without specifiers the flag is still reflected, but is neither editable, script-visible nor
	// marked SaveGame. It follows two 12-byte vectors, so its offset as declared is 24.
	UPROPERTY()
	uint8 IsValid;
};

USTRUCT(noexport, BlueprintType)
struct FBox2D
{
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Box2D)
	FVector2D Min;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = Box2D)
	FVector2D Max;
	// A bool here, where FBox uses a uint8; with two 8-byte vectors before it, its offset as
	// declared is 16.
	UPROPERTY()
	bool bIsValid;
};

#endif
