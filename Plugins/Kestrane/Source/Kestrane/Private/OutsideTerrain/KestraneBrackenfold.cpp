#include "OutsideTerrain/KestraneBrackenfold.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformTime.h"
#include "OutsideTerrain/BrackenfoldClassLookup.h"
#include "OutsideTerrain/BrackenfoldEditBinding.h"
#include "UObject/FunctionParameterBlock.h"
#include "UObject/UnrealType.h"
#include "World/KestraneWorldRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	/** Every edit takes the outside enum's value of this name... */
	const TCHAR* const FlattenName = TEXT("Flatten");
	/** ...or this value when its enum has no such name or the member carries no enum. */
	constexpr int64 FlattenFallbackValue = 2;

	/** Removal tolerances: centres within a centimetre, radius and height within half of one. */
	constexpr double CentreTolerance = 1.0;
	constexpr double SizeTolerance = 0.5;

	FBrackenfoldClassLookup& GetTerrainClassLookup()
	{
		static FBrackenfoldClassLookup Lookup(BrackenfoldTerrainClassPath);
		return Lookup;
	}

	/** Editor worlds (and actors outside a world) take edits directly; game worlds through "AddEdit". */
	bool IsInGameWorld(const AActor& Terrain)
	{
		const UWorld* World = Terrain.GetWorld();
		return World && World->IsGameWorld();
	}

	FVector GetTerrainOrigin(const AActor& Terrain)
	{
		const USceneComponent* Root = Terrain.GetRootComponent();
		return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	}

	/** The integer an integer member stores for Value: truncated toward zero, saturated at the int64 range, 0 for NaN. */
	int64 TruncateToInt64(double Value)
	{
		if (std::isnan(Value))
		{
			return 0;
		}
		constexpr double Limit = 9223372036854775808.0; // 2^63
		if (Value >= Limit)
		{
			return std::numeric_limits<int64>::max();
		}
		if (Value <= -Limit)
		{
			return std::numeric_limits<int64>::min();
		}
		return static_cast<int64>(Value);
	}

	/** Writes Value into a numeric member of Edit; other members are left alone. */
	void WriteNumber(const FProperty* Property, void* Edit, double Value)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		if (!Numeric)
		{
			return;
		}
		void* Data = Numeric->ContainerPtrToValuePtr<void>(Edit);
		if (Numeric->IsFloatingPoint())
		{
			Numeric->SetFloatingPointPropertyValue(Data, Value);
		}
		else
		{
			Numeric->SetIntPropertyValue(Data, TruncateToInt64(Value));
		}
	}

	/** A numeric member of Edit as a double; 0 for a member that is not numeric. */
	double ReadNumber(const FProperty* Property, const void* Edit)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		if (!Numeric)
		{
			return 0.0;
		}
		const void* Data = Numeric->ContainerPtrToValuePtr<void>(Edit);
		return Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Data) : static_cast<double>(Numeric->GetSignedIntPropertyValue(Data));
	}

	/** What ReadNumber gives back after WriteNumber wrote Value (0 for a member that is not numeric, as nothing is written). */
	double StoredNumber(const FProperty* Property, double Value)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		if (!Numeric)
		{
			return 0.0;
		}
		return Numeric->IsFloatingPoint() ? Value : static_cast<double>(TruncateToInt64(Value));
	}

	int64 GetFlattenValue(const UEnum* Enum)
	{
		const int64 Value = Enum ? Enum->GetValueByName(FName(FlattenName)) : static_cast<int64>(INDEX_NONE);
		return Value == INDEX_NONE ? FlattenFallbackValue : Value;
	}

	void WriteFlattenMode(const FProperty* ModeProperty, void* Edit)
	{
		void* Data = ModeProperty->ContainerPtrToValuePtr<void>(Edit);
		if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(ModeProperty))
		{
			EnumProperty->GetUnderlyingProperty()->SetIntPropertyValue(Data, GetFlattenValue(EnumProperty->GetEnum()));
		}
		else if (const FByteProperty* ByteProperty = CastField<FByteProperty>(ModeProperty))
		{
			ByteProperty->SetIntPropertyValue(Data, GetFlattenValue(ByteProperty->Enum));
		}
	}

	/** The edit's centre relative to the terrain, as written: two floats. */
	struct FEditCentre
	{
		float X = 0.0f;
		float Y = 0.0f;
	};

	FEditCentre GetEditCentre(const FKestraneGroundStamp& Stamp, const FVector& Origin)
	{
		return { Stamp.Location.X - Origin.X, Stamp.Location.Y - Origin.Y };
	}

	/** Writes one stamp into one element of the edit structure (an "Edits" element or an "AddEdit" parameter). */
	void WriteEdit(const FBrackenfoldEditBinding& Binding, const FKestraneGroundStamp& Stamp, const FVector& Origin, void* Edit)
	{
		// Copied as bytes: the centre structure need not be aligned for floats.
		const FEditCentre Centre = GetEditCentre(Stamp, Origin);
		std::memcpy(Binding.CenterProperty->ContainerPtrToValuePtr<void>(Edit), &Centre, sizeof(Centre));
		WriteNumber(Binding.RadiusProperty, Edit, Stamp.Radius);
		WriteNumber(Binding.StrengthProperty, Edit, FMath::Clamp(static_cast<double>(Stamp.Strength), 0.0, 1.0));
		WriteNumber(Binding.TargetHeightProperty, Edit, Stamp.Location.Z - Origin.Z);
		WriteFlattenMode(Binding.ModeProperty, Edit);
		if (Binding.ClearScatterProperty)
		{
			Binding.ClearScatterProperty->SetPropertyValue_InContainer(Edit, Stamp.bClearScatter);
		}
	}

	/** The members removal compares. */
	struct FEditKey
	{
		double X = 0.0;
		double Y = 0.0;
		double Radius = 0.0;
		double TargetHeight = 0.0;
	};

	FEditKey ReadEditKey(const FBrackenfoldEditBinding& Binding, const void* Edit)
	{
		FEditCentre Centre;
		std::memcpy(&Centre, Binding.CenterProperty->ContainerPtrToValuePtr<void>(Edit), sizeof(Centre));
		return { Centre.X, Centre.Y, ReadNumber(Binding.RadiusProperty, Edit), ReadNumber(Binding.TargetHeightProperty, Edit) };
	}

	/** The key of the edit that WriteEdit makes from Stamp. */
	FEditKey MakeStoredKey(const FBrackenfoldEditBinding& Binding, const FKestraneGroundStamp& Stamp, const FVector& Origin)
	{
		const FEditCentre Centre = GetEditCentre(Stamp, Origin);
		return { Centre.X, Centre.Y, StoredNumber(Binding.RadiusProperty, Stamp.Radius), StoredNumber(Binding.TargetHeightProperty, Stamp.Location.Z - Origin.Z) };
	}

	bool KeysMatch(const FEditKey& Edit, const FEditKey& Stored)
	{
		return std::abs(Edit.X - Stored.X) < CentreTolerance
			&& std::abs(Edit.Y - Stored.Y) < CentreTolerance
			&& std::abs(Edit.Radius - Stored.Radius) < SizeTolerance
			&& std::abs(Edit.TargetHeight - Stored.TargetHeight) < SizeTolerance;
	}

	/** The last parameter (the return value aside) of type Struct, or null. */
	const FStructProperty* FindLastStructParameter(const UFunction& Function, const UScriptStruct* Struct)
	{
		const FStructProperty* Found = nullptr;
		for (TFieldIterator<FProperty> It(&Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			const FStructProperty* Parameter = CastField<FStructProperty>(*It);
			if (Parameter && Parameter->Struct == Struct && !Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Found = Parameter;
			}
		}
		return Found;
	}

	/** The first parameter (the return value aside) of type Struct, or null. */
	const FStructProperty* FindFirstStructParameter(const UFunction& Function, const UScriptStruct* Struct)
	{
		for (TFieldIterator<FProperty> It(&Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			const FStructProperty* Parameter = CastField<FStructProperty>(*It);
			if (Parameter && Parameter->Struct == Struct && !Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				return Parameter;
			}
		}
		return nullptr;
	}

	/** Calls "Regenerate" when the terrain has one without parameters. */
	void CallRegenerate(AActor& Terrain)
	{
		static const FName RegenerateName(TEXT("Regenerate"));
		UFunction* Regenerate = Terrain.FindFunction(RegenerateName);
		if (Regenerate && Regenerate->NumParms == 0)
		{
			Terrain.ProcessEvent(Regenerate, nullptr);
		}
	}

	int32 AppendEdits(AActor& Terrain, const FBrackenfoldEditBinding& Binding, const TArray<FKestraneGroundStamp>& Stamps, const FVector& Origin)
	{
		FScriptArrayHelper_InContainer Edits(Binding.EditsProperty, &Terrain);
		for (const FKestraneGroundStamp& Stamp : Stamps)
		{
			const int32 Index = Edits.AddValue();
			WriteEdit(Binding, Stamp, Origin, Edits.GetRawPtr(Index));
		}
		CallRegenerate(Terrain);
		return Stamps.Num();
	}

	int32 AddEditsThroughFunction(AActor& Terrain, const FBrackenfoldEditBinding& Binding, const TArray<FKestraneGroundStamp>& Stamps, const FVector& Origin)
	{
		static const FName AddEditName(TEXT("AddEdit"));
		UFunction* AddEdit = Terrain.HasAuthority() ? Terrain.FindFunction(AddEditName) : nullptr;
		const FStructProperty* EditParameter = AddEdit ? FindLastStructParameter(*AddEdit, Binding.EditStruct) : nullptr;
		if (!EditParameter)
		{
			return 0;
		}
		int32 Written = 0;
		for (const FKestraneGroundStamp& Stamp : Stamps)
		{
			FFunctionParameterBlock Parameters(*AddEdit);
			WriteEdit(Binding, Stamp, Origin, EditParameter->ContainerPtrToValuePtr<void>(Parameters.Get()));
			Terrain.ProcessEvent(AddEdit, Parameters.Get());
			++Written;
		}
		return Written;
	}
}

void FindBrackenfoldTerrains(const UWorld* World, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UClass* TerrainClass = GetTerrainClassLookup().Resolve(FPlatformTime::Seconds());
	if (!World || !TerrainClass)
	{
		return;
	}
	UKestraneWorldRegistry* const Registry = UKestraneWorldRegistry::Get(World);
	if (!Registry)
	{
		return;
	}
	// The registry knows them by class path; the looked-up class decides, so a terrain class not
	// yet found (or gone) finds nothing, as before.
	Registry->GetOutsideTerrains(OutActors);
	OutActors.RemoveAll([TerrainClass](const AActor* Actor) { return !Actor->IsA(TerrainClass); });
}

int32 ApplyBrackenfoldStamps(AActor* Terrain, const TArray<FKestraneGroundStamp>& Stamps)
{
	FBrackenfoldEditBinding Binding;
	if (!Terrain || Stamps.Num() == 0 || !Binding.Init(Terrain->GetClass()))
	{
		return 0;
	}
	const FVector Origin = GetTerrainOrigin(*Terrain);
	return IsInGameWorld(*Terrain) ? AddEditsThroughFunction(*Terrain, Binding, Stamps, Origin) : AppendEdits(*Terrain, Binding, Stamps, Origin);
}

int32 RemoveBrackenfoldEdits(AActor* Terrain, const TArray<FKestraneGroundStamp>& Stamps)
{
	FBrackenfoldEditBinding Binding;
	if (!Terrain || Stamps.Num() == 0 || !Binding.Init(Terrain->GetClass()))
	{
		return 0;
	}
	if (IsInGameWorld(*Terrain) && !Terrain->HasAuthority())
	{
		return 0;
	}

	const FVector Origin = GetTerrainOrigin(*Terrain);
	TArray<FEditKey> StoredKeys;
	StoredKeys.Reserve(Stamps.Num());
	for (const FKestraneGroundStamp& Stamp : Stamps)
	{
		StoredKeys.Add(MakeStoredKey(Binding, Stamp, Origin));
	}
	TArray<bool> bUsed;
	bUsed.Init(false, Stamps.Num());

	// Newest edits first, so of two identical edits the later one goes.
	FScriptArrayHelper_InContainer Edits(Binding.EditsProperty, Terrain);
	int32 Removed = 0;
	for (int32 Index = Edits.Num() - 1; Index >= 0 && Removed < Stamps.Num(); --Index)
	{
		const FEditKey Key = ReadEditKey(Binding, Edits.GetRawPtr(Index));
		for (int32 StampIndex = 0; StampIndex < Stamps.Num(); ++StampIndex)
		{
			if (!bUsed[StampIndex] && KeysMatch(Key, StoredKeys[StampIndex]))
			{
				bUsed[StampIndex] = true;
				Edits.RemoveValues(Index, 1);
				++Removed;
				break;
			}
		}
	}

	if (Removed > 0)
	{
		CallRegenerate(*Terrain);
	}
	return Removed;
}

bool CallBrackenfoldQuery(AActor* Actor, FName FunctionName, const FVector* Arg, double& OutValue)
{
	UFunction* Function = Actor ? Actor->FindFunction(FunctionName) : nullptr;
	if (!Function)
	{
		return false;
	}
	FFunctionParameterBlock Parameters(*Function);
	if (Arg)
	{
		const FStructProperty* VectorParameter = FindFirstStructParameter(*Function, TBaseStructure<FVector>::Get());
		if (!VectorParameter)
		{
			return false;
		}
		*VectorParameter->ContainerPtrToValuePtr<FVector>(Parameters.Get()) = *Arg;
	}
	const FProperty* ReturnProperty = Function->GetReturnProperty();
	if (!ReturnProperty)
	{
		return false;
	}
	Actor->ProcessEvent(Function, Parameters.Get());
	if (!ReturnProperty->IsA<FNumericProperty>())
	{
		return false;
	}
	OutValue = ReadNumber(ReturnProperty, Parameters.Get());
	return true;
}
