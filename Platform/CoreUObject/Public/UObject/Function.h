#pragma once

// UFunction: a reflected function, its parameters as properties and its native thunk.

#include "CoreMinimal.h"
#include "UObject/Struct.h"

/** Runs a reflected function on Context with its parameter block (parameters and return value as laid out by the header tool). */
using FNativeFuncPtr = void (*)(UObject* Context, void* Parms);
/** A script body: takes the object and the parameter block, writes out-parameters and the return value into it. */
using FScriptFunctionBody = TFunction<void(UObject* Context, void* Parms)>;

class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UFunction, UStruct)

public:
	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	/** Parameters, the return value included. */
	uint8 NumParms = 0;
	/** Size of the parameter block in bytes (0 without parameters). */
	uint16 ParmsSize = 0;
	/** Offset of the return value in the block, or MAX_uint16 without one. */
	uint16 ReturnValueOffset = 0xFFFF;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	/** The property of the return value, or nullptr. */
	FProperty* GetReturnProperty() const;
	/** The class (or interface class) that declares the function. */
	UClass* GetOuterUClass() const;
	UClass* GetOwnerClass() const { return GetOuterUClass(); }

	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	bool HasScriptBody() const { return static_cast<bool>(ScriptBody); }
	void SetScriptBody(FScriptFunctionBody InBody) { ScriptBody = MoveTemp(InBody); }

	/** Runs the body here and now on Object: the script body when there is one, else the native thunk, else nothing. */
	void Invoke(UObject* Object, void* Parms) const;

	virtual void Link() override;

private:
	FNativeFuncPtr Func = nullptr;
	FScriptFunctionBody ScriptBody;
};
