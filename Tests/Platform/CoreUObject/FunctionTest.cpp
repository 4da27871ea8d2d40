/*
 * Checks that a class's functions can be found by name, inspected and called through reflection. A
 * call by name looks up the UFunction, builds an FFunctionParameterBlock from it, writes the
 * inputs by parameter name, hands the block to ProcessEvent and reads results from that same
 * block. Other tests compare function flags with expected sets and call events directly from C++.
 * The last one adds functions to a class made at run time and checks that they replace the native
 * event bodies for that class alone.
 */
#include "TestObject.h"
#include "UObject/FunctionParameterBlock.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(FunctionTest, CallByNameThroughAParameterBlock)
{
	UTestObject* Object = NewObject<UTestObject>();
	// The lower-case spelling must still find AddEdit, because names compare without regard to
	// case.
	UFunction* AddEdit = Object->FindFunction(TEXT("addedit"));
	ASSERT_NE(AddEdit, nullptr);
	EXPECT_EQ(AddEdit->GetOuterUClass(), UTestObject::StaticClass());
	EXPECT_EQ(AddEdit->NumParms, 1);
	EXPECT_EQ(AddEdit->ParmsSize, sizeof(FTestEdit));
	// The iterator's first property is the whole parameter list here, as NumParms is 1. CastField
	// gives null if it is not a struct.
	FStructProperty* Parameter = CastField<FStructProperty>(*TFieldIterator<FProperty>(AddEdit));
	ASSERT_NE(Parameter, nullptr);
	EXPECT_EQ(Parameter->Struct, FTestEdit::StaticStruct());
	// The parameter is passed by const reference, yet the block holds a whole FTestEdit, as
	// ParmsSize shows.
	EXPECT_TRUE(Parameter->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_EQ(AddEdit->GetReturnProperty(), nullptr);
	{
		FFunctionParameterBlock Parms(*AddEdit);
		// 800 is the default of FTestEdit::Radius, so the block must construct its parameters and
		// not just zero their memory.
		EXPECT_FLOAT_EQ(Parms.Parameter<FTestEdit>(TEXT("NewEdit")).Radius, 800.0f);
		Parms.Parameter<FTestEdit>(TEXT("NewEdit")).Radius = 12.0f;
		Object->ProcessEvent(AddEdit, Parms.Get());
	}
	// The block is already destroyed here, so the object must hold its own copy of the edit.
	ASSERT_EQ(Object->Edits.Num(), 1);
	EXPECT_FLOAT_EQ(Object->Edits[0].Radius, 12.0f);

	UFunction* Regenerate = Object->FindFunction(TEXT("Regenerate"));
	EXPECT_EQ(Regenerate->ParmsSize, 0);
	// With a ParmsSize of 0 there is nothing to pass, so null stands in for the block.
	Object->ProcessEvent(Regenerate, nullptr);
	EXPECT_EQ(Object->Calls, (TArray<FString>{TEXT("AddEdit"), TEXT("Regenerate")}));
}

TEST(FunctionTest, ReturnValuesAndOutParameters)
{
	UTestObject* Object = NewObject<UTestObject>();
	UFunction* GetHeightAt = Object->FindFunction(TEXT("GetHeightAt"));
	FProperty* Return = GetHeightAt->GetReturnProperty();
	ASSERT_NE(Return, nullptr);
	EXPECT_NE(CastField<FFloatProperty>(Return), nullptr);
	EXPECT_TRUE(Return->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
	EXPECT_EQ(GetHeightAt->ReturnValueOffset, Return->GetOffset_ForInternal());
	{
		FFunctionParameterBlock Parms(*GetHeightAt);
		Parms.Parameter<FVector>(TEXT("WorldLocation")) = FVector(1.5f, 2.0f, 9.0f);
		Object->ProcessEvent(GetHeightAt, Parms.Get());
		// The expected 3.5 is X + Y, 1.5 + 2.0; a Z of 9 counted in would give 12.5.
		EXPECT_FLOAT_EQ(Parms.Parameter<float>(TEXT("ReturnValue")), 3.5f);
	}
	UFunction* Split = Object->FindFunction(TEXT("Split"));
	EXPECT_TRUE(Split->HasAnyFunctionFlags(FUNC_HasOutParms));
	EXPECT_TRUE(Split->FindPropertyByName(TEXT("OutHalf"))->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm));
	FFunctionParameterBlock Parms(*Split);
	Parms.Parameter<int32>(TEXT("Value")) = 10;
	Object->ProcessEvent(Split, Parms.Get());
	// One call fills both out parameters and the return value: 10 gives the half 5, the text "10"
	// and true.
	EXPECT_EQ(Parms.Parameter<int32>(TEXT("OutHalf")), 5);
	EXPECT_EQ(Parms.Parameter<FString>(TEXT("OutText")), FString(TEXT("10")));
	EXPECT_TRUE(Parms.Parameter<bool>(TEXT("ReturnValue")));
}

TEST(FunctionTest, FlagsFollowTheSpecifiers)
{
	// Present must be set in full, while not even one flag of Absent may be set.
	struct FCase
	{
		const TCHAR* Name;
		EFunctionFlags Present;
		EFunctionFlags Absent;
	};
	const FCase Cases[] = {
		{TEXT("AddEdit"), FUNC_Native | FUNC_BlueprintCallable | FUNC_Public, FUNC_BlueprintPure | FUNC_Const | FUNC_Event},
		{TEXT("GetSeaLevel"), FUNC_Native | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_Static},
		{TEXT("Twice"), FUNC_Native | FUNC_Static, FUNC_Const},
		{TEXT("Score"), FUNC_Native | FUNC_Event | FUNC_BlueprintEvent, FUNC_Net},
		{TEXT("OnPoked"), FUNC_Event | FUNC_BlueprintEvent, FUNC_Native},
		{TEXT("ServerSetCount"), FUNC_Native | FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate, FUNC_NetClient | FUNC_NetMulticast},
	};
	EXPECT_EQ(UTestObject::StaticClass()->FindFunctionByName(TEXT("Regenerate"))->GetMetaData(TEXT("CallInEditor")), FString(TEXT("true")));
	for (const FCase& Case : Cases)
	{
		UFunction* Function = UTestObject::StaticClass()->FindFunctionByName(FName(Case.Name));
		// The name is streamed into each message because the loop's checks share the same lines.
		ASSERT_NE(Function, nullptr) << ToUtf8(FString(Case.Name));
		EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Present)) << ToUtf8(FString(Case.Name));
		EXPECT_FALSE(Function->HasAnyFunctionFlags(Case.Absent)) << ToUtf8(FString(Case.Name));
	}
}

TEST(FunctionTest, EventsRunTheirNativeBodyOrNothing)
{
	UTestObject* Object = NewObject<UTestObject>();
	// No script body exists for this class, so the native one answers: 4 + 1 = 5.
	EXPECT_EQ(Object->Score(4), 5);
	// An implementable event without a script body does nothing.
	Object->OnPoked(TEXT("Hello"));
	EXPECT_EQ(Object->Calls.Num(), 0);
	// A remote function runs locally (no net module): validation first.
	Object->ServerSetCount(12);
	EXPECT_EQ(Object->Count, 12);
	Object->ServerSetCount(-1);
	// Validation refuses -1, so Count keeps the 12 of the call before.
	EXPECT_EQ(Object->Count, 12);
	UFunction* Twice = UTestObject::StaticClass()->FindFunctionByName(TEXT("Twice"));
	FFunctionParameterBlock Parms(*Twice);
	Parms.Parameter<int32>(TEXT("Value")) = 21;
	// Twice is static and needs no instance of its own, so the class default object serves as the
	// target.
	GetMutableDefault<UTestObject>()->ProcessEvent(Twice, Parms.Get());
	EXPECT_EQ(Parms.Parameter<int32>(TEXT("ReturnValue")), 42);
}

TEST(FunctionTest, ScriptFunctionsOverrideEventsForTheirClass)
{
	UPackage* Package = CreatePackage(TEXT("/Game/Blueprints/FunctionTest"));
	UClass* ScriptClass = UClass::CreateScriptClass(UTestObject::StaticClass(), Package, TEXT("BP_TestObject_C"));
	EXPECT_FALSE(ScriptClass->IsNative());
	EXPECT_TRUE(ScriptClass->IsChildOf(UTestObject::StaticClass()));
	EXPECT_EQ(ScriptClass->GetPathName(), FString(TEXT("/Game/Blueprints/FunctionTest.BP_TestObject_C")));

	UFunction* Score = ScriptClass->AddScriptFunction(TEXT("Score"), [](UObject* Context, void* Parms)
	{
		// The body receives raw memory, so it takes the offsets of Base and the return value from
		// the function's own properties.
		UFunction* Signature = Context->FindFunction(TEXT("Score"));
		const int32 Base = *Signature->FindPropertyByName(TEXT("Base"))->ContainerPtrToValuePtr<int32>(Parms);
		*Signature->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Parms) = Base * 100;
	});
	EXPECT_EQ(Score->GetOuterUClass(), ScriptClass);
	EXPECT_FALSE(Score->HasAnyFunctionFlags(FUNC_Native));
	// Equal sizes matter because callers lay out the parameters for the native event, whichever
	// body then runs.
	EXPECT_EQ(Score->ParmsSize, UTestObject::StaticClass()->FindFunctionByName(TEXT("Score"))->ParmsSize);
	ScriptClass->AddScriptFunction(TEXT("OnPoked"), [](UObject* Context, void* Parms)
	{
		// The cast reads the block's start as an FString, which holds only while the string is the
		// event's first parameter.
		static_cast<UTestObject*>(Context)->Calls.Add(*static_cast<FString*>(Parms));
	});

	UTestObject* Scripted = NewObject<UTestObject>(GetTransientPackage(), ScriptClass);
	EXPECT_EQ(Scripted->GetClass(), ScriptClass);
	// An ordinary C++ call also reaches the script body: 3 * 100 = 300, where the native body
	// would give 4.
	EXPECT_EQ(Scripted->Score(3), 300);
	Scripted->OnPoked(TEXT("Poke"));
	EXPECT_EQ(Scripted->Calls, (TArray<FString>{TEXT("Poke")}));
	// Native objects keep the native body.
	EXPECT_EQ(NewObject<UTestObject>()->Score(3), 4);

	// Objects of a script class start from its class default object's values.
	static_cast<UTestObject*>(ScriptClass->GetDefaultObject())->Count = 99;
	EXPECT_EQ(NewObject<UTestObject>(GetTransientPackage(), ScriptClass)->Count, 99);
}
