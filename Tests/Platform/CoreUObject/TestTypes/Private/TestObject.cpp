/*
 * Gives the test object's functions small, predictable effects. Several append their name, and
 * sometimes their arguments, to Calls, while others return simple arithmetic, so a test can tell
 * that a reflected call arrived with the right values.
 */
#include "TestObject.h"
#include "UObject/GarbageCollection.h"

UTestObject::UTestObject()
{
	Title = FText::FromString(TEXT("Title"));
}

void UTestObject::AddEdit(const FTestEdit& NewEdit)
{
	Edits.Add(NewEdit);
	Calls.Add(TEXT("AddEdit"));
}

void UTestObject::Regenerate()
{
	Calls.Add(TEXT("Regenerate"));
}

float UTestObject::GetHeightAt(FVector WorldLocation) const
{
	return WorldLocation.X + WorldLocation.Y;
}

// Integer division drops the remainder: Value 7 gives OutHalf 3, OutText "7" and a false result.
bool UTestObject::Split(int32 Value, int32& OutHalf, FString& OutText)
{
	OutHalf = Value / 2;
	OutText = FString::Printf(TEXT("%d"), Value);
	return Value % 2 == 0;
}

int32 UTestObject::Score_Implementation(int32 Base)
{
	return Base + 1;
}

void UTestObject::ServerSetCount_Implementation(int32 NewCount)
{
	Count = NewCount;
}

bool UTestObject::ServerSetCount_Validate(int32 NewCount)
{
	return NewCount >= 0;
}

void UTestObject::OnRep_Health()
{
	Calls.Add(TEXT("OnRep_Health"));
}

void UTestObject::HandleChanged(int32 NewCount, const FString& Why)
{
	Calls.Add(FString::Printf(TEXT("HandleChanged %d %s"), NewCount, *Why));
}

void UTestObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	// NativeReference is no UPROPERTY, so the collector learns of it only here; without this line
	// its target could be freed while still pointed at.
	Collector.AddReferencedObject(static_cast<UTestObject*>(InThis)->NativeReference, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}

void UTestObject::BeginDestroy()
{
	// The name is recorded before the base class begins its own teardown.
	Destroyed().Add(GetName());
	Super::BeginDestroy();
}

TArray<FString>& UTestObject::Destroyed()
{
	static TArray<FString> Names;
	return Names;
}
