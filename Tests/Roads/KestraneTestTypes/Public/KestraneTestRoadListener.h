#pragma once

#include "CoreMinimal.h"
#include "Road/KestraneRoad.h"
#include "KestraneTestRoadListener.generated.h"

/** Listens to a road's OnRebuilt; can rebuild the road again from inside the broadcast. */
UCLASS()
class UKestraneTestRoadListener : public UObject
{
	GENERATED_BODY()

public:
	int32 Calls = 0;
	bool bRebuildAgain = false;

	UFUNCTION()
	void HandleRebuilt(AKestraneRoad* Road)
	{
		++Calls;
		if (bRebuildAgain)
		{
			Road->Rebuild();
		}
	}
};
