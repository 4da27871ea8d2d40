#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "TestNetPawn.generated.h"

/** A player's pawn with one remote call each way; every call that runs is recorded in Calls. */
UCLASS()
class ATestNetPawn : public APawn
{
	GENERATED_BODY()

public:
	/** "Server <Text> <Value>" and "Client <Value>", in the order they ran. */
	TArray<FString> Calls;

	/** Runs on the server; a negative Value fails validation. */
	UFUNCTION(Server, Reliable, WithValidation)
	void ServerNote(const FString& Text, int32 Value);
	void ServerNote_Implementation(const FString& Text, int32 Value);
	bool ServerNote_Validate(const FString& Text, int32 Value);

	UFUNCTION(Client, Reliable)
	void ClientNote(int32 Value);
	void ClientNote_Implementation(int32 Value);
};
