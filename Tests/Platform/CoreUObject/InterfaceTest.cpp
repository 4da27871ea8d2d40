/*
 * Calls interface events through the static Execute functions, which take a UObject and choose
 * between a script override and the native implementation. The cases move from a C++ implementer,
 * to a script subclass overriding one event, to a class that gains the interface only in script,
 * and end with the calls that stop the process.
 */
#include "TestTarget.h"
#include "TestObject.h"
#include "UObject/Package.h"
#include "UObject/ScriptInterface.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(InterfaceTest, NativeImplementationsAnswerThroughExecute)
{
	UTestTargetObject* Target = NewObject<UTestTargetObject>();
	EXPECT_TRUE(Target->GetClass()->ImplementsInterface(UTestTarget::StaticClass()));
	EXPECT_TRUE(Target->Implements<UTestTarget>());
	EXPECT_FALSE(UTestObject::StaticClass()->ImplementsInterface(UTestTarget::StaticClass()));
	EXPECT_TRUE(UTestTarget::StaticClass()->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));

	// The interface is a further base of the object, so its address is compared with what
	// static_cast gives, not with Target itself.
	ITestTarget* Interface = Cast<ITestTarget>(Target);
	ASSERT_NE(Interface, nullptr);
	EXPECT_EQ(static_cast<ITestTarget*>(Target), Interface);
	EXPECT_EQ(Cast<ITestTarget>(NewObject<UTestObject>()), nullptr);

	EXPECT_TRUE(ITestTarget::Execute_ShouldShape(Target));
	TArray<FTestEdit> Edits;
	Edits.AddDefaulted(3);
	ITestTarget::Execute_Apply(Target, Target, Edits);
	EXPECT_EQ(Target->AppliedEdits, 3);
	float Height = 0.0f;
	// The result arrives twice: true as the return value and the height through the reference, 42
	// for a Z of 41.
	EXPECT_TRUE(ITestTarget::Execute_GetHeight(Target, FVector(0.0f, 0.0f, 41.0f), Height));
	EXPECT_FLOAT_EQ(Height, 42.0f);

	// The events are functions of the interface class, found through the implementing class.
	UFunction* Apply = Target->FindFunction(TEXT("Apply"));
	ASSERT_NE(Apply, nullptr);
	EXPECT_EQ(Apply->GetOuterUClass(), UTestTarget::StaticClass());
	EXPECT_TRUE(Apply->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent | FUNC_Native));

	TScriptInterface<ITestTarget> Script = Target;
	// A script interface carries the object and the interface pointer together.
	EXPECT_EQ(Script.GetObject(), Target);
	EXPECT_EQ(Script.GetInterface(), Interface);
}

TEST(InterfaceTest, ScriptOverridesWinOverNativeDefaults)
{
	UPackage* Package = CreatePackage(TEXT("/Kestrane/Blueprints/InterfaceTest"));
	// A script subclass of a native implementer overriding one event.
	UClass* Overriding = UClass::CreateScriptClass(UTestTargetObject::StaticClass(), Package, TEXT("BP_Target_C"));
	Overriding->AddScriptFunction(TEXT("Apply"), [](UObject* Context, void* Parms)
	{
		static_cast<UTestTargetObject*>(Context)->AppliedEdits = 1000;
	});
	UTestTargetObject* Target = NewObject<UTestTargetObject>(GetTransientPackage(), Overriding);
	ITestTarget::Execute_Apply(Target, nullptr, TArray<FTestEdit>());
	EXPECT_EQ(Target->AppliedEdits, 1000);
	// Only Apply was overridden, so this still reaches the native implementation.
	EXPECT_TRUE(ITestTarget::Execute_ShouldShape(Target));

	// A script class implementing the interface in script only: native defaults do nothing.
	UClass* ScriptOnly = UClass::CreateScriptClass(UTestObject::StaticClass(), Package, TEXT("BP_ScriptTarget_C"));
	// Implementing in script adds no C++ base, so ImplementsInterface is true while Cast to
	// ITestTarget gives null. Execute still works, since it needs only the object and its class.
	ScriptOnly->AddInterface(UTestTarget::StaticClass());
	ScriptOnly->AddScriptFunction(TEXT("GetHeight"), [](UObject* Context, void* Parms)
	{
		UFunction* Signature = Context->FindFunction(TEXT("GetHeight"));
		*Signature->FindPropertyByName(TEXT("OutHeight"))->ContainerPtrToValuePtr<float>(Parms) = 7.0f;
		*Signature->GetReturnProperty()->ContainerPtrToValuePtr<bool>(Parms) = true;
	});
	UTestObject* Scripted = NewObject<UTestObject>(GetTransientPackage(), ScriptOnly);
	EXPECT_TRUE(Scripted->GetClass()->ImplementsInterface(UTestTarget::StaticClass()));
	EXPECT_EQ(Cast<ITestTarget>(Scripted), nullptr);
	float Height = 0.0f;
	EXPECT_TRUE(ITestTarget::Execute_GetHeight(Scripted, FVector::ZeroVector, Height));
	EXPECT_FLOAT_EQ(Height, 7.0f);
	// No script body exists for this event, so the default result, false, comes back.
	EXPECT_FALSE(ITestTarget::Execute_ShouldShape(Scripted));
}

TEST(InterfaceTest, CallingAnEventOnTheInterfaceDirectlyStops)
{
	UTestTargetObject* Target = NewObject<UTestTargetObject>();
	ITestTarget* Interface = Cast<ITestTarget>(Target);
	// EXPECT_DEATH runs the statement in a child process and matches its error output, which must
	// point to Execute_ShouldShape.
	EXPECT_DEATH(Interface->ShouldShape(), "Execute_ShouldShape");
	EXPECT_DEATH(ITestTarget::Execute_ShouldShape(NewObject<UTestObject>()), "does not implement");
}
