/*
 * Loads small JSON maps from the test data into a game or an editor world and checks which actors
 * arrive, in what order, with what values and with what error text. The tests call
 * FMapLoader::LoadMap on the fixture's World and then walk that world with an actor iterator, so
 * array positions stand for file order. AContentTestActor is the probe: its hooks record what they
 * saw at construction, PostLoad and BeginPlay, and the tests read those records afterwards.
 * Failure has two levels: a bad actor costs only itself and LoadMap still returns true, while a
 * bad map file returns false and spawns nothing.
 */
#include "Content/MapLoader.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "ContentTestActor.h"
#include "ContentTestEditorOnlyActor.h"
#include "ContentTestFixture.h"
#include "Engine/HitResult.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"

class MapLoaderTest : public FContentWorldTest
{
protected:
	// Skipped actors leave no gap in this array, so an index here can be lower than the index the
	// same actor has in the file and in error texts.
	TArray<AActor*> LoadedActors() const
	{
		TArray<AActor*> Actors;
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			Actors.Add(*It);
		}
		return Actors;
	}
};

TEST_F(MapLoaderTest, SpawnsActorsInFileOrderWithTransformPropertiesComponentsAndSplines)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("/Game/Maps/TestMap"), Error)) << ToUtf8(Error);
	EXPECT_TRUE(Error.IsEmpty()) << ToUtf8(Error);
	EXPECT_EQ(World->GetMapName(), TEXT("TestMap"));
	const TArray<AActor*> Actors = LoadedActors();
	// The editor world gets five actors from this same file, with the editor-only one at index 1.
	// Here it is left out, so what follows it moves down by one: the closed loop is at 2 here and
	// at 3 there.
	ASSERT_EQ(Actors.Num(), 4);

	AContentTestActor* Road = Cast<AContentTestActor>(Actors[0]);
	ASSERT_NE(Road, nullptr);
	EXPECT_EQ(Road->GetName(), TEXT("Road_Main"));
	EXPECT_EQ(Road->GetLevel(), World->PersistentLevel);
	EXPECT_NEAR(Road->GetActorLocation().Y, 200.0f, 1e-3f);
	EXPECT_NEAR(Road->GetActorRotation().Yaw, 90.0f, 1e-3f);
	EXPECT_NEAR(Road->GetActorScale3D().X, 2.0f, 1e-6f);
	EXPECT_NEAR(Road->Speed, 80.0f, 1e-6f);
	ASSERT_NE(Road->Profile, nullptr);
	EXPECT_EQ(Road->Profile->GetName(), TEXT("PF_Test_Child"));
	ASSERT_NE(Road->Mesh->GetStaticMesh(), nullptr);
	EXPECT_EQ(Road->Mesh->GetStaticMesh()->GetName(), TEXT("SM_Test_Post"));
	// A game world runs no construction step for a loaded map, and play began once the whole map
	// (without its editor-only actor) was there.
	EXPECT_EQ(Road->PointsAtConstruction, -1);
	EXPECT_TRUE(Road->HasActorBegunPlay());
	EXPECT_EQ(Road->ActorsAtBeginPlay, 4);
	// PostLoad came with the saved values, once the whole map was there, before play.
	EXPECT_EQ(Road->PointsAtPostLoad, 3);
	EXPECT_EQ(Road->ActorsAtPostLoad, 4);
	// False is also the field's starting value, so this line proves nothing alone. The point count
	// of 3 above, which starts at -1, shows that PostLoad really ran.
	EXPECT_FALSE(Road->bBegunPlayAtPostLoad);

	// Points are relative to the actor; tangents make a custom-tangent point; a plain location is a Curve point.
	USplineComponent* Spline = Road->Spline;
	ASSERT_EQ(Spline->GetNumberOfSplinePoints(), 3);
	const FVector Local = Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::Local);
	EXPECT_NEAR(Local.X, 1000.0f, 1e-3f);
	EXPECT_NEAR(Local.Y, 0.0f, 1e-3f);
	EXPECT_EQ(Spline->GetSplinePointType(0), ESplinePointType::Curve);
	EXPECT_EQ(Spline->GetSplinePointType(1), ESplinePointType::CurveCustomTangent);
	EXPECT_EQ(Spline->GetSplinePointType(2), ESplinePointType::Linear);
	// Arrive and leave differ (500 and 800), so writing one tangent to both sides of the point
	// would fail here.
	EXPECT_NEAR(Spline->GetArriveTangentAtSplinePoint(1, ESplineCoordinateSpace::Local).Y, 500.0f, 1e-3f);
	EXPECT_NEAR(Spline->GetLeaveTangentAtSplinePoint(1, ESplineCoordinateSpace::Local).Y, 800.0f, 1e-3f);
	// World (100, 200, 30) + yaw 90 and scale 2 of local (1000, 0, 0).
	const FVector WorldPoint = Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World);
	// Traced: scale 2 makes (1000, 0, 0) into (2000, 0, 0), yaw 90 turns that to (0, 2000, 0), and
	// adding the actor's location gives (100, 2200, 30).
	EXPECT_NEAR(WorldPoint.X, 100.0f, 1e-2f);
	EXPECT_NEAR(WorldPoint.Y, 2200.0f, 1e-2f);

	ACameraActor* Camera = Cast<ACameraActor>(Actors[1]);
	ASSERT_NE(Camera, nullptr);
	EXPECT_NEAR(Camera->GetCameraComponent()->FieldOfView, 70.0f, 1e-6f);
	EXPECT_NEAR(Camera->GetActorRotation().Pitch, -20.0f, 1e-3f);

	AContentTestActor* Loop = Cast<AContentTestActor>(Actors[2]);
	ASSERT_NE(Loop, nullptr);
	EXPECT_TRUE(Loop->Spline->IsClosedLoop());
	EXPECT_EQ(Loop->Spline->GetNumberOfSplinePoints(), 3);
	EXPECT_TRUE(Loop->HasActorBegunPlay());

	// A mesh set on a component through the map collides at once.
	AStaticMeshActor* Ground = Cast<AStaticMeshActor>(Actors[3]);
	ASSERT_NE(Ground, nullptr);
	ASSERT_NE(Ground->GetStaticMeshComponent()->GetStaticMesh(), nullptr);
	FHitResult Hit;
	// The trace runs straight down through (300, 300). No tick happens between the load and this
	// line, so the collision has to exist when LoadMap returns.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(300.0f, 300.0f, 1000.0f), FVector(300.0f, 300.0f, -1000.0f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, -50.0f, 0.1f);
}

class MapLoaderEditorTest : public FContentEditorWorldTest
{
};

TEST_F(MapLoaderEditorTest, EditorWorldRunsEachConstructionStepWithTheValuesInPlaceAndKeepsEditorOnlyActors)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("/Game/Maps/TestMap"), Error)) << ToUtf8(Error);
	TArray<AActor*> Actors;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		Actors.Add(*It);
	}
	ASSERT_EQ(Actors.Num(), 5);
	EXPECT_EQ(Actors[1]->GetClass(), AContentTestEditorOnlyActor::StaticClass());
	AContentTestActor* Road = Cast<AContentTestActor>(Actors[0]);
	ASSERT_NE(Road, nullptr);
	EXPECT_NE(Road->Profile, nullptr);
	// Both pointers start as null, so this equality has a meaning only together with the non-null
	// check before it.
	EXPECT_EQ(Road->ProfileAtConstruction, Road->Profile);
	EXPECT_EQ(Road->PointsAtConstruction, 3);
	EXPECT_EQ(Road->PointsAtPostLoad, 3);
	// The game world gives 4 here. The road is first in the file, so a count of 1 means its
	// PostLoad ran before the second actor was added to the level.
	EXPECT_EQ(Road->ActorsAtPostLoad, 1) << "an editor world finishes each actor as it comes";
	EXPECT_EQ(Cast<AContentTestActor>(Actors[3])->PointsAtConstruction, 3);
	EXPECT_FALSE(Road->HasActorBegunPlay());
}

TEST_F(MapLoaderTest, ShortMapNameLooksInTheMapsFolder)
{
	FString Error;
	EXPECT_TRUE(FMapLoader::LoadMap(World, TEXT("TestMap"), Error)) << ToUtf8(Error);
	EXPECT_EQ(World->GetMapName(), TEXT("TestMap"));
	EXPECT_EQ(LoadedActors().Num(), 4);
}

TEST_F(MapLoaderTest, BadActorsAreSkippedWithOneErrorEachAndTheRestLoads)
{
	FString Error;
	// The part after the dot is accepted when it repeats the map's name; TestMap.Other in the
	// malformed-map cases is refused. The result is true although most of the file's actors are
	// bad.
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("/Game/Maps/BadActors.BadActors"), Error));
	const TArray<AActor*> Actors = LoadedActors();
	ASSERT_EQ(Actors.Num(), 1);
	EXPECT_EQ(Actors[0]->GetName(), TEXT("Good"));

	TArray<FString> Lines;
	Error.ParseIntoArray(Lines, TEXT("\n"));
	const FString File = FPaths::ProjectDir() + TEXT("Content/Maps/BadActors.json: ");
	// Each entry is only the start of a message: the JSON path of the field, then the reason.
	// Index 1 is absent because that is the good actor, whose name entry 7 tries to take again.
	// The key Locaton is spelled this way in the data, so correcting it here would break the
	// match. 1e+39 fits a double but not a float, whose limit is about 3.4e38, so it costs one
	// actor and not the whole file.
	const TCHAR* const Expected[] = {
		TEXT("Actors[0].Class: unknown class \"NoSuchActor\""),
		TEXT("Actors[2].Properties.Speed: expected a number"),
		TEXT("Actors[3].Components.Wheel: ContentTestActor has no component named Wheel"),
		TEXT("Actors[4].SplinePoints[1].Type: expected Linear, Curve"),
		TEXT("Actors[5].SplinePoints: CameraActor has no spline component"),
		TEXT("Actors[6].Class: ContentTestProfile is not an actor class"),
		TEXT("Actors[7].Name: the name Good is taken in the level"),
		TEXT("Actors[8].Properties.Profile: \"/Game/Bad/NoSuchFile.NoSuchFile\" has no file"),
		TEXT("Actors[9].Locaton: unknown field"),
		TEXT("Actors[10].Properties.Spline: holds the default subobject Spline, which content cannot replace or clear"),
		TEXT("Actors[11].Properties.Spline: holds the default subobject Spline"),
		TEXT("Actors[12].Properties.Speed: 1e+39 is out of the range of a float"),
		TEXT("Actors[13].Rotation[1]: -1e+39 is out of the range of a float"),
	};
	// This must be an ASSERT, because the loop below indexes Expected by line number. It also
	// holds each bad actor to a single line, so a message with a line break inside would fail.
	ASSERT_EQ(Lines.Num(), static_cast<int32>(UE_ARRAY_COUNT(Expected))) << ToUtf8(Error);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		EXPECT_TRUE(Lines[Index].StartsWith(File + Expected[Index])) << ToUtf8(Lines[Index]);
	}
}

TEST_F(MapLoaderTest, ActorReferencesNameAnEarlierActorOfTheMap)
{
	FString Error;
	ASSERT_TRUE(FMapLoader::LoadMap(World, TEXT("ActorReferences"), Error));
	const TArray<AActor*> Actors = LoadedActors();
	// Third names an actor that comes after it: it is skipped with an error of its field.
	ASSERT_EQ(Actors.Num(), 3);
	EXPECT_EQ(Cast<AContentTestActor>(Actors[1])->Next, Actors[0]);
	// Index 2 has two meanings here: in this array it is Fourth, in the error text below it is the
	// file's third entry, which was skipped.
	EXPECT_EQ(Actors[2]->GetName(), TEXT("Fourth"));
	EXPECT_TRUE(Error.Contains(TEXT("Actors[2].Properties.Next: \"Fourth\" names no actor of this map listed before it"))) << ToUtf8(Error);
}

TEST_F(MapLoaderTest, MissingOrMalformedMapsLoadNothing)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Expected;
	};
	// 1e400 is beyond even a double (about 1.8e308), so the JSON parser itself rejects the file
	// and no actor is read.
	const FCase Cases[] = {
		{TEXT("/Game/Maps/NoSuchMap"), TEXT("no such map file")},
		{TEXT("/Game/Maps/NotAMap"), TEXT("Actors: a map is an object with an array \"Actors\"")},
		{TEXT("/Elsewhere/Maps/Demo"), TEXT("under no content root")},
		{TEXT("/Game/Bad/BadJson"), TEXT("not valid JSON")},
		{TEXT("/Game/Bad/NumberOverflowMap"), TEXT("NumberOverflowMap.json: (file): not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'")},
		{TEXT("/Game/Maps/TestMap.Other"), TEXT("TestMap.json: (file): the map path names the object Other, but the map holds only TestMap")},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh string for each case, so a message from an earlier case cannot satisfy the check
		// of a later one.
		FString Error;
		EXPECT_FALSE(FMapLoader::LoadMap(World, Case.Path, Error)) << ToUtf8(FString(Case.Path));
		EXPECT_TRUE(Error.Contains(Case.Expected)) << ToUtf8(Error);
	}
	// Checked once after all the failing loads into the same world, so an actor left behind by any
	// of them would show.
	EXPECT_EQ(LoadedActors().Num(), 0);
	// The complaint about NotAMap concerns its content, so that file was found and parsed; even
	// then the world must not take its name.
	EXPECT_NE(World->GetMapName(), TEXT("NotAMap"));
	FString Error;
	// A null world has to be reported through the return value, even with a path that is otherwise
	// good.
	EXPECT_FALSE(FMapLoader::LoadMap(nullptr, TEXT("/Game/Maps/TestMap"), Error));
}
