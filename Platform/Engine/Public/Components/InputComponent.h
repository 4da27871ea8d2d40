#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "InputComponent.generated.h"

/** A key with the modifiers that must be held with it; modifiers left false are not asked about. */
struct FInputChord
{
	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;

	FInputChord() = default;
	FInputChord(const FKey InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
		: Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}
};

/** What every binding shares: the engine's defaults consume the key and do not run while the game is paused. */
struct FInputBinding
{
	/** Components lower on the player's input stack no longer see the key once this binding took it. */
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
};

/** A handler for one event of one key. */
struct FInputKeyBinding : public FInputBinding
{
	FInputChord Chord;
	EInputEvent KeyEvent = IE_Pressed;
	/** Calls the bound member; nothing once its object is gone. */
	TFunction<void()> KeyDelegate;
};

/** A handler given a key's axis value every frame the component is on the input stack, 0 while the key is idle. */
struct FInputAxisKeyBinding : public FInputBinding
{
	FKey AxisKey;
	/** The value given to the handler in the last input processing. */
	float AxisValue = 0.0f;
	TFunction<void(float)> AxisDelegate;
};

/**
 * Key and axis bindings of one actor. The player controller's input processing walks the
 * components of its input stack (APlayerController) and calls the bindings whose key had the
 * event; the bindings themselves hold no key state.
 */
UCLASS()
class ENGINE_API UInputComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	/** Binds Func of Object to KeyEvent of Key (no modifiers required); the binding is returned for its flags. */
	template <class UserClass>
	FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
	{
		return BindKey(FInputChord(Key), KeyEvent, Object, Func);
	}

	template <class UserClass>
	FInputKeyBinding& BindKey(const FInputChord Chord, const EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
	{
		FInputKeyBinding Binding;
		Binding.Chord = Chord;
		Binding.KeyEvent = KeyEvent;
		TWeakObjectPtr<UserClass> WeakObject(Object);
		Binding.KeyDelegate = [WeakObject, Func]() {
			if (UserClass* Target = WeakObject.Get())
			{
				(Target->*Func)();
			}
		};
		KeyBindings.Add(MoveTemp(Binding));
		return KeyBindings.Last();
	}

	/** Binds Func of Object to the raw value of AxisKey (an axis, or a key's 1 while held), called every frame. */
	template <class UserClass>
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey, UserClass* Object, void (UserClass::*Func)(float))
	{
		FInputAxisKeyBinding Binding;
		Binding.AxisKey = AxisKey;
		TWeakObjectPtr<UserClass> WeakObject(Object);
		Binding.AxisDelegate = [WeakObject, Func](float Value) {
			if (UserClass* Target = WeakObject.Get())
			{
				(Target->*Func)(Value);
			}
		};
		AxisKeyBindings.Add(MoveTemp(Binding));
		return AxisKeyBindings.Last();
	}

	/** Key bindings in the order they were made. */
	TArray<FInputKeyBinding> KeyBindings;
	/** Axis key bindings in the order they were made. */
	TArray<FInputAxisKeyBinding> AxisKeyBindings;

	void ClearBindingValues();
};
