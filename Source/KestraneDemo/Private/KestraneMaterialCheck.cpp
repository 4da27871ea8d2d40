/*
 * Counts the distinct material problems on a world's registered components and, separately, the
 * distinct plug-in materials met there. Two sweeps over the loaded objects feed the same problem
 * set and the same set of seen materials: primitives first, then decals, which are not primitives
 * and so do not turn up in the first sweep. Path names decide what belongs to the plug-in, for
 * materials and owners alike.
 */
#include "KestraneMaterialCheck.h"

#include "Components/DecalComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SplineMeshComponent.h"
#include "Containers/Set.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialShared.h"
#include "Misc/App.h"
#include "UObject/UObjectIterator.h"

namespace
{
	bool IsPluginMaterial(const UMaterialInterface* Material)
	{
		return Material && Material->GetPathName().StartsWith(TEXT("/Kestrane/"), ESearchCase::IgnoreCase);
	}

	/** The plug-in's and the demo's classes ("/Script/Kestrane...") and Blueprints under "/Kestrane/" alike. */
	bool IsPluginOwned(const UActorComponent* Component)
	{
		const AActor* const Owner = Component->GetOwner();
		return Owner && Owner->GetClass()->GetPathName().Contains(TEXT("Kestrane"), ESearchCase::IgnoreCase);
	}

	// Material must not be null. An instance resolves through its parents to its base material, so
	// one whose parent is missing ends at the engine default and is caught here too.
	bool FallsBackToDefault(const UMaterialInterface* Material)
	{
		const UMaterial* const Base = Material->GetMaterial();
		return !Base || Base == UMaterial::GetDefaultMaterial(MD_Surface);
	}

	bool LacksShaders(UMaterialInterface* Material)
	{
		const FMaterialResource* const Resource = Material->GetMaterialResource(GMaxRHIFeatureLevel);
		return !Resource || !Resource->GetGameThreadShaderMap();
	}

	/** Each distinct problem once: the set compares its keys ignoring case. */
	struct FMaterialProblems
	{
		TSet<FString> Keys;
		int32 Count = 0;

		// The key joins problem, material path and component class but no component name, so one
		// bad material on fifty components of one class counts once, and on two classes twice.
		void AddMaterialProblem(const UActorComponent* Component, const UMaterialInterface* Material, const TCHAR* Problem)
		{
			const FString Key = FString::Printf(TEXT("%s: %s (%s)"), Problem, Material ? *Material->GetPathName() : TEXT("none"), Component ? *Component->GetClass()->GetName() : TEXT("?"));
			if (!Keys.Contains(Key.ToLower()))
			{
				Keys.Add(Key.ToLower());
				++Count;
			}
		}
	};
}

int32 CheckMaterials(const UWorld* World, int32& OutMaterialCount)
{
	OutMaterialCount = 0;
	FMaterialProblems Problems;
	TSet<const UMaterialInterface*> Seen;
	// A process that cannot render, such as a dedicated server, has no shader maps to expect, so
	// their absence is not counted there.
	const bool bCanRender = FApp::CanEverRender();
	const UMaterial* const DefaultMaterial = UMaterial::GetDefaultMaterial(MD_Surface);

	// The iterator walks loaded objects whatever world they belong to, hence the world test below.
	for (TObjectIterator<UPrimitiveComponent> It; It; ++It)
	{
		UPrimitiveComponent* const Component = *It;
		if (Component->GetWorld() != World || !Component->IsRegistered() || !Component->GetOwner())
		{
			continue;
		}
		const bool bOwned = IsPluginOwned(Component);
		TArray<UMaterialInterface*> Materials;
		Component->GetUsedMaterials(Materials);
		for (UMaterialInterface* const Material : Materials)
		{
			// Null is not a plug-in material, so an empty slot gets past this test only on an
			// owned component.
			if (!bOwned && !IsPluginMaterial(Material))
			{
				continue;
			}
			if (!Material)
			{
				Problems.AddMaterialProblem(Component, nullptr, TEXT("no material"));
			}
			else if (IsPluginMaterial(Material))
			{
				Seen.Add(Material);
				if (FallsBackToDefault(Material))
				{
					Problems.AddMaterialProblem(Component, Material, TEXT("falls back to the default material"));
					continue;
				}
				// Base cannot be null here: FallsBackToDefault answers true for a missing base,
				// and the loop has then moved on.
				const UMaterial* const Base = Material->GetMaterial();
				if (Cast<UInstancedStaticMeshComponent>(Component) && !Base->CheckMaterialUsage_Concurrent(MATUSAGE_InstancedStaticMeshes))
				{
					Problems.AddMaterialProblem(Component, Material, TEXT("used on instanced meshes without the usage flag"));
				}
				if (Cast<USplineMeshComponent>(Component) && !Base->CheckMaterialUsage_Concurrent(MATUSAGE_SplineMesh))
				{
					Problems.AddMaterialProblem(Component, Material, TEXT("used on spline meshes without the usage flag"));
				}
				if (bCanRender && LacksShaders(Material))
				{
					Problems.AddMaterialProblem(Component, Material, TEXT("no compiled shaders"));
				}
			}
			else if (Material == DefaultMaterial)
			{
				Problems.AddMaterialProblem(Component, Material, TEXT("engine default material on a Kestrane mesh"));
			}
		}
	}

	// There is no owner test in this sweep: an empty or engine default material counts on any
	// registered decal of this world.
	for (TObjectIterator<UDecalComponent> It; It; ++It)
	{
		UDecalComponent* const Decal = *It;
		if (Decal->GetWorld() != World || !Decal->IsRegistered())
		{
			continue;
		}
		UMaterialInterface* const Material = Decal->GetDecalMaterial();
		if (!Material)
		{
			Problems.AddMaterialProblem(Decal, nullptr, TEXT("no material"));
		}
		else if (IsPluginMaterial(Material))
		{
			Seen.Add(Material);
			if (FallsBackToDefault(Material))
			{
				Problems.AddMaterialProblem(Decal, Material, TEXT("falls back to the default material"));
			}
			else if (bCanRender && LacksShaders(Material))
			{
				Problems.AddMaterialProblem(Decal, Material, TEXT("no compiled shaders"));
			}
		}
		else if (Material == DefaultMaterial)
		{
			Problems.AddMaterialProblem(Decal, Material, TEXT("engine default material on a Kestrane mesh"));
		}
	}

	// Materials that had problems are included, since they join the set before they are tested.
	OutMaterialCount = Seen.Num();
	return Problems.Count;
}
