/*
 * Answers the small questions that chunk stages share: where a bridge run ends, which sample lies
 * nearest a distance, and which material, texture repeat or collision profile applies. Nothing is
 * kept between calls. A caller walks a chunk by passing each run's Last as the next First.
 */
#include "Road/KestraneChunkGeometry.h"

#include "Road/KestraneProfile.h"

namespace KestraneChunk
{
	namespace
	{
		// Reads the sample after Index too, so Index must lie before the last sample.
		bool IsBridgeSegment(const TArray<FKestranePathSample>& Samples, int32 Index)
		{
			return Samples[Index].bBridge && Samples[Index + 1].bBridge;
		}
	}

	FBridgeRun FindBridgeRun(const TArray<FKestranePathSample>& Samples, int32 First, int32 Last)
	{
		check(First < Last);
		FBridgeRun Run;
		Run.First = First;
		Run.bBridge = IsBridgeSegment(Samples, First);
		Run.Last = First + 1;
		// Bridge flags 0, 1, 1, 0 over samples 0 to 3 give runs 0..1, 1..2 and 2..3, of which the
		// middle one is the bridge.
		while (Run.Last < Last && IsBridgeSegment(Samples, Run.Last) == Run.bBridge)
		{
			++Run.Last;
		}
		return Run;
	}

	float GetTextureRepeat(const UKestraneProfile& Profile)
	{
		return FMath::Max(Profile.TextureSize, MinTextureSize);
	}

	const UKestraneProfile& ProfileOrFallback(const UKestraneProfile* Profile)
	{
		return Profile ? *Profile : *GetFallbackProfile();
	}

	UMaterialInterface* ApplySurfaceOverride(UMaterialInterface* Material, EKestranePartKind Kind, const UKestraneProfile& Profile, UMaterialInterface* Override)
	{
		const bool bReplace = Override && Kind == EKestranePartKind::Surface && Material == Profile.GetMaterialForKind(EKestranePartKind::Surface);
		return bReplace ? Override : Material;
	}

	int32 FindNearestSample(const TArray<FKestranePathSample>& Samples, double Distance)
	{
		// The halving below relies on samples sorted by ascending distance.
		check(Samples.Num() > 0);
		// First sample at or beyond Distance; the nearest is it or the one before.
		int32 Low = 0;
		int32 High = Samples.Num();
		while (Low < High)
		{
			const int32 Middle = (Low + High) / 2;
			if (Samples[Middle].Distance < Distance)
			{
				Low = Middle + 1;
			}
			else
			{
				High = Middle;
			}
		}
		if (Low == Samples.Num())
		{
			return Samples.Num() - 1;
		}
		// With samples at 0, 100 and 200, a distance of 150 leaves Low at 2; both gaps are 50, so
		// index 1 is returned.
		if (Low > 0 && Distance - Samples[Low - 1].Distance <= Samples[Low].Distance - Distance)
		{
			return Low - 1;
		}
		return Low;
	}

	FVector HorizontalNormal(const FVector& V)
	{
		return FVector(V.X, V.Y, 0.0f).GetSafeNormal();
	}

	FName GetCollisionProfileName(bool bCollision)
	{
		return bCollision ? FName(TEXT("BlockAll")) : FName(TEXT("NoCollision"));
	}
}
