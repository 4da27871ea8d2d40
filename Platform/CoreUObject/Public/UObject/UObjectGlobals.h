#pragma once

// Making, finding and loading objects, and the transient package.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/** What NewObject passes to StaticConstructObject_Internal. */
struct FStaticConstructObjectParameters
{
	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}

	const UClass* Class;
	/** Null: the transient package. */
	UObject* Outer = nullptr;
	/** NAME_None: a new automatic name (see MakeUniqueObjectName). */
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	/** An object whose reflected property values are copied into the new object (its class or a super class). */
	UObject* Template = nullptr;
	/** With a template: transient properties (Transient, DuplicateTransient) take the class default object's values instead. */
	bool bCopyTransientsFromClassDefaults = false;
};

/**
 * Makes an object: allocates it, runs its class's constructor, copies the template's property
 * values (references to the template's subobjects become references to the new object's
 * subobjects of the same name), then calls PostInitProperties. Objects of script classes without a
 * template start from their class default object's values.
 * Null for an abstract class. A name already used under the same outer by a live object stops the
 * process; one used by a pending-kill object is taken from it (that object gets an automatic name).
 * An outer that is not of the class's Within class stops the process.
 */
COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false)
{
	checkf(Class != nullptr, "NewObject needs a class");
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults);
}

/** "<ClassNameWithoutPrefix>_<N>" (or "<BaseName>_<N>") with the class's counter, from 0, skipping names taken under Outer. */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

/**
 * Finds a live object. With Outer null (or ANY_PACKAGE for a plain name), Name is a path as
 * GetPathName writes it ("/Script/Engine.Actor", "/Game/Map.Map:PersistentLevel.Road_0"); with an
 * outer it is a name or a dotted path below it. Names compare ignoring case. Class filters by IsA
 * (exactly the class with bExactClass); null accepts any class. Pending-kill objects are found too.
 */
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass = false);
/** As StaticFindObject with a name directly below Outer; no path parsing. */
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name, bool bExactClass = false);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	T* Found = FindObject<T>(Outer, Name, bExactClass);
	checkf(Found != nullptr, "FindObjectChecked: object not found");
	return Found;
}

/**
 * Loads an object by path: one already in memory is found as StaticFindObject does (and is not
 * loaded again when it is of another class); otherwise the loader hook (installed by the content
 * system) is asked. Null when neither has it or it is not a Class.
 */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}

/** Loads what is not in memory: (class asked for, outer, path) to the object or nullptr. */
using FLoadObjectHook = TFunction<UObject*(UClass* Class, UObject* Outer, const FString& Path)>;
/** Installs (or, with an empty function, removes) the loader behind StaticLoadObject. */
COREUOBJECT_API void SetLoadObjectHook(FLoadObjectHook Hook);

/** "/Engine/Transient": the rooted package of objects that belong nowhere else (NewObject's default outer). */
COREUOBJECT_API UPackage* GetTransientPackage();
/** The package of that name (a long name like "/Game/Maps/Demo"), made when missing. */
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
/** The package of that name, or nullptr. */
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

/** The inners of Outer in order of making; with bIncludeNestedObjects also theirs (depth first). */
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);

namespace Kestrane::Reflection
{
	/** True while registered types wait for ProcessNewlyLoadedUObjects. */
	COREUOBJECT_API extern bool GHasPendingRegistrations;
}

/**
 * Builds the reflection data of every class, structure and enumeration registered since the last
 * call: libraries register their types when they load, and every entry point of the object system
 * (StaticClass, StaticFindObject, NewObject, CollectGarbage, iterators, ...) calls this first, so a
 * program never has to. Class default objects are made on first use (GetDefaultObject, NewObject).
 */
COREUOBJECT_API void ProcessNewlyLoadedUObjects();
