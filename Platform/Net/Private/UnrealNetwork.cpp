/*
 * Numbers a class's replicated properties and turns registered names into those numbers, both from
 * the same ordered list so that the indexes agree.
 */
#include "Net/UnrealNetwork.h"

#include "UObject/Property.h"

DEFINE_LOG_CATEGORY_STATIC(LogNetRegistration, Log, All);

void GetReplicatedProperties(const UClass* Class, TArray<FProperty*>& OutProperties)
{
	OutProperties.Reset();
	TArray<const UStruct*> Chain;
	for (const UStruct* Struct = Class; Struct; Struct = Struct->GetSuperStruct())
	{
		// Inserting at the front turns the walk C, B, A into A, B, C, so a subclass's own
		// properties never shift the inherited indexes.
		Chain.Insert(Struct, 0);
	}
	for (const UStruct* Struct : Chain)
	{
		for (FProperty* Property : Struct->GetOwnProperties())
		{
			if (Property->HasAnyPropertyFlags(CPF_Net))
			{
				OutProperties.Add(Property);
			}
		}
	}
}

void RegisterReplicatedLifetimeProperty(const UClass* Class, FName PropertyName, TArray<FLifetimeProperty>& OutLifetimeProps)
{
	TArray<FProperty*> Replicated;
	GetReplicatedProperties(Class, Replicated);
	const int32 RepIndex = Replicated.IndexOfByPredicate([PropertyName](const FProperty* Property) { return Property->GetFName() == PropertyName; });
	if (RepIndex == INDEX_NONE)
	{
		// A null class ends up here too, since its list is empty.
		UE_LOG(LogNetRegistration, Error, TEXT("DOREPLIFETIME: %s.%s is not a replicated property (mark it Replicated or ReplicatedUsing)"),
			Class ? *Class->GetName() : TEXT("None"), *PropertyName.ToString());
		return;
	}
	OutLifetimeProps.AddUnique(FLifetimeProperty(static_cast<uint16>(RepIndex)));
}
