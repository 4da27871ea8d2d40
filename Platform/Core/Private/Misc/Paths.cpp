/*
 * Builds the project's standard directories, splits paths into their parts and asks the disk
 * whether they exist. The directory getters all derive from ProjectDir, which uses the one stored
 * directory or, while that is empty, the current working directory. Splitting is pure text work
 * that accepts both slash styles, whereas conversion to a full path goes through std::filesystem.
 */
#include "Misc/Paths.h"

#include "HAL/FileSystemPath.h"

#include <system_error>

namespace
{
	// A function-local static is built on first use, so it is ready even for callers that run
	// during static initialisation.
	FString& StoredProjectDir()
	{
		static FString ProjectDir;
		return ProjectDir;
	}

	FString WithTrailingSlash(FString Path)
	{
		if (!Path.EndsWith(TEXT("/")))
		{
			Path += TEXT("/");
		}
		return Path;
	}

	/** Index of the last '/' or '\', or INDEX_NONE. */
	int32 FindLastSeparator(const FString& Path)
	{
		for (int32 Index = Path.Len() - 1; Index >= 0; --Index)
		{
			if (Path[Index] == '/' || Path[Index] == '\\')
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
}

void FPaths::SetProjectDir(const FString& Dir)
{
	// Made absolute when set, so a later change of working directory does not move the project. An
	// empty Dir clears the setting.
	StoredProjectDir() = Dir.IsEmpty() ? FString() : WithTrailingSlash(ConvertRelativePathToFull(Dir));
}

FString FPaths::ProjectDir()
{
	const FString& Stored = StoredProjectDir();
	return Stored.IsEmpty() ? WithTrailingSlash(ConvertRelativePathToFull(TEXT("."))) : Stored;
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ScreenShotDir()
{
	return ProjectSavedDir() + TEXT("Screenshots/");
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::GetCleanFilename(const FString& InPath)
{
	// INDEX_NONE is -1, so a path without separators starts at 0 and comes back whole. A path
	// ending in a separator gives an empty name.
	return InPath.Mid(FindLastSeparator(InPath) + 1);
}

FString FPaths::GetBaseFilename(const FString& InPath, bool bRemovePath)
{
	const FString Filename = bRemovePath ? GetCleanFilename(InPath) : InPath;
	const int32 Dot = Filename.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// The dot must lie after the last separator: with the path kept, "My.Dir/File" has its dot at
	// 2 and its separator at 6, so nothing is cut. Only the last extension goes: "a.tar.gz" gives
	// "a.tar".
	return Dot != INDEX_NONE && Dot > FindLastSeparator(Filename) ? Filename.Left(Dot) : Filename;
}

FString FPaths::GetExtension(const FString& InPath, bool bIncludeDot)
{
	const FString Filename = GetCleanFilename(InPath);
	const int32 Dot = Filename.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	return Dot != INDEX_NONE ? Filename.Mid(bIncludeDot ? Dot : Dot + 1) : FString();
}

FString FPaths::GetPath(const FString& InPath)
{
	const int32 Separator = FindLastSeparator(InPath);
	return Separator != INDEX_NONE ? InPath.Left(Separator) : FString();
}

bool FPaths::FileExists(const FString& InPath)
{
	std::error_code Error;
	// The error_code overload reports failures without throwing, so a path that cannot be queried
	// counts as not existing.
	return std::filesystem::is_regular_file(Kestrane::Private::ToFileSystemPath(*InPath), Error);
}

bool FPaths::DirectoryExists(const FString& InPath)
{
	std::error_code Error;
	return std::filesystem::is_directory(Kestrane::Private::ToFileSystemPath(*InPath), Error);
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	FString Normalized = InPath;
	// Backslashes are converted first because std::filesystem does not treat them as separators on
	// every platform.
	NormalizeFilename(Normalized);
	std::filesystem::path Path = Kestrane::Private::ToFileSystemPath(*Normalized);
	if (Path.is_relative())
	{
		std::error_code Error;
		Path = std::filesystem::current_path(Error) / Path;
	}
	// Resolves "." and ".." from the text alone, so the path need not exist and symbolic links are
	// not followed: "/Game/Build/../Saved" becomes "/Game/Saved".
	return Kestrane::Private::FromFileSystemPath(Path.lexically_normal());
}

void FPaths::NormalizeFilename(FString& InPath)
{
	InPath.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
}
