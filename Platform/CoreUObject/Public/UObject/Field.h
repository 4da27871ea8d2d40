#pragma once

// FField: the base of properties (reflected members and parameters), which are not objects.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

/** The run-time type of a field: its name ("FloatProperty", ...) and its super type. */
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InName, const FFieldClass* InSuperClass);
	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	const FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* Other) const;

private:
	FName Name;
	const FFieldClass* SuperClass;
};

#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	static FFieldClass* StaticClass(); \
	virtual FFieldClass* GetClass() const override { return StaticClass(); }

/** Key/value metadata ("Category", "DisplayName", ...) of a field, structure, class or enumeration. */
class COREUOBJECT_API FMetaData
{
public:
	/** The value, or an empty string when absent. */
	const FString& Get(FName Key) const;
	bool Has(FName Key) const;
	void Set(FName Key, const FString& Value);

private:
	TArray<TPair<FName, FString>> Entries;
};

class COREUOBJECT_API FField
{
public:
	/** Owned by a structure (a member or parameter) or by another field (the inner of a container). */
	FField(UStruct* InOwner, FName InName);
	FField(FField* InOwner, FName InName);
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;
	virtual ~FField();

	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const { return StaticClass(); }
	bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	/** The structure this field belongs to, through owning fields. */
	UStruct* GetOwnerStruct() const;
	/** The owning field of a container's inner, else nullptr. */
	FField* GetOwnerField() const { return OwnerField; }
	/** The class this field belongs to (through functions), or nullptr for structure members. */
	UClass* GetOwnerClass() const;

	const FString& GetMetaData(FName Key) const;
	const FString& GetMetaData(const TCHAR* Key) const { return GetMetaData(FName(Key)); }
	bool HasMetaData(FName Key) const;
	bool HasMetaData(const TCHAR* Key) const { return HasMetaData(FName(Key)); }
	void SetMetaData(FName Key, const FString& Value);
	void SetMetaData(const TCHAR* Key, const TCHAR* Value) { SetMetaData(FName(Key), FString(Value)); }

private:
	FName NamePrivate;
	UStruct* OwnerStruct = nullptr;
	FField* OwnerField = nullptr;
	FMetaData* MetaData = nullptr;
};

/** Src as a T, or nullptr when it is not one. */
template <typename T>
T* CastField(FField* Src)
{
	return Src != nullptr && Src->IsA(T::StaticClass()) ? static_cast<T*>(Src) : nullptr;
}

template <typename T>
const T* CastField(const FField* Src)
{
	return Src != nullptr && Src->IsA(T::StaticClass()) ? static_cast<const T*>(Src) : nullptr;
}

/** As CastField; stops the process when Src is not a T. */
template <typename T>
T* CastFieldChecked(FField* Src)
{
	T* Result = CastField<T>(Src);
	checkf(Result != nullptr, "CastFieldChecked: the field is not of the asked type");
	return Result;
}

template <typename T>
const T* CastFieldChecked(const FField* Src)
{
	const T* Result = CastField<T>(Src);
	checkf(Result != nullptr, "CastFieldChecked: the field is not of the asked type");
	return Result;
}
