/*
 * Runs a whole engine loop inside the test process, from command-line switches to the picture on
 * disk, on a small project that SetUp writes. A test may first replace the project files; it then
 * calls Start, changes the world or issues console commands, and calls Loop.Tick once for a frame.
 * Tests of the picture put unlit shapes before a camera, ask for a shot, tick, and read single
 * pixels of the PNG through ReadPng and ColorAt. The exit request, the core ticker and GEngine are
 * shared by the process, so tests that start more than once call Loop.Exit between the starts.
 */
#include "CoreMinimal.h"
#include "Camera/CameraActor.h"
#include "Components/DecalComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/EngineLoop.h"
#include "Engine/Font.h"
#include "Engine/GameInstance.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialShared.h"
#include "Misc/App.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Launch/LoopProjectTest.h"
#include "ProceduralMeshComponent.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "TestGameMode.h"
#include "TestSubsystem.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

#include <png.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace
{
	/** Where the test map's camera stands, looking along +X. */
	const FVector CameraLocation(0.0f, 0.0f, 1000.0f);

	/** A project folder of its own: a descriptor whose default map holds one camera. */
	class EngineLoopTest : public FLoopProjectTest
	{
	protected:
		// Both files only take effect at Start, so a test that needs another map or game mode
		// writes over them first.
		void SetUp() override
		{
			FLoopProjectTest::SetUp();
			Write("Test.uproject", R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/View" })");
			Write("Content/Maps/View.json", R"({ "Actors": [ { "Class": "CameraActor", "Name": "Camera", "Location": [0, 0, 1000] } ] })");
		}

		// Name may hold subfolders. The extension is appended as text rather than replaced, so
		// dots in the name survive: "v1..2" gives "v1..2.png".
		std::filesystem::path ScreenshotPath(const std::string& Name) const { return ProjectDir / "Saved" / "Screenshots" / (Name + ".png"); }
	};

	/** A square of 200 cm around Center (in world space, the component standing at the origin), across X. */
	void SetQuadSection(UProceduralMeshComponent* Mesh, const FVector& Center)
	{
		// The square lies in the plane X = Center.X. For a centre of (500, 0, 1000) its corners
		// are at Y = -100 and 100 and Z = 900 and 1100.
		const FVector Side(0.0f, 100.0f, 0.0f);
		const FVector Up(0.0f, 0.0f, 100.0f);
		const TArray<FVector> Vertices = {Center - Side - Up, Center + Side - Up, Center + Side + Up, Center - Side + Up};
		// Both windings, so the quad faces either way: only where it stands decides what shows.
		const TArray<int32> Triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
		// Section 0 is used every time, so calling this again on the same mesh replaces its
		// geometry instead of adding to it. The empty arrays leave out normals, UVs, colours and
		// tangents, which an unlit material of one colour does not need; the last argument asks
		// for no collision.
		Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, false);
	}

	/** The quad on an actor of its own, drawn unlit in Color. */
	UProceduralMeshComponent* SpawnQuad(UWorld* World, const FVector& Center, const FLinearColor& Color)
	{
		// The component becomes the root and is left at the origin, so Center can be given in
		// world space. Moving the component later shifts the quad by that amount from Center.
		AActor* Actor = World->SpawnActor<AActor>();
		UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Actor, FName(TEXT("Quad")));
		Actor->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		SetQuadSection(Mesh, Center);
		UMaterial* Material = NewObject<UMaterial>(GetTransientPackage());
		Material->BaseColor = Color;
		// Unlit, so that no light or shading alters the colour and tests can compare pixels
		// exactly.
		Material->ShadingModel = MSM_Unlit;
		Mesh->SetMaterial(0, Material);
		return Mesh;
	}

	// Pixels are packed in rows of Width * 4 bytes: in an image 64 wide, pixel (32, 24) starts at
	// byte (24 * 64 + 32) * 4 = 6272. Nothing is checked here, so callers first assert that the
	// image is not empty and pass coordinates inside it.
	FColor ColorAt(const std::vector<uint8>& Pixels, int32 Width, int32 X, int32 Y)
	{
		const uint8* Pixel = &Pixels[(static_cast<size_t>(Y) * Width + X) * 4];
		return FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
	}

	/** The PNG's pixels, top row first, as RGBA bytes; empty when it cannot be read. */
	std::vector<uint8> ReadPng(const std::filesystem::path& Path, int32& OutWidth, int32& OutHeight)
	{
		// libpng's simplified API wants the structure zeroed and its version set before the first
		// call.
		png_image Image{};
		Image.version = PNG_IMAGE_VERSION;
		if (!png_image_begin_read_from_file(&Image, Path.string().c_str()))
		{
			return {};
		}
		// Set between the two read calls: it makes libpng convert whatever the file holds to four
		// bytes a pixel, and PNG_IMAGE_SIZE depends on it. A 64 x 48 image then takes 64 * 48 * 4
		// = 12288 bytes.
		Image.format = PNG_FORMAT_RGBA;
		std::vector<uint8> Pixels(PNG_IMAGE_SIZE(Image));
		// A row stride of 0 means tightly packed rows, top row first, which is the layout ColorAt
		// indexes. No background is needed because the format keeps alpha.
		if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
		{
			return {};
		}
		// The sizes are written only on success; after a failure they keep the caller's values.
		OutWidth = static_cast<int32>(Image.width);
		OutHeight = static_cast<int32>(Image.height);
		return Pixels;
	}
}

// With a fixed step of 0.25 s the ticker sees 0, 0.25 and 0.5 in its three calls, and the world
// ends at 0.75, because the frame in which quit was asked still runs to its end.
TEST_F(EngineLoopTest, RunsFramesInOrderUntilQuitAndKeepsTheGameInstancesSubsystems)
{
	ASSERT_EQ(Start("-nullrhi -FixedDelta=0.25"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	EXPECT_EQ(Loop.GetMapPath(), FString(TEXT("/Game/Maps/View")));
	ASSERT_NE(Loop.GetGameInstance(), nullptr);
	EXPECT_NE(Loop.GetGameInstance()->GetSubsystem<UTestSubsystem>(), nullptr);
	EXPECT_EQ(Loop.GetGameInstance()->GetWorld(), Loop.GetWorld());
	EXPECT_TRUE(Loop.GetWorld()->HasBegunPlay());

	// The core ticker runs first in a frame: it sees the game time of the frame before.
	TArray<float> TimesSeenByTicker;
	// The callback refers to locals of this test, so it must be removed from the shared ticker
	// before they go out of scope.
	const FDelegateHandle Ticker = FTicker::GetCoreTicker().AddTicker(TEXT("EngineLoopTest"), 0.0f, [&](float DeltaTime)
	{
		TimesSeenByTicker.Add(Loop.GetWorld()->GetTimeSeconds());
		if (TimesSeenByTicker.Num() == 3)
		{
			// Asked from inside a frame on purpose: this shows that quit sets a request and does
			// not cut the current frame short.
			Loop.Exec(TEXT("quit"));
		}
		// True keeps the ticker registered for the next frame.
		return true;
	});
	int32 Frames = 0;
	// The limit of 10 frames keeps the test from hanging if quit has no effect.
	while (!IsEngineExitRequested() && Frames < 10)
	{
		Loop.Tick();
		++Frames;
	}
	FTicker::GetCoreTicker().RemoveTicker(Ticker);

	EXPECT_EQ(Frames, 3) << "quit ends the loop after the frame that asked";
	ASSERT_EQ(TimesSeenByTicker.Num(), 3);
	EXPECT_NEAR(TimesSeenByTicker[0], 0.0f, 1e-6f);
	EXPECT_NEAR(TimesSeenByTicker[2], 0.5f, 1e-6f);
	EXPECT_NEAR(Loop.GetWorld()->GetTimeSeconds(), 0.75f, 1e-6f);
}

// The list is split at commas, and the unknown first command does not stop the quit after it.
// Start alone runs neither, so the exit request appears only after the first Tick.
TEST_F(EngineLoopTest, ExecCmdsRunAtTheFirstFrame)
{
	ASSERT_EQ(Start("-nullrhi -ExecCmds=\"NoSuchCommand, quit\""), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	EXPECT_FALSE(IsEngineExitRequested());
	Loop.Tick();
	EXPECT_TRUE(IsEngineExitRequested());
	EXPECT_FALSE(Loop.Exec(TEXT("NoSuchCommand")));
}

TEST_F(EngineLoopTest, StartingFailsWithAMessageWhenTheProjectOrMapCannotBeOpened)
{
	struct FCase
	{
		const char* Descriptor;
		const char* Switches;
		// A part of the expected error text, enough to tell which name or file was at fault.
		const char* Message;
	};
	// The cases cover a map named by a switch, which takes the place of the default map, a default
	// map that does not exist, a descriptor without one, a descriptor that is not JSON, and a game
	// mode that is unknown or is a class of another kind.
	const FCase Cases[] = {
		{R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/View" })", "NoSuchMap -nullrhi", "/Game/Maps/NoSuchMap"},
		{R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/Gone" })", "-nullrhi", "/Game/Maps/Gone"},
		{R"({ "FileVersion": 3 })", "-nullrhi", "GameDefaultMap"},
		{R"(not json)", "-nullrhi", "Test.uproject"},
		{R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/View", "GlobalDefaultGameMode": "NoSuchGameMode" })", "-nullrhi", "NoSuchGameMode"},
		{R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/View", "GlobalDefaultGameMode": "CameraActor" })", "-nullrhi", "CameraActor is not a game mode"},
	};
	for (const FCase& Case : Cases)
	{
		Write("Test.uproject", Case.Descriptor);
		EXPECT_NE(Start(Case.Switches), 0) << Case.Switches;
		EXPECT_TRUE(Loop.GetError().Contains(UTF8_TO_TCHAR(Case.Message))) << TCHAR_TO_UTF8(*Loop.GetError());
		// Called after a failed Start too, so that the next case starts from a loop that has been
		// shut down.
		Loop.Exit();
	}
}

TEST_F(EngineLoopTest, TheURLChoosesTheGameModeAndBadNetworkArgumentsAreRefused)
{
	// ?game= names the game mode in place of the descriptor's.
	ASSERT_EQ(Start("View?game=TestGameMode -nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	// The short map name is expanded to its full path, and the options after the question mark are
	// no part of it.
	EXPECT_EQ(Loop.GetMapPath(), TEXT("/Game/Maps/View"));
	EXPECT_TRUE(Cast<ATestGameMode>(Loop.GetWorld()->GetAuthGameMode()) != nullptr);
	Loop.Exit();

	// A server's address or ?listen needs the Net module, which this program does not have.
	struct FCase
	{
		const char* Switches;
		const char* Message;
	};
	// Malformed input is refused with its own message: an empty host, a port that is no number,
	// and ports outside 1 to 65535, such as 0 and 70000. Well-formed requests get as far as the
	// missing net driver, and an address given without a port is reported with 7777.
	const FCase Cases[] = {
		{"127.0.0.1:0 -nullrhi", "127.0.0.1:0: not a server address"},
		{"127.0.0.1:70000 -nullrhi", "not a server address"},
		{":7777 -nullrhi", "not a server address"},
		{"localhost:x -nullrhi", "not a server address"},
		{"View?listen -Port=abc -nullrhi", "-Port=abc: not a port"},
		{"View?listen -Port=0 -nullrhi", "-Port=0: not a port"},
		{"View?listen -nullrhi", "Cannot serve /Game/Maps/View: this program has no net driver"},
		{"127.0.0.1 -nullrhi", "Cannot connect to 127.0.0.1:7777: this program has no net driver"},
		{"localhost:7000 -nullrhi", "Cannot connect to localhost:7000"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NE(Start(Case.Switches), 0) << Case.Switches;
		EXPECT_TRUE(Loop.GetError().Contains(UTF8_TO_TCHAR(Case.Message))) << Case.Switches << ": " << TCHAR_TO_UTF8(*Loop.GetError());
		Loop.Exit();
	}
}

// The red quad stands 500 cm ahead and reaches 100 cm to either side, so it covers the centre
// pixel (32, 24) but not the corner. The blue one is only 50 cm behind the camera, where the same
// size would fill far more of the view.
TEST_F(EngineLoopTest, AScreenshotShowsTheFirstCameraViewAndNothingBehindIt)
{
	ASSERT_EQ(Start("-ResX=64 -ResY=48 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	EXPECT_TRUE(FApp::CanEverRender());
	SpawnQuad(Loop.GetWorld(), CameraLocation + FVector(500.0f, 0.0f, 0.0f), FLinearColor(1.0f, 0.0f, 0.0f));
	// Behind the camera and close: it would cover the whole image if the view were mirrored.
	SpawnQuad(Loop.GetWorld(), CameraLocation - FVector(50.0f, 0.0f, 0.0f), FLinearColor(0.0f, 0.0f, 1.0f));

	// Exec only files the request; the picture is written during the next Tick.
	ASSERT_TRUE(Loop.Exec(TEXT("Shot Quad")));
	EXPECT_FALSE(std::filesystem::exists(ScreenshotPath("Quad"))) << "taken when the next frame renders";
	Loop.Tick();

	int32 Width = 0;
	int32 Height = 0;
	const std::vector<uint8> Pixels = ReadPng(ScreenshotPath("Quad"), Width, Height);
	ASSERT_FALSE(Pixels.empty());
	ASSERT_EQ(Width, 64);
	ASSERT_EQ(Height, 48);
	EXPECT_EQ(ColorAt(Pixels, Width, 32, 24), FColor(255, 0, 0, 255));
	const FColor Corner = ColorAt(Pixels, Width, 1, 1);
	EXPECT_NE(Corner, FColor(255, 0, 0, 255)) << "the quad is small in view";
	EXPECT_NE(Corner, FColor(0, 0, 255, 255)) << "nothing behind the camera shows";
}

// Two quads tell the views apart: red stands before the player's start, blue before the map's
// camera. Red at the centre therefore means that the player's view won over the camera placed in
// the map.
TEST_F(EngineLoopTest, WithAGameModeThePlayersCameraIsTheViewAndItsHUDDrawsEveryFrame)
{
	// The player starts far below the map's camera, looking the other way (-X).
	Write("Test.uproject", R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/Play", "GlobalDefaultGameMode": "/Script/EngineTestTypes.TestGameMode" })");
	Write("Content/Maps/Play.json", R"({ "Actors": [
		{ "Class": "CameraActor", "Name": "Camera", "Location": [0, 0, 1000] },
		{ "Class": "PlayerStart", "Name": "Start", "Location": [0, 0, -5000], "Rotation": [0, 180, 0] } ] })");
	ASSERT_EQ(Start("-ResX=64 -ResY=48 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	UWorld* World = Loop.GetWorld();
	ATestGameMode* GameMode = Cast<ATestGameMode>(World->GetAuthGameMode());
	ASSERT_NE(GameMode, nullptr);
	// The game mode is given the short map name, not the full path.
	EXPECT_EQ(GameMode->InitMapName, FString(TEXT("Play")));
	APlayerController* Player = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(Player, nullptr);
	ATestCameraPawn* Pawn = Player->GetPawn<ATestCameraPawn>();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->HasActorBegunPlay());

	// The quad is 500 cm along -X from the start and spans Z from -5050 to -4850, so the start's
	// height of -5000 falls inside it.
	SpawnQuad(World, FVector(-500.0f, 0.0f, -4950.0f), FLinearColor(1.0f, 0.0f, 0.0f));
	SpawnQuad(World, CameraLocation + FVector(500.0f, 0.0f, 0.0f), FLinearColor(0.0f, 0.0f, 1.0f));
	ASSERT_TRUE(Loop.Exec(TEXT("Shot Player")));
	Loop.Tick();
	Loop.Tick();

	int32 Width = 0;
	int32 Height = 0;
	const std::vector<uint8> Pixels = ReadPng(ScreenshotPath("Player"), Width, Height);
	ASSERT_FALSE(Pixels.empty());
	EXPECT_EQ(ColorAt(Pixels, Width, 32, 24), FColor(255, 0, 0, 255)) << "seen from the player's camera, not the map's";

	// Two Ticks have run since Start, hence two draws, and the clip size equals the resolution
	// given in the switches.
	ATestHUD* HUD = Cast<ATestHUD>(Player->GetHUD());
	ASSERT_NE(HUD, nullptr);
	EXPECT_EQ(HUD->Draws, 2);
	EXPECT_EQ(HUD->LastClipX, 64.0f);
	EXPECT_EQ(HUD->LastClipY, 48.0f);
	// ShowHUD is a toggle. The first call hides the HUD, so the count stays at 2 over a frame; the
	// second shows it again and the next frame makes it 3, with the world paused throughout.
	Player->ConsoleCommand(TEXT("ShowHUD"));
	World->SetPaused(true);
	Loop.Tick();
	EXPECT_EQ(HUD->Draws, 2) << "hidden";
	Player->ConsoleCommand(TEXT("ShowHUD"));
	Loop.Tick();
	EXPECT_EQ(HUD->Draws, 3) << "drawn while paused too";

	EXPECT_FALSE(IsEngineExitRequested());
	// A command typed at the player's console reaches the same exit request as Loop.Exec.
	Player->ConsoleCommand(TEXT("quit"));
	EXPECT_TRUE(IsEngineExitRequested());
}

// Takes the same view twice, with and without the UI, and compares pixels inside and outside the
// HUD's panel. The map has no camera and no geometry, only a player start.
TEST_F(EngineLoopTest, AShotWithUIHasTheHUDInItAndOneWithoutDoesNot)
{
	Write("Test.uproject", R"({ "FileVersion": 3, "GameDefaultMap": "/Game/Maps/Play", "GlobalDefaultGameMode": "/Script/EngineTestTypes.TestGameMode" })");
	Write("Content/Maps/Play.json", R"({ "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [0, 0, 0] } ] })");
	ASSERT_EQ(Start("-ResX=128 -ResY=96 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	ASSERT_NE(GEngine, nullptr);
	for (UFont* Font : {GEngine->GetSmallFont(), GEngine->GetMediumFont(), GEngine->GetLargeFont()})
	{
		ASSERT_NE(Font, nullptr);
		EXPECT_NE(Font->GetFace(), nullptr) << "loaded from " << TCHAR_TO_UTF8(*UEngine::GetFontDir());
	}
	EXPECT_LT(GEngine->GetSmallFont()->GetMaxCharHeight(), GEngine->GetMediumFont()->GetMaxCharHeight());
	EXPECT_LT(GEngine->GetMediumFont()->GetMaxCharHeight(), GEngine->GetLargeFont()->GetMaxCharHeight());

	// The second argument asks for the UI. The last one turns off the suffix that would make the
	// file name unique, so the file is found under the name ScreenshotPath builds.
	FScreenshotRequest::RequestScreenshot(TEXT("WithUI"), true, false);
	Loop.Tick();
	FScreenshotRequest::RequestScreenshot(TEXT("WithoutUI"), false, false);
	Loop.Tick();
	int32 Width = 0;
	int32 Height = 0;
	const std::vector<uint8> WithUI = ReadPng(ScreenshotPath("WithUI"), Width, Height);
	const std::vector<uint8> WithoutUI = ReadPng(ScreenshotPath("WithoutUI"), Width, Height);
	ASSERT_FALSE(WithUI.empty());
	ASSERT_FALSE(WithoutUI.empty());
	// The test HUD's white panel covers the top-left quarter (32 x 24); the word on it is black.
	EXPECT_EQ(ColorAt(WithUI, Width, 30, 22), FColor(255, 255, 255, 255));
	EXPECT_NE(ColorAt(WithoutUI, Width, 30, 22), FColor(255, 255, 255, 255));
	// Pixel (80, 60) lies outside the 32 x 24 panel, so the HUD must not have touched it.
	EXPECT_EQ(ColorAt(WithUI, Width, 80, 60), ColorAt(WithoutUI, Width, 80, 60)) << "the rest of the picture is the same";
	// Counts the dark pixels over the whole panel, so the check does not depend on the exact shape
	// or place of the letters.
	int32 Dark = 0;
	for (int32 Y = 0; Y < 24; ++Y)
	{
		for (int32 X = 0; X < 32; ++X)
		{
			Dark += ColorAt(WithUI, Width, X, Y).R < 128 ? 1 : 0;
		}
	}
	EXPECT_GT(Dark, 5) << "the text is drawn on the panel";

	// GetTextSize measures with the fonts the picture is drawn with, in DrawHUD or not.
	AHUD* HUD = Loop.GetGameInstance()->GetFirstLocalPlayerController()->GetHUD();
	ASSERT_NE(HUD, nullptr);
	float TextWidth = 0.0f;
	float TextHeight = 0.0f;
	// Two equal lines at scale 2: the width is that of the widest line, 2 * Medium.X, while the
	// height adds up both lines, 2 * 2 * Medium.Y.
	HUD->GetTextSize(TEXT("HUD\nHUD"), TextWidth, TextHeight, nullptr, 2.0f);
	const FVector2D Medium = GEngine->GetMediumFont()->MeasureText(TEXT("HUD"));
	EXPECT_FLOAT_EQ(TextWidth, 2.0f * Medium.X) << "a null font is the medium font";
	EXPECT_FLOAT_EQ(TextHeight, 4.0f * Medium.Y);
	HUD->GetTextSize(TEXT("HUD"), TextWidth, TextHeight, GEngine->GetSmallFont());
	EXPECT_LT(TextWidth, Medium.X);
}

// The steps build on one another: each starts from the state the one before left, so their order
// matters. Where a step has to undo the previous one first, as "owner hidden" does with the
// component's own flag, it does both in one change.
TEST_F(EngineLoopTest, ThePictureFollowsEachChangeOfAComponent)
{
	ASSERT_EQ(Start("-ResX=32 -ResY=24 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	const FVector InView = CameraLocation + FVector(500.0f, 0.0f, 0.0f);
	UProceduralMeshComponent* Quad = SpawnQuad(Loop.GetWorld(), InView, FLinearColor(1.0f, 0.0f, 0.0f));
	UMaterial* Green = NewObject<UMaterial>(GetTransientPackage());
	Green->BaseColor = FLinearColor(0.0f, 1.0f, 0.0f);
	Green->ShadingModel = MSM_Unlit;
	const FColor Red(255, 0, 0, 255);
	const FColor GreenPixel(0, 255, 0, 255);
	// A marker for "the quad is not seen", not an expected colour: the loop only checks that the
	// pixel is neither red nor green, whatever the background is.
	const FColor None(0, 0, 0, 0);

	// Each step changes one thing; the centre then shows the quad in that colour, or (None) not at all.
	struct FStep
	{
		const char* Name;
		std::function<void()> Change;
		FColor Centre;
	};
	// The lambdas refer to the locals above and run in the loop below, while those are still
	// alive.
	const FStep Steps[] = {
		{"registered", [] {}, Red},
		{"hidden", [&] { Quad->SetVisibility(false); }, None},
		{"shown", [&] { Quad->SetVisibility(true); }, Red},
		{"hidden in game", [&] { Quad->SetHiddenInGame(true); }, None},
		{"owner hidden", [&] { Quad->SetHiddenInGame(false); Quad->GetOwner()->SetActorHiddenInGame(true); }, None},
		{"moved away", [&] { Quad->GetOwner()->SetActorHiddenInGame(false); Quad->SetWorldLocation(FVector(0.0f, 5000.0f, 0.0f)); }, None},
		{"moved back", [&] { Quad->SetWorldLocation(FVector::ZeroVector); }, Red},
		{"section cleared", [&] { Quad->ClearMeshSection(0); }, None},
		{"section made again", [&] { SetQuadSection(Quad, InView); }, Red},
		{"material changed", [&] { Quad->SetMaterial(0, Green); }, GreenPixel},
		{"unregistered", [&] { Quad->UnregisterComponent(); }, None},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		// Every step writes to the same file, so the picture has to be read before the next step
		// replaces it.
		Loop.Exec(FString(TEXT("Shot Step")));
		Loop.Tick();
		int32 Width = 0;
		int32 Height = 0;
		const std::vector<uint8> Pixels = ReadPng(ScreenshotPath("Step"), Width, Height);
		ASSERT_FALSE(Pixels.empty()) << Step.Name;
		const FColor Centre = ColorAt(Pixels, Width, 16, 12);
		if (Step.Centre == None)
		{
			EXPECT_TRUE(Centre != Red && Centre != GreenPixel) << Step.Name;
		}
		else
		{
			EXPECT_EQ(Centre, Step.Centre) << Step.Name;
		}
	}
}

// Shows one kind of component at a time, built by its case's Spawn, and reads a pixel near the
// centre. The cases also differ in order: the first sets the mesh after registering, the others
// before it.
TEST_F(EngineLoopTest, StaticMeshesInstancesAndDecalsShowInTheirMaterialsColour)
{
	ASSERT_EQ(Start("-ResX=32 -ResY=24 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	UWorld* World = Loop.GetWorld();
	const FVector InView = CameraLocation + FVector(500.0f, 0.0f, 0.0f);
	auto MakeMaterial = [](const FLinearColor& Color)
	{
		UMaterial* Material = NewObject<UMaterial>(GetTransientPackage());
		Material->BaseColor = Color;
		Material->ShadingModel = MSM_Unlit;
		return Material;
	};
	// A square of 200 cm across X, in the mesh's own space, red by the mesh's own material.
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	// A reference into the Sections array: adding another section could move the array's storage
	// and leave it dangling.
	FStaticMeshSection& Section = Mesh->Sections.AddDefaulted_GetRef();
	Section.Vertices = {FVector(0.0f, -100.0f, -100.0f), FVector(0.0f, 100.0f, -100.0f), FVector(0.0f, 100.0f, 100.0f), FVector(0.0f, -100.0f, 100.0f)};
	// Both windings again, so the square shows from either side.
	Section.Indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
	Section.Material = MakeMaterial(FLinearColor(1.0f, 0.0f, 0.0f));
	UMaterial* Green = MakeMaterial(FLinearColor(0.0f, 1.0f, 0.0f));

	struct FCase
	{
		const char* Name;
		// Returns the actor so that the loop can destroy it once its picture has been checked.
		std::function<AActor*()> Spawn;
		FColor Centre;
	};
	const FCase Cases[] = {
		{"static mesh", [&]
		{
			AActor* Actor = World->SpawnActor<AActor>();
			UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, FName(TEXT("Mesh")));
			Actor->SetRootComponent(Component);
			Component->SetWorldLocation(InView);
			Component->RegisterComponent();
			Component->SetStaticMesh(Mesh);
			return Actor;
		}, FColor(255, 0, 0, 255)},
		{"override material", [&]
		{
			AActor* Actor = World->SpawnActor<AActor>();
			UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, FName(TEXT("Mesh")));
			Actor->SetRootComponent(Component);
			Component->SetStaticMesh(Mesh);
			// The mesh's own material is red, so green proves that the component's override is the
			// one used.
			Component->SetMaterial(0, Green);
			Component->SetWorldLocation(InView);
			Component->RegisterComponent();
			return Actor;
		}, FColor(0, 255, 0, 255)},
		{"instance", [&]
		{
			// The component stands out of view; its one instance brings the mesh into it.
			AActor* Actor = World->SpawnActor<AActor>();
			UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(Actor, FName(TEXT("Instances")));
			Actor->SetRootComponent(Component);
			Component->SetWorldLocation(InView + FVector(0.0f, 5000.0f, 0.0f));
			Component->SetStaticMesh(Mesh);
			Component->RegisterComponent();
			// The instance's transform is relative to the component: 5000 - 5000 puts it at Y = 0,
			// in front of the camera.
			Component->AddInstance(FTransform(FVector(0.0f, -5000.0f, 0.0f)));
			return Actor;
		}, FColor(255, 0, 0, 255)},
		{"no instance", [&]
		{
			AActor* Actor = World->SpawnActor<AActor>();
			UInstancedStaticMeshComponent* Component = NewObject<UInstancedStaticMeshComponent>(Actor, FName(TEXT("Instances")));
			Actor->SetRootComponent(Component);
			// This component stands in view itself, so a mesh drawn at the component's own place,
			// without any instance, would show up as red.
			Component->SetWorldLocation(InView);
			Component->SetStaticMesh(Mesh);
			Component->RegisterComponent();
			return Actor;
		}, FColor(0, 0, 0, 0)},
		{"decal", [&]
		{
			AActor* Actor = World->SpawnActor<AActor>();
			UDecalComponent* Component = NewObject<UDecalComponent>(Actor, FName(TEXT("Decal")));
			Actor->SetRootComponent(Component);
			// No mesh is in the scene in this case, so the green pixel can only come from the
			// decal itself.
			Component->DecalSize = FVector(50.0f, 100.0f, 100.0f);
			Component->SetDecalMaterial(Green);
			Component->SetWorldLocation(InView);
			Component->RegisterComponent();
			return Actor;
		}, FColor(0, 255, 0, 255)},
	};
	for (const FCase& Case : Cases)
	{
		AActor* Actor = Case.Spawn();
		Loop.Exec(FString(TEXT("Shot Case")));
		Loop.Tick();
		int32 Width = 0;
		int32 Height = 0;
		const std::vector<uint8> Pixels = ReadPng(ScreenshotPath("Case"), Width, Height);
		ASSERT_FALSE(Pixels.empty()) << Case.Name;
		// Beside the centre: off the quads' diagonal, where two triangles meet.
		const FColor Centre = ColorAt(Pixels, Width, 14, 12);
		// All zeros marks the case in which nothing should be drawn; the pixel then only has to
		// differ from the mesh's red.
		if (Case.Centre == FColor(0, 0, 0, 0))
		{
			EXPECT_NE(Centre, FColor(255, 0, 0, 255)) << Case.Name;
		}
		else
		{
			EXPECT_EQ(Centre, Case.Centre) << Case.Name;
		}
		// Without this, the shape would still stand in view and spoil the next case.
		Actor->Destroy();
	}
}

// The command is still accepted under the null RHI, but two further frames leave no file behind.
TEST_F(EngineLoopTest, NullRhiWritesNoScreenshot)
{
	ASSERT_EQ(Start("-nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	EXPECT_FALSE(FApp::CanEverRender());
	ASSERT_TRUE(Loop.Exec(TEXT("Shot Nothing")));
	Loop.Tick();
	Loop.Tick();
	EXPECT_FALSE(std::filesystem::exists(ScreenshotPath("Nothing")));
}

TEST_F(EngineLoopTest, ScreenshotNamesStayInsideTheScreenshotFolder)
{
	ASSERT_EQ(Start("-ResX=8 -ResY=8 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	const std::filesystem::path Outside = ProjectDir / "Outside";
	// The folder has to exist: a name wrongly taken could then really write there, and is_empty
	// would throw on a missing path.
	std::filesystem::create_directories(Outside);
	const std::string Absolute = (Outside / "Abs").string();

	// Each refused name would land in Outside (or higher), were it taken.
	const std::string Refused[] = {Absolute, "../../Outside/Up", "..\\..\\Outside\\Back", "a/../../../Outside/Mixed", "run1/..", "\\\\Outside\\Unc"};
	for (const std::string& Name : Refused)
	{
		SCOPED_TRACE(Name);
		// The capture spans both the command and the frame, so the refusal is seen whichever of
		// them logs it.
		testing::internal::CaptureStderr();
		Loop.Exec(TEXT("Shot ") + FString(UTF8_TO_TCHAR(Name.c_str())));
		Loop.Tick();
		const std::string Log = testing::internal::GetCapturedStderr();
		// A refused name must not stay pending, or a later frame would try it again.
		EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
		EXPECT_NE(Log.find("refused"), std::string::npos) << Log;
		EXPECT_EQ(std::count(Log.begin(), Log.end(), '\n'), 1) << "one line: " << Log;
		EXPECT_EQ(Log.find("Screenshot written"), std::string::npos) << Log;
	}
	EXPECT_TRUE(std::filesystem::is_empty(Outside));
	// Has to come before the accepted names below, since those create this folder.
	EXPECT_FALSE(std::filesystem::exists(ProjectDir / "Saved" / "Screenshots")) << "nothing written at all";

	// Subfolders are made as needed; a name may hold dots that are no ".." part.
	for (const std::string Name : {"run1/x", "run2\\deeper\\y", "v1..2"})
	{
		Loop.Exec(TEXT("Shot ") + FString(UTF8_TO_TCHAR(Name.c_str())));
		// One frame for each name, so that a request is carried out before the next is made.
		Loop.Tick();
	}
	EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("run1/x")));
	EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("run2/deeper/y")));
	EXPECT_TRUE(std::filesystem::exists(ScreenshotPath("v1..2")));
}

TEST_F(EngineLoopTest, TheFrameRateCapSleepsAndKeepsRealFrameTimes)
{
	// Counts only the time this thread spends running. Sleeping adds nothing to it, whereas a wait
	// that spins would add its full length.
	const auto ThreadCpuSeconds = []
	{
		timespec Time{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time);
		return Time.tv_sec + Time.tv_nsec * 1e-9;
	};
	struct FCase
	{
		const char* Switches;
		float Interval;
	};
	// The first case names no cap and expects 60 frames a second. Six frames then take at least
	// 0.1 s, and 0.24 s at 25 frames a second.
	const FCase Cases[] = {{"-nullrhi", 1.0f / 60.0f}, {"-nullrhi -MaxFPS=25", 1.0f / 25.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Switches);
		ASSERT_EQ(Start(Case.Switches), 0) << TCHAR_TO_UTF8(*Loop.GetError());
		constexpr int32 Frames = 6;
		const double WallStart = FPlatformTime::Seconds();
		const double CpuStart = ThreadCpuSeconds();
		double GameTime = 0.0;
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Loop.Tick();
			// The factor 0.999 leaves room for rounding in the timers.
			EXPECT_GE(Loop.GetDeltaSeconds(), Case.Interval * 0.999f) << "frame " << Frame << ": the delta holds the wait";
			GameTime += Loop.GetDeltaSeconds();
		}
		const double Wall = FPlatformTime::Seconds() - WallStart;
		// Without -FixedDelta the world advances by the measured deltas, so their sum must match
		// its clock.
		EXPECT_NEAR(Loop.GetWorld()->GetTimeSeconds(), GameTime, 1e-3) << "game time follows the real deltas";
		EXPECT_GE(Wall, Frames * Case.Interval * 0.999);
		// The wait sleeps: an empty map's frames leave the thread idle for most of the time.
		EXPECT_LT(ThreadCpuSeconds() - CpuStart, 0.5 * Wall);
		Loop.Exit();
	}
}

// The quads stand one behind the other, at 400, 500 and 600 cm. The red one is farthest, so it
// shows only if both nearer ones are really gone.
TEST_F(EngineLoopTest, ComponentsGoneBeforeThePictureLeaveTheOthersInIt)
{
	ASSERT_EQ(Start("-ResX=32 -ResY=24 -FixedDelta=0.1"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	// Meshes are sent to the picture when it is taken: three wait, and two go before it.
	UProceduralMeshComponent* First = SpawnQuad(Loop.GetWorld(), CameraLocation + FVector(500.0f, 0.0f, 0.0f), FLinearColor(0.0f, 0.0f, 1.0f));
	UProceduralMeshComponent* Second = SpawnQuad(Loop.GetWorld(), CameraLocation + FVector(600.0f, 0.0f, 0.0f), FLinearColor(1.0f, 0.0f, 0.0f));
	UProceduralMeshComponent* Third = SpawnQuad(Loop.GetWorld(), CameraLocation + FVector(400.0f, 0.0f, 0.0f), FLinearColor(0.0f, 1.0f, 0.0f));
	First->GetOwner()->Destroy();
	// Changes the third mesh once more while it is still waiting, so that its removal has to deal
	// with a mesh changed twice.
	SetQuadSection(Third, CameraLocation + FVector(400.0f, 0.0f, 0.0f));
	Third->GetOwner()->Destroy();
	Loop.Exec(TEXT("Shot Left"));
	Loop.Tick();
	int32 Width = 0;
	int32 Height = 0;
	std::vector<uint8> Pixels = ReadPng(ScreenshotPath("Left"), Width, Height);
	ASSERT_FALSE(Pixels.empty());
	EXPECT_EQ(ColorAt(Pixels, Width, 14, 12), FColor(255, 0, 0, 255)) << "only the second quad is left";

	// Both changes fall before the same picture. The cleared material comes last and must not be
	// lost behind the new geometry, which would leave the quad red.
	SetQuadSection(Second, CameraLocation + FVector(600.0f, 0.0f, 0.0f));
	Second->SetMaterial(0, nullptr);
	Loop.Exec(TEXT("Shot Left"));
	Loop.Tick();
	Pixels = ReadPng(ScreenshotPath("Left"), Width, Height);
	ASSERT_FALSE(Pixels.empty());
	EXPECT_NE(ColorAt(Pixels, Width, 14, 12), FColor(255, 0, 0, 255)) << "a material changed after the geometry shows";
}

TEST_F(EngineLoopTest, AnExitWithAStatusEndsTheLoopAndTheNextStartForgetsIt)
{
	ASSERT_EQ(Start("-nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	// False asks for an orderly exit: the process goes on and the request is left for the loop to
	// see.
	FPlatformMisc::RequestExitWithStatus(false, 1);
	EXPECT_TRUE(IsEngineExitRequested());
	// A plain quit that follows must not reset the status to 0.
	RequestEngineExit(TEXT("quit"));
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 1);
	Loop.Exit();
	// A new Start clears both the request and the status, so one run cannot end the next.
	ASSERT_EQ(Start("-nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	EXPECT_FALSE(IsEngineExitRequested());
	EXPECT_EQ(FPlatformMisc::GetRequestedExitStatus(), 0);
}

TEST_F(EngineLoopTest, AGarbageCollectionAskedForRunsAtTheEndOfThatFrame)
{
	ASSERT_EQ(Start("-nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	ASSERT_NE(GEngine, nullptr);
	// A weak pointer does not keep the material alive, and nothing else refers to it, so the next
	// collection may free it.
	const TWeakObjectPtr<UObject> Unreferenced = NewObject<UMaterial>(GetTransientPackage());
	bool bAliveInTicker = false;
	// The callback asks for a collection and looks at the object straight after: it must still be
	// valid, because the call only records the request. Returning false removes the ticker after
	// one run, so its reference to the local flag is not used again.
	FTicker::GetCoreTicker().AddTicker(TEXT("AskForCollection"), 0.0f, [&bAliveInTicker, Unreferenced](float) {
		GEngine->ForceGarbageCollection(true);
		bAliveInTicker = Unreferenced.IsValid();
		return false;
	});
	Loop.Tick();
	EXPECT_TRUE(bAliveInTicker) << "never in the middle of a call";
	EXPECT_FALSE(Unreferenced.IsValid()) << "collected by the end of the frame";
}

// Follows one material's shader map through the life of the renderer: null before anything is
// drawn, set after the first picture, and null again after Exit.
TEST_F(EngineLoopTest, MaterialsHaveCompiledShadersOnceTheRendererHasDrawnAFrame)
{
	ASSERT_EQ(Start("-ResX=16 -ResY=16"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	UMaterial* const Material = NewObject<UMaterial>(GetTransientPackage());
	// Kept past Exit, whose collection would free it.
	Material->AddToRoot();
	const FMaterialResource* const Resource = Material->GetMaterialResource(GMaxRHIFeatureLevel);
	ASSERT_NE(Resource, nullptr);
	// Num is the count of feature levels and not a level itself, so there is no resource for it.
	EXPECT_EQ(Material->GetMaterialResource(ERHIFeatureLevel::Num), nullptr);
	// A frame without a screenshot request renders nothing here, so no shaders are compiled yet.
	Loop.Tick();
	EXPECT_EQ(Resource->GetGameThreadShaderMap(), nullptr) << "nothing rendered yet";
	ASSERT_TRUE(Loop.Exec(TEXT("Shot Compile")));
	Loop.Tick();
	ASSERT_TRUE(std::filesystem::exists(ScreenshotPath("Compile")));
	EXPECT_NE(Resource->GetGameThreadShaderMap(), nullptr);
	EXPECT_EQ(Material->GetMaterialResource(ERHIFeatureLevel::ES3_1)->GetGameThreadShaderMap(), nullptr) << "only the renderer's own feature level";
	// Resource belongs to Material, so the pointer can be read after Exit only because the
	// material was added to the root set. It is taken off again as the last step, after that read.
	Loop.Exit();
	EXPECT_EQ(Resource->GetGameThreadShaderMap(), nullptr) << "the renderer has gone";
	Material->RemoveFromRoot();
}

// The counterpart under the null RHI: the material still has its resource, but asking for a shot
// and running a frame leaves the shader map null.
TEST_F(EngineLoopTest, UnderNullRhiMaterialsNeverGetShaders)
{
	ASSERT_EQ(Start("-nullrhi"), 0) << TCHAR_TO_UTF8(*Loop.GetError());
	UMaterial* const Material = NewObject<UMaterial>(GetTransientPackage());
	ASSERT_TRUE(Loop.Exec(TEXT("Shot Nothing")));
	Loop.Tick();
	EXPECT_FALSE(FApp::CanEverRender());
	EXPECT_EQ(Material->GetMaterialResource(GMaxRHIFeatureLevel)->GetGameThreadShaderMap(), nullptr);
}
