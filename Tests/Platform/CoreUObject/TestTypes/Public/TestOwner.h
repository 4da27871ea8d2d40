#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TestOwner.generated.h"

class UTestPart;

/** An object that makes two subobjects in its constructor and holds them in properties. */
UCLASS()
class UTestOwner : public UObject
{
	GENERATED_BODY()

public:
	UTestOwner(const FObjectInitializer& ObjectInitializer);

	UPROPERTY()
	UTestPart* Main = nullptr;

	UPROPERTY()
	UTestPart* Spare = nullptr;

	UPROPERTY()
	int32 Level = 1;

	/** Transient: the part in use, Main after construction. */
	UPROPERTY(Transient)
	UTestPart* Current = nullptr;
};

/** A subobject kind; may live only inside a TestOwner. */
UCLASS(Within = TestOwner)
class UTestPart : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	float Size = 1.0f;

	/** The owner's other part, to check template references are remapped. */
	UPROPERTY()
	UTestPart* Sibling = nullptr;
};

/** A derived part that SetDefaultSubobjectClass can choose. */
UCLASS()
class UTestBigPart : public UTestPart
{
	GENERATED_BODY()

public:
	UTestBigPart() { Size = 10.0f; }
};

/** An owner that makes its Main part a UTestBigPart. */
UCLASS()
class UTestBigOwner : public UTestOwner
{
	GENERATED_BODY()

public:
	UTestBigOwner(const FObjectInitializer& ObjectInitializer);
};

/** No objects may be made of it. */
UCLASS(Abstract)
class UTestAbstract : public UObject
{
	GENERATED_BODY()
};
