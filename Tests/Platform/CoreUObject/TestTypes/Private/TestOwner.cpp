/*
 * Builds a test owner with two linked parts, and a derived owner that picks another class for Main
 * before the base constructor runs.
 */
#include "TestOwner.h"

UTestOwner::UTestOwner(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	Main = CreateDefaultSubobject<UTestPart>(TEXT("Main"));
	Spare = ObjectInitializer.CreateDefaultSubobject<UTestPart>(this, TEXT("Spare"));
	Main->Sibling = Spare;
	Current = Main;
}

UTestBigOwner::UTestBigOwner(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer.SetDefaultSubobjectClass<UTestBigPart>(TEXT("Main")))
{
}
