#pragma once

// Numeric properties: integers of every width, float and double, and bytes that may carry an enum.

#include "CoreMinimal.h"
#include "UObject/Property.h"

/** A number, read and written as an integer or a floating-point value whatever its C++ type. */
class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	/** A byte that carries an enum. */
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	/** The enum a byte carries (TEnumAsByte), else nullptr. */
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }

	/** Writes an integer (converted as C++ converts it). */
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	/** Writes a floating-point value (integers truncate toward zero, as C++ converts). */
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	/** The value as text, e.g. "12" or "0.5". */
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
};

template <typename T>
class TProperty_Numeric : public TProperty<T, FNumericProperty>
{
public:
	using TProperty<T, FNumericProperty>::TProperty;

	virtual bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	virtual bool IsInteger() const override { return std::is_integral_v<T>; }
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	virtual void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	virtual int64 GetSignedIntPropertyValue(const void* Data) const override { return static_cast<int64>(*static_cast<const T*>(Data)); }
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return static_cast<uint64>(*static_cast<const T*>(Data)); }
	virtual double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const T*>(Data)); }
	virtual FString GetNumericPropertyValueToString(const void* Data) const override { return LexToString(*static_cast<const T*>(Data)); }
};

#define DECLARE_NUMERIC_PROPERTY(TClass, TCppType, CppName) \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCppType> \
	{ \
		DECLARE_FIELD(TClass, TProperty_Numeric<TCppType>) \
	public: \
		using TProperty_Numeric<TCppType>::TProperty_Numeric; \
		virtual FString GetCPPType() const override { return TEXT(CppName); } \
	};

DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")

/** A uint8, or a TEnumAsByte<E> when Enum is set. */
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, TProperty_Numeric<uint8>)

public:
	FByteProperty(UStruct* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TProperty_Numeric<uint8>(InOwner, InName, InOffset, InFlags), Enum(InEnum) {}
	FByteProperty(FField* InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TProperty_Numeric<uint8>(InOwner, InName, InOffset, InFlags), Enum(InEnum) {}

	UEnum* Enum = nullptr;

	virtual UEnum* GetIntPropertyEnum() const override { return Enum; }
	virtual FString GetCPPType() const override;
};
