/*
 * Looks up the built-in collision profiles by name and compares their enabled state, object type
 * and channel responses with a table. A second test fixes the lookup rule: case does not matter,
 * and a name that matches no profile gives null.
 */
#include "Engine/CollisionResponseTemplate.h"

#include "Containers/StringConv.h"

#include <gtest/gtest.h>

TEST(CollisionResponseTemplateTest, BuiltInProfiles)
{
	struct FCase
	{
		const TCHAR* Name;
		ECollisionEnabled::Type CollisionEnabled;
		ECollisionChannel ObjectType;
		ECollisionResponse WorldStatic;
		ECollisionResponse WorldDynamic;
		ECollisionResponse Pawn;
		ECollisionResponse Visibility;
		ECollisionResponse Camera;
	};
	// The Pawn row mixes responses, ignoring Visibility while blocking the rest, so a container
	// that gave one answer for all channels would fail there.
	const FCase Cases[] = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, ECR_Ignore, ECR_Ignore, ECR_Ignore, ECR_Ignore},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, ECR_Block, ECR_Block, ECR_Block, ECR_Block},
		{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, ECR_Block, ECR_Block, ECR_Block, ECR_Block},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, ECR_Block, ECR_Block, ECR_Ignore, ECR_Block},
	};
	for (const FCase& Case : Cases)
	{
		const FCollisionResponseTemplate* Profile = FCollisionResponseTemplate::FindProfile(FName(Case.Name));
		// Fatal because the lines below dereference the profile.
		ASSERT_NE(Profile, nullptr);
		SCOPED_TRACE(TCHAR_TO_UTF8(*Profile->Name.ToString()));
		EXPECT_EQ(Profile->Name, FName(Case.Name));
		EXPECT_EQ(Profile->CollisionEnabled, Case.CollisionEnabled);
		EXPECT_EQ(Profile->ObjectType, Case.ObjectType);
		const FCollisionResponseContainer& Responses = Profile->ResponseToChannels;
		EXPECT_EQ(Responses.GetResponse(ECC_WorldStatic), Case.WorldStatic);
		EXPECT_EQ(Responses.GetResponse(ECC_WorldDynamic), Case.WorldDynamic);
		EXPECT_EQ(Responses.GetResponse(ECC_Pawn), Case.Pawn);
		EXPECT_EQ(Responses.GetResponse(ECC_Visibility), Case.Visibility);
		EXPECT_EQ(Responses.GetResponse(ECC_Camera), Case.Camera);
		// The table has no column for the default: WorldDynamic stands in, being Ignore for
		// NoCollision and Block for the other three rows.
		EXPECT_EQ(Responses.GetResponse(ECC_GameTraceChannel18), Case.WorldDynamic) << "the last channel follows the profile's default";
	}
}

TEST(CollisionResponseTemplateTest, FindsNamesIgnoringCaseAndNothingElse)
{
	// Compares addresses, so both spellings must reach the same profile object.
	EXPECT_EQ(FCollisionResponseTemplate::FindProfile(FName(TEXT("blockall"))), FCollisionResponseTemplate::FindProfile(FName(TEXT("BlockAll"))));
	EXPECT_NE(FCollisionResponseTemplate::FindProfile(FName(TEXT("PAWN"))), nullptr);
	for (const TCHAR* Unknown : {TEXT("BlockAllX"), TEXT("OverlapAll"), TEXT("None"), TEXT("")})
	{
		EXPECT_EQ(FCollisionResponseTemplate::FindProfile(FName(Unknown)), nullptr);
	}
}
