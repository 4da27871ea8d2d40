/*
 * Defines a reflected interface and a native class that implements it. UTestTarget carries the
 * reflection data, while ITestTarget holds the functions that implementers inherit. The defaults
 * return false or do nothing, and UTestTargetObject overrides all three, so a result shows which
 * version ran.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "TestEdit.h"
#include "TestTarget.generated.h"

UINTERFACE(BlueprintType)
class UTestTarget : public UInterface
{
	GENERATED_BODY()
};

/** An interface with native events, as the ground-target interface has them. */
class ITestTarget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool ShouldShape() const;
	virtual bool ShouldShape_Implementation() const { return false; }

	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	void Apply(UObject* Shaper, const TArray<FTestEdit>& Edits);
	virtual void Apply_Implementation(UObject* Shaper, const TArray<FTestEdit>& Edits) {}

	UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
	bool GetHeight(const FVector& WorldLocation, float& OutHeight);
	/* The default leaves OutHeight untouched, so callers should read it only after a true result. */
	virtual bool GetHeight_Implementation(const FVector& WorldLocation, float& OutHeight) { return false; }

	virtual ~ITestTarget() = default;
};

/** Implements the interface natively. */
UCLASS()
class UTestTargetObject : public UObject, public ITestTarget
{
	GENERATED_BODY()

public:
	/* INDEX_NONE means Apply has not run, which keeps that case apart from an Apply with an empty
	   array, which stores 0. */
	int32 AppliedEdits = INDEX_NONE;

	virtual bool ShouldShape_Implementation() const override { return true; }
	virtual void Apply_Implementation(UObject* Shaper, const TArray<FTestEdit>& Edits) override { AppliedEdits = Edits.Num(); }
	virtual bool GetHeight_Implementation(const FVector& WorldLocation, float& OutHeight) override
	{
		/* A location with Z 5 yields height 6, so the output differs from the input. */
		OutHeight = WorldLocation.Z + 1.0f;
		return true;
	}
};
