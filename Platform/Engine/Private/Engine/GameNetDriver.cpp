/*
 * Keeps one installed factory for net drivers; while none is set, creating a driver returns null.
 */
#include "Engine/GameNetDriver.h"

namespace
{
	FGameNetDriverFactory& Factory()
	{
		static FGameNetDriverFactory Installed = nullptr;
		return Installed;
	}
}

void SetGameNetDriverFactory(FGameNetDriverFactory InFactory)
{
	Factory() = InFactory;
}

std::unique_ptr<IGameNetDriver> CreateGameNetDriver()
{
	return Factory() ? Factory()() : nullptr;
}
