#pragma once

// The reflection markup, the GENERATED_BODY machinery and the flag sets of objects, properties,
// classes and functions. Every X.generated.h includes this header.

#include "CoreTypes.h"
#include "Containers/EnumAsByte.h"

#include <new>
#include <type_traits>

class UObject;
class UClass;
class UStruct;
class UScriptStruct;
class UEnum;
class UFunction;
class UPackage;
class UWorld;
class FObjectInitializer;
class FReferenceCollector;
class FProperty;
struct FFrame;
struct FOutParmRec;

// Markup read by the header tool (Platform/HeaderTool); the compiler sees nothing.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)

// GENERATED_BODY() expands to the body the header tool wrote for this line of this header:
// X.generated.h (the header's last include) sets CURRENT_FILE_ID and defines <id>_<line>_GENERATED_BODY.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY() BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)

#ifndef ENUM_CLASS_FLAGS
/** Bitwise operators for a flag enumeration, so combined flags keep the enumeration's type. */
#define ENUM_CLASS_FLAGS(Enum) \
	inline constexpr Enum operator|(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) | static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator&(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) & static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator^(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) ^ static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator~(Enum A) { return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A)); } \
	inline constexpr Enum& operator|=(Enum& A, Enum B) { return A = A | B; } \
	inline constexpr Enum& operator&=(Enum& A, Enum B) { return A = A & B; } \
	inline constexpr Enum& operator^=(Enum& A, Enum B) { return A = A ^ B; }
#endif

/** Flags of an object. */
enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	/** Visible outside its package. */
	RF_Public = 1u << 0,
	/** Kept by CollectGarbage(RF_Standalone) even when unreferenced. */
	RF_Standalone = 1u << 1,
	RF_Transactional = 1u << 2,
	/** The class default object. */
	RF_ClassDefaultObject = 1u << 3,
	/** A template for other objects: a class default object's subobjects, or an object made as one. */
	RF_ArchetypeObject = 1u << 4,
	/** Never saved. */
	RF_Transient = 1u << 5,
	/** Made by CreateDefaultSubobject. */
	RF_DefaultSubObject = 1u << 6,
	RF_WasLoaded = 1u << 7,
	RF_LoadCompleted = 1u << 8,
	/** BeginDestroy has run. */
	RF_BeginDestroyed = 1u << 9,
	/** FinishDestroy has run. */
	RF_FinishDestroyed = 1u << 10,
	RF_AllFlags = (1u << 11) - 1,
	/** The flags a subobject takes from its outer. */
	RF_PropagateToSubObjects = RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient,
};
ENUM_CLASS_FLAGS(EObjectFlags)

/** Flags the object system keeps for an object beside its EObjectFlags. */
enum class EInternalObjectFlags : uint32
{
	None = 0,
	/** In the root set: never collected. */
	RootSet = 1u << 0,
	/** Marked for destruction: the next collection frees it and clears references to it. */
	PendingKill = 1u << 1,
	/** Found unreachable by the collection running now. */
	Unreachable = 1u << 2,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags)

/** Flags of a property. */
enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 1ull << 0,
	CPF_ConstParm = 1ull << 1,
	CPF_BlueprintVisible = 1ull << 2,
	CPF_ExportObject = 1ull << 3,
	CPF_BlueprintReadOnly = 1ull << 4,
	/** Replicated. */
	CPF_Net = 1ull << 5,
	CPF_EditFixedSize = 1ull << 6,
	/** A function parameter (or return value). */
	CPF_Parm = 1ull << 7,
	/** An output parameter (a non-const reference, or the return value). */
	CPF_OutParm = 1ull << 8,
	CPF_ZeroConstructor = 1ull << 9,
	/** The return value of a function. */
	CPF_ReturnParm = 1ull << 10,
	CPF_DisableEditOnTemplate = 1ull << 11,
	CPF_Transient = 1ull << 12,
	CPF_Config = 1ull << 13,
	CPF_DisableEditOnInstance = 1ull << 14,
	CPF_EditConst = 1ull << 15,
	CPF_GlobalConfig = 1ull << 16,
	CPF_InstancedReference = 1ull << 17,
	CPF_DuplicateTransient = 1ull << 18,
	CPF_SaveGame = 1ull << 19,
	CPF_NoClear = 1ull << 20,
	/** A parameter passed by reference. */
	CPF_ReferenceParm = 1ull << 21,
	CPF_BlueprintAssignable = 1ull << 22,
	CPF_Deprecated = 1ull << 23,
	CPF_IsPlainOldData = 1ull << 24,
	/** Not replicated (a structure member). */
	CPF_RepSkip = 1ull << 25,
	/** Replicated with a notify function (RepNotifyFunc). */
	CPF_RepNotify = 1ull << 26,
	CPF_Interp = 1ull << 27,
	CPF_NonTransactional = 1ull << 28,
	CPF_EditorOnly = 1ull << 29,
	CPF_NoDestructor = 1ull << 30,
	CPF_AutoWeak = 1ull << 31,
	CPF_ContainsInstancedReference = 1ull << 32,
	CPF_AssetRegistrySearchable = 1ull << 33,
	CPF_SimpleDisplay = 1ull << 34,
	CPF_AdvancedDisplay = 1ull << 35,
	CPF_Protected = 1ull << 36,
	CPF_BlueprintCallable = 1ull << 37,
	CPF_BlueprintAuthorityOnly = 1ull << 38,
	CPF_TextExportTransient = 1ull << 39,
	CPF_NonPIEDuplicateTransient = 1ull << 40,
	CPF_ExposeOnSpawn = 1ull << 41,
	CPF_PersistentInstance = 1ull << 42,
	CPF_UObjectWrapper = 1ull << 43,
	CPF_HasGetValueTypeHash = 1ull << 44,
	CPF_NativeAccessSpecifierPublic = 1ull << 45,
	CPF_NativeAccessSpecifierProtected = 1ull << 46,
	CPF_NativeAccessSpecifierPrivate = 1ull << 47,
	CPF_SkipSerialization = 1ull << 48,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

/** Flags of a class. */
enum EClassFlags : uint32
{
	CLASS_None = 0,
	/** No objects of it can be made; its class default object still exists. */
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	/** Declared in C++ (not a script class). */
	CLASS_Native = 1u << 4,
	CLASS_NotPlaceable = 1u << 5,
	CLASS_PerObjectConfig = 1u << 6,
	CLASS_EditInlineNew = 1u << 7,
	CLASS_CollapseCategories = 1u << 8,
	/** A UInterface class. */
	CLASS_Interface = 1u << 9,
	CLASS_Const = 1u << 10,
	CLASS_MinimalAPI = 1u << 11,
	CLASS_Deprecated = 1u << 12,
	CLASS_DefaultToInstanced = 1u << 13,
	/** Declared by hand in CoreUObject, not by the header tool. */
	CLASS_Intrinsic = 1u << 14,
};
ENUM_CLASS_FLAGS(EClassFlags)

/** Flags of a function. */
enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_BlueprintAuthorityOnly = 1u << 1,
	FUNC_BlueprintCosmetic = 1u << 2,
	/** A remote function (Server, Client or NetMulticast). */
	FUNC_Net = 1u << 3,
	FUNC_NetReliable = 1u << 4,
	FUNC_Exec = 1u << 5,
	/** Has a native body (the thunk); events without one are implemented in script only. */
	FUNC_Native = 1u << 6,
	FUNC_Event = 1u << 7,
	FUNC_Static = 1u << 8,
	FUNC_NetMulticast = 1u << 9,
	FUNC_Public = 1u << 10,
	FUNC_Private = 1u << 11,
	FUNC_Protected = 1u << 12,
	FUNC_NetServer = 1u << 13,
	FUNC_HasOutParms = 1u << 14,
	FUNC_HasDefaults = 1u << 15,
	FUNC_NetClient = 1u << 16,
	FUNC_BlueprintCallable = 1u << 17,
	FUNC_BlueprintEvent = 1u << 18,
	FUNC_BlueprintPure = 1u << 19,
	FUNC_Const = 1u << 20,
	FUNC_NetValidate = 1u << 21,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

namespace EIncludeSuperFlag
{
	enum Type
	{
		ExcludeSuper,
		IncludeSuper,
	};
}

namespace EFieldIteratorFlags
{
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper,
	};
}

/** Where UObject::GetFunctionCallspace says a function runs; Local and Remote may combine. */
namespace FunctionCallspace
{
	enum Type
	{
		Absorbed = 0x0,
		Remote = 0x1,
		Local = 0x2,
	};
}

/** The reflected enumeration of E; the header tool defines it for every UENUM. */
template <typename E>
UEnum* StaticEnum();

/** The reflected structure of a Core type (FVector, FTransform, ...); specialised in UObject/ScriptStruct.h. */
template <typename T>
struct TBaseStructure;

/**
 * Stands for "any package" as the outer of a find: matches the name under any outer. Typed as the
 * outer parameter's UObject* (the engine's is a UPackage*): converting that sentinel up to UObject*
 * would be a cast of an address that holds no object, which the sanitizers report.
 */
#define ANY_PACKAGE (reinterpret_cast<UObject*>(-1))

/**
 * The part of GENERATED_BODY() that CoreUObject's hand-declared classes (UClass, UPackage, ...)
 * write themselves; their reflection data is made in CoreUObject's IntrinsicClasses.cpp.
 */
#define DECLARE_INTRINSIC_CLASS(TClass, TSuperClass) \
public: \
	using ThisClass = TClass; \
	using Super = TSuperClass; \
	static UClass* StaticClass(); \
	static void Z_InternalConstructor(const FObjectInitializer& Initializer); \
private:
