// New networks and placement on the network: the R and N keys and the requests they lead to.
// Until the network request is built, the requests and the placement do nothing.

#include "Example/KestraneExampleCharacter.h"

#include "GameFramework/PlayerController.h"

void AKestraneExampleCharacter::NewNetworkKey()
{
	const APlayerController* const Player = Cast<APlayerController>(GetController());
	const bool bShift = Player && (Player->IsInputKeyDown(EKeys::LeftShift) || Player->IsInputKeyDown(EKeys::RightShift));
	RequestNewNetwork(bShift);
}

void AKestraneExampleCharacter::RequestNewNetwork(bool bPreviousSeed)
{
	(void)bPreviousSeed;
}

void AKestraneExampleCharacter::ServerNewNetwork_Implementation(bool bPreviousSeed)
{
	(void)bPreviousSeed;
}

void AKestraneExampleCharacter::PlaceOnNetwork()
{
}
