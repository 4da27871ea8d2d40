#include "Misc/App.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

bool FApp::CanEverRender()
{
	// The command line is set once per process, so reading it each time reads the switch once.
	return !FParse::Param(FCommandLine::Get(), TEXT("nullrhi"));
}
