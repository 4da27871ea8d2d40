#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Path text helpers and the project's folders. Paths use '/'; '\' is accepted where noted. Game thread only. */
struct FPaths
{
	/**
	 * Sets the project folder (made absolute against the current working directory). Until set,
	 * or after setting the empty string, the project folder is the current working directory.
	 */
	static void SetProjectDir(const FString& Dir);

	/** The project folder, absolute, ending in "/". */
	static FString ProjectDir();

	/** ProjectDir() + "Saved/". */
	static FString ProjectSavedDir();

	/** ProjectSavedDir() + "Screenshots/". */
	static FString ScreenShotDir();

	/** ProjectDir() + "Content/". */
	static FString ProjectContentDir();

	/**
	 * Joins the parts with FString's path operator: one "/" between neighbours. None is added after
	 * an empty left side (the right side is taken as it is) or one ending in '/' or '\'; leading '/'
	 * of a right side after a non-empty left side are dropped; an empty right side leaves a trailing "/".
	 */
	template <typename... PathTypes>
	static FString Combine(const FString& First, const PathTypes&... Rest)
	{
		FString Result = First;
		((Result /= Rest), ...);
		return Result;
	}

	/** The part after the last '/' or '\' (the whole path when there is none). */
	static FString GetCleanFilename(const FString& InPath);

	/** The file name without its extension; with bRemovePath false the folder part is kept. */
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);

	/** The text after the file name's last '.' ("" when there is none); with bIncludeDot, from the '.'. */
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);

	/** The part before the last '/' or '\', without it ("" when there is none). */
	static FString GetPath(const FString& InPath);

	/** True when InPath names an existing regular file. */
	static bool FileExists(const FString& InPath);

	/** True when InPath names an existing directory. */
	static bool DirectoryExists(const FString& InPath);

	/**
	 * The absolute form of InPath: '\' turned into '/', a relative path taken from the current
	 * working directory, "." and ".." folders and doubled '/' collapsed (".." above the root is dropped).
	 */
	static FString ConvertRelativePathToFull(const FString& InPath);

	/** Turns every '\' into '/', in place. */
	static void NormalizeFilename(FString& InPath);
};
