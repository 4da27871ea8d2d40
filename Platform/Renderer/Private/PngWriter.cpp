#include "PngWriter.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool FPngWriter::SavePng(const FString& Path, int32 Width, int32 Height, const TArray<FColor>& Pixels, FString& OutError)
{
	if (Width < 1 || Height < 1 || static_cast<int64>(Width) * Height != Pixels.Num())
	{
		OutError = FString::Printf(TEXT("Cannot write %s: %d x %d does not match %d pixels"), *Path, Width, Height, Pixels.Num());
		return false;
	}
	const FString Directory = FPaths::GetPath(Path);
	if (!Directory.IsEmpty() && !IFileManager::Get().MakeDirectory(*Directory, true))
	{
		OutError = FString::Printf(TEXT("Cannot write %s: the directory %s cannot be made"), *Path, *Directory);
		return false;
	}

	// Written under a name of this process's own in the same folder, then renamed into place in
	// one step: a reader sees the old file or the new one whole, never a part, and two processes
	// writing one name leave one of their pictures, not a mix.
	const std::string Utf8Path = ToUtf8(Path);
	const std::string TempPath = Utf8Path + "." + std::to_string(::getpid()) + ".tmp";
	png_image Image;
	std::memset(&Image, 0, sizeof(Image));
	Image.version = PNG_IMAGE_VERSION;
	Image.width = static_cast<png_uint_32>(Width);
	Image.height = static_cast<png_uint_32>(Height);
	// FColor's memory order.
	Image.format = PNG_FORMAT_BGRA;
	bool bWritten = png_image_write_to_file(&Image, TempPath.c_str(), 0, Pixels.GetData(), 0, nullptr) != 0;
	if (!bWritten)
	{
		OutError = FString::Printf(TEXT("Cannot write %s: %s"), *Path, Image.message);
	}
	else if (std::rename(TempPath.c_str(), Utf8Path.c_str()) != 0)
	{
		OutError = FString::Printf(TEXT("Cannot write %s: %s"), *Path, std::strerror(errno));
		bWritten = false;
	}
	if (!bWritten)
	{
		std::remove(TempPath.c_str());
	}
	png_image_free(&Image);
	return bWritten;
}
