/*
 * Reads and writes members of UTestObject and FTestEdit through FProperty objects, then compares
 * with the C++ members themselves. The usual path is to find the property by name and type, turn a
 * container pointer into a value pointer, and read or write through the property's own functions.
 * Arrays, maps and sets go through helper objects that work on the container in place. The later
 * tests look at flags, object references, iteration order, inheritance and whole-value copying.
 */
#include "TestObject.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// Looks a property up by name and expected type. A miss, or a property of another kind,
	// records a failure but still returns null, so a caller that must not go on needs its own
	// ASSERT_NE.
	template <typename T>
	T* Find(const UStruct* Struct, const TCHAR* Name)
	{
		T* Property = FindFProperty<T>(Struct, FName(Name));
		EXPECT_NE(Property, nullptr) << "no property " << ToUtf8(FString(Name));
		return Property;
	}
}

TEST(PropertyTest, NumbersSetByNameAsFloatsOrIntegers)
{
	UTestObject* Object = NewObject<UTestObject>();
	struct FCase
	{
		const TCHAR* Name;
		double Written;
		bool bFloatingPoint;
		double Read;
	};
	// Written goes in and Read must come back. An integer member loses the fraction, so 41.9
	// becomes 41; a byte keeps the low eight bits, so 300 becomes 300 - 256 = 44; Big needs more
	// than 32 bits.
	const FCase Cases[] = {
		{TEXT("Ratio"), 2.75, true, 2.75},
		{TEXT("Precise"), -1.125, true, -1.125},
		{TEXT("Count"), 41.9, false, 41.0},
		{TEXT("Byte"), 300.0, false, 44.0},
		{TEXT("Unsigned"), 7.0, false, 7.0},
		{TEXT("Big"), -9000000000.0, false, -9000000000.0},
	};
	for (const FCase& Case : Cases)
	{
		FNumericProperty* Property = Find<FNumericProperty>(UTestObject::StaticClass(), Case.Name);
		ASSERT_NE(Property, nullptr);
		EXPECT_EQ(Property->IsFloatingPoint(), Case.bFloatingPoint) << ToUtf8(FString(Case.Name));
		EXPECT_EQ(Property->IsInteger(), !Case.bFloatingPoint);
		void* Value = Property->ContainerPtrToValuePtr<void>(Object);
		if (Case.bFloatingPoint)
		{
			Property->SetFloatingPointPropertyValue(Value, Case.Written);
		}
		else
		{
			Property->SetIntPropertyValue(Value, static_cast<int64>(Case.Written));
		}
		EXPECT_NEAR(Property->GetFloatingPointPropertyValue(Value), Case.Read, 1e-9) << ToUtf8(FString(Case.Name));
	}
	// The same writes seen from C++, which shows that offsets and widths match the real members.
	EXPECT_FLOAT_EQ(Object->Ratio, 2.75f);
	EXPECT_EQ(Object->Count, 41);
	EXPECT_EQ(Object->Byte, 44);
	EXPECT_EQ(Object->Big, -9000000000ll);
	EXPECT_EQ(Find<FIntProperty>(UTestObject::StaticClass(), TEXT("count"))->GetPropertyValue_InContainer(Object), 41);
}

TEST(PropertyTest, EnumsThroughTheirUnderlyingNumber)
{
	UTestObject* Object = NewObject<UTestObject>();
	// A scoped enum has its own property type, which wraps a numeric property for the stored
	// value. Numbers are written through that inner property, at the address given by the outer
	// one.
	FEnumProperty* Mode = Find<FEnumProperty>(UTestObject::StaticClass(), TEXT("Mode"));
	ASSERT_NE(Mode, nullptr);
	EXPECT_EQ(Mode->GetEnum(), StaticEnum<ETestMode>());
	const int64 Channel = Mode->GetEnum()->GetValueByName(TEXT("Channel"));
	Mode->GetUnderlyingProperty()->SetIntPropertyValue(Mode->ContainerPtrToValuePtr<void>(Object), Channel);
	EXPECT_EQ(Object->Mode, ETestMode::Channel);

	// A plain enum member is a byte property with an enum attached, so it can be written directly.
	// An ordinary byte member has the same type without the enum, which is what IsEnum tells
	// apart.
	FByteProperty* Legacy = Find<FByteProperty>(UTestObject::StaticClass(), TEXT("Legacy"));
	ASSERT_NE(Legacy, nullptr);
	EXPECT_TRUE(Legacy->IsEnum());
	EXPECT_EQ(Legacy->GetIntPropertyEnum(), StaticEnum<ETestLegacy>());
	Legacy->SetIntPropertyValue(Legacy->ContainerPtrToValuePtr<void>(Object), Legacy->Enum->GetValueByName(TEXT("Legacy_Two")));
	EXPECT_EQ(Object->Legacy, Legacy_Two);
	EXPECT_FALSE(Find<FByteProperty>(UTestObject::StaticClass(), TEXT("Byte"))->IsEnum());
}

TEST(PropertyTest, StructMembersOfStructsAndCoreTypes)
{
	UTestObject* Object = NewObject<UTestObject>();
	FStructProperty* Edit = Find<FStructProperty>(UTestObject::StaticClass(), TEXT("Edit"));
	ASSERT_NE(Edit, nullptr);
	EXPECT_EQ(Edit->Struct, FTestEdit::StaticStruct());
	EXPECT_EQ(Edit->Struct->GetPathName(), FString(TEXT("/Script/CoreUObjectTestTypes.TestEdit")));
	// Addresses are built in steps: object to Edit, then Edit to its member. Offsets in a struct
	// are relative to that struct, so members of Edit need EditValue, not Object, as container.
	void* EditValue = Edit->ContainerPtrToValuePtr<void>(Object);

	FStructProperty* Center = Find<FStructProperty>(Edit->Struct, TEXT("Center"));
	ASSERT_NE(Center, nullptr);
	EXPECT_EQ(Center->Struct, TBaseStructure<FVector>::Get());
	EXPECT_EQ(Center->Struct->GetPathName(), FString(TEXT("/Script/CoreUObject.Vector")));
	// Treats the vector as consecutive floats, X first and Y second. Z is not written and keeps
	// its default of 3.
	float* XY = Center->ContainerPtrToValuePtr<float>(EditValue);
	XY[0] = 200.0f;
	XY[1] = 300.0f;
	Find<FNumericProperty>(Edit->Struct, TEXT("Radius"))->SetFloatingPointPropertyValue(Find<FProperty>(Edit->Struct, TEXT("Radius"))->ContainerPtrToValuePtr<void>(EditValue), 450.0);
	EXPECT_FLOAT_EQ(Object->Edit.Center.X, 200.0f);
	EXPECT_FLOAT_EQ(Object->Edit.Center.Y, 300.0f);
	EXPECT_FLOAT_EQ(Object->Edit.Center.Z, 3.0f);
	EXPECT_FLOAT_EQ(Object->Edit.Radius, 450.0f);

	// Core structures carry their members by name, at the real types' offsets.
	UScriptStruct* Transform = TBaseStructure<FTransform>::Get();
	Object->Transform = FTransform(FQuat(0.0f, 0.0f, 0.0f, 1.0f), FVector(5.0f, 6.0f, 7.0f), FVector(2.0f, 2.0f, 2.0f));
	FStructProperty* Translation = Find<FStructProperty>(Transform, TEXT("Translation"));
	// The inner call comes first: the address of Transform in the object, then the address of
	// Translation within it.
	const FVector* Read = Translation->ContainerPtrToValuePtr<FVector>(Find<FProperty>(UTestObject::StaticClass(), TEXT("Transform"))->ContainerPtrToValuePtr<void>(Object));
	EXPECT_FLOAT_EQ(Read->Y, 6.0f);
	EXPECT_EQ(Transform->GetPropertiesSize(), static_cast<int32>(sizeof(FTransform)));
	for (const TCHAR* Name : {TEXT("Vector2D"), TEXT("Vector4"), TEXT("Rotator"), TEXT("Quat"), TEXT("LinearColor"), TEXT("Color"), TEXT("IntPoint"), TEXT("IntVector"), TEXT("Guid"), TEXT("Box"), TEXT("Box2D")})
	{
		EXPECT_NE(FindObject<UScriptStruct>(nullptr, *(FString(TEXT("/Script/CoreUObject.")) + Name)), nullptr) << ToUtf8(FString(Name));
	}
}

TEST(PropertyTest, ArraysGrowAndShrinkThroughTheHelper)
{
	UTestObject* Object = NewObject<UTestObject>();
	FArrayProperty* Edits = Find<FArrayProperty>(UTestObject::StaticClass(), TEXT("Edits"));
	ASSERT_NE(Edits, nullptr);
	FStructProperty* Inner = CastField<FStructProperty>(Edits->Inner);
	ASSERT_NE(Inner, nullptr);
	EXPECT_EQ(Inner->Struct, FTestEdit::StaticStruct());

	// The helper changes Object->Edits itself, so each step can be checked on either side.
	FScriptArrayHelper_InContainer Helper(Edits, Object);
	const int32 First = Helper.AddValues(3);
	EXPECT_EQ(First, 0);
	ASSERT_EQ(Object->Edits.Num(), 3);
	// New elements are default-constructed.
	EXPECT_FLOAT_EQ(Object->Edits[2].Radius, 800.0f);
	// Element 1 is marked with 5 to follow it: removing element 0 moves it to index 0, and
	// inserting one at the front moves it back to 1.
	reinterpret_cast<FTestEdit*>(Helper.GetRawPtr(1))->Radius = 5.0f;
	Helper.RemoveValues(0);
	ASSERT_EQ(Helper.Num(), 2);
	EXPECT_FLOAT_EQ(Object->Edits[0].Radius, 5.0f);
	Helper.InsertValues(0, 1);
	EXPECT_FLOAT_EQ(Object->Edits[1].Radius, 5.0f);
	Helper.Resize(1);
	EXPECT_EQ(Object->Edits.Num(), 1);
	Helper.EmptyValues();
	EXPECT_EQ(Object->Edits.Num(), 0);
}

TEST(PropertyTest, MapsAndSetsThroughTheirHelpers)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestObject* Value = NewObject<UTestObject>();
	FMapProperty* Named = Find<FMapProperty>(UTestObject::StaticClass(), TEXT("Named"));
	ASSERT_NE(Named, nullptr);
	EXPECT_NE(CastField<FNameProperty>(Named->KeyProp), nullptr);
	EXPECT_NE(CastField<FObjectProperty>(Named->ValueProp), nullptr);

	FScriptMapHelper_InContainer Map(Named, Object);
	const FName Key(TEXT("First"));
	// The helper takes addresses of the key and the value. Value is already a pointer, so &Value
	// is a pointer to a pointer, matching how the map stores it.
	Map.AddPair(&Key, &Value);
	const FName Second(TEXT("Second"));
	*reinterpret_cast<UTestObject**>(Map.FindOrAdd(&Second)) = Object;
	ASSERT_EQ(Map.Num(), 2);
	EXPECT_EQ(*reinterpret_cast<FName*>(Map.GetKeyPtr(0)), Key);
	EXPECT_EQ(Object->Named.FindRef(Key), Value);
	EXPECT_EQ(*reinterpret_cast<UTestObject**>(Map.FindValueFromHash(&Second)), Object);
	Map.RemoveAt(0);
	EXPECT_EQ(Object->Named.Num(), 1);
	EXPECT_TRUE(Object->Named.Contains(Second));

	FSetProperty* Members = Find<FSetProperty>(UTestObject::StaticClass(), TEXT("Members"));
	FScriptSetHelper_InContainer Set(Members, Object);
	Set.AddElement(&Value);
	// The second add finds the element already there, so the count stays 1.
	Set.AddElement(&Value);
	EXPECT_EQ(Set.Num(), 1);
	EXPECT_TRUE(Set.Contains(&Value));
	EXPECT_TRUE(Object->Members.Contains(Value));
}

TEST(PropertyTest, BoolsNativeAndBitfield)
{
	UTestObject* Object = NewObject<UTestObject>();
	FBoolProperty* Flag = Find<FBoolProperty>(UTestObject::StaticClass(), TEXT("bFlag"));
	ASSERT_NE(Flag, nullptr);
	EXPECT_TRUE(Flag->IsNativeBool());
	Flag->SetPropertyValue_InContainer(Object, true);
	EXPECT_TRUE(Object->bFlag);

	FBoolProperty* FirstBit = Find<FBoolProperty>(FTestEdit::StaticStruct(), TEXT("bFirstBit"));
	FBoolProperty* SecondBit = Find<FBoolProperty>(FTestEdit::StaticStruct(), TEXT("bSecondBit"));
	ASSERT_NE(FirstBit, nullptr);
	EXPECT_FALSE(FirstBit->IsNativeBool());
	// Bitfield members can share a byte and so need different masks; writing one bit must leave
	// the other alone.
	EXPECT_NE(FirstBit->GetFieldMask(), SecondBit->GetFieldMask());
	FTestEdit Edit;
	// A fresh FTestEdit has the first bit clear and the second set; both are then flipped, so each
	// write shows.
	EXPECT_FALSE(FirstBit->GetPropertyValue_InContainer(&Edit));
	EXPECT_TRUE(SecondBit->GetPropertyValue_InContainer(&Edit));
	FirstBit->SetPropertyValue_InContainer(&Edit, true);
	SecondBit->SetPropertyValue_InContainer(&Edit, false);
	EXPECT_EQ(Edit.bFirstBit, 1);
	EXPECT_EQ(Edit.bSecondBit, 0);
}

TEST(PropertyTest, StringsNamesTextAndFixedArrays)
{
	UTestObject* Object = NewObject<UTestObject>();
	Find<FStrProperty>(UTestObject::StaticClass(), TEXT("Label"))->SetPropertyValue_InContainer(Object, TEXT("Road"));
	Find<FNameProperty>(UTestObject::StaticClass(), TEXT("Tag"))->SetPropertyValue_InContainer(Object, FName(TEXT("Kerb")));
	Find<FTextProperty>(UTestObject::StaticClass(), TEXT("Title"))->SetPropertyValue_InContainer(Object, FText::FromString(TEXT("Lane")));
	EXPECT_EQ(Object->Label, FString(TEXT("Road")));
	EXPECT_EQ(Object->Tag, FName(TEXT("Kerb")));
	EXPECT_EQ(Object->Title.ToString(), FString(TEXT("Lane")));

	FFloatProperty* Samples = Find<FFloatProperty>(UTestObject::StaticClass(), TEXT("Samples"));
	// A C array is one property with ArrayDim elements, and GetSize covers all three floats.
	EXPECT_EQ(Samples->ArrayDim, 3);
	EXPECT_EQ(Samples->GetSize(), static_cast<int32>(sizeof(Object->Samples)));
	Samples->SetPropertyValue_InContainer(Object, 9.0f, 2);
	EXPECT_FLOAT_EQ(Object->Samples[2], 9.0f);
}

TEST(PropertyTest, FlagsFollowTheSpecifiers)
{
	struct FCase
	{
		const TCHAR* Name;
		EPropertyFlags Present;
		EPropertyFlags Absent;
	};
	// All flags in Present must be set and none of those in Absent. For example, Label is editable
	// and transient but not visible to Blueprint, and Health is Net with a notify while Replicated
	// is Net without one.
	const FCase Cases[] = {
		{TEXT("bFlag"), CPF_Edit | CPF_BlueprintVisible, CPF_BlueprintReadOnly | CPF_Transient},
		{TEXT("Label"), CPF_Edit | CPF_Transient, CPF_BlueprintVisible},
		{TEXT("Location"), CPF_Edit | CPF_SaveGame, CPF_EditConst},
		{TEXT("Other"), CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly, CPF_Net},
		{TEXT("Replicated"), CPF_Net, CPF_RepNotify | CPF_Edit},
		{TEXT("Health"), CPF_Net | CPF_RepNotify, CPF_Edit},
		{TEXT("OnChanged"), CPF_BlueprintAssignable, CPF_Edit},
	};
	for (const FCase& Case : Cases)
	{
		FProperty* Property = Find<FProperty>(UTestObject::StaticClass(), Case.Name);
		ASSERT_NE(Property, nullptr);
		EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Present)) << ToUtf8(FString(Case.Name));
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.Absent)) << ToUtf8(FString(Case.Name));
	}
	EXPECT_EQ(Find<FProperty>(UTestObject::StaticClass(), TEXT("Health"))->RepNotifyFunc, FName(TEXT("OnRep_Health")));
	EXPECT_EQ(Find<FProperty>(UTestObject::StaticClass(), TEXT("Ratio"))->GetMetaData(TEXT("Category")), FString(TEXT("Values")));
	EXPECT_NE(CastField<FMulticastDelegateProperty>(Find<FProperty>(UTestObject::StaticClass(), TEXT("OnChanged"))), nullptr);
}

TEST(PropertyTest, ObjectReferencesOfEveryKind)
{
	UTestObject* Object = NewObject<UTestObject>();
	UTestObject* Target = NewObject<UTestObject>();
	FObjectProperty* Other = Find<FObjectProperty>(UTestObject::StaticClass(), TEXT("Other"));
	EXPECT_EQ(Other->PropertyClass, UTestObject::StaticClass());
	Other->SetObjectPropertyValue_InContainer(Object, Target);
	EXPECT_EQ(Object->Other, Target);

	FClassProperty* ObjectClass = Find<FClassProperty>(UTestObject::StaticClass(), TEXT("ObjectClass"));
	EXPECT_EQ(ObjectClass->MetaClass, UObject::StaticClass());
	ObjectClass->SetObjectPropertyValue_InContainer(Object, UTestObject::StaticClass());
	EXPECT_EQ(Object->ObjectClass.Get(), UTestObject::StaticClass());

	FWeakObjectProperty* Weak = Find<FWeakObjectProperty>(UTestObject::StaticClass(), TEXT("Weak"));
	Weak->SetObjectPropertyValue_InContainer(Object, Target);
	EXPECT_EQ(Object->Weak.Get(), Target);

	FSoftObjectProperty* Soft = Find<FSoftObjectProperty>(UTestObject::StaticClass(), TEXT("Soft"));
	// The soft reference stores a path, not just a pointer: its text equals Target's path name,
	// and reading through the property resolves it to the object.
	Soft->SetObjectPropertyValue_InContainer(Object, Target);
	EXPECT_EQ(Object->Soft.ToString(), Target->GetPathName());
	EXPECT_EQ(Soft->GetObjectPropertyValue_InContainer(Object), Target);
}

TEST(PropertyTest, IteratorVisitsOwnMembersInOrderThenSupers)
{
	TArray<FString> Names;
	for (TFieldIterator<FProperty> It(FTestEdit::StaticStruct()); It; ++It)
	{
		Names.Add(It->GetName());
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("Center"), TEXT("Radius"), TEXT("Strength"), TEXT("Mode"), TEXT("Legacy"), TEXT("bFirstBit"), TEXT("bSecondBit"), TEXT("Objects")}));

	int32 Numbers = 0;
	// Only members whose property type derives from FNumericProperty are visited. Mode is left out
	// because FEnumProperty is not one of them, and Samples counts once despite its three
	// elements.
	for (TFieldIterator<FNumericProperty> It(UTestObject::StaticClass()); It; ++It)
	{
		++Numbers;
	}
	// Count, Byte, Unsigned, Big, Ratio, Precise, Legacy (a byte), Samples, Replicated, Health.
	EXPECT_EQ(Numbers, 10);
}

TEST(PropertyTest, DerivedStructuresInheritMembers)
{
	UScriptStruct* Named = FTestNamedEdit::StaticStruct();
	EXPECT_EQ(Named->GetSuperStruct(), FTestEdit::StaticStruct());
	EXPECT_TRUE(Named->IsChildOf(FTestEdit::StaticStruct()));
	EXPECT_NE(Named->FindPropertyByName(TEXT("Radius")), nullptr);
	// Own members come before inherited ones, so EditName is first although it is declared in the
	// derived struct, and Center of the base follows.
	TFieldIterator<FProperty> It(Named);
	EXPECT_EQ(It->GetFName(), FName(TEXT("EditName")));
	++It;
	EXPECT_EQ(It->GetFName(), FName(TEXT("Center")));
	EXPECT_EQ(Named->GetPropertiesSize(), static_cast<int32>(sizeof(FTestNamedEdit)));

	// Raw bytes with the struct's size and alignment take the place of an object. InitializeStruct
	// must run before any read and DestroyStruct after the last, since no constructor or
	// destructor runs on a byte array.
	alignas(FTestNamedEdit) uint8 Memory[sizeof(FTestNamedEdit)];
	Named->InitializeStruct(Memory);
	EXPECT_EQ(reinterpret_cast<FTestNamedEdit*>(Memory)->EditName, FName(TEXT("Unnamed")));
	EXPECT_FLOAT_EQ(reinterpret_cast<FTestNamedEdit*>(Memory)->Radius, 800.0f);
	Named->DestroyStruct(Memory);
}

TEST(PropertyTest, ValuesCopyCompareAndClear)
{
	FStructProperty* Edit = Find<FStructProperty>(UTestObject::StaticClass(), TEXT("Edit"));
	UTestObject* A = NewObject<UTestObject>();
	UTestObject* B = NewObject<UTestObject>();
	EXPECT_TRUE(Edit->Identical_InContainer(A, B));
	// One array element and one bit now differ, so comparison and copy must both go below the
	// struct level.
	A->Edit.Objects.Add(A);
	A->Edit.bFirstBit = 1;
	EXPECT_FALSE(Edit->Identical_InContainer(A, B));
	Edit->CopyCompleteValue_InContainer(B, A);
	EXPECT_TRUE(Edit->Identical_InContainer(A, B));
	EXPECT_EQ(B->Edit.bFirstBit, 1);

	FStrProperty* Label = Find<FStrProperty>(UTestObject::StaticClass(), TEXT("Label"));
	// Differs from the default Start in case only, so the property's comparison must respect case.
	B->Label = TEXT("start");
	EXPECT_FALSE(Label->Identical_InContainer(A, B));
	// Clearing gives the empty value of the type, not the class default Start.
	Label->ClearValue_InContainer(B);
	EXPECT_TRUE(B->Label.IsEmpty());
}
