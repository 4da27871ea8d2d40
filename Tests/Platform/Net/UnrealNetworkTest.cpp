/*
 * Checks how replicated properties are listed from a class and how lifetime registration fills its
 * array, using ATestNetActor's members.
 */
#include "CoreMinimal.h"
#include "Net/UnrealNetwork.h"
#include "TestNetActor.h"
#include "UObject/Property.h"

#include <gtest/gtest.h>

TEST(UnrealNetworkTest, RepIndicesFollowDeclarationAndRegistrationIsChecked)
{
	TArray<FProperty*> Replicated;
	GetReplicatedProperties(ATestNetActor::StaticClass(), Replicated);
	TArray<FString> Names;
	for (const FProperty* Property : Replicated)
	{
		Names.Add(Property->GetName());
	}
	// Unregistered is listed because the marking alone counts here; LocalValue has no such marking
	// and is absent.
	EXPECT_EQ(Names, (TArray<FString>{TEXT("Routes"), TEXT("Nodes"), TEXT("Count"), TEXT("Speed"), TEXT("Label"), TEXT("Unregistered")}));

	TArray<FLifetimeProperty> Lifetime;
	GetDefault<ATestNetActor>()->GetLifetimeReplicatedProps(Lifetime);
	// Each index is a position in the list above: Routes is 0 and Label 4, so Unregistered's 5 is
	// missing.
	EXPECT_EQ(Lifetime, (TArray<FLifetimeProperty>{FLifetimeProperty(0), FLifetimeProperty(1), FLifetimeProperty(2), FLifetimeProperty(3), FLifetimeProperty(4)}));

	// Twice is once; a member that is not replicated, or not there, is refused.
	RegisterReplicatedLifetimeProperty(ATestNetActor::StaticClass(), FName(TEXT("Count")), Lifetime);
	RegisterReplicatedLifetimeProperty(ATestNetActor::StaticClass(), FName(TEXT("LocalValue")), Lifetime);
	RegisterReplicatedLifetimeProperty(ATestNetActor::StaticClass(), FName(TEXT("Missing")), Lifetime);
	EXPECT_EQ(Lifetime.Num(), 5);
}
