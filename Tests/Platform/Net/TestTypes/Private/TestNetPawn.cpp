/*
 * Logs each call that runs as text in Calls; the validator accepts zero and above, so -1 leaves no
 * entry.
 */
#include "TestNetPawn.h"

void ATestNetPawn::ServerNote_Implementation(const FString& Text, int32 Value)
{
	Calls.Add(FString::Printf(TEXT("Server %s %d"), *Text, Value));
}

bool ATestNetPawn::ServerNote_Validate(const FString& Text, int32 Value)
{
	return Value >= 0;
}

void ATestNetPawn::ClientNote_Implementation(int32 Value)
{
	Calls.Add(FString::Printf(TEXT("Client %d"), Value));
}
