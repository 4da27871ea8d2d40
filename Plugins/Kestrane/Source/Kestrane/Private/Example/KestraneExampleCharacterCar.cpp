// Getting into the example car.

#include "Example/KestraneExampleCharacter.h"

#include "Example/KestraneExampleCar.h"

AKestraneExampleCar* AKestraneExampleCharacter::DriveNearestCar()
{
	return nullptr;
}
