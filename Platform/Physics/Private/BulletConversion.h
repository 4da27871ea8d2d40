#pragma once

// Moving values between the engine's single-precision types and Bullet's double-precision ones.

#include "Math/Quat.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

static_assert(sizeof(btScalar) == sizeof(double), "the collision world is built on Bullet's double-precision library");

inline btVector3 ToBullet(const FVector& V)
{
	return btVector3(V.X, V.Y, V.Z);
}

inline FVector ToVector(const btVector3& V)
{
	return FVector(static_cast<float>(V.x()), static_cast<float>(V.y()), static_cast<float>(V.z()));
}

/** Normalised, so a slightly denormal quaternion from float maths still makes a rotation. */
inline btQuaternion ToBullet(const FQuat& Q)
{
	btQuaternion Result(Q.X, Q.Y, Q.Z, Q.W);
	const btScalar Length = Result.length();
	return Length > SIMD_EPSILON ? Result / Length : btQuaternion::getIdentity();
}

/** Rotation and translation only: Bullet keeps scale in the shape. */
inline btTransform ToBullet(const FQuat& Rotation, const FVector& Translation)
{
	return btTransform(ToBullet(Rotation), ToBullet(Translation));
}
