/*
 * Wraps std::filesystem behind one shared manager, with failures reported through return values
 * and error codes.
 */
#include "HAL/FileManager.h"

#include "HAL/FileSystemPath.h"

#include <system_error>

IFileManager& IFileManager::Get()
{
	static IFileManager FileManager;
	return FileManager;
}

bool IFileManager::MakeDirectory(const TCHAR* Path, bool Tree)
{
	const std::filesystem::path Directory = Kestrane::Private::ToFileSystemPath(Path);
	std::error_code Error;
	if (Tree)
	{
		std::filesystem::create_directories(Directory, Error);
	}
	else
	{
		std::filesystem::create_directory(Directory, Error);
	}
	// The answer is whether the directory exists now, so one that was already there counts as
	// success.
	return std::filesystem::is_directory(Directory, Error);
}

int64 IFileManager::FileSize(const TCHAR* Filename)
{
	const std::filesystem::path File = Kestrane::Private::ToFileSystemPath(Filename);
	std::error_code Error;
	if (!std::filesystem::is_regular_file(File, Error))
	{
		// -1 marks a missing file, a directory or a failed query, since 0 is a valid size.
		return -1;
	}
	const std::uintmax_t Size = std::filesystem::file_size(File, Error);
	return Error ? -1 : static_cast<int64>(Size);
}

bool IFileManager::Delete(const TCHAR* Filename)
{
	const std::filesystem::path File = Kestrane::Private::ToFileSystemPath(Filename);
	std::error_code Error;
	if (!std::filesystem::exists(File, Error))
	{
		return true;
	}
	// Directories are refused, even empty ones, which remove would otherwise delete.
	if (!std::filesystem::is_regular_file(File, Error))
	{
		return false;
	}
	return std::filesystem::remove(File, Error);
}
