// libFuzzer target over the content loader: every input is written as one content file and read
// both as an asset and as a map (a map's actors spawn into a game world of their own, so roads
// rebuild from whatever the input gives them). A finding is a crash, a sanitizer report, a leak
// or a hang; a file the loader refuses with an error is the expected outcome for most inputs.
//
// The project folder is a scratch folder in the build folder whose content roots link to the
// shipped content, so an input can refer to the shipped materials, meshes and profiles; the input
// itself goes to /Game/Fuzz/ under a new name each time (the loader keeps what it loaded, and what
// failed), named after the process too, so parallel jobs never share a file.

#include "Content/ContentLoader.h"
#include "Content/MapLoader.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Misc/Paths.h"
#include "UObject/GarbageCollection.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
	std::filesystem::path InputFolder;
	int64 InputCount = 0;

	/** Links Link to Target unless it is there already. */
	void LinkFolder(const std::filesystem::path& Target, const std::filesystem::path& Link)
	{
		std::error_code Ignored;
		std::filesystem::create_directories(Link.parent_path(), Ignored);
		std::filesystem::create_directory_symlink(Target, Link, Ignored);
	}
}

extern "C" int LLVMFuzzerInitialize(int* ArgC, char*** ArgV)
{
	const std::filesystem::path Repository = KESTRANE_REPOSITORY_DIR;
	const std::filesystem::path Project = KESTRANE_FUZZ_PROJECT_DIR;
	std::filesystem::create_directories(Project / "Content" / "Fuzz");
	for (const char* Folder : { "Maps", "Materials", "Meshes" })
	{
		LinkFolder(Repository / "Content" / Folder, Project / "Content" / Folder);
	}
	LinkFolder(Repository / "Plugins" / "Kestrane" / "Content", Project / "Plugins" / "Kestrane" / "Content");
	InputFolder = Project / "Content" / "Fuzz";
	FPaths::SetProjectDir(FString(Project.string().c_str()) + TEXT("/"));
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Name = "F" + std::to_string(::getpid()) + "_" + std::to_string(InputCount++);
	const std::filesystem::path File = InputFolder / (Name + ".json");
	{
		std::ofstream Out(File, std::ios::binary);
		Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
	}
	const FString Package = FString(TEXT("/Game/Fuzz/")) + FString(Name.c_str());

	FString Error;
	if (UObject* Asset = FContentLoader::LoadAsset(UObject::StaticClass(), Package + TEXT(".") + FString(Name.c_str()), Error))
	{
		// Loaded assets stay rooted for the whole run; this one is only looked at once.
		Asset->RemoveFromRoot();
		Asset->MarkPendingKill();
	}

	UWorld* const World = UWorld::CreateWorld(EWorldType::Game, false);
	World->BeginPlay();
	FMapLoader::LoadMap(World, Package, Error);
	World->DestroyWorld(false);
	CollectGarbage();

	std::error_code Ignored;
	std::filesystem::remove(File, Ignored);
	return 0;
}
