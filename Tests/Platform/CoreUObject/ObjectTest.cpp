/*
 * Checks the rules for making, naming, finding and copying objects. Objects form a tree through
 * their outers, and the tests build small trees with NewObject, then look at names, paths, lookups
 * and lists of inner objects. The subobject tests rely on UTestOwner, whose constructor makes the
 * parts Main and Spare, to show that a copy refers to its own parts and not to its template's. The
 * object table is shared by the whole process, so tests use their own packages or compare with the
 * very objects they made.
 */
#include "TestObject.h"
#include "TestOwner.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// Rooting the package keeps garbage collection from taking it. Nothing here removes it from
	// the root again, so it lives on after the test.
	UPackage* MakeTestPackage(const TCHAR* Name)
	{
		UPackage* Package = CreatePackage(Name);
		Package->AddToRoot();
		return Package;
	}
}

TEST(ObjectTest, AutomaticNamesCountPerClass)
{
	UPackage* Package = MakeTestPackage(TEXT("/Temp/ObjectTest/Names"));
	UTestObject* First = NewObject<UTestObject>(Package);
	UTestObject* Second = NewObject<UTestObject>(Package);
	UTestPart* Part = nullptr;
	UTestOwner* Owner = NewObject<UTestOwner>(Package);
	// A UTestPart may live only inside a UTestOwner, so the owner has to be made first.
	Part = NewObject<UTestPart>(Owner);

	// Cuts off the prefix, so "TestObject_12" gives 12. The starting number is not assumed, since
	// other tests in the process make objects of this class too.
	const int32 FirstNumber = FCString::Atoi(*First->GetName().RightChop(FString(TEXT("TestObject_")).Len()));
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestObject_")));
	EXPECT_EQ(Second->GetName(), FString::Printf(TEXT("TestObject_%d"), FirstNumber + 1));
	EXPECT_TRUE(Part->GetName().StartsWith(TEXT("TestPart_")));
	EXPECT_EQ(First->GetOuter(), Package);
	EXPECT_EQ(First->GetClass(), UTestObject::StaticClass());
}

TEST(ObjectTest, AutomaticNamesShareOneNameEntry)
{
	UPackage* Package = MakeTestPackage(TEXT("/Temp/ObjectTest/ManyNames"));
	UTestObject* First = NewObject<UTestObject>(Package);
	const FName Based = MakeUniqueObjectName(Package, UTestObject::StaticClass(), FName(TEXT("ObjectTest_Lane_7")));
	// Measured only after both bases have been used once. Their first use may add entries to the
	// table, and that growth must not count.
	const int64 Before = FName::GetNameEntryMemorySize();
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		UTestObject* Made = NewObject<UTestObject>(Package);
		// Equal comparison indices mean the names share one text entry and differ only in the
		// number kept beside it.
		EXPECT_EQ(Made->GetFName().GetComparisonIndex(), First->GetFName().GetComparisonIndex());
		MakeUniqueObjectName(Package, UTestObject::StaticClass(), FName(TEXT("ObjectTest_Lane_7")));
	}
	EXPECT_EQ(FName::GetNameEntryMemorySize(), Before) << "the name table does not grow with unique names of one base";

	// Names keep their text: found again by name and by path.
	UTestObject* Last = NewObject<UTestObject>(Package);
	EXPECT_EQ(StaticFindObject(UTestObject::StaticClass(), Package, *Last->GetName()), Last);
	// With neither class nor outer given, the full path alone must identify the object.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, *Last->GetPathName()), Last);
	EXPECT_TRUE(Last->GetPathName().EndsWith(Last->GetName()));
	// A base with a number of its own keeps it in the text.
	EXPECT_TRUE(Based.ToString().StartsWith(TEXT("ObjectTest_Lane_7_"))) << ToUtf8(Based.ToString());
	// Turning the name into text and back must give the same name, so text and number are split
	// the same way both times.
	EXPECT_EQ(FName(*Based.ToString()), Based);
}

TEST(ObjectTest, NullOuterIsTheTransientPackage)
{
	UTestObject* Object = NewObject<UTestObject>();
	EXPECT_EQ(Object->GetOuter(), GetTransientPackage());
	EXPECT_EQ(GetTransientPackage()->GetName(), FString(TEXT("/Engine/Transient")));
	EXPECT_TRUE(GetTransientPackage()->IsRooted());
}

TEST(ObjectTest, PathNamesUseDotsAndAColonBelowTopLevelObjects)
{
	UPackage* Package = MakeTestPackage(TEXT("/Game/Maps/Demo"));
	// The chain is package, Map, Level, Actor. Map sits directly in the package, so it is the
	// top-level object and the separator after it is a colon; the other separators are dots.
	UTestOwner* Map = NewObject<UTestOwner>(Package, TEXT("Demo"));
	UTestObject* Level = NewObject<UTestObject>(Map, TEXT("PersistentLevel"));
	UTestObject* Actor = NewObject<UTestObject>(Level, TEXT("Road_0"));

	EXPECT_EQ(Package->GetPathName(), FString(TEXT("/Game/Maps/Demo")));
	EXPECT_EQ(Map->GetPathName(), FString(TEXT("/Game/Maps/Demo.Demo")));
	EXPECT_EQ(Level->GetPathName(), FString(TEXT("/Game/Maps/Demo.Demo:PersistentLevel")));
	EXPECT_EQ(Actor->GetPathName(), FString(TEXT("/Game/Maps/Demo.Demo:PersistentLevel.Road_0")));
	// A path relative to Map leaves out Map itself and everything above it.
	EXPECT_EQ(Actor->GetPathName(Map), FString(TEXT("PersistentLevel.Road_0")));
	EXPECT_EQ(Actor->GetFullName(), FString(TEXT("TestObject /Game/Maps/Demo.Demo:PersistentLevel.Road_0")));
	EXPECT_EQ(Actor->GetOutermost(), Package);
	EXPECT_EQ(Actor->GetTypedOuter<UTestOwner>(), Map);
	EXPECT_TRUE(Actor->IsIn(Package));
	EXPECT_FALSE(Map->IsIn(Actor));

	// Found again by the same paths, ignoring case.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/game/maps/demo.DEMO:persistentlevel.road_0")), Actor);
	EXPECT_EQ(FindObject<UTestObject>(Map, TEXT("PersistentLevel.Road_0")), Actor);
	// The path is right but the object there is a UTestObject, so asking for a UTestOwner finds
	// nothing.
	EXPECT_EQ(FindObject<UTestOwner>(nullptr, TEXT("/Game/Maps/Demo.Demo:PersistentLevel.Road_0")), nullptr);
	// ANY_PACKAGE searches by the bare name, so this holds only while no other UTestObject is
	// called Road_0.
	EXPECT_EQ(FindObject<UTestObject>(ANY_PACKAGE, TEXT("Road_0")), Actor);
	EXPECT_EQ(FindObject<UTestObject>(nullptr, TEXT("/Game/Maps/Demo.Missing")), nullptr);
}

TEST(ObjectTest, DuplicateNameUnderOneOuter)
{
	UPackage* Package = MakeTestPackage(TEXT("/Temp/ObjectTest/Duplicates"));
	// The death check that follows asks for "same", so names that differ only in case also clash.
	// It runs in a child process, which leaves First alive and unchanged here.
	UTestObject* First = NewObject<UTestObject>(Package, TEXT("Same"));
	// A live holder of the name stops the process.
	EXPECT_DEATH(NewObject<UTestObject>(Package, TEXT("same")), "already has an object named");
	// A pending-kill holder gives the name up and keeps its object under an automatic name.
	First->MarkPendingKill();
	UTestObject* Second = NewObject<UTestObject>(Package, TEXT("Same"));
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Same")), Second);
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestObject_")));
	// Another outer may reuse it freely.
	EXPECT_NE(NewObject<UTestObject>(Second, TEXT("Same")), nullptr);
}

TEST(ObjectTest, AbstractAndWithinRules)
{
	EXPECT_EQ(NewObject<UTestAbstract>(), nullptr);
	// An abstract class still has a class default object; only ordinary instances are refused.
	EXPECT_NE(UTestAbstract::StaticClass()->GetDefaultObject(), nullptr);
	EXPECT_DEATH(NewObject<UTestPart>(GetTransientPackage()), "must be inside a TestOwner");
}

TEST(ObjectTest, ClassDefaultObjectHoldsConstructorValues)
{
	const UTestObject* Default = GetDefault<UTestObject>();
	EXPECT_EQ(Default->GetName(), FString(TEXT("Default__TestObject")));
	// The default object lies beside its class, in the same outer, and not inside the class.
	EXPECT_EQ(Default->GetOuter(), UTestObject::StaticClass()->GetOuter());
	EXPECT_TRUE(Default->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject));
	EXPECT_TRUE(Default->IsTemplate());
	EXPECT_EQ(Default->Count, 7);
	EXPECT_EQ(GetMutableDefault<UTestObject>(), Default);
	EXPECT_FALSE(NewObject<UTestObject>()->IsTemplate());
}

TEST(ObjectTest, DefaultSubobjectsAreMadeInTheConstructor)
{
	// A null outer puts the owner in the transient package, where its fixed name must stay unique.
	UTestOwner* Owner = NewObject<UTestOwner>(nullptr, TEXT("SubobjectOwner"));
	ASSERT_NE(Owner->Main, nullptr);
	EXPECT_EQ(Owner->Main->GetOuter(), Owner);
	EXPECT_EQ(Owner->Main->GetFName(), FName(TEXT("Main")));
	EXPECT_TRUE(Owner->Main->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_EQ(Owner->GetDefaultSubobjectByName(TEXT("Spare")), Owner->Spare);
	EXPECT_EQ(Owner->Main->Sibling, Owner->Spare);

	TArray<UObject*> Subobjects;
	Owner->GetDefaultSubobjects(Subobjects);
	// Stops the test here if the count is wrong, since the next lines index the array.
	ASSERT_EQ(Subobjects.Num(), 2);
	// The list follows the order in which the constructor makes the parts: Main, then Spare.
	EXPECT_EQ(Subobjects[0], Owner->Main);
	EXPECT_EQ(Subobjects[1], Owner->Spare);

	// Subobjects of the class default object are templates too.
	const UTestOwner* Default = GetDefault<UTestOwner>();
	EXPECT_TRUE(Default->Main->HasAllFlags(RF_DefaultSubObject | RF_ArchetypeObject));

	// A derived constructor may choose another class for a subobject.
	UTestBigOwner* BigOwner = NewObject<UTestBigOwner>();
	EXPECT_EQ(BigOwner->Main->GetClass(), UTestBigPart::StaticClass());
	EXPECT_FLOAT_EQ(BigOwner->Main->Size, 10.0f);
	// The replacement class is registered for the name Main alone, so Spare keeps its usual class.
	EXPECT_EQ(BigOwner->Spare->GetClass(), UTestPart::StaticClass());
}

TEST(ObjectTest, TemplateValuesAreCopiedAndSubobjectReferencesRemapped)
{
	UTestOwner* Template = NewObject<UTestOwner>(nullptr, TEXT("OwnerTemplate"));
	Template->Level = 5;
	Template->Main->Size = 3.0f;
	// The constructor leaves Spare->Sibling null, so a value found in the copy can only come from
	// this template.
	Template->Spare->Sibling = Template->Main;

	UTestOwner* Copy = NewObject<UTestOwner>(GetTransientPackage(), UTestOwner::StaticClass(), NAME_None, RF_NoFlags, Template);
	EXPECT_EQ(Copy->Level, 5);
	EXPECT_NE(Copy->Main, Template->Main);
	EXPECT_EQ(Copy->Main->GetOuter(), Copy);
	EXPECT_FLOAT_EQ(Copy->Main->Size, 3.0f);
	// Both links are remapped: where the template's parts point at each other, the copy's parts
	// must do the same among themselves.
	EXPECT_EQ(Copy->Main->Sibling, Copy->Spare);
	EXPECT_EQ(Copy->Spare->Sibling, Copy->Main);

	UTestObject* Source = NewObject<UTestObject>();
	Source->Other = Source;
	Source->Heights = {1.0f, 2.0f};
	Source->Label = TEXT("Transient");
	UTestObject* Clone = NewObject<UTestObject>(GetTransientPackage(), UTestObject::StaticClass(), NAME_None, RF_NoFlags, Source);
	// A template's reference to itself becomes the new object's reference to itself.
	EXPECT_EQ(Clone->Other, Clone);
	EXPECT_EQ(Clone->Heights.Num(), 2);
	EXPECT_EQ(Clone->Label, FString(TEXT("Transient")));
	// The final true takes transient properties from the class defaults instead of the template.
	// Label therefore returns to "Start", while Heights still comes from Source with its 2
	// entries.
	UTestObject* Fresh = NewObject<UTestObject>(GetTransientPackage(), UTestObject::StaticClass(), NAME_None, RF_NoFlags, Source, true);
	EXPECT_EQ(Fresh->Label, FString(TEXT("Start")));
	EXPECT_EQ(Fresh->Heights.Num(), 2);
}

TEST(ObjectTest, TransientsFromTheClassDefaultsReferToTheNewObjectsOwnSubobjects)
{
	// Current is transient and refers to the Main subobject: taken from the class defaults, it must
	// point at the new object's Main, never at the class default object's.
	UTestOwner* Template = NewObject<UTestOwner>(nullptr, TEXT("TransientOwnerTemplate"));
	// Spare differs from the constructor's choice of Main, so a Current wrongly taken from the
	// template would show.
	Template->Current = Template->Spare;
	UClass* ScriptClass = UClass::CreateScriptClass(UTestOwner::StaticClass(), CreatePackage(TEXT("/Game/ObjectTest")), TEXT("BP_TestOwner_C"));
	// Template may be null, in which case the new object starts from the defaults of its class.
	struct FCase
	{
		const char* Name;
		UClass* Class;
		UObject* Template;
	};
	const FCase Cases[] = {
		{"native class, template", UTestOwner::StaticClass(), Template},
		{"native class, no template", UTestOwner::StaticClass(), nullptr},
		{"script class, no template", ScriptClass, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// Adds the case name to any failure inside the loop body.
		SCOPED_TRACE(Case.Name);
		UTestOwner* Made = NewObject<UTestOwner>(GetTransientPackage(), Case.Class, NAME_None, RF_NoFlags, Case.Template, true);
		ASSERT_NE(Made->Main, nullptr);
		EXPECT_EQ(Made->Main->GetOuter(), Made);
		EXPECT_EQ(Made->Current, Made->Main);
		EXPECT_EQ(Made->Main->Sibling, Made->Spare);
	}
}

TEST(ObjectTest, InnersAreListedInOrderOfMaking)
{
	UTestObject* Outer = NewObject<UTestObject>();
	UTestObject* A = NewObject<UTestObject>(Outer, TEXT("A"));
	UTestObject* B = NewObject<UTestObject>(Outer, TEXT("B"));
	UTestObject* AInner = NewObject<UTestObject>(A, TEXT("AInner"));

	TArray<UObject*> Direct;
	GetObjectsWithOuter(Outer, Direct, false);
	TArray<UObject*> Nested;
	GetObjectsWithOuter(Outer, Nested, true);
	EXPECT_EQ(Direct, (TArray<UObject*>{A, B}));
	// AInner was made after B but is listed before it: each object is followed by its own inners
	// before the next sibling.
	EXPECT_EQ(Nested, (TArray<UObject*>{A, AInner, B}));
}

TEST(ObjectTest, ObjectIteratorFindsObjectsOfAClass)
{
	UTestOwner* Owner = NewObject<UTestOwner>();
	UTestBigOwner* BigOwner = NewObject<UTestBigOwner>();
	bool bFoundOwner = false;
	bool bFoundBig = false;
	// The iterator also visits derived classes, so the UTestBigOwner must turn up in a search for
	// UTestOwner.
	for (TObjectIterator<UTestOwner> It; It; ++It)
	{
		EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
		bFoundOwner |= *It == Owner;
		bFoundBig |= *It == BigOwner;
	}
	EXPECT_TRUE(bFoundOwner);
	EXPECT_TRUE(bFoundBig);

	BigOwner->MarkPendingKill();
	int32 Pending = 0;
	// The arguments leave out class default objects, include derived classes and leave out objects
	// marked pending kill.
	for (TObjectIterator<UTestBigOwner> It(RF_ClassDefaultObject, true, EInternalObjectFlags::PendingKill); It; ++It)
	{
		// The comparison adds 1 on a match and 0 otherwise, so Pending stays 0 when BigOwner is
		// skipped.
		Pending += *It == BigOwner;
	}
	EXPECT_EQ(Pending, 0);
}

TEST(ObjectTest, IsValidRejectsNullAndPendingKill)
{
	UTestObject* Object = NewObject<UTestObject>();
	EXPECT_TRUE(IsValid(Object));
	EXPECT_FALSE(IsValid(nullptr));
	Object->MarkPendingKill();
	EXPECT_FALSE(IsValid(Object));
	// Pending kill is only a mark until the object is collected, so clearing it makes the object
	// valid again.
	Object->ClearPendingKill();
	EXPECT_TRUE(IsValid(Object));
	Object->AddToRoot();
	EXPECT_DEATH(Object->MarkPendingKill(), "rooted");
	// Undoes AddToRoot, so that the object can be collected later.
	Object->RemoveFromRoot();
}
