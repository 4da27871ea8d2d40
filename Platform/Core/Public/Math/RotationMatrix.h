#pragma once

// Rotation matrices from a rotator, a quaternion, or one or two wanted axes.

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

/**
 * The MakeFrom functions normalise the given axes and complete a right-handed frame (X ^ Y = Z) with
 * rows X, Y, Z and no translation. The first axis is kept exactly in direction; the second is only a hint.
 * A hint that is missing (single axis) or parallel to the first axis is replaced by world Z (UpVector),
 * or by world X (ForwardVector) when the first axis is within 1e-4 of vertical.
 * A zero hint is not replaced, as the engine's: the frame then collapses.
 */
struct FRotationMatrix : public FMatrix
{
	explicit FRotationMatrix(const FRotator& Rot);

	static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	static FMatrix Make(const FQuat& Rot) { return Rot.ToMatrix(); }

	/** X along XAxis; Y horizontal (UpVector ^ X) unless X is vertical. */
	static FMatrix MakeFromX(const FVector& XAxis);
	/** Y along YAxis; X from Y ^ hint. */
	static FMatrix MakeFromY(const FVector& YAxis);
	/** Z along ZAxis; X from hint ^ Z (so MakeFromZ(UpVector) has X along -Y). */
	static FMatrix MakeFromZ(const FVector& ZAxis);
	static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
	static FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis);
	static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
	static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
	static FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis);
};
