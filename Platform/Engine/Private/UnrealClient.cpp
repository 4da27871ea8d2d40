/*
 * Holds at most one pending screenshot request in static state: a new request overwrites the last,
 * and Reset clears it.
 */
#include "UnrealClient.h"

#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogScreenshot, Log, All);

namespace
{
	/** Why a shot name (separators already '/') would reach outside the screenshot folder; null when it stays inside. */
	const TCHAR* WhyOutsideScreenshotDir(const FString& Name)
	{
		if (Name.StartsWith(TEXT("/")))
		{
			return TEXT("it is absolute");
		}
		TArray<FString> Parts;
		Name.ParseIntoArray(Parts, TEXT("/"), true);
		for (const FString& Part : Parts)
		{
			// Whole parts are compared, so "a/../b" is refused while "a..b" passes.
			if (Part == TEXT(".."))
			{
				return TEXT("it has a \"..\" part");
			}
		}
		return nullptr;
	}
}

bool FScreenshotRequest::bIsScreenshotRequested = false;
bool FScreenshotRequest::bShowUI = false;
FString FScreenshotRequest::Filename;

void FScreenshotRequest::RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix)
{
	FString Path = InFilename.IsEmpty() ? FString(TEXT("ScreenShot")) : InFilename;
	// Must come before the check, which splits on '/' only: "..\x" has to become "../x" for its
	// ".." part to be found.
	FPaths::NormalizeFilename(Path);
	if (const TCHAR* Reason = WhyOutsideScreenshotDir(Path))
	{
		UE_LOG(LogScreenshot, Error, TEXT("Screenshot %s refused: a name stays inside Saved/Screenshots and %s"), *InFilename, Reason);
		// Nothing has been stored yet, so an earlier pending request survives a refusal.
		return;
	}
	Path = FPaths::Combine(FPaths::ScreenShotDir(), Path);
	// "shot.PNG" is kept, while "shot.jpg" becomes "shot.jpg.png".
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
