/*
 * Holds the global engine object's three fonts and a pending garbage collection request, which one
 * method records and the engine loop takes in its tick.
 */
#include "Engine/Engine.h"

#include "Engine/Font.h"
#include "Misc/Paths.h"

UEngine* GEngine = nullptr;

namespace
{
	UFont* MakeFont(UObject* Outer, const TCHAR* Name, const TCHAR* File, int32 PixelSize)
	{
		UFont* Font = NewObject<UFont>(Outer, UFont::StaticClass(), FName(Name));
		Font->LoadFace(FPaths::Combine(UEngine::GetFontDir(), File), PixelSize);
		return Font;
	}
}

void UEngine::Init()
{
	SmallFont = MakeFont(this, TEXT("SmallFont"), TEXT("DejaVuSans.ttf"), 16);
	MediumFont = MakeFont(this, TEXT("MediumFont"), TEXT("DejaVuSans-Bold.ttf"), 20);
	LargeFont = MakeFont(this, TEXT("LargeFont"), TEXT("DejaVuSans-Bold.ttf"), 36);
}

FString UEngine::GetFontDir()
{
	return TEXT("/usr/share/fonts/truetype/dejavu");
}

void UEngine::ForceGarbageCollection(bool bFullPurge)
{
	bGarbageCollectionRequested = true;
	// Requests merge until taken: one for a full purge is not weakened by a later one without it.
	bFullPurgeRequested = bFullPurgeRequested || bFullPurge;
}

bool UEngine::TakeGarbageCollectionRequest(bool& bOutFullPurge)
{
	// With no request, bOutFullPurge is not written, so the caller's own default stands.
	if (!bGarbageCollectionRequested)
	{
		return false;
	}
	bOutFullPurge = bFullPurgeRequested;
	bGarbageCollectionRequested = false;
	bFullPurgeRequested = false;
	return true;
}
