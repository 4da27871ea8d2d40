/*
 * Builds a world's actors from the JSON of a map file. LoadMap finds and parses the file and
 * checks its outer shape, then passes each entry of "Actors" to LoadActor, which spawns the actor
 * deferred and fills in its properties, components and spline points. One FJsonPropertyReader is
 * shared by all steps and holds the error text. A fault in the file as a whole ends the load
 * before the world is changed, while a bad actor entry is skipped and the rest still load. An
 * editor world finishes each actor at once; a game world finishes them together after the last
 * entry.
 */
#include "Content/MapLoader.h"
#include "Components/ActorComponent.h"
#include "Components/SplineComponent.h"
#include "Content/ContentLoader.h"
#include "ContentLog.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "JsonPropertyReader.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/ScriptStruct.h"

namespace
{
	using Kestrane::Content::FJson;
	using Kestrane::Content::FJsonPropertyReader;

	// CheckFields rejects any key that is not listed here, so a new actor field has to be added to
	// this table as well as to the code that reads it.
	const char* const ActorFields[] = {"Class", "Name", "Location", "Rotation", "Scale", "Properties", "Components", "SplinePoints", "ClosedLoop"};
	const char* const SplinePointFields[] = {"Location", "ArriveTangent", "LeaveTangent", "Type"};

	// An absent field counts as success and leaves OutValue alone, so the caller must put the
	// default in first. A field that is present but malformed fails under its full path, such as
	// "Actors[2].Scale".
	template <typename T>
	bool ReadOptional(FJsonPropertyReader& Reader, const FJson& Object, const char* Field, const FString& FieldPath, T& OutValue)
	{
		const auto Found = Object.find(Field);
		return Found == Object.end() || Reader.ReadStruct(StaticStruct<T>(), &OutValue, *Found, FieldPath + TEXT(".") + FString(Field));
	}

	// The position in Names becomes the enum value, so the table must keep the order of
	// ESplinePointType: "curve" matches entry 1 and gives the type with value 1. An unknown name
	// leaves OutType untouched.
	bool ParsePointType(const FString& Name, ESplinePointType::Type& OutType)
	{
		static const TCHAR* const Names[] = {TEXT("Linear"), TEXT("Curve"), TEXT("Constant"), TEXT("CurveClamped"), TEXT("CurveCustomTangent")};
		for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Names)); ++Index)
		{
			if (Name.Equals(Names[Index], ESearchCase::IgnoreCase))
			{
				OutType = static_cast<ESplinePointType::Type>(Index);
				return true;
			}
		}
		return false;
	}

	// Object must already be known to be a JSON object, because key() throws on the iterators of
	// other JSON types. Both callers test is_object() first.
	bool CheckFields(FJsonPropertyReader& Reader, const FJson& Object, const char* const* Fields, int32 NumFields, const FString& FieldPath)
	{
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			bool bKnown = false;
			for (int32 Index = 0; Index < NumFields; ++Index)
			{
				bKnown |= It.key() == Fields[Index];
			}
			if (!bKnown)
			{
				return Reader.Fail(FieldPath + TEXT(".") + FString(It.key()), TEXT("unknown field"));
			}
		}
		return true;
	}

	// Either field may come alone: "ClosedLoop" by itself keeps the points the component already
	// has, while "SplinePoints" replaces them all. Each edit passes false to hold back the
	// spline's update, so every successful path that changed something must end in UpdateSpline.
	bool ReadSplinePoints(FJsonPropertyReader& Reader, AActor* Actor, const FJson& Entry, const FString& FieldPath)
	{
		const auto Points = Entry.find("SplinePoints");
		const auto ClosedLoop = Entry.find("ClosedLoop");
		if (Points == Entry.end() && ClosedLoop == Entry.end())
		{
			return true;
		}
		USplineComponent* Spline = Actor->FindComponentByClass<USplineComponent>();
		if (Spline == nullptr)
		{
			return Reader.Fail(FieldPath + (Points != Entry.end() ? TEXT(".SplinePoints") : TEXT(".ClosedLoop")), FString::Printf(TEXT("%s has no spline component"), *Actor->GetClass()->GetName()));
		}
		if (ClosedLoop != Entry.end())
		{
			if (!ClosedLoop->is_boolean())
			{
				return Reader.Fail(FieldPath + TEXT(".ClosedLoop"), TEXT("expected true or false, got ") + FJsonPropertyReader::DescribeJson(*ClosedLoop));
			}
			Spline->SetClosedLoop(ClosedLoop->get<bool>(), false);
		}
		if (Points == Entry.end())
		{
			// Needed on this early return as well, since SetClosedLoop above held its update back.
			Spline->UpdateSpline();
			return true;
		}
		const FString PointsPath = FieldPath + TEXT(".SplinePoints");
		if (!Points->is_array())
		{
			return Reader.Fail(PointsPath, TEXT("expected an array of points, got ") + FJsonPropertyReader::DescribeJson(*Points));
		}
		// With the old points gone, the point added in round Index also has that index in the
		// spline, which the tangent and type calls below rely on.
		Spline->ClearSplinePoints(false);
		for (int32 Index = 0; Index < static_cast<int32>(Points->size()); ++Index)
		{
			const FJson& Point = (*Points)[Index];
			const FString PointPath = FString::Printf(TEXT("%s[%d]"), *PointsPath, Index);
			FVector Location(0.0f, 0.0f, 0.0f);
			// A point that is not an object is read as a bare location, such as [0, 100, 0], and
			// gets neither tangents nor a type from the file.
			if (!Point.is_object())
			{
				if (!Reader.ReadStruct(TBaseStructure<FVector>::Get(), &Location, Point, PointPath))
				{
					return false;
				}
				Spline->AddSplinePoint(Location, ESplineCoordinateSpace::Local, false);
				continue;
			}
			if (!CheckFields(Reader, Point, SplinePointFields, UE_ARRAY_COUNT(SplinePointFields), PointPath))
			{
				return false;
			}
			// ReadOptional accepts a missing field, so without this test a point lacking its
			// location would quietly land at the origin.
			if (!Point.contains("Location"))
			{
				return Reader.Fail(PointPath + TEXT(".Location"), TEXT("missing"));
			}
			FVector Arrive(0.0f, 0.0f, 0.0f), Leave(0.0f, 0.0f, 0.0f);
			if (!ReadOptional(Reader, Point, "Location", PointPath, Location) || !ReadOptional(Reader, Point, "ArriveTangent", PointPath, Arrive)
				|| !ReadOptional(Reader, Point, "LeaveTangent", PointPath, Leave))
			{
				return false;
			}
			Spline->AddSplinePoint(Location, ESplineCoordinateSpace::Local, false);
			// Presence is tested, not the value, so a tangent given as [0, 0, 0] is still applied.
			// With only ArriveTangent [100, 0, 0] present, both sides get (100, 0, 0).
			const bool bArrive = Point.contains("ArriveTangent"), bLeave = Point.contains("LeaveTangent");
			if (bArrive || bLeave)
			{
				// One tangent given: the point is smooth, both sides the same.
				Spline->SetTangentsAtSplinePoint(Index, bArrive ? Arrive : Leave, bLeave ? Leave : Arrive, ESplineCoordinateSpace::Local, false);
			}
			// Set after the tangents, so a type named in the file is the last change made to the
			// point.
			if (const auto Type = Point.find("Type"); Type != Point.end())
			{
				ESplinePointType::Type PointType = ESplinePointType::Curve;
				if (!Type->is_string() || !ParsePointType(FString(Type->get<std::string>()), PointType))
				{
					return Reader.Fail(PointPath + TEXT(".Type"), TEXT("expected Linear, Curve, Constant, CurveClamped or CurveCustomTangent, got ") + FJsonPropertyReader::DescribeJson(*Type));
				}
				Spline->SetSplinePointType(Index, PointType, false);
			}
		}
		Spline->UpdateSpline();
		return true;
	}

	// Values are written first and registration is renewed afterwards, for just the components the
	// entry names. If ReadSubobjects fails, nothing is registered again, and LoadActor destroys
	// the actor.
	bool ReadComponents(FJsonPropertyReader& Reader, AActor* Actor, const FJson& Entry, const FString& FieldPath)
	{
		const auto Components = Entry.find("Components");
		if (Components == Entry.end())
		{
			return true;
		}
		const FString ComponentsPath = FieldPath + TEXT(".Components");
		if (!Reader.ReadSubobjects(Actor, *Components, ComponentsPath))
		{
			return false;
		}
		for (auto It = Components->begin(); It != Components->end(); ++It)
		{
			UObject* Component = Actor->GetDefaultSubobjectByName(FName(*FString(It.key())));
			// Registered at spawning: register again so rendering and collision see the new values (a mesh, say).
			UActorComponent* ActorComponent = Cast<UActorComponent>(Component);
			// A named subobject that is not an actor component, or one that is not registered at
			// this moment, is left as it is.
			if (ActorComponent != nullptr && ActorComponent->IsRegistered())
			{
				ActorComponent->UnregisterComponent();
				ActorComponent->RegisterComponent();
			}
		}
		return true;
	}

	/** An actor of the map whose spawn is still to be finished. */
	struct FLoadedActor
	{
		AActor* Actor = nullptr;
		// Kept beside the actor because finishing the spawn takes the transform a second time.
		FTransform Transform;
	};

	/**
	 * Spawns one actor entry deferred, with its values, and adds it to OutLoaded; false (with the reader's
	 * error, and nothing left in the world) for a bad one. An editor-only class in a game world
	 * is left out without a word, as a cooked game leaves it out.
	 */
	bool LoadActor(FJsonPropertyReader& Reader, UWorld* World, const FJson& Entry, const FString& FieldPath, TArray<FLoadedActor>& OutLoaded)
	{
		if (!Entry.is_object())
		{
			return Reader.Fail(FieldPath, TEXT("expected an actor object, got ") + FJsonPropertyReader::DescribeJson(Entry));
		}
		if (!CheckFields(Reader, Entry, ActorFields, UE_ARRAY_COUNT(ActorFields), FieldPath))
		{
			return false;
		}
		const auto ClassField = Entry.find("Class");
		if (ClassField == Entry.end() || !ClassField->is_string())
		{
			return Reader.Fail(FieldPath + TEXT(".Class"), ClassField == Entry.end() ? FString(TEXT("missing")) : TEXT("expected a class path or name, got ") + FJsonPropertyReader::DescribeJson(*ClassField));
		}
		const FString ClassName(ClassField->get<std::string>());
		UClass* Class = FContentLoader::FindClass(ClassName);
		if (Class == nullptr)
		{
			return Reader.Fail(FieldPath + TEXT(".Class"), FString::Printf(TEXT("unknown class \"%s\""), *ClassName));
		}
		if (!Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			return Reader.Fail(FieldPath + TEXT(".Class"), FString::Printf(TEXT("%s is not an actor class that can be spawned"), *Class->GetName()));
		}
		// Comes before the name and transform are read, so errors in those fields of a left-out
		// entry are not reported. Its keys and class have been checked by now.
		if (World->IsGameWorld() && Class->GetDefaultObject<AActor>()->IsEditorOnly())
		{
			return true;
		}
		FActorSpawnParameters Parameters;
		// Without a "Name" field Parameters.Name stays None, which the failure message below uses
		// to choose its wording.
		if (const auto Name = Entry.find("Name"); Name != Entry.end())
		{
			if (!Name->is_string() || Name->get<std::string>().empty())
			{
				return Reader.Fail(FieldPath + TEXT(".Name"), TEXT("expected a name, got ") + FJsonPropertyReader::DescribeJson(*Name));
			}
			Parameters.Name = FName(*FString(Name->get<std::string>()));
		}
		// These are the values an entry gets for the transform fields it omits: origin, no
		// rotation, scale 1. They are read before the spawn, so a bad one leaves no actor to
		// remove.
		FVector Location(0.0f, 0.0f, 0.0f), Scale(1.0f, 1.0f, 1.0f);
		FRotator Rotation(0.0f, 0.0f, 0.0f);
		if (!ReadOptional(Reader, Entry, "Location", FieldPath, Location) || !ReadOptional(Reader, Entry, "Rotation", FieldPath, Rotation)
			|| !ReadOptional(Reader, Entry, "Scale", FieldPath, Scale))
		{
			return false;
		}
		const FTransform Transform(Rotation, Location, Scale);
		Parameters.OverrideLevel = World->PersistentLevel;
		Parameters.bDeferConstruction = true;
		AActor* Actor = World->SpawnActor(Class, &Transform, Parameters);
		if (Actor == nullptr)
		{
			return Reader.Fail(FieldPath + (Parameters.Name.IsNone() ? FString() : FString(TEXT(".Name"))),
				Parameters.Name.IsNone() ? FString(TEXT("the actor could not be spawned")) : FString::Printf(TEXT("the name %s is taken in the level"), *Parameters.Name.ToString()));
		}
		const auto Properties = Entry.find("Properties");
		// The && chain stops at the first failure and fixes the order: the actor's own properties,
		// then its components, then the spline points, which therefore go to a spline that already
		// has its values from "Components".
		const bool bRead = (Properties == Entry.end() || Reader.ReadProperties(Class, Actor, *Properties, FieldPath + TEXT(".Properties")))
			&& ReadComponents(Reader, Actor, Entry, FieldPath) && ReadSplinePoints(Reader, Actor, Entry, FieldPath);
		if (!bRead)
		{
			// The actor already exists in the world although it was never added to OutLoaded, so
			// it has to be removed here.
			World->DestroyActor(Actor);
			return false;
		}
		OutLoaded.Add({Actor, Transform});
		return true;
	}
}

// False means that the map as a whole could not be read. When single actors were skipped the
// result is still true and OutError holds one line for each, so a caller that wants to know of
// them must look at OutError too.
bool FMapLoader::LoadMap(UWorld* World, const FString& MapPath, FString& OutError)
{
	OutError.Empty();
	// A bare name such as "Arena" becomes "/Game/Maps/Arena"; anything with a slash is used as
	// given.
	const FString Path = MapPath.Contains(TEXT("/")) ? MapPath : TEXT("/Game/Maps/") + MapPath;
	const FString Filename = FContentLoader::GetContentFilename(Path);
	// The reader puts this name in front of every error. A path under no content root has no file
	// name, so the path itself is shown.
	FJsonPropertyReader Reader(Filename.IsEmpty() ? Path : Filename);
	const auto Fail = [&](const FString& Field, const FString& What)
	{
		Reader.Fail(Field, What);
		OutError = Reader.GetError();
		UE_LOG(LogContent, Error, TEXT("%s"), *OutError);
		return false;
	};
	if (World == nullptr)
	{
		return Fail(FString(), TEXT("no world to load the map into"));
	}
	FString Text;
	if (Filename.IsEmpty() || !FPaths::FileExists(Filename) || !FFileHelper::LoadFileToString(Text, *Filename))
	{
		return Fail(FString(), Filename.IsEmpty() ? FString(TEXT("the map path is under no content root (\"/Game/\" or \"/Kestrane/\")")) : FString(TEXT("no such map file")));
	}
	FString PackageName, ObjectName;
	// "/Game/Maps/Arena.Arena" passes for the file Arena, whatever the case, while
	// "/Game/Maps/Arena.Other" is refused. A path without an object name makes SplitObjectPath
	// return false and skips the test.
	if (Kestrane::Content::SplitObjectPath(Path, PackageName, ObjectName) && !FPaths::GetBaseFilename(Filename).Equals(ObjectName, ESearchCase::IgnoreCase))
	{
		return Fail(FString(), FString::Printf(TEXT("the map path names the object %s, but the map holds only %s"), *ObjectName, *FPaths::GetBaseFilename(Filename)));
	}
	FJson Json;
	FString ParseError;
	if (!Kestrane::Content::ParseJson(Text, Json, ParseError))
	{
		return Fail(FString(), ParseError);
	}
	const auto Actors = Json.is_object() ? Json.find("Actors") : Json.end();
	if (!Json.is_object() || Actors == Json.end() || !Actors->is_array())
	{
		return Fail(TEXT("Actors"), TEXT("a map is an object with an array \"Actors\""));
	}
	for (auto It = Json.begin(); It != Json.end(); ++It)
	{
		if (It.key() != "Actors")
		{
			return Fail(FString(It.key()), TEXT("unknown field (a map has \"Actors\")"));
		}
	}

	// The first change to the world: every return above leaves it as it was.
	World->SetMapName(FPaths::GetBaseFilename(Filename));
	// Set before the loop, so an entry can refer by name to actors from entries above it, but not
	// to those further down.
	Reader.ActorLevel = World->PersistentLevel;
	TArray<FLoadedActor> Pending;
	for (int32 Index = 0; Index < static_cast<int32>(Actors->size()); ++Index)
	{
		if (!LoadActor(Reader, World, (*Actors)[Index], FString::Printf(TEXT("Actors[%d]"), Index), Pending))
		{
			UE_LOG(LogContent, Error, TEXT("%s (actor skipped)"), *Reader.GetError());
			OutError += (OutError.IsEmpty() ? FString() : FString(TEXT("\n"))) + Reader.GetError();
		}
		// An editor world finishes each actor as it comes, construction step included, as placing it would.
		if (!World->IsGameWorld() && Pending.Num() > 0)
		{
			const FLoadedActor Entry = Pending.Pop();
			Entry.Actor->PostLoad();
			Entry.Actor->FinishSpawning(Entry.Transform);
		}
	}
	// A game world runs no construction step for a loaded level (it ran when the level was made),
	// and play begins only once every actor of the map exists, in file order. Each actor's
	// PostLoad comes once all of them hold their saved values.
	for (const FLoadedActor& Entry : Pending)
	{
		Entry.Actor->PostLoad();
	}
	for (const FLoadedActor& Entry : Pending)
	{
		Entry.Actor->FinishLoadedSpawning(Entry.Transform);
	}
	// Applies when the map is loaded into a world already in play. Otherwise the actors wait for
	// the world's own BeginPlay, which FEngineLoop::OpenWorld calls after loading.
	if (World->HasBegunPlay())
	{
		for (const FLoadedActor& Entry : Pending)
		{
			Entry.Actor->DispatchBeginPlay();
		}
	}
	return true;
}
