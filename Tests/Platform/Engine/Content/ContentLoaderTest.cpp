/*
 * Checks the loader that turns content paths into JSON files and those files into objects, assets
 * and script classes. Good files are compared value by value, including nested structures,
 * references to other assets and class defaults. Bad files must give null, a one-line error naming
 * file and field, and no object that can still be found. Loaded assets stay in memory and later
 * requests return the same object, so several checks compare pointers. The expected values belong
 * to the test content files, so the two have to change together.
 */
#include "Content/ContentLoader.h"

#include "ContentTestFixture.h"
#include "ContentTestActor.h"
#include "ContentTestProfile.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

// Adds nothing to its base, which supplies World; it gives the tests below their own suite name.
class ContentLoaderTest : public FContentWorldTest
{
};

TEST_F(ContentLoaderTest, MapsPathsToFilesUnderTheTwoRoots)
{
	const FString Project = FPaths::ProjectDir();
	struct FCase
	{
		const TCHAR* Path;
		FString Expected;
	};
	// The part after the dot names the object and doesn't affect the file, so Demo and Demo.Demo
	// give the same result. An empty string means that the path has no file: another root, nothing
	// after the root, a subobject after a colon, a step up with "..", or no leading slash.
	const FCase Cases[] = {
		{TEXT("/Kestrane/Materials/M_Road.M_Road"), Project + TEXT("Plugins/Kestrane/Content/Materials/M_Road.json")},
		{TEXT("/Kestrane/Materials/M_Road"), Project + TEXT("Plugins/Kestrane/Content/Materials/M_Road.json")},
		{TEXT("/Game/Maps/Demo"), Project + TEXT("Content/Maps/Demo.json")},
		{TEXT("/Game/Maps/Demo.Demo"), Project + TEXT("Content/Maps/Demo.json")},
		{TEXT("/Engine/Transient.Thing"), FString()},
		{TEXT("/Game/"), FString()},
		{TEXT("/Game/Maps/Demo.Demo:PersistentLevel.Road"), FString()},
		{TEXT("/Game/../../etc/passwd"), FString()},
		{TEXT("Game/Maps/Demo"), FString()},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FContentLoader::GetContentFilename(Case.Path), Case.Expected) << ToUtf8(FString(Case.Path));
	}
}

TEST_F(ContentLoaderTest, ProfileLoadsEveryKindOfValueIncludingNestedStructuresAndArrays)
{
	UContentTestProfile* Profile = LoadObject<UContentTestProfile>(nullptr, TEXT("/Game/Profiles/PF_Test_Full.PF_Test_Full"));
	ASSERT_NE(Profile, nullptr);
	EXPECT_TRUE(Profile->bEnabled);
	EXPECT_EQ(Profile->Count, -7);
	// 200 fits an unsigned byte but not a signed one, so this also catches a wrong signedness.
	EXPECT_EQ(Profile->Small, 200);
	EXPECT_NEAR(Profile->Width, 12.5f, 1e-6f);
	EXPECT_NEAR(Profile->Precise, 0.125, 1e-12);
	EXPECT_EQ(Profile->Label, TEXT("Two lanes"));
	EXPECT_EQ(Profile->Title.ToString(), TEXT("Rural road"));
	EXPECT_EQ(Profile->Tag, FName(TEXT("Rural")));
	// Property names ignore case ("shape"); the full enum name works as the short one does.
	EXPECT_EQ(Profile->Shape, EContentTestShape::Pointed);
	// A short number array sets the leading members and keeps the rest.
	EXPECT_NEAR(Profile->Offset.X, 10.0f, 1e-6f);
	EXPECT_NEAR(Profile->Offset.Y, 20.0f, 1e-6f);
	// Z is a member the short array leaves out, so 3 is its default.
	EXPECT_NEAR(Profile->Offset.Z, 3.0f, 1e-6f);
	EXPECT_NEAR(Profile->Turn.Pitch, 5.0f, 1e-6f);
	EXPECT_NEAR(Profile->Turn.Yaw, 90.0f, 1e-6f);
	EXPECT_NEAR(Profile->Turn.Roll, -3.0f, 1e-6f);
	// An object sets only the members it names.
	EXPECT_NEAR(Profile->Tint.R, 1.0f, 1e-6f);
	EXPECT_NEAR(Profile->Tint.G, 0.5f, 1e-6f);
	EXPECT_NEAR(Profile->Tint.A, 1.0f, 1e-6f);

	const FContentTestLayout& Layout = Profile->Layout;
	EXPECT_EQ(Layout.Lanes, 2);
	EXPECT_EQ(Layout.Centre.Name, FName(TEXT("Median")));
	EXPECT_EQ(Layout.Centre.Shape, EContentTestShape::Square);
	EXPECT_NEAR(Layout.Centre.Width, 250.0f, 1e-6f);
	UMaterialInterface* Red = Layout.Centre.Material;
	// Later lines dereference or index what they load, so pointers and counts are asserted first;
	// a failed ASSERT leaves the test, while a failed EXPECT carries on.
	ASSERT_NE(Red, nullptr);
	// The reference sits two structures deep and leads from a /Game asset into the other content
	// root.
	EXPECT_EQ(Red->GetPathName(), TEXT("/Kestrane/Materials/M_Test_Red.M_Test_Red"));
	ASSERT_EQ(Layout.Parts.Num(), 2);
	EXPECT_EQ(Layout.Parts[0].Name, FName(TEXT("Lane")));
	ASSERT_EQ(Layout.Parts[0].Outline.Num(), 3);
	EXPECT_NEAR(Layout.Parts[0].Outline[1].X, 350.0f, 1e-6f);
	EXPECT_NEAR(Layout.Parts[0].Outline[2].Y, 5.0f, 1e-6f);
	// Array elements start from the structure's defaults.
	EXPECT_NEAR(Layout.Parts[1].Width, 100.0f, 1e-6f);
	EXPECT_EQ(Layout.Parts[1].Shape, EContentTestShape::Pointed);
	EXPECT_EQ(Layout.Parts[1].Material, nullptr);
	ASSERT_EQ(Profile->Extras.Num(), 1);
	EXPECT_EQ(Profile->Extras[0].Outline.Num(), 2);

	ASSERT_EQ(Profile->Tags.Num(), 3);
	EXPECT_EQ(Profile->Tags[2], FName(TEXT("C")));
	ASSERT_EQ(Profile->Weights.Num(), 2);
	EXPECT_NEAR(*Profile->Weights.Find(FName(TEXT("Rock"))), 0.75f, 1e-6f);
	ASSERT_EQ(Profile->Names.Num(), 2);
	// JSON object keys are always strings, so an integer key such as -1 has to be parsed from its
	// text. The BadMapKey case below covers a key that doesn't parse.
	EXPECT_EQ(*Profile->Names.Find(-1), TEXT("Minus one"));
	EXPECT_EQ(Profile->SpawnClass.Get(), AContentTestActor::StaticClass());
	// A soft reference keeps its path and loads nothing.
	EXPECT_EQ(Profile->LazyMesh.ToSoftObjectPath().ToString(), TEXT("/Game/Meshes/SM_Test_Post.SM_Test_Post"));
}

TEST_F(ContentLoaderTest, LoadedAssetLivesInItsPackageAndIsFoundAgain)
{
	UContentTestProfile* Child = LoadObject<UContentTestProfile>(nullptr, TEXT("/Game/Profiles/PF_Test_Child.PF_Test_Child"));
	ASSERT_NE(Child, nullptr);
	EXPECT_EQ(Child->GetName(), TEXT("PF_Test_Child"));
	// The package is named by the part of the path before the dot, the object by the part after
	// it.
	EXPECT_EQ(Child->GetOutermost()->GetName(), TEXT("/Game/Profiles/PF_Test_Child"));
	// StaticFindObject only looks among objects in memory, whereas StaticLoadObject may load; both
	// must give the object already made, not a second copy.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Game/Profiles/PF_Test_Child.PF_Test_Child")), Child);
	EXPECT_EQ(StaticLoadObject(UContentTestProfile::StaticClass(), nullptr, TEXT("/Game/Profiles/PF_Test_Child.PF_Test_Child")), Child);
	// The reference was loaded on demand; values the file leaves out keep the class defaults.
	ASSERT_NE(Child->Parent, nullptr);
	EXPECT_EQ(Child->Parent->GetName(), TEXT("PF_Test_Full"));
	EXPECT_EQ(Child->Count, 3);
	EXPECT_FALSE(Child->bEnabled);
	// Assets stay through collections.
	CollectGarbage();
	// FindObject is used because LoadObject could hide a loss by loading the asset again.
	EXPECT_EQ(FindObject<UContentTestProfile>(nullptr, TEXT("/Game/Profiles/PF_Test_Child.PF_Test_Child")), Child);
}

TEST_F(ContentLoaderTest, AssetOfAnotherClassLoadsButIsNotReturned)
{
	FString Error;
	// The class check comes after loading: the caller gets null and an error, yet the material
	// itself is good and can be fetched as a UMaterial below.
	EXPECT_EQ(FContentLoader::LoadAsset(UStaticMesh::StaticClass(), TEXT("/Kestrane/Materials/M_Test_Red.M_Test_Red"), Error), nullptr);
	EXPECT_TRUE(Error.Contains(TEXT("is a Material, not a StaticMesh"))) << ToUtf8(Error);
	EXPECT_NE(LoadObject<UMaterial>(nullptr, TEXT("/Kestrane/Materials/M_Test_Red.M_Test_Red")), nullptr);
}

TEST_F(ContentLoaderTest, MissingOrMisnamedAssetsGiveNullAndAClearError)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// These fail at different points: no such file, a file whose asset has another name, a path
	// without an object part, and a root the loader doesn't know.
	const FCase Cases[] = {
		{TEXT("/Game/Nowhere/Nothing.Nothing"), TEXT("has no file")},
		{TEXT("/Game/Profiles/PF_Test_Full.Other"), TEXT("names no object")},
		{TEXT("/Game/Profiles/PF_Test_Full"), TEXT("is not an object path")},
		{TEXT("/Elsewhere/Thing.Thing"), TEXT("is under no content root")},
	};
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_EQ(FContentLoader::LoadAsset(UObject::StaticClass(), Case.Path, Error), nullptr) << ToUtf8(FString(Case.Path));
		// The message opens with the path exactly as it was asked for, which tells the reader
		// which request failed.
		EXPECT_TRUE(Error.StartsWith(Case.Path) && Error.Contains(Case.Expected)) << ToUtf8(Error);
	}
	EXPECT_EQ(LoadObject<UMaterial>(nullptr, TEXT("/Game/Nowhere/Nothing.Nothing")), nullptr);
}

TEST_F(ContentLoaderTest, BadFilesGiveOneErrorNamingFileAndFieldAndLeaveNothingBehind)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Field;
		const TCHAR* What;
	};
	// Field is the route to the bad value: "(file)" when the file as a whole is at fault,
	// otherwise names joined by dots, with array indices and quoted map keys in brackets. The two
	// overflow cases fail at different stages. 1e400 is too large even for a double, so the JSON
	// parser rejects it; 1e39 fits a double but not a float, whose limit is about 3.4e38, so the
	// property rejects it.
	const FCase Cases[] = {
		{TEXT("BadJson"), TEXT("(file)"), TEXT("not valid JSON")},
		{TEXT("NumberOverflow"), TEXT("(file)"), TEXT("not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'")},
		{TEXT("NotAnObject"), TEXT("(file)"), TEXT("expected an object")},
		{TEXT("UnknownField"), TEXT("Propertys"), TEXT("unknown field")},
		{TEXT("UnknownClass"), TEXT("Class"), TEXT("unknown class \"NoSuchClass\"")},
		{TEXT("AbstractClass"), TEXT("Class"), TEXT("MaterialInterface is abstract")},
		{TEXT("ActorClass"), TEXT("Class"), TEXT("actors are placed in maps")},
		{TEXT("UnknownProperty"), TEXT("Properties.Colour"), TEXT("Material has no property named Colour")},
		{TEXT("WrongType"), TEXT("Properties.Opacity"), TEXT("expected a number, got the string \"half\"")},
		{TEXT("BadEnum"), TEXT("Properties.BlendMode"), TEXT("EBlendMode has no value named \"BLEND_Glowing\"")},
		{TEXT("OutOfRange"), TEXT("Properties.Small"), TEXT("300 is out of the range of a uint8")},
		{TEXT("FloatOverflow"), TEXT("Properties.Opacity"), TEXT("1e+39 is out of the range of a float")},
		{TEXT("NotInteger"), TEXT("Properties.Count"), TEXT("expected an integer")},
		{TEXT("DeepError"), TEXT("Properties.Layout.Parts[1].Outline[1]"), TEXT("at most 2 numbers, got 3")},
		{TEXT("TooManyNumbers"), TEXT("Properties.Offset"), TEXT("at most 3 numbers, got 4")},
		{TEXT("BadMapKey"), TEXT("Properties.Names[\"three\"]"), TEXT("not a number")},
		{TEXT("TransientProperty"), TEXT("Properties.Scratch"), TEXT("transient")},
		{TEXT("MissingReference"), TEXT("Properties.Parent"), TEXT("\"/Game/Bad/Missing.Missing\" has no file")},
		{TEXT("WrongReferenceClass"), TEXT("Properties.Parent"), TEXT("is a Material, not a ContentTestProfile")},
		{TEXT("WrongMetaClass"), TEXT("Properties.SpawnClass"), TEXT("Material is not a subclass of Actor")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path = FString::Printf(TEXT("/Game/Bad/%s.%s"), Case.Name, Case.Name);
		// The closing colon makes the field match in full: an error at Properties.Layout.Parts[1]
		// would not pass for one at Properties.Layout.Parts[1].Outline[1].
		const FString Prefix = FPaths::ProjectDir() + TEXT("Content/Bad/") + Case.Name + TEXT(".json: ") + Case.Field + TEXT(": ");
		FString Error;
		EXPECT_EQ(FContentLoader::LoadAsset(UObject::StaticClass(), Path, Error), nullptr) << ToUtf8(Path);
		EXPECT_TRUE(Error.StartsWith(Prefix) && Error.Contains(Case.What)) << ToUtf8(Error);
		// A failure in a referenced asset must also be folded into this single line.
		EXPECT_EQ(Error.Find(TEXT("\n")), INDEX_NONE) << ToUtf8(Error);
		// An object created before the error was found must not stay reachable by its path, or a
		// later lookup would return it half filled.
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Path), nullptr) << ToUtf8(Path);
		// Asking again gives null at once, without reading the file again.
		EXPECT_EQ(LoadObject<UObject>(nullptr, *Path), nullptr);
	}
}

TEST_F(ContentLoaderTest, ReferenceCycleIsAnErrorNotARecursion)
{
	FString Error;
	EXPECT_EQ(FContentLoader::LoadAsset(UObject::StaticClass(), TEXT("/Game/Bad/CycleA.CycleA"), Error), nullptr);
	// The error is reported from the asset that was asked for: CycleA fails at its Parent field
	// because CycleB could not finish loading.
	EXPECT_TRUE(Error.Contains(TEXT("CycleA.json: Properties.Parent: \"/Game/Bad/CycleB.CycleB\" did not load"))) << ToUtf8(Error);
	// CycleB was only reached through CycleA, and asking for it directly must fail too instead of
	// returning a leftover.
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("/Game/Bad/CycleB.CycleB")), nullptr);
}

TEST_F(ContentLoaderTest, FindsClassesByPathOrName)
{
	EXPECT_EQ(FContentLoader::FindClass(TEXT("/Script/Engine.Material")), UMaterial::StaticClass());
	EXPECT_EQ(FContentLoader::FindClass(TEXT("Material")), UMaterial::StaticClass());
	EXPECT_EQ(FContentLoader::FindClass(TEXT("ContentTestActor")), AContentTestActor::StaticClass());
	// The bare name finds this class, but a full path must also name the right module, and the
	// class isn't in Engine.
	EXPECT_EQ(FContentLoader::FindClass(TEXT("/Script/Engine.ContentTestActor")), nullptr);
	EXPECT_EQ(FContentLoader::FindClass(TEXT("NoSuchClass")), nullptr);
	EXPECT_EQ(FContentLoader::FindClass(FString()), nullptr);
}

TEST_F(ContentLoaderTest, ScriptClassesLoadFromTheirFilesWithTheirDefaults)
{
	// The file is BP_Test_Actor.json; the suffix _C belongs to the class name only.
	const TCHAR* const ClassPath = TEXT("/Game/Blueprints/BP_Test_Actor.BP_Test_Actor_C");
	UClass* const Class = FContentLoader::FindClass(ClassPath);
	ASSERT_NE(Class, nullptr);
	EXPECT_FALSE(Class->IsNative());
	EXPECT_TRUE(Class->IsChildOf(AContentTestActor::StaticClass()));
	EXPECT_EQ(Class->GetPathName(), FString(ClassPath));
	EXPECT_EQ(FContentLoader::FindClass(ClassPath), Class) << "loaded once";
	EXPECT_EQ(FContentLoader::FindClass(TEXT("/Game/Blueprints/BP_Test_Actor.BP_Test_Actor")), nullptr) << "the class is the name with _C";
	// The cast relies on the class deriving from AContentTestActor, as checked above.
	const AContentTestActor* const Defaults = static_cast<const AContentTestActor*>(Class->GetDefaultObject());
	EXPECT_EQ(Defaults->Speed, 42.0f);
	// The file's 42 must go into the new class's default object only; writing it to the parent's
	// would change every plain AContentTestActor.
	EXPECT_EQ(GetDefault<AContentTestActor>()->Speed, 0.0f) << "the parent keeps its own defaults";

	// Actors of the class start from its defaults, with components of their own.
	AContentTestActor* const Actor = Cast<AContentTestActor>(World->SpawnActor(Class));
	// Cast gives null for a null actor as well as for one of another class, so this covers both a
	// failed spawn and a wrong type.
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->Speed, 42.0f);
	ASSERT_NE(Actor->Profile, nullptr);
	EXPECT_EQ(Actor->Profile->GetName(), FString(TEXT("PF_Test_Full")));
	// Sharing the default object's component would let one actor change the others, so the spawned
	// actor needs its own instance, with itself as owner.
	EXPECT_NE(Actor->Spline, Defaults->Spline);
	EXPECT_EQ(Actor->Spline->GetOwner(), Actor);
	ASSERT_NE(Actor->Mesh->GetStaticMesh(), nullptr);
	EXPECT_EQ(Actor->Mesh->GetStaticMesh()->GetName(), FString(TEXT("SM_Test_Post")));
	// The mesh was set on the script class's component, so the native parent's component must
	// still have none.
	EXPECT_EQ(GetDefault<AContentTestActor>()->Mesh->GetStaticMesh(), nullptr);

	// A class reference in another asset loads it too.
	FString Error;
	const UContentTestProfile* const Spawner = Cast<UContentTestProfile>(FContentLoader::LoadAsset(UContentTestProfile::StaticClass(), TEXT("/Game/Blueprints/PF_Test_SpawnsScriptClass.PF_Test_SpawnsScriptClass"), Error));
	ASSERT_NE(Spawner, nullptr) << ToUtf8(Error);
	// The same pointer as above shows that the reference resolved to the class already loaded.
	EXPECT_EQ(Spawner->SpawnClass.Get(), Class);
}

TEST_F(ContentLoaderTest, BadScriptClassFilesGiveOneErrorAndMakeNoClass)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Field;
		const TCHAR* What;
	};
	// ParentClass must name a native class. That rules out a script class as parent, including the
	// class itself, so BP_ScriptParent and BP_SelfParent give the same error and no chain of
	// script parents can form.
	const FCase Cases[] = {
		{TEXT("BP_BadDefault"), TEXT("Properties.Speed"), TEXT("expected a number")},
		{TEXT("BP_NoParent"), TEXT("ParentClass"), TEXT("missing")},
		{TEXT("BP_BadComponent"), TEXT("Components.Wheel"), TEXT("ContentTestActor has no component named Wheel")},
		{TEXT("BP_ScriptParent"), TEXT("ParentClass"), TEXT("unknown native class")},
		{TEXT("BP_SelfParent"), TEXT("ParentClass"), TEXT("unknown native class")},
		{TEXT("BP_ClassField"), TEXT("Class"), TEXT("a script class has \"ParentClass\", \"Properties\" and \"Components\"")},
	};
	for (const FCase& Case : Cases)
	{
		// BP_NoParent, for example, gives /Game/Bad/BP_NoParent.BP_NoParent_C, while the error
		// names BP_NoParent.json without the suffix.
		const FString Path = FString::Printf(TEXT("/Game/Bad/%s.%s_C"), Case.Name, Case.Name);
		const FString Prefix = FPaths::ProjectDir() + TEXT("Content/Bad/") + Case.Name + TEXT(".json: ") + Case.Field + TEXT(": ");
		FString Error;
		EXPECT_EQ(FContentLoader::LoadAsset(UClass::StaticClass(), Path, Error), nullptr) << ToUtf8(Path);
		EXPECT_TRUE(Error.StartsWith(Prefix) && Error.Contains(Case.What)) << ToUtf8(Error);
		EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Path), nullptr) << ToUtf8(Path);
		// FindClass has no error text to give, so after a failed load it must answer with null, as
		// it does for a missing file below.
		EXPECT_EQ(FContentLoader::FindClass(Path), nullptr) << ToUtf8(Path);
	}
	EXPECT_EQ(FContentLoader::FindClass(TEXT("/Game/Bad/NoSuchFile.NoSuchFile_C")), nullptr);
}
