#pragma once

#include "CoreMinimal.h"

/**
 * The one pending screenshot: taken by the engine loop when it next renders a frame (the world
 * from the view, then the HUD when UI is asked for), written as PNG, then cleared. Game thread only.
 */
class ENGINE_API FScreenshotRequest
{
public:
	/**
	 * Asks for a screenshot, replacing a request not yet taken. The name is taken inside
	 * FPaths::ScreenShotDir(), subfolders included ("run1/x"; '\\' counts as '/'); a name that is
	 * absolute or has a ".." part is refused with an error in the log and changes nothing.
	 * ".png" is added unless the name ends with it (any case). No
	 * unique suffix is ever added, whatever bAddFilenameSuffix says: a shot of the same name
	 * replaces the file. An empty name means "ScreenShot".
	 */
	static void RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix);

	static bool IsScreenshotRequested() { return bIsScreenshotRequested; }
	/** The full path the pending shot will be written to. */
	static const FString& GetFilename() { return Filename; }
	static bool ShouldShowUI() { return bShowUI; }

	/** Drops the pending request. */
	static void Reset();

private:
	static bool bIsScreenshotRequested;
	static bool bShowUI;
	static FString Filename;
};
