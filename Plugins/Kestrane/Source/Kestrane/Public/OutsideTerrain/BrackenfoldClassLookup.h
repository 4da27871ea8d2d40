#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UClass;

/**
 * Finds a class of another module by its path among loaded objects (nothing is loaded), retrying
 * at most once every RetrySeconds until it is found; once found it is held weakly, so a class
 * that goes away is looked up again.
 */
struct KESTRANE_API FBrackenfoldClassLookup
{
	/** A plug-in that is not there yet is asked for again only this often, s. */
	static constexpr double RetrySeconds = 2.0;

	explicit FBrackenfoldClassLookup(const TCHAR* InClassPath);

	/** The class, looked up afresh when none is held and more than RetrySeconds passed since LastAttemptSeconds (NowSeconds: platform time); null while not found. */
	UClass* Resolve(double NowSeconds);

	FString ClassPath;
	TWeakObjectPtr<UClass> Class;
	/** Platform time of the last lookup, s; starts far enough back that the first call looks. */
	double LastAttemptSeconds = -100.0;
};
