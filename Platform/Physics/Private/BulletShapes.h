#pragma once

#include "CollisionShape.h"
#include "Math/Vector.h"

#include <memory>

class btConvexShape;

/**
 * The shape scaled by Scale's magnitudes, each size raised to at least MinExtent: a box per axis,
 * a sphere by the smallest axis, a capsule's radius by the smaller of X and Y and its half height
 * by Z. A Line gives the shape unchanged.
 */
FCollisionShape ScaleCollisionShape(const FCollisionShape& Shape, const FVector& Scale);

/** The Bullet shape of a box, sphere or capsule already scaled; null for a Line. */
std::unique_ptr<btConvexShape> MakeBulletShape(const FCollisionShape& ScaledShape);

/** Whether a point in the shape's own space lies strictly inside it; never for a Line. */
bool IsInsideShape(const FCollisionShape& ScaledShape, double X, double Y, double Z);
