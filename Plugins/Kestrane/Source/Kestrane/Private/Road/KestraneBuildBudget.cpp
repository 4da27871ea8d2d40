/*
 * Keeps a running count of triangles and instances against the limits given to Start, and latches
 * on the first request that does not fit. Reserve asks Fits before it adds; Fits alone charges
 * nothing but can still set the latch. From then on both refuse either kind until Start runs
 * again, and Describe words that first refusal.
 */
#include "Road/KestraneBuildBudget.h"

void FKestraneBuildBudget::Start(int64 TriangleLimit, int64 InstanceLimit)
{
	Limits[Index(EKestraneBudget::Triangles)] = FMath::Max<int64>(TriangleLimit, 0);
	Limits[Index(EKestraneBudget::Instances)] = FMath::Max<int64>(InstanceLimit, 0);
	Used[0] = 0;
	Used[1] = 0;
	bExceeded = false;
	RefusedKind = EKestraneBudget::Triangles;
	Overrun = 0;
}

bool FKestraneBuildBudget::Fits(EKestraneBudget Kind, int64 Count)
{
	if (bExceeded)
	{
		return false;
	}
	const int32 Slot = Index(Kind);
	// Compared as what is left, so no request, however large, overflows the sum.
	const int64 Asked = FMath::Max<int64>(Count, 0);
	if (Asked <= Limits[Slot] - Used[Slot])
	{
		return true;
	}
	bExceeded = true;
	RefusedKind = Kind;
	// With a limit of 100, 80 used and 30 asked, 20 are left and the overrun is 10.
	Overrun = Asked - (Limits[Slot] - Used[Slot]);
	return false;
}

bool FKestraneBuildBudget::Reserve(EKestraneBudget Kind, int64 Count)
{
	if (!Fits(Kind, Count))
	{
		return false;
	}
	Used[Index(Kind)] += FMath::Max<int64>(Count, 0);
	return true;
}

FString FKestraneBuildBudget::Describe() const
{
	if (!bExceeded)
	{
		return FString();
	}
	const bool bTriangles = RefusedKind == EKestraneBudget::Triangles;
	return FString::Printf(TEXT("over the %s budget of %lld by %lld (%s): built no further"),
		bTriangles ? TEXT("triangle") : TEXT("instance"), Limits[Index(RefusedKind)], Overrun,
		bTriangles ? TEXT("TriangleBudget") : TEXT("InstanceBudget"));
}
