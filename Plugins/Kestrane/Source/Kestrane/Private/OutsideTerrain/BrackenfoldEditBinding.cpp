/*
 * Binds to the edit structure of an outside class by member name, through reflection. Init goes
 * from the "Edits" array to its element structure and looks up the other members there; after a
 * false return some may still be set, so use them only after true.
 */
#include "OutsideTerrain/BrackenfoldEditBinding.h"

#include "UObject/UnrealType.h"

namespace
{
	/** Center must hold the two floats written into it. */
	constexpr int32 MinCenterSize = 2 * static_cast<int32>(sizeof(float));
}

bool FBrackenfoldEditBinding::Init(const UClass* Class)
{
	static const FName EditsName(TEXT("Edits"));
	static const FName CenterName(TEXT("Center"));
	static const FName RadiusName(TEXT("Radius"));
	static const FName StrengthName(TEXT("Strength"));
	static const FName ModeName(TEXT("Mode"));
	static const FName TargetHeightName(TEXT("TargetHeight"));
	static const FName ClearScatterName(TEXT("bClearScatter"));

	*this = FBrackenfoldEditBinding();
	if (!Class)
	{
		return false;
	}

	EditsProperty = FindFProperty<FArrayProperty>(Class, EditsName);
	// Stays null when "Edits" is missing or its elements are not structures.
	const FStructProperty* Element = EditsProperty ? CastField<FStructProperty>(EditsProperty->Inner) : nullptr;
	if (!Element || !Element->Struct)
	{
		return false;
	}
	EditStruct = Element->Struct;

	CenterProperty = FindFProperty<FStructProperty>(EditStruct, CenterName);
	// Two floats are copied in as raw bytes; a smaller structure would be overrun, so it counts as
	// missing.
	if (CenterProperty && CenterProperty->ElementSize < MinCenterSize)
	{
		CenterProperty = nullptr;
	}
	RadiusProperty = FindFProperty<FProperty>(EditStruct, RadiusName);
	StrengthProperty = FindFProperty<FProperty>(EditStruct, StrengthName);
	ModeProperty = FindFProperty<FProperty>(EditStruct, ModeName);
	TargetHeightProperty = FindFProperty<FProperty>(EditStruct, TargetHeightName);
	// Optional: the result below ignores it.
	ClearScatterProperty = FindFProperty<FBoolProperty>(EditStruct, ClearScatterName);

	return CenterProperty && RadiusProperty && StrengthProperty && ModeProperty && TargetHeightProperty;
}
