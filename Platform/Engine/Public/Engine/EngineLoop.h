#pragma once

#include "CoreMinimal.h"

#include <memory>

class FGameWindow;
class IGameNetDriver;
class UCanvas;
class UGameInstance;
class UWorld;

/** Ends the engine loop after the frame that is running (or before the next one). */
ENGINE_API void RequestEngineExit(const FString& ReasonString);
/** True from RequestEngineExit (or FPlatformMisc::RequestExit) until the next FEngineLoop::PreInit. */
ENGINE_API bool IsEngineExitRequested();

/**
 * The game's engine: reads the command line and the project descriptor, makes the game instance
 * and the game world, opens the map, and runs frames until asked to quit.
 *
 * Command line: "[Project.uproject] [URL] [switches]". The URL is a map with options,
 * "MapName?listen?game=Class", or a server's address, "Host[:Port]" (a name or IPv4 address: an
 * argument without '/' that has a '.' or a ':', or is "localhost"). A map name without '/' means
 * "/Game/Maps/<Name>"; none means the descriptor's "GameDefaultMap". When the descriptor names
 * a "GlobalDefaultGameMode" (a class path or name), the world gets that game mode once the map
 * is loaded and one local player joins through it (UWorld::SetGameMode, SpawnPlayActor), before
 * play begins; without one there is no player and the map's first camera actor is the view.
 * Options: "listen" serves the map to clients on the port -Port= (DefaultPort when not given);
 * "game=" names the game mode (a class path or name) in place of the descriptor's.
 *
 * A client given a server's address (port DefaultPort when not given) has no world while it
 * connects: its frames run the core ticker only, and it keeps trying for -ConnectTimeout= seconds
 * (DefaultConnectTimeout). When the server names its map, the client loads it from its own
 * content, joins and begins play; its player comes from the server. A client that cannot connect
 * or load the map ends the loop asking for exit status 1; one whose server goes away ends it normally.
 * Either way the reason is logged.
 *
 * Switches: -ExecCmds="a, b"
 * (console commands, comma-separated, run at the start of the first frame), -nullrhi (no
 * rendering), -ResX= -ResY= (screenshot size, 1280 x 720 by default), -FixedDelta= (seconds per
 * frame instead of real elapsed time; for tests), -MaxFPS= (frame-rate cap in Hz, 60 by default;
 * 0 lifts it), -window (a window to play in, below).
 *
 * Frame pacing: a frame starts no sooner than 1 / MaxFPS s after the one before; the loop sleeps
 * until then, so an idle game does not keep a core busy. A frame that takes longer is not made
 * up for. The delta is the real time between frame starts, the wait included.
 *
 * Travel (UGameplayStatics::OpenLevel): at the start of the frame after the request, the world
 * ends play and is destroyed, garbage is collected, and the new map opens as the first did (its
 * own game mode, player, pawn and HUD), in a new world; the game instance, its subsystems and the
 * command line stay, and -ExecCmds is not run again. A map that is not there keeps the running
 * one (logged); a map that is there but cannot be opened brings the previous map back, afresh.
 *
 * One frame: travel, the window's input (below), the core ticker, the world's frame (UWorld::Tick):
 *   the net driver receives, running replication notifies (before the actor ticks and timers);
 *   player input (key events against the input stack as it stood when processing began; axis
 *   bindings every frame, 0 when idle);
 *   the actor ticks, the component ticks (so a pawn before its movement), then the timers;
 *   the net driver sends what changed (after the actor ticks and timers);
 * every local player's view (a camera on bUsePawnControlRotation turns to the control
 * rotation) and HUD (AHUD::PostRender on a canvas of ResX x ResY, every frame, also without
 * rendering); rendering and the pending screenshot (from the first local player's view target
 * camera; the first camera actor only where there is no player); then the periodic garbage
 * collection (every 61.1 s of frame deltas, the engine's default interval, or in the frame in
 * which UEngine::ForceGarbageCollection asked for one). A frame whose image
 * nobody asked for is not drawn: only a screenshot or the window reads pixels here.
 *
 * With -window and a display, a window of ResX x ResY (FGameWindow) shows every rendered frame,
 * with the HUD over it, as a screenshot with UI is. Its keyboard and mouse events go each frame, after
 * travel and before the core ticker, to the first local player controller's InputKey and
 * InputAxis, the path injected keys take (nowhere without a player); closing it ends the loop
 * after that frame. Without a display, or with -nullrhi, -window says why once and the game runs headless.
 */
class ENGINE_API FEngineLoop
{
public:
	FEngineLoop();
	~FEngineLoop();
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;

	/**
	 * Sets the process command line and reads the project descriptor: the one named on the
	 * command line, else DefaultProjectFile. The descriptor's folder becomes the project folder.
	 * 0, or 1 with the reason in GetError() (and logged) when the descriptor is missing or bad.
	 */
	int32 PreInit(const TCHAR* CmdLine, const FString& DefaultProjectFile);

	/**
	 * Makes the game instance (and its subsystems) and the game world, opens the map and begins
	 * play. 0, or 1 with the reason in GetError() (and logged) when the map cannot be opened.
	 */
	int32 Init();

	/** Runs one frame. */
	void Tick();

	/** Ends play, destroys the world, shuts the game instance down and collects garbage. Safe to call twice. */
	void Exit();

	/**
	 * Runs one console command; false for an unknown one. "quit" (or "exit") asks the loop to end;
	 * "Shot <Name>" (or "Screenshot <Name>") asks for "Saved/Screenshots/<Name>.png" with UI
	 * ("ScreenShot.png" without a name).
	 */
	bool Exec(const FString& Command);

	/** The map opened (a long package name such as "/Game/Maps/Demo"), once PreInit has chosen it; after travel, the map travelled to. */
	const FString& GetMapPath() const { return MapPath; }
	UWorld* GetWorld() const { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	const FString& GetError() const { return Error; }
	/** The delta of the last frame, seconds. */
	float GetDeltaSeconds() const { return DeltaSeconds; }
	int32 GetFrameCount() const { return FrameCount; }
	/** True while the -window window is open. */
	bool IsWindowOpen() const;

	/** The port a listen server serves on, and a server's address without one means. */
	static constexpr int32 DefaultPort = 7777;
	/** Seconds a client keeps trying to reach its server. */
	static constexpr float DefaultConnectTimeout = 60.0f;

private:
	struct FRenderState;

	/** The frame-rate cap when the command line sets none, Hz. */
	static constexpr float DefaultMaxFPS = 60.0f;

	int32 Fail(const FString& Message);
	/** A map given by short name lives in the project's Maps folder. */
	static FString ToMapPath(const FString& MapName);
	/** A new world for MapPath: the map, then the game (a client joins its server instead), BeginPlay; false with OutError. */
	bool OpenWorld(FString& OutError);
	/** Destroys the world, if any, and takes it from the game instance. */
	void DestroyWorld();
	/** Destroys the world and collects garbage; the game instance stays (a listen server stops serving). */
	void CloseWorld();
	/** Replaces the world by the game instance's pending travel, if any. */
	void TickTravel();
	/** The descriptor's game mode and the local player; false with OutError. */
	bool StartGame(FString& OutError);
	/** Every local player: its view (cameras follow the control rotation), then its HUD. */
	void UpdateViewsAndDrawHUDs();
	/** Sleeps until the frame-rate cap lets the next frame start. */
	void WaitForFrameStart() const;
	void RenderFrame();
	/** The frame from the view into OutPixels (ResX x ResY), the HUD's canvas over it when bShowUI; false with OutError. */
	bool RenderView(bool bShowUI, TArray<FColor>& OutPixels, FString& OutError);
	/** Opens the -window window, or says once why the game runs headless. */
	void OpenWindow();
	/** The window's input since the last frame, to the first local player; a close asks the loop to end. */
	void PumpWindow();

	// The network (EngineLoopNet.cpp)
	/** Reads the URL argument into the map name, the server address and the options; false with Error. */
	bool ParseURL(const FString& URL, FString& OutMapName);
	/** Serves the loaded world; false with OutError. */
	bool StartListen(FString& OutError);
	/** Starts connecting to the server; false with OutError. */
	bool StartConnect(FString& OutError);
	/** A client before its world: takes in what arrived and, once the server named its map, loads it and joins. */
	void TickConnect();
	/** A client whose server went away ends the loop. */
	void CheckServerLink();
	/** Ends the loop on a network error. */
	void FailNetwork(const FString& Message);

	std::unique_ptr<IGameNetDriver> NetGame;
	FString ServerHost;
	int32 ServerPort = DefaultPort;
	int32 ListenPort = DefaultPort;
	float ConnectTimeout = DefaultConnectTimeout;
	bool bListen = false;

	FString MapPath;
	/** The descriptor's file name without its extension: the window's title. */
	FString ProjectName;
	/** The descriptor's "GlobalDefaultGameMode"; empty for none. */
	FString GameModeName;
	FString Error;
	TArray<FString> ExecCmds;
	bool bExecCmdsRun = false;
	bool bNullRHI = false;
	/** -window was given. */
	bool bWindowRequested = false;
	int32 ResX = 1280;
	int32 ResY = 720;
	float FixedDelta = 0.0f;
	/** Hz; 0 (or less) runs frames back to back. */
	float MaxFPS = DefaultMaxFPS;
	double LastTime = 0.0;
	float DeltaSeconds = 0.0f;
	double TimeSinceCollect = 0.0;
	int32 FrameCount = 0;
	UGameInstance* GameInstance = nullptr;
	UWorld* World = nullptr;
	std::unique_ptr<FRenderState> Render;
	std::unique_ptr<FGameWindow> Window;
	/** The window's last presenting error, logged once until a frame shows again. */
	bool bWindowErrorLogged = false;
	/** The HUDs' canvas, in the root set from its first frame until Exit. */
	UCanvas* HUDCanvas = nullptr;
};
