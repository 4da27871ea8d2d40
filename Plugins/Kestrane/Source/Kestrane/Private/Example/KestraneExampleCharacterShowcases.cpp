// Showcases, the map tour and the road-surface cycle. Until they are built, their keys do nothing.

#include "Example/KestraneExampleCharacter.h"

void AKestraneExampleCharacter::JumpToShowcase(int32 Index)
{
	(void)Index;
}

void AKestraneExampleCharacter::NextMap()
{
}

void AKestraneExampleCharacter::NextSurface()
{
}
