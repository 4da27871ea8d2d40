#pragma once

// The one conversion between engine path strings (UTF-16) and the file system's (UTF-8).

#include "CoreTypes.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <filesystem>

namespace Kestrane::Private
{
	inline std::filesystem::path ToFileSystemPath(const TCHAR* Path)
	{
		return std::filesystem::path(FTCHARToUTF8(Path).Get());
	}

	inline FString FromFileSystemPath(const std::filesystem::path& Path)
	{
		return FString(Path.string());
	}
}
