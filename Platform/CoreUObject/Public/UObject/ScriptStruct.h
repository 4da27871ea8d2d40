#pragma once

// UScriptStruct: a reflected structure (a USTRUCT, or a Core type such as FVector).

#include "CoreMinimal.h"
#include "UObject/Struct.h"
#include "UObject/CppValueOps.h"

class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UScriptStruct, UStruct)

public:
	UScriptStruct() = default;

	/** Construction, copy and destruction of the C++ type. */
	const FCppValueOps* GetCppStructOps() const { return CppStructOps; }
	UScriptStruct* GetSuperStruct() const { return static_cast<UScriptStruct*>(SuperStruct); }

	/** Default-constructs the structure(s) in raw memory with the C++ constructor. */
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	/** The type's == when it has one, else every property Identical. */
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;

	virtual void Link() override;

private:
	friend struct Kestrane::Private::FObjectInternals;
	const FCppValueOps* CppStructOps = nullptr;
};

#define DECLARE_BASE_STRUCTURE(Type) \
	template <> \
	struct TBaseStructure<Type> \
	{ \
		COREUOBJECT_API static UScriptStruct* Get(); \
	};

DECLARE_BASE_STRUCTURE(FVector)
DECLARE_BASE_STRUCTURE(FVector2D)
DECLARE_BASE_STRUCTURE(FVector4)
DECLARE_BASE_STRUCTURE(FRotator)
DECLARE_BASE_STRUCTURE(FQuat)
DECLARE_BASE_STRUCTURE(FTransform)
DECLARE_BASE_STRUCTURE(FLinearColor)
DECLARE_BASE_STRUCTURE(FColor)
DECLARE_BASE_STRUCTURE(FIntPoint)
DECLARE_BASE_STRUCTURE(FIntVector)
DECLARE_BASE_STRUCTURE(FGuid)
DECLARE_BASE_STRUCTURE(FBox)
DECLARE_BASE_STRUCTURE(FBox2D)

/** The reflected structure of T: its StaticStruct() for a USTRUCT, TBaseStructure<T> for a Core type. */
template <typename T>
UScriptStruct* StaticStruct()
{
	if constexpr (requires { T::StaticStruct(); })
	{
		return T::StaticStruct();
	}
	else
	{
		return TBaseStructure<T>::Get();
	}
}
