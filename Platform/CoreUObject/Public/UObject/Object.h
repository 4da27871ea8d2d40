#pragma once

// UObject: the base of every reflected, collected object. Game thread only.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

namespace Kestrane::Private
{
	struct FObjectInternals;
}

class COREUOBJECT_API UObject
{
public:
	using ThisClass = UObject;
	static UClass* StaticClass();
	static void Z_InternalConstructor(const FObjectInitializer& Initializer);

	/** Takes name, outer, class and flags from the NewObject call constructing it; any other construction stops the process. */
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;
	/** Only the garbage collector destroys objects (after BeginDestroy and FinishDestroy). */
	virtual ~UObject();

	// Identity

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	/** Index in the global object array: unique among live objects, reused after one is freed. */
	int32 GetUniqueID() const { return InternalIndex; }
	/** "/Package/Path.Object:Sub.Inner": "." after a package, ":" after an object whose outer is a package, "." deeper; "None" for null. Stops before StopOuter. */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	/** "ClassName PathName", e.g. "Actor /Game/Map.Map:PersistentLevel.Actor_0". */
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	/** The package at the end of the outer chain (a package is its own outermost). */
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	/** The nearest outer (not this object) that is a Target. */
	UObject* GetTypedOuter(const UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }
	/** SomeOuter is somewhere in the outer chain. */
	bool IsIn(const UObject* SomeOuter) const;
	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }

	// Flags and lifetime

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	/** This object or one of its outers is a class default object or archetype. */
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;

	/** The root set: rooted objects are never collected and keep what they reference. */
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;

	/** Marks the object for destruction by the next collection, which also clears reflected references to it. A rooted object cannot be marked. */
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const;
	/** Found unreachable by the collection running now (true only inside BeginDestroy and FinishDestroy). */
	bool IsUnreachable() const;
	bool IsPendingKillOrUnreachable() const { return IsPendingKill() || IsUnreachable(); }

	/** After construction (and after a template's values were copied in); call Super. */
	virtual void PostInitProperties();
	/** After the content system loaded the object's values; call Super. */
	virtual void PostLoad();
	/** First step of destruction by the collector; call Super. */
	virtual void BeginDestroy();
	/** Second step, after every object freed in the same collection had BeginDestroy; call Super. */
	virtual void FinishDestroy();
	/** The world the object is in: the outer's (nullptr without outer and for class default objects). */
	virtual UWorld* GetWorld() const;

	/** Reports references the collector cannot see through reflection; classes redeclare it and call Super's. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Reflection

	/** The function of that name (ignoring case): the class's own first, then its super classes', then their interfaces'. */
	UFunction* FindFunction(FName InName) const;
	/** As FindFunction; stops the process when there is none. */
	UFunction* FindFunctionChecked(FName InName) const;
	/**
	 * Calls Function on this object with Parms, its parameter block (Function->ParmsSize bytes; null
	 * when it has none). Runs where GetFunctionCallspace says: remote calls go to CallRemoteFunction.
	 * Locally a script body runs when the function has one, else its native thunk; an event without
	 * either does nothing and leaves the block as it was.
	 */
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	/** Where Function runs when called on this object; always Local here (the net module overrides it). */
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack);
	/** Sends a remote call; returns whether it was sent. Nothing is sent here (the net module overrides it). */
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack);
	/** This object as the native interface of exactly InterfaceClass (a UFoo interface class), or nullptr (also for interfaces implemented in script only). */
	void* GetInterfaceAddress(const UClass* InterfaceClass);
	const void* GetInterfaceAddress(const UClass* InterfaceClass) const;
	void* GetNativeInterfaceAddress(const UClass* InterfaceClass) { return GetInterfaceAddress(InterfaceClass); }
	/** The object's class implements the interface class UFoo (the U class of an interface). */
	template <typename InterfaceType>
	bool Implements() const;

	// Subobjects

	/** Makes a subobject of this object; only inside its constructor. See FObjectInitializer::CreateDefaultSubobject. */
	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);
	/** The subobject of that name made by CreateDefaultSubobject, or nullptr. */
	UObject* GetDefaultSubobjectByName(FName ToFind) const;
	/** Appends the subobjects made by CreateDefaultSubobject, in order of making. */
	void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const;

private:
	friend struct Kestrane::Private::FObjectInternals;
	void InitFromInitializer(const FObjectInitializer& Initializer);

	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	// In the name hash and its outer's inners (until the collector unlinks it).
	bool bHashed = false;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	// Inners of this object in order of making, and this object's place among its outer's inners.
	UObject* FirstInner = nullptr;
	UObject* LastInner = nullptr;
	UObject* NextSibling = nullptr;
	UObject* PrevSibling = nullptr;
};

/** Not null and not pending kill. */
COREUOBJECT_API bool IsValid(const UObject* Test);

#include "UObject/ObjectInitializer.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/ScriptInterface.h"

template <typename TReturnType>
TReturnType* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
	const FObjectInitializer& Initializer = FObjectInitializer::Get();
	checkf(Initializer.GetObj() == this, "CreateDefaultSubobject may only be called from the constructor of the object it is called on");
	return Initializer.CreateDefaultSubobject<TReturnType>(this, SubobjectName, bTransient);
}
