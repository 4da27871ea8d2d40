// The engine loop's network side: the URL's listen option and server address, the client's wait
// for its server's map, and the end of a client whose server went away.

#include "Engine/EngineLoop.h"
#include "Engine/GameNetDriver.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

DEFINE_LOG_CATEGORY_STATIC(LogNetGame, Log, All);

namespace
{
	/** Map names never hold '.' or ':'; an address always does, or is "localhost". */
	bool IsServerAddress(const FString& Head)
	{
		// The slash test comes first, so a head such as /Game/Maps/Arena.Arena stays a map name in
		// spite of its dot.
		return !Head.IsEmpty() && !Head.Contains(TEXT("/"))
			&& (Head.Contains(TEXT(".")) || Head.Contains(TEXT(":")) || Head.Equals(TEXT("localhost"), ESearchCase::IgnoreCase));
	}

	/** A port written in decimal, 1 to 65535; -1 for anything else. */
	int32 ParsePort(const FString& Text)
	{
		// Five characters cap the sum at 99999, so Port cannot overflow before the range test;
		// 70000 gets through the loop and is refused at the end.
		if (Text.IsEmpty() || Text.Len() > 5)
		{
			return -1;
		}
		int32 Port = 0;
		for (const TCHAR Char : Text)
		{
			if (Char < TEXT('0') || Char > TEXT('9'))
			{
				return -1;
			}
			Port = Port * 10 + (Char - TEXT('0'));
		}
		return Port >= 1 && Port <= 65535 ? Port : -1;
	}
}

// Fills the loop's listen, server and port fields from the URL and the command line. A map head
// goes to OutMapName; "localhost:7000" gives ServerHost "localhost", ServerPort 7000 and an empty
// OutMapName. On false, Error holds the reason.
bool FEngineLoop::ParseURL(const FString& URL, FString& OutMapName)
{
	TArray<FString> Parts;
	// Empty parts are kept, so a URL that begins with "?" has an empty head and its options still
	// start at index 1.
	URL.ParseIntoArray(Parts, TEXT("?"), false);
	const FString Head = Parts.IsEmpty() ? FString() : Parts[0];
	bListen = false;
	ServerHost.Empty();
	ServerPort = DefaultPort;
	for (int32 Index = 1; Index < Parts.Num(); ++Index)
	{
		FString Key = Parts[Index], Value;
		// Key is preset to the whole part because an option without "=" does not split; that is
		// how a bare "listen" is recognised.
		Parts[Index].Split(TEXT("="), &Key, &Value);
		if (Key.Equals(TEXT("listen"), ESearchCase::IgnoreCase))
		{
			bListen = true;
		}
		else if (Key.Equals(TEXT("game"), ESearchCase::IgnoreCase) && !Value.IsEmpty())
		{
			GameModeName = Value;
		}
	}

	const TCHAR* Line = FCommandLine::Get();
	ListenPort = DefaultPort;
	FString PortText;
	// ParsePort runs only when -Port= is present; otherwise ListenPort keeps the default.
	if (FParse::Value(Line, TEXT("Port="), PortText) && (ListenPort = ParsePort(PortText)) < 0)
	{
		Error = FString::Printf(TEXT("-Port=%s: not a port (1 to 65535)"), *PortText);
		return false;
	}
	ConnectTimeout = DefaultConnectTimeout;
	FParse::Value(Line, TEXT("ConnectTimeout="), ConnectTimeout);

	if (!IsServerAddress(Head))
	{
		OutMapName = Head;
		return true;
	}
	ServerHost = Head;
	FString PortPart;
	// The text after the last colon is the port. Without a colon, ServerHost stays the whole head
	// and ServerPort the default.
	if (Head.Split(TEXT(":"), &ServerHost, &PortPart, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
	{
		ServerPort = ParsePort(PortPart);
		if (ServerHost.IsEmpty() || ServerPort < 0)
		{
			Error = FString::Printf(TEXT("%s: not a server address (Host or Host:Port)"), *Head);
			return false;
		}
	}
	OutMapName.Empty();
	return true;
}

bool FEngineLoop::StartListen(FString& OutError)
{
	NetGame = CreateGameNetDriver();
	if (!NetGame)
	{
		OutError = TEXT("this program has no net driver");
		return false;
	}
	if (!NetGame->Listen(World, ListenPort, OutError))
	{
		// A driver that failed to listen is dropped, so the loop does not go on with it.
		NetGame.reset();
		return false;
	}
	UE_LOG(LogNetGame, Display, TEXT("Listening on port %d"), NetGame->GetPort());
	return true;
}

bool FEngineLoop::StartConnect(FString& OutError)
{
	NetGame = CreateGameNetDriver();
	// Preset for the case of no driver, where Connect is not called and cannot give a reason.
	FString Reason = TEXT("this program has no net driver");
	if (!NetGame || !NetGame->Connect(ServerHost, ServerPort, ConnectTimeout, Reason))
	{
		NetGame.reset();
		OutError = FString::Printf(TEXT("Cannot connect to %s:%d: %s"), *ServerHost, ServerPort, *Reason);
		return false;
	}
	UE_LOG(LogNetGame, Display, TEXT("Connecting to %s:%d (trying for %.0f s)"), *ServerHost, ServerPort, ConnectTimeout);
	return true;
}

// One step of the wait for the server. A lost link ends it with an error, an empty map name means
// wait on, and the first name that arrives opens the world.
void FEngineLoop::TickConnect()
{
	NetGame->TickConnect(DeltaSeconds);
	const FString Lost = NetGame->GetServerLostReason();
	if (!Lost.IsEmpty())
	{
		return FailNetwork(FString::Printf(TEXT("Cannot join %s:%d: %s"), *ServerHost, ServerPort, *Lost));
	}
	const FString ServerMap = NetGame->GetServerMapName();
	if (ServerMap.IsEmpty())
	{
		return;
	}
	MapPath = ToMapPath(ServerMap);
	UE_LOG(LogNetGame, Display, TEXT("Connected to %s:%d; the server plays %s"), *ServerHost, ServerPort, *MapPath);
	FString OpenError;
	if (!OpenWorld(OpenError))
	{
		// Whatever OpenWorld had set up is closed before the exit is requested.
		CloseWorld();
		return FailNetwork(OpenError);
	}
	UE_LOG(LogNetGame, Display, TEXT("Map %s is running as a client"), *MapPath);
}

void FEngineLoop::CheckServerLink()
{
	// ParseURL leaves ServerHost empty unless the URL names a server, so a listening or offline
	// game stops here. Once an exit is requested, no second reason is given.
	if (!NetGame || ServerHost.IsEmpty() || IsEngineExitRequested())
	{
		return;
	}
	const FString Lost = NetGame->GetServerLostReason();
	if (!Lost.IsEmpty())
	{
		RequestEngineExit(FString::Printf(TEXT("%s:%d: %s"), *ServerHost, ServerPort, *Lost));
	}
}

void FEngineLoop::FailNetwork(const FString& Message)
{
	Error = Message;
	UE_LOG(LogNetGame, Error, TEXT("%s"), *Message);
	// Status 1 reports the failure to whoever started the process; false asks for an unforced
	// exit.
	FPlatformMisc::RequestExitWithStatus(false, 1);
}
