// Harness mode choice: the switches are read once, when the game instance makes the subsystem.

#include "KestraneShotSubsystem.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

// Picks at most one mode tick from the command line and keeps it on the core ticker until that
// tick returns false or the subsystem is torn down.
void UKestraneShotSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	(void)Collection;
	const TCHAR* const CommandLine = FCommandLine::Get();
	// Read ahead of the chain because it selects the shot mode by itself and TickShots needs it
	// later.
	bMarketing = FParse::Param(CommandLine, TEXT("KestraneMarketing"));

	bool (UKestraneShotSubsystem::*ModeTick)(float) = nullptr;
	if (FParse::Param(CommandLine, TEXT("KestraneInputTest")))
	{
		FParse::Value(CommandLine, TEXT("KestranePrefix="), Prefix);
		FParse::Value(CommandLine, TEXT("KestraneResult="), ResultPath);
		ModeTick = &UKestraneShotSubsystem::TickInputTest;
	}
	else if (FParse::Value(CommandLine, TEXT("KestraneNet="), NetRole))
	{
		// Any role but "server", ignoring case, runs as a client.
		ModeTick = &UKestraneShotSubsystem::TickNetHarness;
	}
	else if (FParse::Param(CommandLine, TEXT("KestraneShots")) || bMarketing)
	{
		FParse::Value(CommandLine, TEXT("KestranePrefix="), Prefix);
		ModeTick = &UKestraneShotSubsystem::TickShots;
	}
	else
	{
		return;
	}
	TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, ModeTick));
}

void UKestraneShotSubsystem::Deinitialize()
{
	// The handle stays unset when no switch matched, since Initialize returned before adding a
	// ticker.
	if (TickerHandle.IsValid())
	{
		FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
	}
}
