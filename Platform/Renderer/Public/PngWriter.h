#pragma once

// Writes images as PNG files through libpng.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Color.h"

struct FPngWriter
{
	/**
	 * Writes Width * Height pixels (top row first, as FOffscreenRenderer gives them) as an 8-bit
	 * RGBA PNG, creating missing directories and replacing an existing file. The picture is
	 * written under a temporary name in the same folder ("<Path>.<process id>.tmp") and renamed
	 * into place, so the file at Path is always a whole picture. False with the reason in
	 * OutError (and no temporary file left) when the size does not match the pixel count or the
	 * file cannot be written.
	 */
	static bool SavePng(const FString& Path, int32 Width, int32 Height, const TArray<FColor>& Pixels, FString& OutError);
};
