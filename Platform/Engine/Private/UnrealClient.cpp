/*
 * Holds a single pending screenshot request in static state; a newer request overwrites the older
 * one.
 */
#include "UnrealClient.h"

#include "Misc/Paths.h"

bool FScreenshotRequest::bIsScreenshotRequested = false;
bool FScreenshotRequest::bShowUI = false;
FString FScreenshotRequest::Filename;

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix)
{
	FString Path = InFilename.IsEmpty() ? FString(TEXT("ScreenShot")) : InFilename;
	FPaths::NormalizeFilename(Path);
	// Relative names go under the screenshot directory; a leading slash keeps the path.
	if (!Path.StartsWith(TEXT("/")))
	{
		Path = FPaths::Combine(FPaths::ScreenShotDir(), Path);
	}
	// Other extensions are kept, not replaced: shot.jpg becomes shot.jpg.png.
	if (!FPaths::GetExtension(Path).Equals(TEXT("png"), ESearchCase::IgnoreCase))
	{
		Path += TEXT(".png");
	}
	Filename = Path;
	bShowUI = bInShowUI;
	bIsScreenshotRequested = true;
}

void FScreenshotRequest::Reset()
{
	bIsScreenshotRequested = false;
	bShowUI = false;
	Filename.Empty();
}
