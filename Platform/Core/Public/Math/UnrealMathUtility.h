#pragma once

// Scalar math in single precision: constants, rounding, trigonometry, interpolation and angles.

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>

struct FVector;
struct FVector2D;
struct FRotator;

inline constexpr float UE_PI = 3.1415926535897932f;
inline constexpr float UE_HALF_PI = 1.57079632679f;
inline constexpr float UE_TWO_PI = 6.28318530717f;
inline constexpr float UE_SMALL_NUMBER = 1.e-8f;
inline constexpr float UE_KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float UE_BIG_NUMBER = 3.4e+38f;
inline constexpr float UE_THRESH_VECTOR_NORMALIZED = 0.01f;
inline constexpr float UE_THRESH_QUAT_NORMALIZED = 0.01f;

inline constexpr float PI = UE_PI;
inline constexpr float HALF_PI = UE_HALF_PI;
inline constexpr float TWO_PI = UE_TWO_PI;
inline constexpr float SMALL_NUMBER = UE_SMALL_NUMBER;
inline constexpr float KINDA_SMALL_NUMBER = UE_KINDA_SMALL_NUMBER;
inline constexpr float BIG_NUMBER = UE_BIG_NUMBER;
inline constexpr float THRESH_VECTOR_NORMALIZED = UE_THRESH_VECTOR_NORMALIZED;
inline constexpr float THRESH_QUAT_NORMALIZED = UE_THRESH_QUAT_NORMALIZED;

/** Trigonometry and roots call the C library's float functions, not the engine's fast approximations. */
struct FMath
{
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}

	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}

	template <typename T>
	static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	template <typename T>
	static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}

	/** Min wins when Min > Max. */
	template <typename T>
	static constexpr T Clamp(const T X, const T Min, const T Max)
	{
		return X < Min ? Min : X < Max ? X : Max;
	}

	/** Floating point values lose their sign bit, so Abs(-0) is +0. */
	template <typename T>
	static constexpr T Abs(const T A)
	{
		if constexpr (std::is_floating_point_v<T>)
		{
			return std::fabs(A);
		}
		else
		{
			return (A >= static_cast<T>(0)) ? A : -A;
		}
	}

	/** -1, 0 or 1 in the argument's type; Sign(0) is 0. */
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return (A > static_cast<T>(0)) ? static_cast<T>(1) : ((A < static_cast<T>(0)) ? static_cast<T>(-1) : static_cast<T>(0));
	}

	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}

	/** A + Alpha * (B - A); Alpha is not clamped. */
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}

	template <typename T>
	static constexpr auto DegreesToRadians(const T& DegVal)
	{
		return DegVal * (UE_PI / 180.0f);
	}

	template <typename T>
	static constexpr auto RadiansToDegrees(const T& RadVal)
	{
		return RadVal * (180.0f / UE_PI);
	}

	static float Sqrt(float Value) { return std::sqrt(Value); }
	/** Exactly 1 / Sqrt (the engine's SSE estimate differs in the last bits). */
	static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static float Sin(float Value) { return std::sin(Value); }
	static float Cos(float Value) { return std::cos(Value); }
	static float Tan(float Value) { return std::tan(Value); }
	/** The argument is clamped to [-1, 1] first, so rounding never gives NaN. */
	static float Asin(float Value) { return std::asin(Clamp(Value, -1.0f, 1.0f)); }
	/** The argument is clamped to [-1, 1] first, so rounding never gives NaN. */
	static float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
	static float Atan(float Value) { return std::atan(Value); }
	/** Atan2(0, 0) is 0. */
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static float Exp(float Value) { return std::exp(Value); }
	static float Loge(float Value) { return std::log(Value); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	/** The exact remainder with the sign of X; 0 when |Y| <= 1e-8 (the engine's guard against division by zero). */
	static float Fmod(float X, float Y) { return (std::fabs(Y) <= 1.e-8f) ? 0.0f : std::fmod(X, Y); }
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static float Floor(float Value) { return std::floor(Value); }
	static float Ceil(float Value) { return std::ceil(Value); }
	static float FloorToFloat(float Value) { return std::floor(Value); }
	static double FloorToDouble(double Value) { return std::floor(Value); }
	/** Floor(Value + 0.5): halves round up, so RoundToFloat(-0.5) is 0 and RoundToFloat(2.5) is 3. */
	static float RoundToFloat(float Value) { return std::floor(Value + 0.5f); }
	/** Values outside the int32 range, and NaN, give INT32_MIN (the x86 conversion's answer) for every rounding. */
	static int32 FloorToInt(float Value) { return ToInt32(std::floor(Value)); }
	static int32 CeilToInt(float Value) { return ToInt32(std::ceil(Value)); }
	static int32 TruncToInt(float Value) { return ToInt32(std::trunc(Value)); }
	/** Floor(Value + 0.5): halves round up, so RoundToInt(-0.5) is 0 and RoundToInt(2.5) is 3. */
	static int32 RoundToInt(float Value) { return FloorToInt(Value + 0.5f); }
	/** Value - Floor(Value), in [0, 1) (Frac(-0.25) is 0.75). */
	static float Frac(float Value) { return Value - std::floor(Value); }

	static bool IsNaN(float Value) { return std::isnan(Value); }
	static bool IsFinite(float Value) { return std::isfinite(Value); }
	/** |A - B| <= ErrorTolerance. */
	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER) { return std::fabs(A - B) <= ErrorTolerance; }
	/** |Value| <= ErrorTolerance. */
	static bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER) { return std::fabs(Value) <= ErrorTolerance; }

	/** 0 below A, 1 from B on, the cubic 3t^2 - 2t^3 between. */
	static float SmoothStep(float A, float B, float X)
	{
		if (X < A)
		{
			return 0.0f;
		}
		if (X >= B)
		{
			return 1.0f;
		}
		const float InterpFraction = (X - A) / (B - A);
		return InterpFraction * InterpFraction * (3.0f - 2.0f * InterpFraction);
	}

	/** Where Value lies between Min and Max as a fraction; a (nearly) empty range gives 1 from Max on, else 0. */
	static float GetRangePct(float MinValue, float MaxValue, float Value);
	/** Maps Value from InputRange (X to Y) onto OutputRange, clamped to the ends of the output range. */
	static float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);

	/** Moves towards Target by the fraction DeltaTime * InterpSpeed (at most all the way); a speed <= 0, or a gap whose square is below 1e-8, snaps to Target. */
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	/** Moves towards Target by at most InterpSpeed * DeltaTime; a gap whose square is below 1e-8 snaps to Target; InterpSpeed is expected >= 0 (0 stays put). */
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	/** FInterpTo per vector; a speed <= 0, or a gap whose squared size is below 1e-4, snaps to Target. */
	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	/** Turns by the shortest way; DeltaTime 0 or Current == Target stays, speed <= 0 snaps; the result is normalised. */
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);

	/** A2 - A1 brought into [-180, 180] by one turn at most (inputs are expected within a turn of each other). */
	static float FindDeltaAngleDegrees(float A1, float A2);
	/** Into [-180, 180] (both ends kept as given) by an exact remainder, so huge angles need no loop. */
	static float UnwindDegrees(float A);
	/** Into [-PI, PI] by an exact remainder. */
	static float UnwindRadians(float A);
	/** Clamps an angle into the arc from Min to Max (degrees, going through increasing angles); the result is in (-180, 180]. */
	static float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

private:
	static int32 ToInt32(float Whole)
	{
		// 2^31 is exactly representable; every float below it and at or above -2^31 fits.
		return (Whole >= -2147483648.0f && Whole < 2147483648.0f) ? static_cast<int32>(Whole) : INT32_MIN;
	}
};
