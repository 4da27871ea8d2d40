#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class UFont;

/**
 * The engine object: holds what every world shares, here the three engine fonts. The engine loop
 * makes it (GEngine) before the game instance, unless one exists already, and drops it on exit.
 */
UCLASS()
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Loads the fonts from the DejaVu faces of fonts-dejavu-core: small is DejaVu Sans at 16 px,
	 * medium DejaVu Sans Bold at 20 px, large DejaVu Sans Bold at 36 px (sizes that fit the
	 * 24-pixel lines of a HUD at 1080 rows). A face that is missing is logged and left empty.
	 */
	void Init();

	UFont* GetSmallFont() const { return SmallFont; }
	UFont* GetMediumFont() const { return MediumFont; }
	UFont* GetLargeFont() const { return LargeFont; }

	/** The folder the engine fonts are read from. */
	static FString GetFontDir();

	/**
	 * Asks for a garbage collection at the end of the frame that is running (with a full purge
	 * when bFullPurge), never in the middle of a call. Requests within one frame make one collection.
	 */
	void ForceGarbageCollection(bool bFullPurge = false);
	/** For the engine loop: whether a collection was asked for (and with a purge); clears the request. */
	bool TakeGarbageCollectionRequest(bool& bOutFullPurge);

private:
	UPROPERTY(Transient)
	UFont* SmallFont = nullptr;
	UPROPERTY(Transient)
	UFont* MediumFont = nullptr;
	UPROPERTY(Transient)
	UFont* LargeFont = nullptr;

	bool bGarbageCollectionRequested = false;
	bool bFullPurgeRequested = false;
};

/** The engine object; null before the engine starts and after it ends. */
extern ENGINE_API UEngine* GEngine;
