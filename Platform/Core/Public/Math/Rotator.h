#pragma once

// An orientation as three angles in degrees: Pitch (nose up), Yaw (+X towards +Y), Roll (about the forward axis).

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat;

/** Default construction gives the zero rotator (the engine leaves the components uninitialised). */
struct FRotator
{
	float Pitch = 0.0f;
	float Yaw = 0.0f;
	float Roll = 0.0f;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	constexpr explicit FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr explicit FRotator(EForceInit) {}
	/** Same as Quat.Rotator(). */
	explicit FRotator(const FQuat& Quat);

	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	constexpr FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	constexpr FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
	constexpr FRotator& operator*=(float Scale) { Pitch *= Scale; Yaw *= Scale; Roll *= Scale; return *this; }

	/** Exact comparison of the stored angles (360 differs from 0); see Equals. */
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	/** Each angle's difference, normalised into (-180, 180], is at most Tolerance: whole turns apart count as equal. */
	bool Equals(const FRotator& R, float Tolerance = UE_KINDA_SMALL_NUMBER) const;
	/** Each normalised angle is at most Tolerance in size. */
	bool IsNearlyZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const;
	/** Each angle is a whole number of turns. */
	bool IsZero() const;

	/** The unit forward vector of this orientation (roll has no effect). */
	FVector Vector() const;
	FQuat Quaternion() const;
	/** Turns V from this rotator's local frame into the world frame. */
	FVector RotateVector(const FVector& V) const;
	/** Turns V from the world frame into this rotator's local frame. */
	FVector UnrotateVector(const FVector& V) const;

	/** A copy with each angle in [0, 360). */
	FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	/** A copy with each angle in (-180, 180]. */
	FRotator GetNormalized() const
	{
		FRotator Rotator = *this;
		Rotator.Normalize();
		return Rotator;
	}
	/** Brings each angle into (-180, 180]. */
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}

	/** Into [0, 360). */
	static float ClampAxis(float Angle)
	{
		Angle = FMath::Fmod(Angle, 360.0f);
		if (Angle < 0.0f)
		{
			Angle += 360.0f;
			// A tiny negative remainder rounds up to a full turn.
			if (Angle >= 360.0f)
			{
				Angle = 0.0f;
			}
		}
		return Angle;
	}

	/** Into (-180, 180]. */
	static float NormalizeAxis(float Angle)
	{
		Angle = ClampAxis(Angle);
		if (Angle > 180.0f)
		{
			Angle -= 360.0f;
		}
		return Angle;
	}
};

inline constexpr FRotator FRotator::ZeroRotator(0.0f, 0.0f, 0.0f);

constexpr FRotator operator*(float Scale, const FRotator& R)
{
	return R * Scale;
}
