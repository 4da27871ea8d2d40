/*
 * Defines the log category that the collision world's errors are written to.
 */
#include "PhysicsLog.h"

DEFINE_LOG_CATEGORY(LogPhysics);
