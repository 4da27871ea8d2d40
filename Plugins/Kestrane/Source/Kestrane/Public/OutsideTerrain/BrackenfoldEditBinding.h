#pragma once

#include "CoreMinimal.h"

class FArrayProperty;
class FBoolProperty;
class FProperty;
class FStructProperty;
class UClass;
class UScriptStruct;

/**
 * The outside terrain's edit contract as found on one class: its "Edits" array and the members
 * of the array's element structure, looked up by name ignoring case. Built afresh for every call.
 */
struct KESTRANE_API FBrackenfoldEditBinding
{
	/** The element structure of "Edits". */
	UScriptStruct* EditStruct = nullptr;
	FArrayProperty* EditsProperty = nullptr;
	/** A structure whose first two floats are the edit's X and Y; a structure smaller than two floats is not taken, so nothing is written past its end. */
	FStructProperty* CenterProperty = nullptr;
	/** Radius, Strength and TargetHeight are written only when numeric; Mode only as an enum or a byte. */
	FProperty* RadiusProperty = nullptr;
	FProperty* StrengthProperty = nullptr;
	FProperty* ModeProperty = nullptr;
	FProperty* TargetHeightProperty = nullptr;
	/** Optional. */
	FBoolProperty* ClearScatterProperty = nullptr;

	/**
	 * Binds Class (its own and inherited members): "Edits" must be an array of structures, whose
	 * structure has "Center", "Radius", "Strength", "Mode" and "TargetHeight"; "bClearScatter"
	 * (a bool) may be missing. False, with what was found kept, when anything required is missing;
	 * false and cleared without a class.
	 */
	bool Init(const UClass* Class);
};
