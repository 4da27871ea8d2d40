/*
 * Checks that a reflected class is found by its script path, gives the same path back, and reports
 * its super class and inheritance correctly.
 */
#include "TestObject.h"
#include "TestOwner.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(ClassTest, FoundByScriptPath)
{
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTestTypes.TestObject"));
	EXPECT_EQ(Class, UTestObject::StaticClass());
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/CoreUObjectTestTypes.TestObject")));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(UTestBigOwner::StaticClass()->IsChildOf(UTestOwner::StaticClass()));
}
