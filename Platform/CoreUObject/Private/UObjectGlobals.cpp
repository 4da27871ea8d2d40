/*
 * Creates, finds and loads objects by name, and copies template values into new ones. Construction
 * settles the class, outer, name and template in that order before handing over to
 * FObjectInternals::Construct; default subobjects take a similar route from inside the constructor
 * of the object that owns them. Lookups walk a path one outer at a time through FindObjectInOuter,
 * and loading asks the installed hook only when a lookup finds nothing. The public construct and
 * find calls first build reflected types that are still waiting, since these may include the class
 * asked for. State kept between calls is the load hook, the transient package and each class's
 * ClassUnique counter.
 */
#include "UObject/UObjectGlobals.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/GarbageCollection.h"
#include "ObjectInternals.h"

using Kestrane::Private::FObjectInternals;

namespace
{
	// Created on first call, so the hook can be set during static initialisation whatever the
	// order of source files, and never deleted, so no destructor runs on it at exit.
	FLoadObjectHook& LoadHook()
	{
		static auto* Hook = new FLoadObjectHook();
		return *Hook;
	}

	bool IsPackageClass(const UClass* Class)
	{
		return Class->IsChildOf(UPackage::StaticClass());
	}

	/** The name of Object below Template, outer first ("Root", "Root.Inner"), for finding its counterpart. */
	bool RelativeNames(const UObject* Object, const UObject* Template, TArray<FName>& OutNames)
	{
		// Walks up from Object and inserts each name at the front, which leaves the outermost
		// first. Template itself gives true with no names. On false OutNames holds the names of
		// the whole outer chain and must be ignored.
		for (const UObject* Step = Object; Step != nullptr; Step = Step->GetOuter())
		{
			if (Step == Template)
			{
				return true;
			}
			OutNames.Insert(Step->GetFName(), 0);
		}
		return false;
	}

	/** Points references to a template's subobjects at the new object's subobjects of the same name. */
	class FTemplateRemapper : public FReferenceCollector
	{
	public:
		// With template T and new object O, a reference to T.Root.Inner yields the names Root and
		// Inner and becomes O.Root.Inner. References outside T's subtree stay as they are, so
		// shared objects remain shared.
		FTemplateRemapper(UObject* InObject, UObject* InTemplate) : Object(InObject), Template(InTemplate) {}

		virtual void HandleObjectReference(UObject*& Reference, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
		{
			if (Reference == nullptr)
			{
				return;
			}
			if (Reference == Template)
			{
				Reference = Object;
				return;
			}
			TArray<FName> Names;
			if (!RelativeNames(Reference, Template, Names))
			{
				return;
			}
			UObject* Counterpart = Object;
			for (FName Name : Names)
			{
				Counterpart = Kestrane::Private::FindObjectInOuter(Counterpart, Name);
				// A subobject the new object does not have leaves the reference pointing into the
				// template.
				if (Counterpart == nullptr)
				{
					return;
				}
			}
			Reference = Counterpart;
		}

	private:
		UObject* Object;
		UObject* Template;
	};

	/** Finds a path of names separated by '.' or ':' below Outer (null: starting at top-level objects). */
	UObject* ResolvePath(UObject* Outer, const FString& Path)
	{
		UObject* Current = Outer;
		int32 Start = 0;
		const int32 Length = Path.Len();
		bool bAny = false;
		// The loop runs one step past the last character so that the final name, which no
		// separator follows, is looked up too. "/Game/Map.Root:Inner" is resolved as "/Game/Map",
		// then "Root", then "Inner". An empty piece, as in "A..B", fails the whole path.
		for (int32 Index = 0; Index <= Length; ++Index)
		{
			// A package name keeps its '/' separators; only '.' and ':' separate objects.
			if (Index == Length || Path[Index] == TEXT('.') || Path[Index] == TEXT(':'))
			{
				if (Index == Start)
				{
					return nullptr;
				}
				// FNAME_Find keeps failed lookups from adding to the name table, which never
				// shrinks. A name the table does not know cannot belong to an object, so the
				// search can stop here.
				const FName Name(Path.Mid(Start, Index - Start), FNAME_Find);
				if (Name.IsNone())
				{
					return nullptr;
				}
				Current = Kestrane::Private::FindObjectInOuter(Current, Name);
				if (Current == nullptr)
				{
					return nullptr;
				}
				bAny = true;
				Start = Index + 1;
			}
		}
		return bAny ? Current : nullptr;
	}

	/** Points every reference of the objects of Subtree into Source's subtree at Object's counterpart of the same name. */
	void RemapReferences(const TArray<UObject*>& Subtree, UObject* Object, UObject* Source)
	{
		FTemplateRemapper Remapper(Object, Source);
		for (UObject* Member : Subtree)
		{
			for (FProperty* Property : Member->GetClass()->GetReferenceProperties())
			{
				// A fixed-size array member is one property with ArrayDim values, and each of them
				// may hold a reference.
				for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
				{
					Property->AddReferences(Property->ContainerPtrToValuePtr<void>(Member, Index), Remapper);
				}
			}
		}
	}

	// A null Class accepts an object of whatever class; a null Object never matches.
	bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
	{
		if (Object == nullptr || Class == nullptr)
		{
			return Object != nullptr;
		}
		return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
	}
}

namespace Kestrane::Private
{
	void CopyPropertiesFromTemplate(UObject* Object, UObject* Template, bool bCopyTransientsFromClassDefaults)
	{
		UClass* TemplateClass = Template->GetClass();
		checkf(Object->IsA(TemplateClass), "NewObject: the template must be of the new object's class or a super class");
		UObject* ClassDefaults = Object->GetClass()->GetDefaultObject();
		bool bAnyFromDefaults = false;
		// Iterates the template's class, not the object's: the template may be of a super class,
		// and properties added below that class keep the values they already have.
		for (TFieldIterator<FProperty> It(TemplateClass); It; ++It)
		{
			// Transient and duplicate-transient values come from the class defaults on request,
			// unless the object or the template is itself the class default object.
			const bool bFromDefaults = bCopyTransientsFromClassDefaults && ClassDefaults != nullptr && ClassDefaults != Object && ClassDefaults != Template
				&& It->HasAnyPropertyFlags(CPF_Transient | CPF_DuplicateTransient | CPF_NonPIEDuplicateTransient);
			It->CopyCompleteValue_InContainer(Object, bFromDefaults ? ClassDefaults : Template);
			bAnyFromDefaults |= bFromDefaults;
		}
		// The subobjects made by the constructor copied their own templates already; references
		// anywhere in the new object's subtree to the template's subtree, or to the class
		// defaults' subtree for values taken from there, now move over to the new object's own.
		TArray<UObject*> Subtree;
		// GetObjectsWithOuter leaves out the outer itself, so the object is added by hand.
		Subtree.Add(Object);
		GetObjectsWithOuter(Object, Subtree, true);
		RemapReferences(Subtree, Object, Template);
		if (bAnyFromDefaults)
		{
			RemapReferences(Subtree, Object, ClassDefaults);
		}
	}

	UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName)
	{
		const FName Name(PackageName);
		if (UObject* Existing = FindObjectInOuter(nullptr, Name))
		{
			return static_cast<UPackage*>(Existing);
		}
		// Goes around NewObject, which would start processing the pending registrations and needs
		// the package class to be ready; this path leaves the class to be resolved later.
		return FObjectInternals::ConstructReflectionObject<UPackage>(&Z_ClassShell_UPackage, nullptr, Name);
	}
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		ProcessNewlyLoadedUObjects();
	}
	UClass* Class = const_cast<UClass*>(Params.Class);
	checkf(Class != nullptr, "NewObject needs a class");
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject: class %s is abstract; no object made"), *Class->GetName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	// Only packages may be top-level. Any other object without an outer goes into the transient
	// package.
	if (Outer == nullptr && !IsPackageClass(Class))
	{
		Outer = GetTransientPackage();
	}
	if (Outer != nullptr && Class->ClassWithin != nullptr && !Outer->IsA(Class->ClassWithin))
	{
		UE_LOG(LogUObject, Fatal, TEXT("NewObject: an object of class %s must be inside a %s, not in %s"), *Class->GetName(), *Class->ClassWithin->GetName(), *Outer->GetFullName());
	}
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = Kestrane::Private::FindObjectInOuter(Outer, Name))
	{
		// A live object keeps its name, and reusing that name is fatal.
		if (!Existing->IsPendingKill())
		{
			UE_LOG(LogUObject, Fatal, TEXT("NewObject: %s already has an object named %s"), Outer ? *Outer->GetPathName() : TEXT("(top level)"), *Name.ToString());
		}
		// The pending-kill holder only waits for the collector: it gives up the name.
		FObjectInternals::RenameInPlace(Existing, MakeUniqueObjectName(Outer, Existing->GetClass()));
	}
	UObject* Template = Params.Template;
	// Called for its side effect: the class default object is made before the first ordinary
	// object of the class.
	Class->GetDefaultObject();
	// Objects of a script class are built by the native parent's constructor, which knows nothing
	// of values changed on the script class's default object. Using that object as the template
	// brings them in. Native classes without a template get none.
	if (Template == nullptr && !Class->IsNative())
	{
		Template = Class->GetDefaultObject();
	}
	return FObjectInternals::Construct(Class, Outer, Name, Params.SetFlags, Template, Params.bCopyTransientsFromClassDefaults);
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const
{
	checkf(InOuter == Obj, "CreateDefaultSubobject: the outer must be the object under construction");
	checkf(!SubobjectName.IsNone(), "CreateDefaultSubobject needs a name");
	UClass* ClassToCreate = ClassToCreateByDefault;
	for (const TPair<FName, UClass*>& Override : SubobjectClassOverrides)
	{
		if (Override.Key == SubobjectName)
		{
			ClassToCreate = Override.Value;
		}
	}
	checkf(ClassToCreate->IsChildOf(ReturnType), "SetDefaultSubobjectClass: the class must derive from the subobject's declared class");
	if (Kestrane::Private::FindObjectInOuter(InOuter, SubobjectName) != nullptr)
	{
		UE_LOG(LogUObject, Fatal, TEXT("CreateDefaultSubobject: %s already has a subobject named %s"), *Class->GetName(), *SubobjectName.ToString());
	}
	EObjectFlags SubobjectFlags = (Flags & RF_PropagateToSubObjects) | RF_DefaultSubObject;
	if (bIsTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	// The template's subobject of the same name supplies the starting values, so changes made to
	// it carry over to the new object's subobject.
	UObject* SubobjectTemplate = Template != nullptr ? Template->GetDefaultSubobjectByName(SubobjectName) : nullptr;
	if (SubobjectTemplate != nullptr && !SubobjectTemplate->IsA(ClassToCreate) && !ClassToCreate->IsChildOf(SubobjectTemplate->GetClass()))
	{
		SubobjectTemplate = nullptr;
	}
	ClassToCreate->GetDefaultObject();
	return FObjectInternals::Construct(ClassToCreate, InOuter, SubobjectName, SubobjectFlags, SubobjectTemplate, bCopyTransientsFromClassDefaults);
}

// Overrides are read when CreateDefaultSubobject runs, so this must be called before the subobject
// is made. Returning the initializer allows calls to be chained.
const FObjectInitializer& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName, UClass* InClass) const
{
	SubobjectClassOverrides.Add(TPair<FName, UClass*>(SubobjectName, InClass));
	return *this;
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	UClass* MutableClass = const_cast<UClass*>(Class);
	// The whole base text is the entry ("Road_3" gives "Road_3_0", as text would) and only the
	// number changes, so every name made here shares that one entry.
	const FName Given = BaseName.IsNone() ? Class->GetFName() : BaseName;
	const FName Base = Given.GetNumber() == NAME_NO_NUMBER_INTERNAL ? Given : FName(*Given.ToString(), NAME_NO_NUMBER_INTERNAL);
	while (true)
	{
		// The counter belongs to the class, is shared by all outers and advances even when a
		// candidate is taken. With base "Box" and ClassUnique at 7, the stored number is 8 and the
		// name reads "Box_7"; if that exists in Outer, "Box_8" is tried next.
		const FName Candidate(Base, NAME_EXTERNAL_TO_INTERNAL(MutableClass->ClassUnique++));
		if (Kestrane::Private::FindObjectInOuter(Outer, Candidate) == nullptr)
		{
			return Candidate;
		}
	}
}

// Looks directly below Outer only, or among top-level objects when Outer is null. An object of the
// wrong class counts as not found.
UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name, bool bExactClass)
{
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		ProcessNewlyLoadedUObjects();
	}
	UObject* Found = Kestrane::Private::FindObjectInOuter(Outer, Name);
	return ClassMatches(Found, Class, bExactClass) ? Found : nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass)
{
	if (Kestrane::Reflection::GHasPendingRegistrations)
	{
		ProcessNewlyLoadedUObjects();
	}
	if (Name == nullptr || *Name == 0)
	{
		return nullptr;
	}
	const FString Path(Name);
	if (Outer == ANY_PACKAGE)
	{
		// A path with separators starts at its top-level object, so it is resolved from there. A
		// single name could be at any depth and needs the scan below.
		if (Path.Contains(TEXT(".")) || Path.Contains(TEXT(":")))
		{
			Outer = nullptr;
		}
		else
		{
			const FName ShortName(Path, FNAME_Find);
			if (ShortName.IsNone())
			{
				return nullptr;
			}
			const FUObjectArray& Array = GUObjectArray;
			// Visits every slot of the object array, skipping empty ones, so the cost grows with
			// the number of objects. When several objects share the name, the matching one with
			// the lowest index wins.
			for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
			{
				UObject* Object = Array.IndexToObject(Index)->Object;
				if (Object != nullptr && Object->GetFName() == ShortName && ClassMatches(Object, Class, bExactClass))
				{
					return Object;
				}
			}
			return nullptr;
		}
	}
	UObject* Found = ResolvePath(Outer, Path);
	return ClassMatches(Found, Class, bExactClass) ? Found : nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags)
{
	// An object already at the path is the answer, also when it is of another class (then none).
	if (UObject* Found = StaticFindObject(nullptr, Outer, Name))
	{
		return ClassMatches(Found, Class, false) ? Found : nullptr;
	}
	// Without a hook this function can only return objects that already exist.
	FLoadObjectHook& Hook = LoadHook();
	if (!Hook || Name == nullptr)
	{
		return nullptr;
	}
	UObject* Loaded = Hook(Class, Outer, FString(Name));
	// The hook's result is checked against the class as well, so a load that gives another class
	// returns nullptr.
	return ClassMatches(Loaded, Class, false) ? Loaded : nullptr;
}

// Replaces the previous hook; setting an empty one turns loading off.
void SetLoadObjectHook(FLoadObjectHook Hook)
{
	LoadHook() = MoveTemp(Hook);
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	if (Transient == nullptr)
	{
		// The package class is what lets this call pass a null outer: for another class,
		// construction would call back into this function while Transient is still null. Rooting
		// keeps the collector from freeing the package behind the static pointer.
		Transient = NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(TEXT("/Engine/Transient")), RF_Transient | RF_Public);
		Transient->AddToRoot();
	}
	return Transient;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	// The new package is not rooted here, unlike the transient one.
	return NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(PackageName), RF_Public);
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	const FName Name(PackageName, FNAME_Find);
	if (Name.IsNone())
	{
		return nullptr;
	}
	UObject* Found = StaticFindObjectFast(UPackage::StaticClass(), InOuter, Name);
	return static_cast<UPackage*>(Found);
}

// Appends to Results without clearing it, each object ahead of its own inners. If Outer holds B
// and then D, and B holds C, the nested result is B, C, D. Outer must not be null and is not added
// itself.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	for (UObject* Inner = FObjectInternals::FirstInner(Outer); Inner != nullptr; Inner = FObjectInternals::NextSibling(Inner))
	{
		Results.Add(Inner);
		if (bIncludeNestedObjects)
		{
			GetObjectsWithOuter(Inner, Results, true);
		}
	}
}
