/*
 * Declares the object that the reflection, delegate and garbage collection tests work on. Its
 * properties span plain values, structures, containers and several kinds of object reference, many
 * with distinctive defaults that a test can recognise. Its functions cover the different UFUNCTION
 * forms, and the Calls and Ticks members record what ran. Changing a default, name or specifier
 * here can change what those tests observe.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TestEdit.h"
#include "TestTarget.h"
#include "TestObject.generated.h"

/* Handlers bound to this delegate must take the same two parameters, as HandleChanged does. */
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestOnChanged, int32, Count, const FString&, Why);

/** An object with a member of every reflected kind, functions of every flavour and a native reference. */
UCLASS(BlueprintType)
class UTestObject : public UObject
{
	GENERATED_BODY()

public:
	UTestObject();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Values")
	bool bFlag = false;
	UPROPERTY(EditAnywhere, Category = "Values")
	int32 Count = 7;
	UPROPERTY(EditAnywhere, Category = "Values")
	uint8 Byte = 3;
	UPROPERTY(EditAnywhere, Category = "Values")
	uint32 Unsigned = 4;
	UPROPERTY(EditAnywhere, Category = "Values")
	int64 Big = -5;
	UPROPERTY(EditAnywhere, Category = "Values")
	float Ratio = 0.5f;
	UPROPERTY(EditAnywhere, Category = "Values")
	double Precise = 0.25;
	/* Transient marks Label as a value that is not saved, unlike its neighbours. */
	UPROPERTY(EditAnywhere, Transient, Category = "Values")
	FString Label = TEXT("Start");
	UPROPERTY(EditAnywhere, Category = "Values")
	FName Tag = TEXT("Tag");
	/* Has no initializer here; the constructor sets it to "Title". */
	UPROPERTY(EditAnywhere, Category = "Values")
	FText Title;
	UPROPERTY(EditAnywhere, Category = "Values")
	ETestMode Mode = ETestMode::Flatten;
	UPROPERTY(EditAnywhere, Category = "Values")
	TEnumAsByte<ETestLegacy> Legacy = Legacy_Zero;
	UPROPERTY(EditAnywhere, SaveGame, Category = "Values")
	FVector Location = FVector::ZeroVector;
	UPROPERTY(EditAnywhere, Category = "Values")
	FTransform Transform;
	UPROPERTY(EditAnywhere, Category = "Values")
	FTestEdit Edit;
	/* A fixed-size array is one property with three elements, not a container property like
	   TArray. */
	UPROPERTY(EditAnywhere, Category = "Values")
	float Samples[3] = {1.0f, 2.0f, 3.0f};

	UPROPERTY(EditAnywhere, Category = "Containers")
	TArray<FTestEdit> Edits;
	UPROPERTY(EditAnywhere, Category = "Containers")
	TArray<float> Heights;
	/* The UPROPERTY mark lets the collector see the object pointers held as map values and keep
	   those objects alive. */
	UPROPERTY()
	TMap<FName, UTestObject*> Named;
	UPROPERTY()
	TSet<UTestObject*> Members;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "References")
	UTestObject* Other = nullptr;
	UPROPERTY()
	TArray<UTestObject*> Children;
	UPROPERTY()
	TSubclassOf<UObject> ObjectClass;
	/* Soft and Weak do not keep their targets alive, unlike Other and Children. */
	UPROPERTY()
	TSoftObjectPtr<UTestObject> Soft;
	UPROPERTY()
	TWeakObjectPtr<UTestObject> Weak;
	UPROPERTY()
	TScriptInterface<ITestTarget> Target;

	UPROPERTY(Replicated)
	int32 Replicated = 0;
	/* The specifier names its callback by text, so renaming OnRep_Health means changing it here
	   too. */
	UPROPERTY(ReplicatedUsing = OnRep_Health)
	float Health = 100.0f;

	UPROPERTY(BlueprintAssignable, Category = "Events")
	FTestOnChanged OnChanged;

	/** Held without reflection; reported by AddReferencedObjects. */
	UTestObject* NativeReference = nullptr;

	/** A ticker callback (not reflected): counts its calls. */
	bool CountTick(float DeltaTime)
	{
		++Ticks;
		/* Returning true keeps the ticker registered for the next tick. */
		return true;
	}
	int32 Ticks = 0;

	/** Calls of the functions below, for the tests. */
	TArray<FString> Calls;

	UFUNCTION(BlueprintCallable, Category = "Edits")
	void AddEdit(const FTestEdit& NewEdit);

	UFUNCTION(BlueprintCallable, CallInEditor)
	void Regenerate();

	UFUNCTION(BlueprintPure)
	float GetHeightAt(FVector WorldLocation) const;

	UFUNCTION(BlueprintPure)
	float GetSeaLevel() const { return -50.0f; }

	/* The non-const reference parameters are outputs, so a reflected call has to copy them back to
	   the caller along with the return value. */
	UFUNCTION(BlueprintCallable)
	bool Split(int32 Value, int32& OutHalf, FString& OutText);

	UFUNCTION(BlueprintCallable)
	static int32 Twice(int32 Value) { return Value * 2; }

	/* Callers use Score, while the native body lives in Score_Implementation, which is virtual so
	   that subclasses can replace it. Score_Implementation(4) returns 5. */
	UFUNCTION(BlueprintNativeEvent)
	int32 Score(int32 Base);
	virtual int32 Score_Implementation(int32 Base);

	/* Has no native body; a script class may supply one. */
	UFUNCTION(BlueprintImplementableEvent)
	void OnPoked(const FString& Why);

	/* The call is split in two: ServerSetCount_Validate refuses negative counts, and
	   ServerSetCount_Implementation stores the value. */
	UFUNCTION(Server, Reliable, WithValidation)
	void ServerSetCount(int32 NewCount);
	void ServerSetCount_Implementation(int32 NewCount);
	bool ServerSetCount_Validate(int32 NewCount);

	UFUNCTION()
	void OnRep_Health();

	UFUNCTION()
	void HandleChanged(int32 NewCount, const FString& Why);

	/* Static, so the object being visited arrives as InThis and must be cast before its members
	   can be read. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	virtual void BeginDestroy() override;

	/** Objects that ran BeginDestroy, by name, across all tests. */
	static TArray<FString>& Destroyed();
};
