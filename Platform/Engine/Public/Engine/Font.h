#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <memory>

#include "Font.generated.h"

class FRendererFont;

/**
 * A font face at one pixel size. Measuring and drawing use the same glyph metrics (see
 * FRendererFont), so a text drawn at (X, Y) covers exactly what GetTextSize reported. A font
 * whose file could not be loaded measures (0, 0) and draws nothing.
 */
UCLASS()
class ENGINE_API UFont : public UObject
{
	GENERATED_BODY()

public:
	/** Loads FontFile at PixelSize; false (and logged, naming the file) when it cannot be loaded. */
	bool LoadFace(const FString& FontFile, int32 PixelSize);

	/** Width of the widest line and the lines' height (LineHeight each), times Scale. */
	FVector2D MeasureText(const FString& Text, float Scale = 1.0f) const;
	/** Baseline to baseline at scale 1, pixels; 0 without a face. */
	float GetMaxCharHeight() const;

	/** The rasterised face; null when none was loaded. */
	const std::shared_ptr<const FRendererFont>& GetFace() const { return Face; }

private:
	std::shared_ptr<const FRendererFont> Face;
};
