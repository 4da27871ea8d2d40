/*
 * Defines message and help calls that ignore their arguments and do nothing.
 */
#include "Example/KestraneExampleHUDStandIn.h"

void ShowExampleMessage(const APawn* Pawn, const FText& Title, const FText& Text)
{
	(void)Pawn;
	(void)Title;
	(void)Text;
}

void ToggleExampleHelp(const APawn* Pawn)
{
	(void)Pawn;
}
