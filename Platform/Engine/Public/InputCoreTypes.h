#pragma once

#include "CoreMinimal.h"

/** What happened to a key: the events a key binding listens for. */
enum EInputEvent : uint8
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

/** A key, mouse axis or gamepad control, known by its engine name ("W", "MouseX", "SpaceBar"); names compare ignoring case. */
struct ENGINE_API FKey
{
	FKey() = default;
	FKey(FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	/** A key with a name; says nothing about whether EKeys knows it. */
	bool IsValid() const { return !KeyName.IsNone(); }

	/** Reports a value rather than up and down: the mouse and gamepad axes. */
	bool IsAnalog() const;
	/** A mouse axis: its value is the motion of one frame, not a held position. */
	bool IsMouseAxis() const;
	bool IsGamepadKey() const;

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

/** The keys the platform knows, by their engine names. */
struct ENGINE_API EKeys
{
	static const FKey Invalid;

	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;

	static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
	static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;

	static const FKey SpaceBar;
	static const FKey Enter;
	static const FKey Escape;
	static const FKey Tab;
	static const FKey BackSpace;
	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;
	static const FKey Up;
	static const FKey Down;
	static const FKey Left;
	static const FKey Right;

	static const FKey Gamepad_LeftX;
	static const FKey Gamepad_LeftY;
	static const FKey Gamepad_RightX;
	static const FKey Gamepad_RightY;
	static const FKey Gamepad_LeftTriggerAxis;
	static const FKey Gamepad_RightTriggerAxis;
	static const FKey Gamepad_FaceButton_Bottom;
	static const FKey Gamepad_FaceButton_Right;
	static const FKey Gamepad_FaceButton_Left;
	static const FKey Gamepad_FaceButton_Top;
};
