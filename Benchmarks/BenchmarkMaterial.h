#pragma once

// A material for the benchmarks' profiles, kept for the whole run.

#include "CoreMinimal.h"
#include "Materials/Material.h"
#include "UObject/Package.h"

namespace BenchmarkMaterial
{
	/** A new rooted material; one per part kind tells the builders' sections apart as in real content. */
	inline UMaterialInterface* MakeRooted()
	{
		UMaterialInterface* const Made = NewObject<UMaterial>(GetTransientPackage());
		Made->AddToRoot();
		return Made;
	}
}
