/*
 * Covers soft references: how a path string splits into parts, and how a soft pointer goes from
 * unresolved to loaded. The loading test installs a global hook that creates the object on
 * request, then checks that later lookups find it in memory without calling the hook again. The
 * steps share one object and one hook, so their order matters.
 */
#include "TestObject.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"

#include <gtest/gtest.h>

TEST(SoftObjectPtrTest, PathsSplitIntoPackageAssetAndSubPath)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Package;
		const TCHAR* Asset;
		const TCHAR* SubPath;
	};
	const FCase Cases[] = {
		{TEXT("/Kestrane/Materials/M_Road.M_Road"), TEXT("/Kestrane/Materials/M_Road"), TEXT("M_Road"), TEXT("")},
		{TEXT("/Game/Maps/Demo.Demo:PersistentLevel.Road_0"), TEXT("/Game/Maps/Demo"), TEXT("Demo"), TEXT("PersistentLevel.Road_0")},
		{TEXT("/Game/Maps/Demo"), TEXT("/Game/Maps/Demo"), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// For "/Game/Maps/Demo.Demo:PersistentLevel.Road_0" the package ends at the first dot, the
		// asset at the colon, and the rest is the sub-path. A path without a dot is all package.
		const FSoftObjectPath Path(Case.Path);
		EXPECT_EQ(Path.GetLongPackageName(), FString(Case.Package));
		EXPECT_EQ(Path.GetAssetName(), FString(Case.Asset));
		EXPECT_EQ(Path.GetSubPathString(), FString(Case.SubPath));
		EXPECT_EQ(Path.ToString(), FString(Case.Path));
	}
	EXPECT_TRUE(FSoftObjectPath().IsNull());
	// Paths that differ only in letter case compare equal.
	EXPECT_EQ(FSoftObjectPath(TEXT("/Game/A.A")), FSoftObjectPath(TEXT("/game/a.a")));
}

TEST(SoftObjectPtrTest, ResolvesWhenInMemoryAndLoadsThroughTheHook)
{
	TSoftObjectPtr<UTestObject> Soft(FSoftObjectPath(TEXT("/Game/SoftTest/Thing.Thing")));
	EXPECT_TRUE(Soft.IsPending());
	EXPECT_EQ(Soft.Get(), nullptr);
	// Nothing at this path is in memory and no loader supplies it yet, so even a synchronous load
	// gives null.
	EXPECT_EQ(Soft.LoadSynchronous(), nullptr);

	// The content system's loader makes the object on demand.
	int32 Loads = 0;
	// The lambda holds a reference to the local Loads, so the hook must be cleared before this
	// test returns.
	SetLoadObjectHook([&Loads](UClass* Class, UObject* Outer, const FString& Path) -> UObject*
	{
		++Loads;
		if (Path != TEXT("/Game/SoftTest/Thing.Thing"))
		{
			return nullptr;
		}
		// The package and object name together must spell the requested path, or the soft pointer
		// could not find the object afterwards.
		return NewObject<UTestObject>(CreatePackage(TEXT("/Game/SoftTest/Thing")), TEXT("Thing"));
	});
	UTestObject* Loaded = Soft.LoadSynchronous();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetPathName(), FString(TEXT("/Game/SoftTest/Thing.Thing")));
	EXPECT_EQ(Soft.Get(), Loaded);
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/SoftTest/Thing.Thing")), Loaded);
	// Only the first LoadSynchronous reached the hook; the LoadObject call found the object
	// already in memory.
	EXPECT_EQ(Loads, 1);
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/SoftTest/Missing.Missing")), nullptr);
	// A loaded object of the wrong class is not given out.
	EXPECT_EQ(LoadObject<UPackage>(nullptr, TEXT("/Game/SoftTest/Thing.Thing")), nullptr);
	// An empty hook uninstalls the loader, so the next lookup fails without touching Loads.
	SetLoadObjectHook(FLoadObjectHook());
	EXPECT_EQ(LoadObject<UTestObject>(nullptr, TEXT("/Game/SoftTest/Other.Other")), nullptr);

	TSoftObjectPtr<UTestObject> FromObject(Loaded);
	EXPECT_EQ(FromObject.ToSoftObjectPath(), Soft.ToSoftObjectPath());
	EXPECT_EQ(FromObject.GetLongPackageName(), FString(TEXT("/Game/SoftTest/Thing")));
	TSoftClassPtr<UObject> SoftClass(UTestObject::StaticClass());
	EXPECT_EQ(SoftClass.ToString(), FString(TEXT("/Script/CoreUObjectTestTypes.TestObject")));
	EXPECT_EQ(SoftClass.Get(), UTestObject::StaticClass());
}
