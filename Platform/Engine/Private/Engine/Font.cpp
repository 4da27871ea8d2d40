/*
 * Loads a font face through the renderer and answers size queries from it; with no face, as after
 * a failed load, text and line height measure zero.
 */
#include "Engine/Font.h"

#include "RendererFont.h"

DEFINE_LOG_CATEGORY_STATIC(LogFont, Log, All);

bool UFont::LoadFace(const FString& FontFile, int32 PixelSize)
{
	FString Error;
	Face = FRendererFont::Load(FontFile, PixelSize, Error);
	if (!Face)
	{
		UE_LOG(LogFont, Error, TEXT("Font %s not loaded: %s"), *GetName(), *Error);
		return false;
	}
	return true;
}

FVector2D UFont::MeasureText(const FString& Text, float Scale) const
{
	return Face ? Face->MeasureText(Text, Scale) : FVector2D(0.0f, 0.0f);
}

float UFont::GetMaxCharHeight() const
{
	return Face ? Face->GetLineHeight() : 0.0f;
}
