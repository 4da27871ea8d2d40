/*
 * Finds a class by path among loaded objects, without loading it, and searches again only while
 * the kept one is invalid.
 */
#include "OutsideTerrain/BrackenfoldClassLookup.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

FBrackenfoldClassLookup::FBrackenfoldClassLookup(const TCHAR* InClassPath)
	: ClassPath(InClassPath)
{
}

UClass* FBrackenfoldClassLookup::Resolve(double NowSeconds)
{
	if (!Class.IsValid() && NowSeconds - LastAttemptSeconds > RetrySeconds)
	{
		// Set before the search, so a miss also waits RetrySeconds.
		LastAttemptSeconds = NowSeconds;
		Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *ClassPath));
	}
	return Class.Get();
}
