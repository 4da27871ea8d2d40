#include "Content/ContentLoader.h"

#include "ContentLog.h"
#include "GameFramework/Actor.h"
#include "JsonPropertyReader.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	using Kestrane::Content::FJson;
	using Kestrane::Content::FJsonPropertyReader;
	using Kestrane::Content::SplitObjectPath;

	// Maps the start of a package name to a folder under the project directory: "/Game/Maps/A"
	// becomes Content/Maps/A.json.
	struct FContentRoot
	{
		const TCHAR* MountPoint;
		const TCHAR* Folder;
	};

	const FContentRoot ContentRoots[] = {
		{TEXT("/Kestrane/"), TEXT("Plugins/Kestrane/Content/")},
		{TEXT("/Game/"), TEXT("Content/")},
	};

	/** Paths being loaded right now (a reference back to one is a cycle) and paths whose files had errors (reported once). */
	struct FLoadState
	{
		TArray<FString> InProgress;
		TArray<FString> Failed;
	};

	FLoadState& GetLoadState()
	{
		static FLoadState State;
		return State;
	}

	/** What the engine's script classes are named: the asset's name and this. */
	const TCHAR* const ScriptClassSuffix = TEXT("_C");

	/**
	 * The script class of a class file ({ "ParentClass": native class, "Properties": defaults,
	 * "Components": defaults of its default subobjects by name}): a child of the parent whose class
	 * default object takes the values. They are read onto a transient object of the parent first,
	 * so a file with errors makes no class.
	 */
	template <typename FailType>
	UObject* LoadScriptClass(const FJson& Json, FJsonPropertyReader& Reader, const FString& PackageName, const FString& ClassName, const FailType& Fail, UObject*& Staging, const FString& Path)
	{
		const auto ParentField = Json.find("ParentClass");
		if (ParentField == Json.end() || !ParentField->is_string())
		{
			return Fail(TEXT("ParentClass"), ParentField == Json.end() ? FString(TEXT("missing")) : TEXT("expected a class path or name, got ") + FJsonPropertyReader::DescribeJson(*ParentField));
		}
		const FString ParentName(ParentField->get<std::string>());
		FLoadState& State = GetLoadState();
		// A parent path back to this file would load it again from within itself.
		State.InProgress.Add(Path);
		UClass* Parent = FContentLoader::FindClass(ParentName);
		State.InProgress.RemoveSingle(Path);
		if (Parent == nullptr || !Parent->IsNative())
		{
			return Fail(TEXT("ParentClass"), FString::Printf(TEXT("unknown native class \"%s\""), *ParentName));
		}
		const auto Properties = Json.find("Properties");
		const auto Components = Json.find("Components");
		const auto ReadDefaults = [&](UClass* Struct, UObject* Defaults)
		{
			return (Properties == Json.end() || Reader.ReadProperties(Struct, Defaults, *Properties, TEXT("Properties")))
				&& (Components == Json.end() || Reader.ReadSubobjects(Defaults, *Components, TEXT("Components")));
		};
		Staging = NewObject<UObject>(GetTransientPackage(), Parent, NAME_None, RF_Transient);
		State.InProgress.Add(Path);
		const bool bRead = ReadDefaults(Parent, Staging);
		State.InProgress.RemoveSingle(Path);
		if (!bRead)
		{
			return Fail(FString(), FString());
		}
		Staging->MarkPendingKill();
		Staging = nullptr;
		UClass* Class = UClass::CreateScriptClass(Parent, CreatePackage(*PackageName), FName(*ClassName));
		// The same values again, now known to be good; the references they name are loaded already.
		ReadDefaults(Class, Class->GetDefaultObject());
		return Class;
	}

	/**
	 * Loads the asset of an object path. Null with OutReason when it cannot be; bOutLogged tells
	 * that the reason is an error in the asset's own file, which is logged here (once per file).
	 */
	UObject* LoadObjectPath(const FString& Path, FString& OutReason, bool& bOutLogged)
	{
		bOutLogged = false;
		FString PackageName, ObjectName;
		if (!SplitObjectPath(Path, PackageName, ObjectName))
		{
			OutReason = TEXT("is not an object path (\"/Root/Folder/Name.Name\")");
			return nullptr;
		}
		if (UObject* Existing = StaticFindObject(nullptr, nullptr, *Path); Existing && !Existing->IsPendingKill())
		{
			return Existing;
		}
		FLoadState& State = GetLoadState();
		if (State.InProgress.Contains(Path))
		{
			OutReason = TEXT("refers back to itself while it loads");
			return nullptr;
		}
		if (State.Failed.Contains(Path))
		{
			OutReason = TEXT("did not load: its file has errors (reported when it was first read)");
			return nullptr;
		}
		const FString Filename = FContentLoader::GetContentFilename(Path);
		if (Filename.IsEmpty())
		{
			OutReason = TEXT("is under no content root (\"/Kestrane/\" or \"/Game/\")");
			return nullptr;
		}
		// "/Game/Blueprints/BP_Car.BP_Car_C" is the script class that the file BP_Car.json declares.
		const bool bClassPath = ObjectName.EndsWith(ScriptClassSuffix, ESearchCase::CaseSensitive);
		const FString AssetName = bClassPath ? ObjectName.LeftChop(FCString::Strlen(ScriptClassSuffix)) : ObjectName;
		if (!FPaths::GetBaseFilename(Filename).Equals(AssetName, ESearchCase::IgnoreCase))
		{
			OutReason = FString::Printf(TEXT("names no object of %s, which holds only %s"), *Filename, *FPaths::GetBaseFilename(Filename));
			return nullptr;
		}
		FString Text;
		if (!FPaths::FileExists(Filename) || !FFileHelper::LoadFileToString(Text, *Filename))
		{
			OutReason = FString::Printf(TEXT("has no file %s"), *Filename);
			return nullptr;
		}

		FJsonPropertyReader Reader(Filename);
		UObject* Staging = nullptr;
		const auto Fail = [&](const FString& Field, const FString& What) -> UObject*
		{
			if (!What.IsEmpty())
			{
				Reader.Fail(Field, What);
			}
			if (Staging != nullptr)
			{
				Staging->MarkPendingKill();
			}
			UE_LOG(LogContent, Error, TEXT("%s"), *Reader.GetError());
			State.Failed.Add(Path);
			OutReason = Reader.GetError();
			bOutLogged = true;
			return nullptr;
		};

		FJson Json;
		FString ParseError;
		if (!Kestrane::Content::ParseJson(Text, Json, ParseError))
		{
			return Fail(FString(), ParseError);
		}
		if (!Json.is_object())
		{
			return Fail(FString(), TEXT("expected an object with \"Class\" and \"Properties\", got ") + FJsonPropertyReader::DescribeJson(Json));
		}
		const char* const KindField = bClassPath ? "ParentClass" : "Class";
		for (auto It = Json.begin(); It != Json.end(); ++It)
		{
			if (It.key() != KindField && It.key() != "Properties" && !(bClassPath && It.key() == "Components"))
			{
				const TCHAR* const Expected = bClassPath ? TEXT("a script class has \"ParentClass\", \"Properties\" and \"Components\"") : TEXT("an asset has \"Class\" and \"Properties\"");
				return Fail(FString(It.key()), FString::Printf(TEXT("unknown field (%s)"), Expected));
			}
		}
		if (bClassPath)
		{
			return LoadScriptClass(Json, Reader, PackageName, ObjectName, Fail, Staging, Path);
		}
		const auto ClassField = Json.find("Class");
		if (ClassField == Json.end() || !ClassField->is_string())
		{
			return Fail(TEXT("Class"), ClassField == Json.end() ? FString(TEXT("missing")) : TEXT("expected a class path or name, got ") + FJsonPropertyReader::DescribeJson(*ClassField));
		}
		const FString ClassName(ClassField->get<std::string>());
		UClass* Class = FContentLoader::FindClass(ClassName);
		if (Class == nullptr)
		{
			return Fail(TEXT("Class"), FString::Printf(TEXT("unknown class \"%s\""), *ClassName));
		}
		if (Class->HasAnyClassFlags(CLASS_Abstract))
		{
			return Fail(TEXT("Class"), FString::Printf(TEXT("%s is abstract"), *Class->GetName()));
		}
		if (Class->IsChildOf(AActor::StaticClass()))
		{
			return Fail(TEXT("Class"), FString::Printf(TEXT("%s is an actor class: actors are placed in maps"), *Class->GetName()));
		}

		// Values go onto a transient stand-in first, so a file with errors leaves nothing at its path.
		Staging = NewObject<UObject>(GetTransientPackage(), Class, NAME_None, RF_Transient);
		const auto Properties = Json.find("Properties");
		if (Properties != Json.end())
		{
			State.InProgress.Add(Path);
			const bool bRead = Reader.ReadProperties(Class, Staging, *Properties, TEXT("Properties"));
			State.InProgress.RemoveSingle(Path);
			if (!bRead)
			{
				return Fail(FString(), FString());
			}
		}

		UPackage* Package = CreatePackage(*PackageName);
		UObject* Loaded = NewObject<UObject>(Package, Class, FName(*ObjectName), RF_Public | RF_Standalone | RF_WasLoaded | RF_LoadCompleted, Staging);
		Staging->MarkPendingKill();
		Loaded->AddToRoot();
		Loaded->PostLoad();
		return Loaded;
	}

	/** LoadObject and StaticLoadObject reach the content files through this, from the moment the Engine library loads. */
	struct FInstallLoadHook
	{
		FInstallLoadHook()
		{
			// Outer is ignored, so the path must be complete. The error text can be dropped
			// because LoadAsset fails only with the error already in the log.
			SetLoadObjectHook([](UClass* Class, UObject* Outer, const FString& Path)
			{
				FString Error;
				return FContentLoader::LoadAsset(Class, Path, Error);
			});
		}
	} InstallLoadHook;
}

namespace Kestrane::Content
{
	// Resolves a reference found inside another asset. It logs nothing itself: the reason goes
	// back to the property reader, which puts the file and field in front. An error in the
	// referenced file is already in the log, so only a short note is passed on.
	UObject* LoadReferencedObject(UClass* Class, const FString& Path, FString& OutReason)
	{
		bool bLogged = false;
		UObject* Object = LoadObjectPath(Path, OutReason, bLogged);
		if (Object == nullptr)
		{
			if (bLogged)
			{
				OutReason = TEXT("did not load: its file has errors");
			}
			return nullptr;
		}
		if (Class != nullptr && !Object->IsA(Class))
		{
			OutReason = FString::Printf(TEXT("is a %s, not a %s"), *Object->GetClass()->GetName(), *Class->GetName());
			return nullptr;
		}
		return Object;
	}
}

FString FContentLoader::GetContentFilename(const FString& Path)
{
	// A ".." could name a file outside the content folders, so such a path gets no filename.
	if (Path.Contains(TEXT(":")) || Path.Contains(TEXT("..")) || Path.Contains(TEXT("\\")))
	{
		return FString();
	}
	FString PackageName, ObjectName;
	// A bare package name is accepted too: "/Game/A" and "/Game/A.A" give the same filename.
	if (!SplitObjectPath(Path, PackageName, ObjectName))
	{
		PackageName = Path;
	}
	for (const FContentRoot& Root : ContentRoots)
	{
		const FString MountPoint(Root.MountPoint);
		if (PackageName.StartsWith(MountPoint, ESearchCase::CaseSensitive) && PackageName.Len() > MountPoint.Len())
		{
			return FPaths::ProjectDir() + Root.Folder + PackageName.Mid(MountPoint.Len()) + TEXT(".json");
		}
	}
	return FString();
}

UObject* FContentLoader::LoadAsset(UClass* Class, const FString& Path, FString& OutError)
{
	FString Reason;
	bool bLogged = false;
	UObject* Object = LoadObjectPath(Path, Reason, bLogged);
	if (Object == nullptr)
	{
		// A logged reason already names the file and field. The others are sentence ends such as
		// "has no file ..." and need the path in front.
		OutError = bLogged ? Reason : FString::Printf(TEXT("%s: %s"), *Path, *Reason);
		if (!bLogged)
		{
			UE_LOG(LogContent, Error, TEXT("%s"), *OutError);
		}
		return nullptr;
	}
	if (Class != nullptr && !Object->IsA(Class))
	{
		OutError = FString::Printf(TEXT("%s: is a %s, not a %s"), *Path, *Object->GetClass()->GetName(), *Class->GetName());
		UE_LOG(LogContent, Error, TEXT("%s"), *OutError);
		return nullptr;
	}
	OutError.Empty();
	return Object;
}

UClass* FContentLoader::FindClass(const FString& ClassPathOrName)
{
	if (ClassPathOrName.IsEmpty())
	{
		return nullptr;
	}
	const bool bPath = ClassPathOrName.StartsWith(TEXT("/"), ESearchCase::CaseSensitive);
	if (UClass* Found = static_cast<UClass*>(StaticFindObject(UClass::StaticClass(), bPath ? nullptr : ANY_PACKAGE, *ClassPathOrName, true)))
	{
		return Found;
	}
	// A script class of the content ("/Game/Blueprints/BP_Car.BP_Car_C") loads from its file.
	if (!bPath || !ClassPathOrName.EndsWith(ScriptClassSuffix, ESearchCase::CaseSensitive) || GetContentFilename(ClassPathOrName).IsEmpty())
	{
		return nullptr;
	}
	FString Reason;
	bool bLogged = false;
	UObject* Loaded = LoadObjectPath(ClassPathOrName, Reason, bLogged);
	if (Loaded == nullptr && !bLogged)
	{
		UE_LOG(LogContent, Error, TEXT("%s: %s"), *ClassPathOrName, *Reason);
	}
	return Cast<UClass>(Loaded);
}
