#pragma once

// What the object system's own files share: construction of objects, the name hash and the
// registry of reflected types waiting to be built.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UObjectArray.h"
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All);

UClass* Z_ClassShell_UObject();
UClass* Z_ClassShell_UStruct();
UClass* Z_ClassShell_UScriptStruct();
UClass* Z_ClassShell_UClass();
UClass* Z_ClassShell_UEnum();
UClass* Z_ClassShell_UFunction();
UClass* Z_ClassShell_UPackage();
UClass* Z_ClassShell_UInterface();

namespace Kestrane::Private
{
	struct FObjectInternals
	{
		/** Makes an object: memory, initializer, the class's constructor (or T's for reflection objects). */
		static UObject* Construct(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, UObject* Template, bool bCopyTransientsFromClassDefaults = false);

		/**
		 * Makes a reflection object of C++ type T while types are being set up: its class comes from
		 * ClassShell, resolved later when that class may not exist yet (see ProcessNewlyLoadedUObjects).
		 * The object is rooted.
		 */
		template <typename T>
		static T* ConstructReflectionObject(UClass* (*ClassShell)(), UObject* Outer, FName Name)
		{
			void* Memory = ::operator new(sizeof(T), std::align_val_t(alignof(T)));
			FObjectInitializer Initializer;
			Initializer.Memory = Memory;
			Initializer.Obj = reinterpret_cast<UObject*>(Memory);
			Initializer.Outer = Outer;
			Initializer.Name = Name;
			Initializer.Flags = RF_Public;
			PushInitializer(Initializer);
			T* Object = ::new (Memory) T();
			PopInitializer(Initializer);
			Object->AddToRoot();
			QueueClassFixup(Object, ClassShell);
			return Object;
		}

		static void PushInitializer(FObjectInitializer& Initializer);
		static void PopInitializer(FObjectInitializer& Initializer);
		static FObjectInitializer* CurrentInitializer();
		static void* GetMemory(const FObjectInitializer& Initializer) { return Initializer.Memory; }

		static void QueueClassFixup(UObject* Object, UClass* (*ClassShell)());
		/** Sets the class of every reflection object made before its class existed; returns whether any was waiting. */
		static bool ResolveClassFixups();

		// Fields of objects and types that only the object system changes.
		static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
		static UObject* FirstInner(const UObject* Object) { return Object->FirstInner; }
		static UObject* NextSibling(const UObject* Object) { return Object->NextSibling; }
		static void SetSuperStruct(UStruct* Struct, UStruct* Super) { Struct->SuperStruct = Super; }
		static void SetStructSize(UStruct* Struct, int32 Size, int32 Alignment) { Struct->PropertiesSize = Size; Struct->MinAlignment = Alignment; }
		static void SetStructOps(UScriptStruct* Struct, const FCppValueOps* Ops) { Struct->CppStructOps = Ops; }
		static void SetClassPrefix(UClass* Class, TCHAR Prefix) { Class->PrefixCPP = Prefix; }
		static void SetWithinName(UClass* Class, FName Name) { Class->WithinName = Name; }

		/** Unlinks an object from the name hash and its outer's inners (before destruction). */
		static void Unhash(UObject* Object);
		/** Gives a live object a new name under the same outer. */
		static void RenameInPlace(UObject* Object, FName NewName);
		/** Destroys and frees an object the collector found unreachable. */
		static void DestroyAndFree(UObject* Object);
		static FUObjectItem& Item(const UObject* Object);
	};

	/** The object named Name directly below Outer (null outer: top-level objects), or nullptr. */
	UObject* FindObjectInOuter(const UObject* Outer, FName Name);

	/** The package "/Script/<Module>", made (rooted) when missing. */
	UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName);

	/** Every class, also script classes, in order of making. */
	const TArray<UClass*>& GetAllClasses();
	void AddToAllClasses(UClass* Class);

	/** Copies Template's property values into Object and points references to Template's subobjects at Object's. */
	void CopyPropertiesFromTemplate(UObject* Object, UObject* Template, bool bCopyTransientsFromClassDefaults);
}
