#pragma once

// What the reflection code written by the header tool (X.gen.cpp) builds its types with.
// Each reflected type has a shell function that makes its object on first call (name, package,
// super type, size, constructor) and registers a build function that adds its properties and
// functions later, once every type registered so far has a shell (ProcessNewlyLoadedUObjects).

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/Interface.h"
#include "UObject/UnrealType.h"
#include "UObject/GarbageCollection.h"
#include "Templates/SubclassOf.h"

#include <cstddef>
#include <type_traits>

namespace Kestrane::Reflection
{
	struct FMetaDataPair
	{
		const TCHAR* Key;
		const TCHAR* Value;
	};

	struct FEnumEntryParams
	{
		/** "EFoo::Bar" for enum classes, "Bar" for plain enums. */
		const TCHAR* Name;
		int64 Value;
	};

	struct FEnumEntryMetaData
	{
		int32 Index;
		const TCHAR* Key;
		const TCHAR* Value;
	};

	struct FEnumParams
	{
		const TCHAR* Package;
		const TCHAR* Name;
		UEnum::ECppForm CppForm;
		const FEnumEntryParams* Entries;
		int32 NumEntries;
		const FEnumEntryMetaData* EntryMeta;
		int32 NumEntryMeta;
		const FMetaDataPair* Meta;
		int32 NumMeta;
	};

	struct FStructParams
	{
		const TCHAR* Package;
		/** Without the F prefix. */
		const TCHAR* Name;
		UScriptStruct* (*SuperShell)();
		const FCppValueOps* Ops;
		void (*Build)(UScriptStruct* Struct);
		const FMetaDataPair* Meta;
		int32 NumMeta;
	};

	struct FClassParams
	{
		const TCHAR* Package;
		/** Without the U or A prefix. */
		const TCHAR* Name;
		UClass* (*SuperShell)();
		uint32 Size;
		uint32 Alignment;
		EClassFlags Flags;
		UClass::ClassConstructorType Constructor;
		UClass::ClassAddReferencedObjectsType AddReferencedObjects;
		void (*Build)(UClass* Class);
		/** UCLASS(Within=Name) as written, or nullptr. */
		const TCHAR* Within;
		const TCHAR* Config;
		const FMetaDataPair* Meta;
		int32 NumMeta;
		TCHAR Prefix;
	};

	COREUOBJECT_API UEnum* NewEnumShell(const FEnumParams& Params);
	COREUOBJECT_API UScriptStruct* NewStructShell(const FStructParams& Params);
	COREUOBJECT_API UClass* NewClassShell(const FClassParams& Params);
	/** A function of Class; ParmsSize 0 without parameters; Thunk null for events implemented in script only. */
	COREUOBJECT_API UFunction* NewFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, int32 ParmsSize, FNativeFuncPtr Thunk);
	COREUOBJECT_API void AddNativeInterface(UClass* Class, UClass* InterfaceClass, void* (*CastToInterface)(UObject* Object));
	COREUOBJECT_API void SetArrayDim(FProperty* Property, int32 ArrayDim);

	/** A registrant: a static object of a reflection file, naming a shell function to call when types are processed. */
	struct COREUOBJECT_API FRegistrant
	{
		explicit FRegistrant(void (*MakeShell)());
	};

	/** Shell returned by StaticClass/StaticStruct/StaticEnum: first builds whatever is registered but not yet built. */
	template <typename T>
	T* Registered(T* Shell)
	{
		if (GHasPendingRegistrations)
		{
			ProcessNewlyLoadedUObjects();
		}
		return Shell;
	}

	/** The raw memory a class constructor thunk constructs its object in. */
	COREUOBJECT_API void* GetConstructionMemory(const FObjectInitializer& Initializer);

	/** The offset of a member, through a member pointer on an object (for members that offsetof cannot name). */
	template <typename T, typename M>
	size_t MemberOffset(const T& Object, M T::*Member)
	{
		return static_cast<size_t>(reinterpret_cast<const char*>(&(Object.*Member)) - reinterpret_cast<const char*>(&Object));
	}

	template <typename T>
	UScriptStruct* GetStaticStruct()
	{
		return StaticStruct<T>();
	}

	/** The property of a member whose type is a structure, an enumeration or a dynamic delegate. */
	template <typename T, typename OwnerType>
	FProperty* NewLeafProperty(OwnerType* Owner, const TCHAR* Name, int32 Offset, EPropertyFlags Flags)
	{
		if constexpr (std::is_enum_v<T>)
		{
			using FUnderlying = std::underlying_type_t<T>;
			FEnumProperty* Property = new FEnumProperty(Owner, Name, Offset, Flags, StaticEnum<T>());
			if constexpr (std::is_same_v<FUnderlying, uint8>)
			{
				new FByteProperty(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, int8>)
			{
				new FInt8Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, int16>)
			{
				new FInt16Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, uint16>)
			{
				new FUInt16Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, int32>)
			{
				new FIntProperty(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, uint32>)
			{
				new FUInt32Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else if constexpr (std::is_same_v<FUnderlying, int64>)
			{
				new FInt64Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			else
			{
				new FUInt64Property(Property, TEXT("UnderlyingType"), 0, CPF_None);
			}
			return Property;
		}
		else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
		{
			static_assert(sizeof(T) == sizeof(FMulticastScriptDelegate), "dynamic delegates are reflected as FMulticastScriptDelegate");
			return new FMulticastDelegateProperty(Owner, Name, Offset, Flags);
		}
		else if constexpr (requires { T::StaticStruct(); } || requires { TBaseStructure<T>::Get(); })
		{
			return new FStructProperty(Owner, Name, Offset, Flags, StaticStruct<T>());
		}
		else
		{
			static_assert(sizeof(T) == 0, "this member type is not a USTRUCT, UENUM, dynamic delegate or reflected Core structure");
			return nullptr;
		}
	}
}
