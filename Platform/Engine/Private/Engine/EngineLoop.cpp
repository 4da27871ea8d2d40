/*
 * Runs a game from its command line to shutdown. PreInit reads the switches and the project
 * descriptor and must come first, since Init opens the map and applies the settings it stored.
 * Tick then does one frame in a fixed order: commands, map travel, input, world, HUDs, image and
 * garbage collection. A non-empty ServerHost makes this a client, whose world is opened later and
 * joined through NetGame. The engine, game instance and HUD canvas are rooted so that collections
 * spare them, and Exit releases them.
 */
#include "Engine/EngineLoop.h"

#include "Components/SceneComponent.h"
#include "Containers/StringConv.h"
#include "Containers/Ticker.h"
#include "Content/ContentLoader.h"
#include "Content/MapLoader.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameNetDriver.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"
#include "Materials/MaterialShared.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "GameWindow.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "OffscreenRenderer.h"
#include "PngWriter.h"
#include "Rendering/PrimitiveSceneBridge.h"
#include "Rendering/WorldView.h"
#include "RendererScene.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogEngineLoop, Log, All);

namespace
{
	/** Seconds of real time between two periodic collections (the engine's default). */
	constexpr double CollectInterval = 61.1;

	/** The command line's arguments: split at blanks outside double quotes, quotes dropped. */
	TArray<FString> SplitArguments(const TCHAR* CmdLine)
	{
		TArray<FString> Arguments;
		FString Current;
		bool bInQuotes = false;
		bool bHasArgument = false;
		for (const TCHAR* Char = CmdLine; *Char; ++Char)
		{
			if (*Char == TEXT('"'))
			{
				bInQuotes = !bInQuotes;
				// A quote starts an argument even with nothing inside, so "" yields one empty
				// argument. Quotes may also sit mid-word: -Name="My Map" yields -Name=My Map.
				bHasArgument = true;
			}
			else if (!bInQuotes && (*Char == TEXT(' ') || *Char == TEXT('\t') || *Char == TEXT('\r') || *Char == TEXT('\n')))
			{
				// Runs of blanks add no empty arguments, because the flag is set only by a quote
				// or an ordinary character.
				if (bHasArgument)
				{
					Arguments.Add(Current);
				}
				Current.Empty();
				bHasArgument = false;
			}
			else
			{
				Current.AppendChar(*Char);
				bHasArgument = true;
			}
		}
		// The last argument has no blank after it to close it. A quote left open runs to the end
		// of the line and is added here too.
		if (bHasArgument)
		{
			Arguments.Add(Current);
		}
		return Arguments;
	}

	/**
	 * Reads "GameDefaultMap" and the optional "GlobalDefaultGameMode" (a class path or name) from
	 * the descriptor; false with OutError naming the file and the problem.
	 */
	bool ReadDescriptor(const FString& ProjectFile, FString& OutMap, FString& OutGameMode, FString& OutError)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *ProjectFile))
		{
			OutError = FString::Printf(TEXT("%s: cannot read the project file"), *ProjectFile);
			return false;
		}
		// The final false turns exceptions off, so malformed text comes back as a discarded value
		// that the next test catches.
		const nlohmann::json Descriptor = nlohmann::json::parse(TCHAR_TO_UTF8(*Text), nullptr, false);
		if (Descriptor.is_discarded() || !Descriptor.is_object())
		{
			OutError = FString::Printf(TEXT("%s: not a JSON object"), *ProjectFile);
			return false;
		}
		const auto Found = Descriptor.find("GameDefaultMap");
		if (Found == Descriptor.end() || !Found->is_string() || Found->get<std::string>().empty())
		{
			OutError = FString::Printf(TEXT("%s: GameDefaultMap: missing or not a map path"), *ProjectFile);
			return false;
		}
		OutMap = UTF8_TO_TCHAR(Found->get<std::string>().c_str());
		// An absent game mode is reported as an empty name, which OpenWorld takes to mean that no
		// game is to be started.
		OutGameMode.Empty();
		const auto GameMode = Descriptor.find("GlobalDefaultGameMode");
		if (GameMode != Descriptor.end())
		{
			if (!GameMode->is_string() || GameMode->get<std::string>().empty())
			{
				OutError = FString::Printf(TEXT("%s: GlobalDefaultGameMode: not a class name"), *ProjectFile);
				return false;
			}
			OutGameMode = UTF8_TO_TCHAR(GameMode->get<std::string>().c_str());
		}
		return true;
	}
}

// Created by the first RenderView, so a run that never draws an image never sets up a renderer.
struct FEngineLoop::FRenderState
{
	FOffscreenRenderer Renderer;
	// Set before the attempt, whatever its result, so a renderer that fails to start is not tried
	// again every frame.
	bool bTriedInitialize = false;
};

void RequestEngineExit(const FString& ReasonString)
{
	UE_LOG(LogEngineLoop, Display, TEXT("Exit requested: %s"), *ReasonString);
	FPlatformMisc::RequestExit(false);
}

bool IsEngineExitRequested()
{
	return FPlatformMisc::IsRequestingExit();
}

// Follows the same rule as FMapLoader::LoadMap: "Arena" becomes "/Game/Maps/Arena" and a name with
// a slash stays as it is. OpenWorld needs the full path to derive the package name.
FString FEngineLoop::ToMapPath(const FString& MapName)
{
	return MapName.Contains(TEXT("/")) ? MapName : FString(TEXT("/Game/Maps/")) + MapName;
}

FEngineLoop::FEngineLoop() = default;

FEngineLoop::~FEngineLoop()
{
	Exit();
}

// Returns 1 so that PreInit and Init can log, store the message and return their failure code in
// one statement; their success code is 0.
int32 FEngineLoop::Fail(const FString& Message)
{
	Error = Message;
	UE_LOG(LogEngineLoop, Error, TEXT("%s"), *Message);
	return 1;
}

int32 FEngineLoop::PreInit(const TCHAR* CmdLine, const FString& DefaultProjectFile)
{
	// The exit and screenshot requests are static state, so any left from an earlier run in the
	// same process are dropped before this one starts.
	FPlatformMisc::ResetExitRequest();
	FScreenshotRequest::Reset();
	FCommandLine::Set(CmdLine);
	const TCHAR* Line = FCommandLine::Get();

	FString ProjectFile = DefaultProjectFile;
	FString URL;
	// Arguments starting with "-" are skipped here and looked up by name further down. A .uproject
	// argument replaces the default project, the first remaining one is the URL, and any after
	// that are ignored.
	for (const FString& Argument : SplitArguments(Line))
	{
		if (Argument.StartsWith(TEXT("-")))
		{
			continue;
		}
		if (Argument.EndsWith(TEXT(".uproject")))
		{
			ProjectFile = Argument;
		}
		else if (URL.IsEmpty())
		{
			URL = Argument;
		}
	}
	ProjectFile = FPaths::ConvertRelativePathToFull(ProjectFile);
	FPaths::SetProjectDir(FPaths::GetPath(ProjectFile));
	ProjectName = FPaths::GetBaseFilename(ProjectFile);

	FString DefaultMap;
	if (!ReadDescriptor(ProjectFile, DefaultMap, GameModeName, Error))
	{
		return Fail(Error);
	}
	FString MapName;
	if (!ParseURL(URL, MapName))
	{
		return Fail(Error);
	}
	// The map named in the URL wins; the descriptor's default is used when the URL names none.
	MapPath = ToMapPath(MapName.IsEmpty() ? DefaultMap : MapName);

	FString Commands;
	ExecCmds.Empty();
	// The last false keeps the value from ending at its first comma, because commas separate the
	// commands. "Shot a.png, quit" becomes "Shot a.png" and "quit".
	if (FParse::Value(Line, TEXT("ExecCmds="), Commands, false))
	{
		TArray<FString> Pieces;
		Commands.ParseIntoArray(Pieces, TEXT(","), true);
		for (const FString& Piece : Pieces)
		{
			const FString Command = Piece.TrimStartAndEnd();
			if (!Command.IsEmpty())
			{
				ExecCmds.Add(Command);
			}
		}
	}
	bNullRHI = !FApp::CanEverRender();
	// FParse::Value writes only when it finds the switch, so an absent one leaves the member at
	// its present value.
	FParse::Value(Line, TEXT("ResX="), ResX);
	FParse::Value(Line, TEXT("ResY="), ResY);
	FParse::Value(Line, TEXT("FixedDelta="), FixedDelta);
	MaxFPS = DefaultMaxFPS;
	FParse::Value(Line, TEXT("MaxFPS="), MaxFPS);
	bWindowRequested = FParse::Param(Line, TEXT("window"));
	return 0;
}

int32 FEngineLoop::Init()
{
	// The engine object is made only when there is none yet, whereas a new game instance is made
	// on every call.
	if (!GEngine)
	{
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("Engine")));
		GEngine->AddToRoot();
		GEngine->Init();
	}
	GameInstance = NewObject<UGameInstance>(GetTransientPackage(), UGameInstance::StaticClass(), FName(TEXT("GameInstance")));
	GameInstance->AddToRoot();
	GameInstance->Init();

	FString OpenError;
	// A client returns without a world or a window; Tick keeps calling TickConnect as long as
	// there is no world.
	if (!ServerHost.IsEmpty())
	{
		// The world comes once the server has named its map.
		LastTime = FPlatformTime::Seconds();
		return StartConnect(OpenError) ? 0 : Fail(OpenError);
	}
	if (!OpenWorld(OpenError))
	{
		return Fail(OpenError);
	}
	// Opened after the world, so a map that cannot be opened never brings up a window.
	OpenWindow();
	// Taken last, so the time spent loading does not count towards the first frame's delta.
	LastTime = FPlatformTime::Seconds();
	return 0;
}

// The order matters: the game instance knows the world before the map loads, the game mode and
// player come after the map's actors, and play begins once all of them exist. A failure returns
// with World still set, so the caller has to close it before opening another.
bool FEngineLoop::OpenWorld(FString& OutError)
{
	// The world lives in the package of the map's long package name, as a loaded map's world does.
	FString PackageName = MapPath;
	const int32 LastSlash = PackageName.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	const int32 Dot = PackageName.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	// Only a dot after the last slash separates an object name: "/Game/Maps/Arena.Arena" gives
	// "/Game/Maps/Arena", while "/Game/v1.2/Arena" stays whole.
	if (Dot != INDEX_NONE && Dot > LastSlash)
	{
		PackageName = PackageName.Left(Dot);
	}
	World = UWorld::CreateWorld(EWorldType::Game, true, FName(*FPaths::GetBaseFilename(PackageName)), CreatePackage(*PackageName));
	World->SetGameInstance(GameInstance);
	GameInstance->SetWorld(World);

	FString LoadError;
	// Fails only when the map as a whole cannot be read; a map with skipped actors still opens.
	if (!FMapLoader::LoadMap(World, MapPath, LoadError))
	{
		OutError = FString::Printf(TEXT("Cannot open map %s: %s"), *MapPath, *LoadError);
		return false;
	}
	if (!ServerHost.IsEmpty())
	{
		// A client's game and player come from its server.
		if (!NetGame || !NetGame->Join(World, LoadError))
		{
			OutError = FString::Printf(TEXT("Cannot join the server's map %s: %s"), *MapPath, *LoadError);
			return false;
		}
	}
	else
	{
		if (!GameModeName.IsEmpty() && !StartGame(LoadError))
		{
			OutError = FString::Printf(TEXT("Cannot start the game on %s: %s"), *MapPath, *LoadError);
			return false;
		}
		if (bListen && !StartListen(LoadError))
		{
			OutError = FString::Printf(TEXT("Cannot serve %s: %s"), *MapPath, *LoadError);
			return false;
		}
	}
	// Map actors get their properties after their components registered: send what they show again.
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		TArray<USceneComponent*> Components;
		It->GetComponents(Components);
		for (USceneComponent* Component : Components)
		{
			FPrimitiveSceneBridge::RefreshComponent(Component);
		}
	}
	World->BeginPlay();
	return true;
}

// Can be called with no world or no game instance. The instance is unlinked as well, so it does
// not keep a pointer to the destroyed world.
void FEngineLoop::DestroyWorld()
{
	if (World)
	{
		World->DestroyWorld();
		World = nullptr;
	}
	if (GameInstance)
	{
		GameInstance->SetWorld(nullptr);
	}
}

void FEngineLoop::CloseWorld()
{
	// A listen server that changes maps drops its clients and listens again on the new map.
	if (NetGame && ServerHost.IsEmpty())
	{
		NetGame->Shutdown();
		NetGame.reset();
	}
	DestroyWorld();
	// The old map's actors go before the new map loads, as the engine's map change collects them.
	CollectGarbage();
}

// Runs at the start of a frame, outside World->Tick, so a world is never torn down in the middle
// of its own tick. Travel requested during that tick takes place in the next frame.
void FEngineLoop::TickTravel()
{
	if (!GameInstance || !GameInstance->HasPendingTravel())
	{
		return;
	}
	FString MapName = GameInstance->TakeTravelURL();
	// The options behind "?" are not read here: the game mode is the descriptor's on every map.
	MapName.Split(TEXT("?"), &MapName, nullptr);
	const FString NextMapPath = ToMapPath(MapName);
	if (!FPaths::FileExists(FContentLoader::GetContentFilename(NextMapPath)))
	{
		// The running map is kept rather than torn down for a map that is not there.
		UE_LOG(LogEngineLoop, Error, TEXT("Cannot open map %s: no such map; staying on %s"), *NextMapPath, *MapPath);
		return;
	}
	// Remembered because MapPath is overwritten before it is known whether the new map opens.
	const FString PreviousMapPath = MapPath;
	CloseWorld();
	MapPath = NextMapPath;
	FString OpenError;
	if (OpenWorld(OpenError))
	{
		UE_LOG(LogEngineLoop, Display, TEXT("Opened map %s"), *MapPath);
		return;
	}
	UE_LOG(LogEngineLoop, Error, TEXT("%s; back to %s"), *OpenError, *PreviousMapPath);
	// A failed OpenWorld can leave a partly built world behind, which must go before the old map
	// is opened again.
	CloseWorld();
	MapPath = PreviousMapPath;
	if (!OpenWorld(OpenError))
	{
		UE_LOG(LogEngineLoop, Error, TEXT("%s"), *OpenError);
	}
}

void FEngineLoop::WaitForFrameStart() const
{
	// Written as a negation so that NaN also means no limit, along with zero and negative values.
	if (!(MaxFPS > 0.0f))
	{
		return;
	}
	// The thread sleeps out the rest of the frame's share of time rather than spinning; the wait
	// is part of the frame, so the delta stays the real time between frame starts.
	const double Remaining = LastTime + 1.0 / MaxFPS - FPlatformTime::Seconds();
	if (Remaining > 0.0)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Remaining));
	}
}

void FEngineLoop::Tick()
{
	WaitForFrameStart();
	const double Now = FPlatformTime::Seconds();
	// A positive FixedDelta makes every step equally long whatever the real time, while the MaxFPS
	// wait above still applies.
	DeltaSeconds = FixedDelta > 0.0f ? FixedDelta : static_cast<float>(Now - LastTime);
	LastTime = Now;

	// The commands run once, in the first frame. Since Exec only records requests, "Shot
	// a.png,quit" still gets its picture: RenderFrame serves the screenshot later in this same
	// Tick.
	if (!bExecCmdsRun)
	{
		bExecCmdsRun = true;
		for (const FString& Command : ExecCmds)
		{
			if (!Exec(Command))
			{
				UE_LOG(LogEngineLoop, Warning, TEXT("Unknown command: %s"), *Command);
			}
		}
	}

	TickTravel();
	// After a map change, so the input reaches the new map's player.
	PumpWindow();
	FTicker::GetCoreTicker().Tick(DeltaSeconds);
	if (NetGame && !World)
	{
		TickConnect();
	}
	if (World)
	{
		World->Tick(DeltaSeconds);
		CheckServerLink();
	}
	// Placed after the world's tick, so the HUDs show this frame's state, and before RenderFrame,
	// which reads the canvas they fill.
	UpdateViewsAndDrawHUDs();
	RenderFrame();

	// Adds up frame deltas, so under FixedDelta the interval follows simulated time: at 0.1 s a
	// frame, a collection comes after about 611 frames.
	TimeSinceCollect += DeltaSeconds;
	bool bFullPurge = true;
	// The request is tested first, so it is taken even when the periodic collection is due in the
	// same frame. With no request bFullPurge stays true, which makes periodic collections full
	// ones.
	if ((GEngine && GEngine->TakeGarbageCollectionRequest(bFullPurge)) || TimeSinceCollect >= CollectInterval)
	{
		TimeSinceCollect = 0.0;
		CollectGarbage(RF_NoFlags, bFullPurge);
	}
	++FrameCount;
}

// The game mode is set before the player is spawned, and each step's failure leaves its reason in
// OutError. A class that exists but does not derive from AGameModeBase is refused like an unknown
// one.
bool FEngineLoop::StartGame(FString& OutError)
{
	UClass* GameModeClass = FContentLoader::FindClass(GameModeName);
	if (!GameModeClass || !GameModeClass->IsChildOf(AGameModeBase::StaticClass()))
	{
		OutError = FString::Printf(TEXT("GlobalDefaultGameMode: %s is not a game mode class"), *GameModeName);
		return false;
	}
	if (!World->SetGameMode(GameModeClass, FString(), OutError))
	{
		return false;
	}
	return World->SpawnPlayActor(FString(), OutError) != nullptr;
}

void FEngineLoop::UpdateViewsAndDrawHUDs()
{
	if (!World)
	{
		return;
	}
	// Made on first use and then kept for all later frames and maps; the root reference holds it
	// until Exit.
	if (!HUDCanvas)
	{
		HUDCanvas = NewObject<UCanvas>(GetTransientPackage(), UCanvas::StaticClass(), FName(TEXT("HUDCanvas")));
		HUDCanvas->AddToRoot();
	}
	// One canvas per frame, shared by the local players' HUDs in turn.
	HUDCanvas->Init(ResX, ResY);
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* Controller = It->Get();
		// Controllers of remote players are passed over: they get neither a view update nor a HUD
		// here.
		if (!Controller || !Controller->IsLocalController())
		{
			continue;
		}
		// The player's camera takes up this frame's control rotation before anything draws or reads it.
		Controller->GetPlayerViewPoint();
		AHUD* HUD = Controller->GetHUD();
		if (!HUD || HUD->IsPendingKillPending())
		{
			continue;
		}
		HUD->PostRender(HUDCanvas);
	}
}

// No failure here stops the game, which just runs on without a window. Calling it again while a
// window is open does nothing.
void FEngineLoop::OpenWindow()
{
	if (!bWindowRequested || IsWindowOpen())
	{
		return;
	}
	if (bNullRHI)
	{
		UE_LOG(LogEngineLoop, Warning, TEXT("-window: rendering is off (-nullrhi), running headless"));
		return;
	}
	Window = std::make_unique<FGameWindow>();
	if (!Window->Open(ProjectName, ResX, ResY))
	{
		UE_LOG(LogEngineLoop, Warning, TEXT("-window: no display (%s), running headless"), *Window->GetLastError());
		// Dropped so that IsWindowOpen reports false and a later call can try afresh.
		Window.reset();
		return;
	}
	UE_LOG(LogEngineLoop, Display, TEXT("Window open: %d x %d"), ResX, ResY);
}

bool FEngineLoop::IsWindowOpen() const
{
	return Window && Window->IsOpen();
}

void FEngineLoop::PumpWindow()
{
	if (!IsWindowOpen())
	{
		return;
	}
	TArray<FWindowInputEvent> Events;
	// The events are fetched even when no local player can receive them, so old input does not
	// pile up for a player who appears later.
	Window->PumpEvents(Events);
	APlayerController* const Controller = World ? World->GetFirstLocalPlayerController() : nullptr;
	if (Controller)
	{
		for (const FWindowInputEvent& Event : Events)
		{
			if (Event.Kind == EWindowInputKind::Axis)
			{
				Controller->InputAxis(FKey(Event.Key), Event.Delta, DeltaSeconds, 1, false);
			}
			else
			{
				// Any kind other than Axis and Pressed is passed on as a release, with a value of
				// 0.
				const bool bPressed = Event.Kind == EWindowInputKind::Pressed;
				Controller->InputKey(FKey(Event.Key), bPressed ? IE_Pressed : IE_Released, bPressed ? 1.0f : 0.0f, false);
			}
		}
	}
	if (Window->IsCloseRequested())
	{
		RequestEngineExit(TEXT("window closed"));
	}
}

// Draws the current world at ResX by ResY into OutPixels. False comes with the reason in OutError,
// either because there is no usable renderer or because this one frame failed.
bool FEngineLoop::RenderView(bool bShowUI, TArray<FColor>& OutPixels, FString& OutError)
{
	if (!Render)
	{
		Render = std::make_unique<FRenderState>();
	}
	if (!Render->bTriedInitialize)
	{
		Render->bTriedInitialize = true;
		if (!Render->Renderer.Initialize())
		{
			UE_LOG(LogEngineLoop, Error, TEXT("No renderer: %s"), *Render->Renderer.GetLastError());
		}
		FMaterialShaderMap::SetRendererCompiled(Render->Renderer.CanEverRender());
	}
	if (!Render->Renderer.CanEverRender())
	{
		OutError = TEXT("no renderer");
		return false;
	}
	// Stands in when the world has no scene, so the frame is still drawn, with the HUD if asked
	// for.
	static const FRendererScene EmptyScene;
	const FRendererScene* Scene = FPrimitiveSceneBridge::FindScene(World);
	if (!Render->Renderer.Render(Scene ? *Scene : EmptyScene, FWorldView::Compute(World), ResX, ResY, OutPixels, bShowUI && HUDCanvas ? &HUDCanvas->GetRendererCanvas() : nullptr))
	{
		OutError = Render->Renderer.GetLastError();
		return false;
	}
	return true;
}

void FEngineLoop::RenderFrame()
{
	const bool bScreenshot = FScreenshotRequest::IsScreenshotRequested();
	const bool bShow = IsWindowOpen();
	if (!bScreenshot && !bShow)
	{
		return;
	}
	const FString Filename = bScreenshot ? FScreenshotRequest::GetFilename() : FString();
	const bool bScreenshotUI = bScreenshot && FScreenshotRequest::ShouldShowUI();
	// The file name and UI flag are copied out first, since this clears the request. Clearing it
	// before rendering means that a failed screenshot is not tried again every frame.
	FScreenshotRequest::Reset();
	// OpenWindow opens nothing when rendering is off, so it is a screenshot request that leads
	// here.
	if (bNullRHI)
	{
		UE_LOG(LogEngineLoop, Display, TEXT("Rendering is off (-nullrhi): screenshot %s not taken"), *Filename);
		return;
	}
	TArray<FColor> Pixels;
	FString RenderError;
	bool bRendered = false;
	if (bScreenshot)
	{
		bRendered = RenderView(bScreenshotUI, Pixels, RenderError);
		FString WriteError;
		if (!bRendered)
		{
			UE_LOG(LogEngineLoop, Error, TEXT("Screenshot %s not taken: %s"), *Filename, *RenderError);
		}
		else if (!FPngWriter::SavePng(Filename, ResX, ResY, Pixels, WriteError))
		{
			UE_LOG(LogEngineLoop, Error, TEXT("Screenshot %s not written: %s"), *Filename, *WriteError);
		}
		else
		{
			UE_LOG(LogEngineLoop, Display, TEXT("Screenshot written: %s"), *Filename);
		}
	}
	if (bShow)
	{
		// The window shows the HUD: a screenshot with UI is its image too, one without is drawn again.
		if (!bScreenshotUI)
		{
			// Overwrites bRendered, so what follows judges the window's own image and not the
			// screenshot's.
			bRendered = RenderView(true, Pixels, RenderError);
		}
		// A window that cannot show a frame says so once, not every frame, until one shows again.
		const bool bPresented = bRendered && Window->Present(Pixels, ResX, ResY);
		if (!bPresented && !bWindowErrorLogged)
		{
			UE_LOG(LogEngineLoop, Error, TEXT("The window shows nothing: %s"), bRendered ? *Window->GetLastError() : *RenderError);
		}
		// Results of fail, fail, shown, fail log an error for the first and the fourth frame only.
		bWindowErrorLogged = !bPresented;
	}
}

// Names match in any case. False means the command is unknown, which Tick logs as a warning.
bool FEngineLoop::Exec(const FString& Command)
{
	FString Name = Command.TrimStartAndEnd();
	FString Argument;
	// Splits at the first blank: "Shot  a.png" gives "Shot" and " a.png", whose leading blank is
	// then trimmed. Without a blank, Name stays whole and Argument empty.
	if (Name.Split(TEXT(" "), &Name, &Argument))
	{
		Argument = Argument.TrimStartAndEnd();
	}
	if (Name.Equals(TEXT("quit"), ESearchCase::IgnoreCase) || Name.Equals(TEXT("exit"), ESearchCase::IgnoreCase))
	{
		RequestEngineExit(TEXT("console command ") + Name);
		return true;
	}
	if (Name.Equals(TEXT("Shot"), ESearchCase::IgnoreCase) || Name.Equals(TEXT("Screenshot"), ESearchCase::IgnoreCase))
	{
		// Only records the request, with the UI shown and no suffix added to the name; RenderFrame
		// takes the picture.
		FScreenshotRequest::RequestScreenshot(Argument, true, false);
		return true;
	}
	return false;
}

// Also called by the destructor, so it must bear a second run: each pointer is tested and then
// cleared. The network game shuts down while its world still exists, and the world goes before the
// game instance it is linked to.
void FEngineLoop::Exit()
{
	if (NetGame)
	{
		NetGame->Shutdown();
		NetGame.reset();
	}
	DestroyWorld();
	if (GameInstance)
	{
		GameInstance->Shutdown();
		GameInstance->RemoveFromRoot();
		GameInstance = nullptr;
	}
	Window.reset();
	Render.reset();
	FMaterialShaderMap::SetRendererCompiled(false);
	if (HUDCanvas)
	{
		HUDCanvas->RemoveFromRoot();
		HUDCanvas = nullptr;
	}
	if (GEngine)
	{
		GEngine->RemoveFromRoot();
		GEngine = nullptr;
	}
	// Comes last, when the root references are gone, so the engine, game instance and canvas can
	// be collected too.
	CollectGarbage();
}
