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

private:
	UPROPERTY(Transient)
	UFont* SmallFont = nullptr;
	UPROPERTY(Transient)
	UFont* MediumFont = nullptr;
	UPROPERTY(Transient)
	UFont* LargeFont = nullptr;
};

/** The engine object; null before the engine starts and after it ends. */
extern ENGINE_API UEngine* GEngine;
