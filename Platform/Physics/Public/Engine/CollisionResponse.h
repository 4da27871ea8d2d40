#pragma once

#include "CoreTypes.h"

/** How a body and a query meet. Single queries stop only at Block; Overlap lets them pass. */
enum ECollisionResponse : int32
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};
