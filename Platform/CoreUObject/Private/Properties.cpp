/*
 * Implements reading, writing, comparing and reference scanning of memory whose type is known only
 * at run time. A property describes a member by offset, element size and alignment; its
 * whole-value functions loop over the static array and hand each element to overridable element
 * functions. Containers work through a table of type-erased operations and through inner
 * properties, which attach themselves while being constructed. The script helpers edit containers
 * through the same tables, and AddReferences hands object pointers to the garbage collector, so
 * that pending-kill ones are cleared or their entries removed.
 */
#include "UObject/UnrealType.h"
#include "UObject/GarbageCollection.h"
#include "ObjectInternals.h"

// The + 1 skips the leading F, so FIntProperty is registered as "IntProperty". The superclass is
// an argument of the static's constructor, so a parent's field class exists before its child's,
// whichever is asked for first.
#define IMPLEMENT_FIELD(TClass, TSuperClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass Class(TEXT(#TClass) + 1, TSuperClass::StaticClass()); \
		return &Class; \
	}

IMPLEMENT_FIELD(FProperty, FField)
IMPLEMENT_FIELD(FNumericProperty, FProperty)
IMPLEMENT_FIELD(FInt8Property, FNumericProperty)
IMPLEMENT_FIELD(FInt16Property, FNumericProperty)
IMPLEMENT_FIELD(FIntProperty, FNumericProperty)
IMPLEMENT_FIELD(FInt64Property, FNumericProperty)
IMPLEMENT_FIELD(FUInt16Property, FNumericProperty)
IMPLEMENT_FIELD(FUInt32Property, FNumericProperty)
IMPLEMENT_FIELD(FUInt64Property, FNumericProperty)
IMPLEMENT_FIELD(FFloatProperty, FNumericProperty)
IMPLEMENT_FIELD(FDoubleProperty, FNumericProperty)
IMPLEMENT_FIELD(FByteProperty, FNumericProperty)
IMPLEMENT_FIELD(FBoolProperty, FProperty)
IMPLEMENT_FIELD(FEnumProperty, FProperty)
IMPLEMENT_FIELD(FStrProperty, FProperty)
IMPLEMENT_FIELD(FNameProperty, FProperty)
IMPLEMENT_FIELD(FTextProperty, FProperty)
IMPLEMENT_FIELD(FStructProperty, FProperty)
IMPLEMENT_FIELD(FArrayProperty, FProperty)
IMPLEMENT_FIELD(FMapProperty, FProperty)
IMPLEMENT_FIELD(FSetProperty, FProperty)
IMPLEMENT_FIELD(FObjectPropertyBase, FProperty)
IMPLEMENT_FIELD(FObjectProperty, FObjectPropertyBase)
IMPLEMENT_FIELD(FClassProperty, FObjectProperty)
IMPLEMENT_FIELD(FWeakObjectProperty, FObjectPropertyBase)
IMPLEMENT_FIELD(FSoftObjectProperty, FObjectPropertyBase)
IMPLEMENT_FIELD(FSoftClassProperty, FSoftObjectProperty)
IMPLEMENT_FIELD(FInterfaceProperty, FProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty, FProperty)

// FProperty

FProperty::FProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment)
	: FField(InOwner, InName), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset), Alignment(InAlignment)
{
	InOwner->AddChildProperty(this);
}

FProperty::FProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize, int32 InAlignment)
	: FField(InOwner, InName), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset), Alignment(InAlignment)
{
	// The owner must itself be a property, as the cast is unchecked. Inner is still under
	// construction here: its size, alignment and flags are set, but nothing of its derived class
	// is, so an override of AddInnerProperty should store the pointer and read base fields only.
	static_cast<FProperty*>(InOwner)->AddInnerProperty(this);
}

void FProperty::AddInnerProperty(FProperty* Inner)
{
	// Reached when an inner property is attached to a type that takes none; enum, array, map and
	// set properties override this.
	checkNoEntry();
}

void FProperty::InitializeValue(void* Dest) const
{
	// Dest is raw memory for the whole static array. With ArrayDim 3 and ElementSize 4, elements
	// are built at byte offsets 0, 4 and 8.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ConstructElement(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void FProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		DestructElement(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void FProperty::ClearValue(void* Data) const
{
	// Handles a single element, not ArrayDim of them. The old value is destructed first so that
	// whatever it owns is released before a fresh default takes its place.
	DestructElement(Data);
	ConstructElement(Data);
}

void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
	if (Dest != Src)
	{
		CopyElement(Dest, Src);
	}
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	// Copying a value onto itself is skipped, so the element functions need not cope with
	// overlapping source and destination.
	if (Dest == Src)
	{
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CopyElement(static_cast<uint8*>(Dest) + Index * ElementSize, static_cast<const uint8*>(Src) + Index * ElementSize);
	}
}

bool FProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	void* Default = nullptr;
	// A null B means "compare with the default value". One default element is built and compared
	// with every element of A, which is why its address does not advance with Index.
	if (B == nullptr)
	{
		Default = ::operator new(static_cast<size_t>(ElementSize), std::align_val_t(static_cast<size_t>(Alignment)));
		ConstructElement(Default);
	}
	bool bIdentical = true;
	for (int32 Index = 0; Index < ArrayDim && bIdentical; ++Index)
	{
		const void* ElementA = static_cast<const uint8*>(A) + Index * ElementSize;
		const void* ElementB = B ? static_cast<const uint8*>(B) + Index * ElementSize : Default;
		bIdentical = IdenticalElement(ElementA, ElementB);
	}
	if (Default != nullptr)
	{
		DestructElement(Default);
		::operator delete(Default, std::align_val_t(static_cast<size_t>(Alignment)));
	}
	return bIdentical;
}

// Numbers, strings, names, text

FString FByteProperty::GetCPPType() const
{
	// A byte property without an enum is a plain number.
	return Enum != nullptr ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->GetName()) : FString(TEXT("uint8"));
}

bool FStrProperty::IdenticalElement(const void* A, const void* B) const
{
	// Case is compared explicitly, so "Door" and "door" count as different values.
	return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}

bool FTextProperty::IdenticalElement(const void* A, const void* B) const
{
	return static_cast<const FText*>(A)->EqualTo(*static_cast<const FText*>(B));
}

// FBoolProperty

FBoolProperty::FBoolProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, InOffset, InFlags, sizeof(bool), alignof(bool))
{
}

FBoolProperty::FBoolProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, InOffset, InFlags, sizeof(bool), alignof(bool))
{
}

// C++ cannot take the address of a bitfield member, so offset and mask start as zero placeholders.
// ResolveBitfield finds the real ones later by trying the getter and setter on an actual
// container.
FBoolProperty::FBoolProperty(UStruct* InOwner, FName InName, EPropertyFlags InFlags, FBitAccessor InGetter, FBitMutator InSetter)
	: FProperty(InOwner, InName, 0, InFlags, 1, 1), Getter(InGetter), Setter(InSetter), FieldMask(0), bResolved(false)
{
}

uint8 FBoolProperty::GetFieldMask() const
{
	EnsureResolved();
	return FieldMask;
}

bool FBoolProperty::GetPropertyValue(const void* A) const
{
	if (IsNativeBool())
	{
		return *static_cast<const bool*>(A);
	}
	EnsureResolved();
	return (*static_cast<const uint8*>(A) & FieldMask) != 0;
}

void FBoolProperty::SetPropertyValue(void* A, bool bValue) const
{
	if (IsNativeBool())
	{
		*static_cast<bool*>(A) = bValue;
		return;
	}
	EnsureResolved();
	uint8& Byte = *static_cast<uint8*>(A);
	// Only the masked bit changes, because neighbouring bitfields share the byte. With mask 0x04,
	// byte 0x03 becomes 0x07 for true, and 0x07 goes back to 0x03 for false.
	Byte = bValue ? (Byte | FieldMask) : (Byte & ~FieldMask);
}

void FBoolProperty::ConstructElement(void* Dest) const
{
	// Goes through the setter instead of zeroing the byte, which would also wipe neighbouring
	// flags.
	SetPropertyValue(Dest, false);
}

void FBoolProperty::CopyElement(void* Dest, const void* Src) const
{
	SetPropertyValue(Dest, GetPropertyValue(Src));
}

bool FBoolProperty::IdenticalElement(const void* A, const void* B) const
{
	return GetPropertyValue(A) == GetPropertyValue(B);
}

void* FBoolProperty::ContainerVoidPtrToValuePtr(void* Container, int32 ArrayIndex) const
{
	// The base class adds Offset_Internal, which is still the placeholder 0 until the bitfield has
	// been located.
	EnsureResolved();
	return FProperty::ContainerVoidPtrToValuePtr(Container, ArrayIndex);
}

// Locates the bit by experiment: clear the member, take a snapshot, set the member, and look for
// the byte that differs. If byte 12 goes from 0x01 to 0x05, the offset is 12 and the mask 0x04.
// Container must be a constructed instance of the owner struct, because PropertiesSize bytes of it
// are read.
void FBoolProperty::ResolveBitfield(void* Container) const
{
	if (bResolved)
	{
		return;
	}
	const int32 Size = GetOwnerStruct()->GetPropertiesSize();
	uint8* Bytes = static_cast<uint8*>(Container);
	const bool bOriginal = Getter(Container);
	Setter(Container, false);
	// This constructor copies Size bytes, so the snapshot keeps the cleared state while the
	// container is changed below.
	TArray<uint8> Cleared(Bytes, Size);
	Setter(Container, true);
	int32 Found = INDEX_NONE;
	for (int32 Index = 0; Index < Size; ++Index)
	{
		if (Bytes[Index] != Cleared[Index])
		{
			checkf(Found == INDEX_NONE, "a bitfield member changed more than one byte");
			Found = Index;
		}
	}
	checkf(Found != INDEX_NONE, "a bitfield member changed no byte");
	const uint8 Mask = static_cast<uint8>(Bytes[Found] ^ Cleared[Found]);
	// A single bit leaves nothing: 0x04 & 0x03 is 0. A two-bit member such as 0x06 gives 0x06 &
	// 0x05, which is 0x04, and fails.
	checkf((Mask & (Mask - 1)) == 0, "a bitfield member is wider than one bit");
	// The container may be a live class default object, so its value is put back.
	Setter(Container, bOriginal);
	Offset_Internal = Found;
	FieldMask = Mask;
	bResolved = true;
}

void FBoolProperty::EnsureResolved() const
{
	if (bResolved)
	{
		return;
	}
	UStruct* Owner = GetOwnerStruct();
	// A class offers its default object as the instance to test. Any other struct has to resolve
	// its bitfields inside Link, and the check at the end fails if it did not.
	if (Owner->IsA(UClass::StaticClass()))
	{
		UObject* Default = static_cast<UClass*>(Owner)->GetDefaultObject();
		// Touching the member from code that runs while the default object is being made would
		// need the very object that is not there yet.
		checkf(Default != nullptr, "a bitfield member was used while its class default object was being made");
		ResolveBitfield(Default);
	}
	else
	{
		Owner->Link();
	}
	checkf(bResolved, "a bitfield member could not be located");
}

// FEnumProperty

FEnumProperty::FEnumProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum)
	: FProperty(InOwner, InName, InOffset, InFlags, 1, 1), Enum(InEnum)
{
}

FEnumProperty::FEnumProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum)
	: FProperty(InOwner, InName, InOffset, InFlags, 1, 1), Enum(InEnum)
{
}

FNumericProperty* FEnumProperty::GetUnderlyingProperty() const
{
	return static_cast<FNumericProperty*>(UnderlyingProp);
}

FString FEnumProperty::GetCPPType() const
{
	return Enum->GetName();
}

void FEnumProperty::AddInnerProperty(FProperty* Inner)
{
	UnderlyingProp = Inner;
	// The constructors pass size and alignment 1 as placeholders. With a four-byte underlying
	// property, ElementSize becomes 4 here, so offsets inside static arrays are right only once
	// the underlying property is attached.
	ElementSize = Inner->ElementSize;
	Alignment = Inner->GetMinAlignment();
}

void FEnumProperty::ConstructElement(void* Dest) const
{
	// The element functions forward to the underlying property without a null test, so it must be
	// attached before a value is touched.
	UnderlyingProp->ConstructElement(Dest);
}

void FEnumProperty::CopyElement(void* Dest, const void* Src) const
{
	UnderlyingProp->CopyElement(Dest, Src);
}

bool FEnumProperty::IdenticalElement(const void* A, const void* B) const
{
	return UnderlyingProp->IdenticalElement(A, B);
}

// FStructProperty

FStructProperty::FStructProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InOffset, InFlags, InStruct->GetCppStructOps()->Size, InStruct->GetCppStructOps()->Alignment), Struct(InStruct)
{
}

// Size and alignment are read from the struct's C++ operations during construction, so those must
// be set before a property of that struct type is made.
FStructProperty::FStructProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InOffset, InFlags, InStruct->GetCppStructOps()->Size, InStruct->GetCppStructOps()->Alignment), Struct(InStruct)
{
}

FString FStructProperty::GetCPPType() const
{
	return FString(TEXT("F")) + Struct->GetName();
}

bool FStructProperty::ContainsObjectReference() const
{
	// The list of reference properties is read only after linking, so an unlinked struct is linked
	// on demand.
	if (!Struct->IsLinked())
	{
		Struct->Link();
		// A structure that contains itself (through a container) is still linking: assume references.
		if (!Struct->IsLinked())
		{
			return true;
		}
	}
	return Struct->GetReferenceProperties().Num() > 0;
}

void FStructProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	// Value is the start of the nested struct, and its members' offsets count from there. Member
	// properties may be structs or containers themselves, so the scan goes as deep as the types
	// do.
	for (FProperty* Property : Struct->GetReferenceProperties())
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->AddReferences(Property->ContainerPtrToValuePtr<void>(Value, Index), Collector);
		}
	}
}

void FStructProperty::ConstructElement(void* Dest) const
{
	Struct->GetCppStructOps()->Construct(Dest);
}

void FStructProperty::DestructElement(void* Dest) const
{
	Struct->GetCppStructOps()->Destruct(Dest);
}

void FStructProperty::CopyElement(void* Dest, const void* Src) const
{
	Struct->GetCppStructOps()->Copy(Dest, Src);
}

bool FStructProperty::IdenticalElement(const void* A, const void* B) const
{
	return Struct->CompareScriptStruct(A, B);
}

// FArrayProperty

FArrayProperty::FArrayProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppArrayOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

// Ops->Value describes the container object itself, not its elements; the element size comes from
// the inner property.
FArrayProperty::FArrayProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppArrayOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

void FArrayProperty::AddInnerProperty(FProperty* InInner)
{
	checkf(Inner == nullptr, "an array has one inner property");
	Inner = InInner;
}

bool FArrayProperty::ContainsObjectReference() const
{
	// Inner is used without a null test, so it has to be attached before the owning struct asks
	// about references.
	return Inner->ContainsObjectReference();
}

void FArrayProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	const int32 Num = Ops->Num(Value);
	uint8* Data = static_cast<uint8*>(Ops->GetData(Value));
	for (int32 Index = 0; Index < Num; ++Index)
	{
		// Elements lie one after another: three elements of size 8 are visited at offsets 0, 8 and
		// 16. An empty array runs no iteration, so Data is not used.
		Inner->AddReferences(Data + Index * Inner->ElementSize, Collector);
	}
}

bool FArrayProperty::IdenticalElement(const void* A, const void* B) const
{
	const int32 Num = Ops->Num(A);
	// Differing lengths settle the answer before any element is read. Two empty arrays are
	// identical, and otherwise order matters.
	if (Num != Ops->Num(B))
	{
		return false;
	}
	// GetData takes a mutable pointer; the const_cast only serves that signature, and the elements
	// are just read.
	const uint8* DataA = static_cast<const uint8*>(Ops->GetData(const_cast<void*>(A)));
	const uint8* DataB = static_cast<const uint8*>(Ops->GetData(const_cast<void*>(B)));
	for (int32 Index = 0; Index < Num; ++Index)
	{
		if (!Inner->IdenticalElement(DataA + Index * Inner->ElementSize, DataB + Index * Inner->ElementSize))
		{
			return false;
		}
	}
	return true;
}

uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
	// Index 0 is allowed even on an empty array, so a caller can ask for the start of the data.
	// That pointer must not be read while the array has no elements.
	checkf(Index == 0 || IsValidIndex(Index), "FScriptArrayHelper: index out of range");
	return static_cast<uint8*>(Property->Ops->GetData(Array)) + Index * Property->Inner->ElementSize;
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	// The old count is the index of the first new element: adding 2 to an array of 3 returns 3,
	// and the new ones are at 3 and 4.
	const int32 First = Num();
	Property->Ops->InsertDefaulted(Array, First, Count);
	return First;
}

void FScriptArrayHelper::InsertValues(int32 Index, int32 Count)
{
	// An index equal to the count is valid and appends.
	checkf(Index >= 0 && Index <= Num(), "FScriptArrayHelper: insert index out of range");
	Property->Ops->InsertDefaulted(Array, Index, Count);
}

void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
	checkf(Index >= 0 && Count >= 0 && Index + Count <= Num(), "FScriptArrayHelper: removal out of range");
	Property->Ops->RemoveAt(Array, Index, Count);
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
	checkf(NewNum >= 0, "FScriptArrayHelper: negative size");
	const int32 OldNum = Num();
	// Changes happen at the tail, so the elements that remain keep their values. Going from 5 to 3
	// removes two elements from index 3; an equal size does nothing.
	if (NewNum > OldNum)
	{
		AddValues(NewNum - OldNum);
	}
	else if (NewNum < OldNum)
	{
		RemoveValues(NewNum, OldNum - NewNum);
	}
}

void FScriptArrayHelper::EmptyAndAddValues(int32 Count)
{
	EmptyValues(Count);
	AddValues(Count);
}

// Object references that point at pending-kill objects from a set element or map key cannot be
// cleared in place (that would change the element's hash): such entries are removed instead.
namespace
{
	bool IsDirectPendingKillReference(const FProperty* Property, const void* Value)
	{
		// Matches object properties and types derived from them, such as class properties. Weak
		// and soft references derive from another branch and give false, as does a struct that
		// merely contains a reference.
		const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property);
		if (ObjectProperty == nullptr)
		{
			return false;
		}
		const UObject* Object = FObjectProperty::GetPropertyValue(Value);
		return Object != nullptr && Object->IsPendingKill();
	}
}

// FMapProperty

FMapProperty::FMapProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppMapOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

FMapProperty::FMapProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppMapOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

void FMapProperty::AddInnerProperty(FProperty* Inner)
{
	// Order decides the role: the first property attached becomes the key, the second the value. A
	// third fails the check.
	if (KeyProp == nullptr)
	{
		KeyProp = Inner;
	}
	else
	{
		checkf(ValueProp == nullptr, "a map has a key and a value property");
		ValueProp = Inner;
	}
}

bool FMapProperty::ContainsObjectReference() const
{
	return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference();
}

namespace
{
	// The visitor lambda captures nothing, so the state it needs travels through the Context
	// pointer.
	struct FMapVisit
	{
		const FMapProperty* Property;
		FReferenceCollector* Collector;
		TArray<void*> DeadKeys;
	};
}

void FMapProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	FMapVisit Visit{this, &Collector, {}};
	Ops->ForEach(Value, &Visit, [](void* Context, void* Key, void* PairValue)
	{
		FMapVisit& State = *static_cast<FMapVisit*>(Context);
		if (IsDirectPendingKillReference(State.Property->KeyProp, Key))
		{
			// Removal waits until the walk is over, since changing the map inside ForEach would
			// disturb the iteration. The early return also leaves the pair's value unreported, so
			// a doomed entry does not keep its value alive.
			State.DeadKeys.Add(Key);
			return;
		}
		if (State.Property->KeyProp->ContainsObjectReference())
		{
			State.Property->KeyProp->AddReferences(Key, *State.Collector);
		}
		if (State.Property->ValueProp->ContainsObjectReference())
		{
			State.Property->ValueProp->AddReferences(PairValue, *State.Collector);
		}
	});
	for (void* Key : Visit.DeadKeys)
	{
		// The key is copied to a local, so Remove is not given an address inside the entry it is
		// destroying.
		UObject* KeyObject = FObjectProperty::GetPropertyValue(Key);
		Ops->Remove(Value, &KeyObject);
	}
}

bool FMapProperty::IdenticalElement(const void* A, const void* B) const
{
	// Keys are unique, so equal counts plus finding each pair of A in B proves equality whatever
	// the order of either map.
	if (Ops->Num(A) != Ops->Num(B))
	{
		return false;
	}
	struct FCompare
	{
		const FMapProperty* Property;
		void* Other;
		bool bIdentical;
	} Compare{this, const_cast<void*>(B), true};
	Ops->ForEach(const_cast<void*>(A), &Compare, [](void* Context, void* Key, void* PairValue)
	{
		FCompare& State = *static_cast<FCompare*>(Context);
		// The walk has no way to stop early, so once a difference is found the remaining visits
		// just return.
		if (!State.bIdentical)
		{
			return;
		}
		void* OtherValue = State.Property->Ops->Find(State.Other, Key);
		State.bIdentical = OtherValue != nullptr && State.Property->ValueProp->IdenticalElement(PairValue, OtherValue);
	});
	return Compare.bIdentical;
}

FScriptMapHelper::FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
	: Property(InProperty), Map(const_cast<void*>(InMap))
{
	Refresh();
}

void FScriptMapHelper::Refresh()
{
	// A map has no indices, so the helper keeps a list of pointers to its pairs, and Index means a
	// position in that list. The pointers go stale when the map changes, which is why each
	// mutating method ends here. Changes made around the helper need a Refresh by the caller.
	Pairs.Reset();
	Property->Ops->ForEach(Map, &Pairs, [](void* Context, void* Key, void* Value)
	{
		static_cast<TArray<TPair<void*, void*>>*>(Context)->Add(TPair<void*, void*>(Key, Value));
	});
}

uint8* FScriptMapHelper::FindValueFromHash(const void* KeyPtr)
{
	return static_cast<uint8*>(Property->Ops->Find(Map, KeyPtr));
}

void FScriptMapHelper::AddPair(const void* KeyPtr, const void* ValuePtr)
{
	// An existing key keeps its entry and only its value is overwritten.
	void* Value = Property->Ops->FindOrAdd(Map, KeyPtr);
	Property->ValueProp->CopySingleValue(Value, ValuePtr);
	Refresh();
}

uint8* FScriptMapHelper::FindOrAdd(const void* KeyPtr)
{
	// The result points into the map itself, so it should be used before the map is changed again.
	uint8* Value = static_cast<uint8*>(Property->Ops->FindOrAdd(Map, KeyPtr));
	Refresh();
	return Value;
}

bool FScriptMapHelper::RemovePair(const void* KeyPtr)
{
	const bool bRemoved = Property->Ops->Remove(Map, KeyPtr);
	Refresh();
	return bRemoved;
}

void FScriptMapHelper::RemoveAt(int32 Index)
{
	checkf(IsValidIndex(Index), "FScriptMapHelper: index out of range");
	// The key must outlive its removal: remove through a copy.
	void* KeyCopy = ::operator new(static_cast<size_t>(Property->KeyProp->ElementSize), std::align_val_t(static_cast<size_t>(Property->KeyProp->GetMinAlignment())));
	// Raw memory holds no key yet, so it is constructed before the copy and destructed before it
	// is freed. The copy works for any key type because only the key property knows how to handle
	// it.
	Property->KeyProp->InitializeValue(KeyCopy);
	Property->KeyProp->CopySingleValue(KeyCopy, Pairs[Index].Key);
	Property->Ops->Remove(Map, KeyCopy);
	Property->KeyProp->DestroyValue(KeyCopy);
	::operator delete(KeyCopy, std::align_val_t(static_cast<size_t>(Property->KeyProp->GetMinAlignment())));
	Refresh();
}

void FScriptMapHelper::EmptyValues()
{
	Property->Ops->Empty(Map);
	Refresh();
}

// FSetProperty

FSetProperty::FSetProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppSetOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

FSetProperty::FSetProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppSetOps* InOps)
	: FProperty(InOwner, InName, InOffset, InFlags, InOps->Value.Size, InOps->Value.Alignment), Ops(InOps)
{
}

void FSetProperty::AddInnerProperty(FProperty* Inner)
{
	// Unlike a map, a set accepts a single inner property.
	checkf(ElementProp == nullptr, "a set has one element property");
	ElementProp = Inner;
}

bool FSetProperty::ContainsObjectReference() const
{
	return ElementProp->ContainsObjectReference();
}

void FSetProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	struct FVisit
	{
		const FSetProperty* Property;
		FReferenceCollector* Collector;
		TArray<UObject*> Dead;
	} Visit{this, &Collector, {}};
	Ops->ForEach(Value, &Visit, [](void* Context, void* Element)
	{
		FVisit& State = *static_cast<FVisit*>(Context);
		if (IsDirectPendingKillReference(State.Property->ElementProp, Element))
		{
			// Saves the object pointer instead of the element's address, so the later removals do
			// not depend on where elements lie in the set.
			State.Dead.Add(FObjectProperty::GetPropertyValue(Element));
			return;
		}
		if (CastField<FObjectProperty>(State.Property->ElementProp) != nullptr)
		{
			// The collector may write to the reference it is given. Passing a copy means the
			// element inside the set, and thus its hash, cannot change during the walk.
			UObject* Copy = FObjectProperty::GetPropertyValue(Element);
			State.Collector->HandleObjectReference(Copy, nullptr, State.Property);
			return;
		}
		// Elements of other kinds, such as structs, report their own references in place.
		State.Property->ElementProp->AddReferences(Element, *State.Collector);
	});
	for (UObject* Dead : Visit.Dead)
	{
		// Removal happens after the walk, and the local pointer serves as the key to look up.
		Ops->Remove(Value, &Dead);
	}
}

bool FSetProperty::IdenticalElement(const void* A, const void* B) const
{
	// Elements are unique, so equal counts plus each element of A being in B is enough; order
	// plays no part.
	if (Ops->Num(A) != Ops->Num(B))
	{
		return false;
	}
	struct FCompare
	{
		const FCppSetOps* Ops;
		const void* Other;
		bool bIdentical;
	} Compare{Ops, B, true};
	Ops->ForEach(const_cast<void*>(A), &Compare, [](void* Context, void* Element)
	{
		FCompare& State = *static_cast<FCompare*>(Context);
		State.bIdentical = State.bIdentical && State.Ops->Contains(State.Other, Element);
	});
	return Compare.bIdentical;
}

FScriptSetHelper::FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
	: Property(InProperty), Set(const_cast<void*>(InSet))
{
	Refresh();
}

void FScriptSetHelper::Refresh()
{
	// Rebuilds the list that gives set elements an index. Positions may shift after a change, so
	// an index taken before an add or remove should not be reused.
	Elements.Reset();
	Property->Ops->ForEach(Set, &Elements, [](void* Context, void* Element)
	{
		static_cast<TArray<void*>*>(Context)->Add(Element);
	});
}

bool FScriptSetHelper::Contains(const void* ElementPtr) const
{
	return Property->Ops->Contains(Set, ElementPtr);
}

void FScriptSetHelper::AddElement(const void* ElementPtr)
{
	Property->Ops->Add(Set, ElementPtr);
	Refresh();
}

bool FScriptSetHelper::RemoveElement(const void* ElementPtr)
{
	const bool bRemoved = Property->Ops->Remove(Set, ElementPtr);
	Refresh();
	return bRemoved;
}

void FScriptSetHelper::RemoveAt(int32 Index)
{
	checkf(IsValidIndex(Index), "FScriptSetHelper: index out of range");
	// Elements[Index] points into the set, and Remove would be reading its argument while
	// destroying it. A separate copy, built and torn down through the element property, outlives
	// the removal.
	void* Copy = ::operator new(static_cast<size_t>(Property->ElementProp->ElementSize), std::align_val_t(static_cast<size_t>(Property->ElementProp->GetMinAlignment())));
	Property->ElementProp->InitializeValue(Copy);
	Property->ElementProp->CopySingleValue(Copy, Elements[Index]);
	Property->Ops->Remove(Set, Copy);
	Property->ElementProp->DestroyValue(Copy);
	::operator delete(Copy, std::align_val_t(static_cast<size_t>(Property->ElementProp->GetMinAlignment())));
	Refresh();
}

void FScriptSetHelper::EmptyElements()
{
	Property->Ops->Empty(Set);
	Refresh();
}

// Object references

FString FObjectPropertyBase::GetCPPType() const
{
	// Joins prefix, name and star: prefix U and name Texture give "UTexture*". Without a class the
	// general UObject pointer type is reported.
	return PropertyClass != nullptr ? PropertyClass->GetPrefixCPP() + PropertyClass->GetName() + TEXT("*") : FString(TEXT("UObject*"));
}

void FObjectProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	// Passes the slot itself by reference, so the collector can null the property when its object
	// is pending kill. The referencing object is not known at this level, hence the null.
	Collector.HandleObjectReference(*static_cast<UObject**>(Value), nullptr, this);
}

// The value is itself a class, so the property class is UClass, and the required base class is
// kept apart in MetaClass.
FClassProperty::FClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InOffset, InFlags, Z_ClassShell_UClass()), MetaClass(InMetaClass)
{
}

FClassProperty::FClassProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InOffset, InFlags, Z_ClassShell_UClass()), MetaClass(InMetaClass)
{
}

FWeakObjectProperty::FWeakObjectProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
	: TProperty(InOwner, InName, InOffset, InFlags)
{
	// PropertyClass belongs to a base class and the TProperty constructor is not given it, so it
	// is assigned in the body rather than in the initializer list.
	PropertyClass = InPropertyClass;
}

FWeakObjectProperty::FWeakObjectProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
	: TProperty(InOwner, InName, InOffset, InFlags)
{
	PropertyClass = InPropertyClass;
}

UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* Data) const
{
	// Resolves the weak pointer on each read, so callers must be ready for null once the object is
	// gone.
	return GetPropertyValue(Data).Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* Data, UObject* Value) const
{
	*GetPropertyValuePtr(Data) = Value;
}

FSoftObjectProperty::FSoftObjectProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
	: TProperty(InOwner, InName, InOffset, InFlags)
{
	PropertyClass = InPropertyClass;
}

FSoftObjectProperty::FSoftObjectProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InPropertyClass)
	: TProperty(InOwner, InName, InOffset, InFlags)
{
	PropertyClass = InPropertyClass;
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* Data) const
{
	return GetPropertyValue(Data).Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* Data, UObject* Value) const
{
	*GetPropertyValuePtr(Data) = Value;
}

// As with FClassProperty, the referenced object is a class: UClass goes to the base, and MetaClass
// holds the limit on which classes are meant.
FSoftClassProperty::FSoftClassProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FSoftObjectProperty(InOwner, InName, InOffset, InFlags, Z_ClassShell_UClass()), MetaClass(InMetaClass)
{
}

FSoftClassProperty::FSoftClassProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FSoftObjectProperty(InOwner, InName, InOffset, InFlags, Z_ClassShell_UClass()), MetaClass(InMetaClass)
{
}

FInterfaceProperty::FInterfaceProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
	: TProperty(InOwner, InName, InOffset, InFlags), InterfaceClass(InInterfaceClass)
{
}

FInterfaceProperty::FInterfaceProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
	: TProperty(InOwner, InName, InOffset, InFlags), InterfaceClass(InInterfaceClass)
{
}

void FInterfaceProperty::AddReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	// A reference to the object slot inside the interface value, so a write by the collector
	// reaches the property.
	UObject*& Object = Interface.GetObjectRef();
	if (Object != nullptr && Object->IsPendingKill())
	{
		// An interface value holds an object together with its interface pointer. The collector
		// could null only the object and would leave the interface pointer dangling, so the whole
		// value is reset here.
		Interface = FScriptInterface();
		return;
	}
	Collector.HandleObjectReference(Object, nullptr, this);
}
