/*
 * Fills reflected properties from parsed JSON, and holds the path and parsing helpers that go with
 * it. ReadProperties looks up each named field and passes it through ReadValue to ReadElement,
 * which picks a conversion by property type and recurses for structs and containers. The field
 * path grows along the way, so an error can name the exact spot. The first failure stops the whole
 * read through a chain of false returns, with its text kept in Error. Values written before that
 * point stay, so a caller that needs all or nothing must read onto a disposable object first.
 */
#include "JsonPropertyReader.h"

#include "Content/ContentLoader.h"
#include "GameFramework/Actor.h"
#include "UObject/ArrayProperty.h"
#include "UObject/BoolProperty.h"
#include "UObject/ClassProperty.h"
#include "UObject/EnumProperty.h"
#include "UObject/Enum.h"
#include "UObject/FieldIterator.h"
#include "UObject/MapProperty.h"
#include "UObject/NameProperty.h"
#include "UObject/NumericProperty.h"
#include "UObject/ObjectProperty.h"
#include "UObject/ScriptStruct.h"
#include "UObject/SetProperty.h"
#include "UObject/SoftObjectProperty.h"
#include "UObject/StrProperty.h"
#include "UObject/StructProperty.h"
#include "UObject/TextProperty.h"
#include "UObject/WeakObjectProperty.h"

#include <cmath>
#include <limits>
#include <new>

namespace Kestrane::Content
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			return FString(Utf8);
		}

		/** A default-initialised value of a property in memory of its own, for keys and set elements. */
		class FTemporaryValue
		{
		public:
			// The size is at least one byte and the alignment at least that of max_align_t. The
			// alignment is kept because the aligned delete must be given the same one as the new.
			explicit FTemporaryValue(const FProperty* InProperty)
				: Property(InProperty), Alignment(std::align_val_t(FMath::Max<int32>(InProperty->GetMinAlignment(), alignof(std::max_align_t))))
			{
				Memory = ::operator new(static_cast<size_t>(FMath::Max(Property->GetSize(), 1)), Alignment);
				Property->InitializeValue(Memory);
			}
			~FTemporaryValue()
			{
				Property->DestroyValue(Memory);
				::operator delete(Memory, Alignment);
			}
			// The destructor destroys the value and frees its memory, so a copy would do both
			// twice.
			FTemporaryValue(const FTemporaryValue&) = delete;
			FTemporaryValue& operator=(const FTemporaryValue&) = delete;

			void* Get() const { return Memory; }

		private:
			const FProperty* Property;
			std::align_val_t Alignment;
			void* Memory = nullptr;
		};

		/** The Core structures that also take an array of numbers in member order. */
		bool TakesNumberArray(const UScriptStruct* Struct)
		{
			return Struct == TBaseStructure<FVector>::Get() || Struct == TBaseStructure<FVector2D>::Get() || Struct == TBaseStructure<FVector4>::Get()
				|| Struct == TBaseStructure<FRotator>::Get() || Struct == TBaseStructure<FLinearColor>::Get() || Struct == TBaseStructure<FIntPoint>::Get()
				|| Struct == TBaseStructure<FIntVector>::Get();
		}

		FString Indexed(const FString& FieldPath, int32 Index)
		{
			return FString::Printf(TEXT("%s[%d]"), *FieldPath, Index);
		}

		// "Properties" and "Speed" give "Properties.Speed"; at the top level, where the path is
		// empty, the name stands alone.
		FString Member(const FString& FieldPath, const FString& Name)
		{
			return FieldPath.IsEmpty() ? Name : FieldPath + TEXT(".") + Name;
		}
	}

	bool SplitObjectPath(const FString& Path, FString& OutPackage, FString& OutObject)
	{
		// The last dot splits the path: "/Game/Cars/A.A" gives "/Game/Cars/A" and "A". A dot
		// before the last slash belongs to a folder name, so "/Game/v1.2/Car" is no object path.
		const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		const int32 Slash = Path.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Dot == INDEX_NONE || Dot < Slash || Path.Contains(TEXT(":")))
		{
			return false;
		}
		OutPackage = Path.Left(Dot);
		OutObject = Path.Mid(Dot + 1);
		// The outputs are already written here, so they mean something only when the result is
		// true: "/Game/Car." fills the package but fails on its empty object name.
		return !OutPackage.IsEmpty() && !OutObject.IsEmpty() && !OutObject.Contains(TEXT("."));
	}

	bool ParseJson(const FString& Text, FJson& OutJson, FString& OutError)
	{
		try
		{
			// The last two arguments make the parser throw on bad input and skip comments, so
			// content files may contain them. The exception is turned into OutError below and does
			// not leave this function.
			OutJson = FJson::parse(ToUtf8(Text), nullptr, true, true);
			return true;
		}
		catch (const FJson::exception& Exception)
		{
			OutError = FString::Printf(TEXT("not valid JSON: %s"), *ToFString(Exception.what()));
			return false;
		}
	}

	FString FJsonPropertyReader::DescribeJson(const FJson& Json)
	{
		switch (Json.type())
		{
		case FJson::value_t::null:
			return TEXT("null");
		case FJson::value_t::boolean:
			return TEXT("a bool");
		case FJson::value_t::string:
			return FString::Printf(TEXT("the string \"%s\""), *ToFString(Json.get<std::string>()));
		case FJson::value_t::number_integer:
		case FJson::value_t::number_unsigned:
		case FJson::value_t::number_float:
			return FString::Printf(TEXT("the number %s"), *ToFString(Json.dump()));
		case FJson::value_t::array:
			return TEXT("an array");
		case FJson::value_t::object:
			return TEXT("an object");
		default:
			return TEXT("an unknown value");
		}
	}

	bool FJsonPropertyReader::ReadSubobjects(UObject* Owner, const FJson& Object, const FString& FieldPath)
	{
		if (!Object.is_object())
		{
			return Fail(FieldPath, TEXT("expected an object of component names, got ") + DescribeJson(Object));
		}
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			const FString Name(ToFString(It.key()));
			// Components are looked up on the built object, not on its class, so the owner must
			// already have created its default subobjects.
			UObject* const Subobject = Owner->GetDefaultSubobjectByName(FName(*Name));
			if (Subobject == nullptr)
			{
				return Fail(FieldPath + TEXT(".") + Name, FString::Printf(TEXT("%s has no component named %s"), *Owner->GetClass()->GetName(), *Name));
			}
			// The subobject's own class is used, so properties added by a derived component can be
			// set too. A field then reads like "Components.Body.Mass" in errors.
			if (!ReadProperties(Subobject->GetClass(), Subobject, It.value(), FieldPath + TEXT(".") + Name))
			{
				return false;
			}
		}
		return true;
	}

	// The result is always false, so a reader can record the error and leave in one return
	// statement. Each call replaces the previous text; callers that get false from a nested read
	// must pass it on without calling this again, or the more exact message is lost.
	bool FJsonPropertyReader::Fail(const FString& FieldPath, const FString& What)
	{
		Error = FString::Printf(TEXT("%s: %s: %s"), *Filename, FieldPath.IsEmpty() ? TEXT("(file)") : *FieldPath, *What);
		return false;
	}

	// Container must be an instance of Struct, since property offsets are applied to it directly.
	// Properties that the JSON does not name keep the value they had, which is how defaults
	// survive; an unknown name is an error, so a misspelling cannot pass unnoticed.
	bool FJsonPropertyReader::ReadProperties(const UStruct* Struct, void* Container, const FJson& Object, const FString& FieldPath)
	{
		if (!Object.is_object())
		{
			return Fail(FieldPath, TEXT("expected an object of property values, got ") + DescribeJson(Object));
		}
		for (auto It = Object.begin(); It != Object.end(); ++It)
		{
			const FString Name = ToFString(It.key());
			const FString Field = Member(FieldPath, Name);
			const FProperty* Property = Struct->FindPropertyByName(FName(*Name));
			if (Property == nullptr)
			{
				return Fail(Field, FString::Printf(TEXT("%s has no property named %s"), *Struct->GetName(), *Name));
			}
			if (Property->HasAnyPropertyFlags(CPF_Transient))
			{
				return Fail(Field, TEXT("the property is transient and is not loaded"));
			}
			if (!ReadValue(Property, Property->ContainerPtrToValuePtr<void>(Container), It.value(), Field))
			{
				return false;
			}
		}
		return true;
	}

	bool FJsonPropertyReader::ReadValue(const FProperty* Property, void* Value, const FJson& Json, const FString& FieldPath)
	{
		// An ArrayDim above one means a fixed-size member array such as int32 Slots[4]. Given [7,
		// 8], the first two slots are set and the other two keep their values; five values are
		// refused before anything is written.
		if (Property->ArrayDim <= 1)
		{
			return ReadElement(Property, Value, Json, FieldPath);
		}
		if (!Json.is_array() || static_cast<int32>(Json.size()) > Property->ArrayDim)
		{
			return Fail(FieldPath, FString::Printf(TEXT("expected an array of at most %d values, got "), Property->ArrayDim) + DescribeJson(Json));
		}
		for (int32 Index = 0; Index < static_cast<int32>(Json.size()); ++Index)
		{
			// Elements lie ElementSize bytes apart, so with 4-byte elements index 2 starts at byte
			// 8.
			if (!ReadElement(Property, static_cast<uint8*>(Value) + Index * Property->ElementSize, Json[Index], Indexed(FieldPath, Index)))
			{
				return false;
			}
		}
		return true;
	}

	bool FJsonPropertyReader::ReadStruct(const UScriptStruct* Struct, void* Value, const FJson& Json, const FString& FieldPath)
	{
		if (Json.is_object())
		{
			return ReadProperties(Struct, Value, Json, FieldPath);
		}
		// The array form follows the order in which the struct's fields are iterated, and is
		// limited to the listed structures. For an FVector, [1, 2] sets X and Y and leaves Z as it
		// was.
		if (Json.is_array() && TakesNumberArray(Struct))
		{
			int32 Index = 0;
			for (TFieldIterator<FProperty> It(Struct); It; ++It, ++Index)
			{
				if (Index == static_cast<int32>(Json.size()))
				{
					return true;
				}
				if (!ReadElement(*It, It->ContainerPtrToValuePtr<void>(Value), Json[Index], Indexed(FieldPath, Index)))
				{
					return false;
				}
			}
			// The loop ran out of members before it ran out of numbers. Four numbers for an
			// FVector end with Index at 3, which is also the limit given in the message; the first
			// three have been stored by then.
			if (Index < static_cast<int32>(Json.size()))
			{
				return Fail(FieldPath, FString::Printf(TEXT("a %s takes at most %d numbers, got %d"), *Struct->GetName(), Index, static_cast<int32>(Json.size())));
			}
			return true;
		}
		return Fail(FieldPath, FString::Printf(TEXT("expected %s for a %s, got "), TakesNumberArray(Struct) ? TEXT("an array of numbers or an object") : TEXT("an object"), *Struct->GetName())
			+ DescribeJson(Json));
	}

	// The order of the branches matters: a property can match more than one cast, so the more
	// specific kinds are tested before the general ones. Value points at one element, with
	// fixed-size arrays already unrolled by ReadValue, and must hold an initialised value because
	// strings and containers are assigned over it.
	bool FJsonPropertyReader::ReadElement(const FProperty* Property, void* Value, const FJson& Json, const FString& FieldPath)
	{
		// Enumerations first: a byte property that carries an enum is numeric too.
		const UEnum* Enum = nullptr;
		const FNumericProperty* EnumNumber = nullptr;
		if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
		{
			Enum = EnumProperty->GetEnum();
			EnumNumber = EnumProperty->GetUnderlyingProperty();
		}
		else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property); Numeric && Numeric->IsEnum())
		{
			Enum = Numeric->GetIntPropertyEnum();
			EnumNumber = Numeric;
		}
		if (Enum != nullptr)
		{
			if (!Json.is_string())
			{
				return Fail(FieldPath, FString::Printf(TEXT("expected a name of %s, got "), *Enum->GetName()) + DescribeJson(Json));
			}
			const FString Name = ToFString(Json.get<std::string>());
			const int32 Index = Enum->GetIndexByNameString(Name);
			// The generated _MAX entry is no value a property may hold.
			if (Index == INDEX_NONE || Index == Enum->NumEnums() - 1)
			{
				return Fail(FieldPath, FString::Printf(TEXT("%s has no value named \"%s\""), *Enum->GetName(), *Name));
			}
			// The entry's value is stored, not its position, since the two differ once an enum has
			// explicit values. Writing through the underlying number property gives it the right
			// width.
			EnumNumber->SetIntPropertyValue(Value, Enum->GetValueByIndex(Index));
			return true;
		}

		if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
		{
			if (!Json.is_number())
			{
				return Fail(FieldPath, TEXT("expected a number, got ") + DescribeJson(Json));
			}
			if (Numeric->IsFloatingPoint())
			{
				// A number beyond a float's range would be stored as infinity: refused, not built from.
				const double Number = Json.get<double>();
				// The element size tells a float from a double, because one branch serves both.
				// 1e39 is refused for a float, whose largest value is about 3.4e38, but fits a
				// double.
				const bool bSingle = Numeric->ElementSize == static_cast<int32>(sizeof(float));
				const double Limit = bSingle ? static_cast<double>(std::numeric_limits<float>::max()) : std::numeric_limits<double>::max();
				// Written as a negated comparison so that NaN, which compares false with
				// everything, is refused as well.
				if (!(std::fabs(Number) <= Limit))
				{
					return Fail(FieldPath, FString::Printf(TEXT("%s is out of the range of a %s"), *ToFString(Json.dump()), *Property->GetCPPType()));
				}
				Numeric->SetFloatingPointPropertyValue(Value, Number);
				return true;
			}
			// The test is on how the number was written, not on its value: 3.0 is refused for an
			// integer although it has no fraction.
			if (Json.is_number_float())
			{
				return Fail(FieldPath, TEXT("expected an integer, got ") + DescribeJson(Json));
			}
			bool bInRange = false;
			if (Json.is_number_unsigned())
			{
				const uint64 Number = Json.get<uint64>();
				Numeric->SetIntPropertyValue(Value, Number);
				bInRange = Numeric->GetUnsignedIntPropertyValue(Value) == Number && (Number <= static_cast<uint64>(INT64_MAX) ? Numeric->GetSignedIntPropertyValue(Value) >= 0 : true);
			}
			else
			{
				const int64 Number = Json.get<int64>();
				Numeric->SetIntPropertyValue(Value, Number);
				bInRange = Numeric->GetSignedIntPropertyValue(Value) == Number;
			}
			if (!bInRange)
			{
				// The number was stored before it was compared, so a refused one leaves a cut-off
				// value behind: 300 in a uint8 is 44. Zero replaces it; the earlier value is not
				// brought back.
				Numeric->SetIntPropertyValue(Value, int64(0));
				return Fail(FieldPath, FString::Printf(TEXT("%s is out of the range of a %s"), *ToFString(Json.dump()), *Property->GetCPPType()));
			}
			return true;
		}

		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			if (!Json.is_boolean())
			{
				return Fail(FieldPath, TEXT("expected true or false, got ") + DescribeJson(Json));
			}
			Bool->SetPropertyValue(Value, Json.get<bool>());
			return true;
		}

		const bool bTextual = CastField<FNameProperty>(Property) || CastField<FStrProperty>(Property) || CastField<FTextProperty>(Property);
		if (bTextual)
		{
			if (!Json.is_string())
			{
				return Fail(FieldPath, TEXT("expected a string, got ") + DescribeJson(Json));
			}
			const FString Text = ToFString(Json.get<std::string>());
			if (CastField<FNameProperty>(Property))
			{
				*static_cast<FName*>(Value) = FName(*Text);
			}
			else if (CastField<FStrProperty>(Property))
			{
				*static_cast<FString*>(Value) = Text;
			}
			else
			{
				*static_cast<FText*>(Value) = FText::FromString(Text);
			}
			return true;
		}

		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			return ReadStruct(Struct->Struct, Value, Json, FieldPath);
		}

		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			if (!Json.is_array())
			{
				return Fail(FieldPath, TEXT("expected an array, got ") + DescribeJson(Json));
			}
			FScriptArrayHelper Helper(Array, Value);
			// The JSON replaces the whole array, including elements that came from defaults. All
			// elements are created up front, so no growth moves them while they are filled, and an
			// element given as a partial object starts from its default values.
			Helper.EmptyAndAddValues(static_cast<int32>(Json.size()));
			for (int32 Index = 0; Index < static_cast<int32>(Json.size()); ++Index)
			{
				if (!ReadValue(Array->Inner, Helper.GetRawPtr(Index), Json[Index], Indexed(FieldPath, Index)))
				{
					return false;
				}
			}
			return true;
		}

		if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		{
			if (!Json.is_array())
			{
				return Fail(FieldPath, TEXT("expected an array, got ") + DescribeJson(Json));
			}
			FScriptSetHelper Helper(Set, Value);
			// As with arrays, the elements given replace the old ones and are not merged with
			// them.
			Helper.EmptyElements();
			for (int32 Index = 0; Index < static_cast<int32>(Json.size()); ++Index)
			{
				// Each element is completed outside the set because its hash depends on its value;
				// changed in place, it would sit in the wrong bucket. A new temporary for every
				// pass keeps a partly given struct from inheriting members of the one before.
				FTemporaryValue Element(Set->ElementProp);
				if (!ReadValue(Set->ElementProp, Element.Get(), Json[Index], Indexed(FieldPath, Index)))
				{
					return false;
				}
				Helper.AddElement(Element.Get());
			}
			return true;
		}

		if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			if (!Json.is_object())
			{
				return Fail(FieldPath, TEXT("expected an object of keys and values, got ") + DescribeJson(Json));
			}
			FScriptMapHelper Helper(Map, Value);
			Helper.EmptyValues();
			for (auto It = Json.begin(); It != Json.end(); ++It)
			{
				const FString KeyText = ToFString(It.key());
				const FString Field = FString::Printf(TEXT("%s[\"%s\"]"), *FieldPath, *KeyText);
				FTemporaryValue Key(Map->KeyProp);
				// The key is read first, and the short circuit keeps a bad key from adding an
				// entry. The value is then read straight into its slot in the map, which is
				// possible because only the key is hashed.
				if (!ReadKey(Map->KeyProp, Key.Get(), KeyText, Field) || !ReadValue(Map->ValueProp, Helper.FindOrAdd(Key.Get()), It.value(), Field))
				{
					return false;
				}
			}
			return true;
		}

		// Only the path is stored: the target is neither loaded nor checked here, so a wrong path
		// does not fail this read. This has to stay ahead of the general object branch, which
		// would load the target.
		if (CastField<FSoftObjectProperty>(Property))
		{
			if (!Json.is_null() && !Json.is_string())
			{
				return Fail(FieldPath, TEXT("expected a path string or null, got ") + DescribeJson(Json));
			}
			*static_cast<FSoftObjectPtr*>(Value) = Json.is_null() ? FSoftObjectPath() : FSoftObjectPath(ToFString(Json.get<std::string>()));
			return true;
		}

		// A class property is an object property too, so it must be caught before the branch
		// below, which knows neither bare class names nor MetaClass. JSON null skips the lookup
		// and stores a null class.
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			if (!Json.is_null() && !Json.is_string())
			{
				return Fail(FieldPath, TEXT("expected a class path or name, or null, got ") + DescribeJson(Json));
			}
			UClass* Class = nullptr;
			if (Json.is_string())
			{
				const FString Name = ToFString(Json.get<std::string>());
				// This can load another content file, since FindClass falls back to script class
				// files for paths ending in "_C".
				Class = FContentLoader::FindClass(Name);
				if (Class == nullptr)
				{
					return Fail(FieldPath, FString::Printf(TEXT("unknown class \"%s\""), *Name));
				}
				if (ClassProperty->MetaClass && !Class->IsChildOf(ClassProperty->MetaClass))
				{
					return Fail(FieldPath, FString::Printf(TEXT("%s is not a subclass of %s"), *Class->GetName(), *ClassProperty->MetaClass->GetName()));
				}
			}
			ClassProperty->SetObjectPropertyValue(Value, Class);
			return true;
		}

		if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		{
			if (!Json.is_null() && !Json.is_string())
			{
				return Fail(FieldPath, TEXT("expected an object path or null, got ") + DescribeJson(Json));
			}
			// The object's own component (or other default subobject) is part of it: content sets
			// its values (a map's "Components"), never another object or none in its place.
			const UObject* Current = Object->GetObjectPropertyValue(Value);
			if (Current != nullptr && Current->HasAnyFlags(RF_DefaultSubObject))
			{
				return Fail(FieldPath, FString::Printf(TEXT("holds the default subobject %s, which content cannot replace or clear"), *Current->GetName()));
			}
			UObject* Referenced = nullptr;
			if (Json.is_string())
			{
				const FString Path = ToFString(Json.get<std::string>());
				FString Reason;
				// A bare name such as "Car_1" means an actor in the map only if a level was given
				// and the property takes actors. With a slash, or without a level, the text is
				// treated as an object path.
				if (ActorLevel && Object->PropertyClass->IsChildOf(AActor::StaticClass()) && !Path.Contains(TEXT("/")))
				{
					// An actor of the same map, by name: only those loaded before it exist yet.
					Referenced = StaticFindObjectFast(Object->PropertyClass, ActorLevel, FName(*Path));
					Reason = TEXT("names no actor of this map listed before it");
				}
				else
				{
					// May load the referenced file, and through it further ones, before returning.
					// A path that leads back to a file still being read comes out null with a
					// reason, which ends the recursion, and an object of the wrong class is
					// refused in the same way.
					Referenced = LoadReferencedObject(Object->PropertyClass, Path, Reason);
				}
				if (Referenced == nullptr)
				{
					return Fail(FieldPath, FString::Printf(TEXT("\"%s\" %s"), *Path, *Reason));
				}
			}
			// Referenced is still null here only when the JSON was null, so a failed lookup never
			// clears the property.
			Object->SetObjectPropertyValue(Value, Referenced);
			return true;
		}

		// Reached by property kinds that none of the branches above accepts. Failing here keeps
		// such a field from being silently ignored.
		return Fail(FieldPath, FString::Printf(TEXT("a %s property cannot be set from content"), *Property->GetCPPType()));
	}

	// JSON keys are always strings, so a key is turned back into the kind of JSON value its
	// property expects and then goes through ReadElement, with the same checks as any other value.
	bool FJsonPropertyReader::ReadKey(const FProperty* Property, void* Value, const FString& Key, const FString& FieldPath)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		// Enum keys are left out although they are numeric, because ReadElement wants them by
		// name.
		if (Numeric != nullptr && !Numeric->IsEnum())
		{
			// With exceptions off, text that does not parse gives a discarded value, which is not
			// a number and fails the next test. "12" becomes the number 12, and "abc" is reported
			// as a bad key.
			const FJson Number = FJson::parse(ToUtf8(Key), nullptr, false);
			if (!Number.is_number())
			{
				return Fail(FieldPath, FString::Printf(TEXT("the key \"%s\" is not a number"), *Key));
			}
			return ReadElement(Property, Value, Number, FieldPath);
		}
		// The key goes on as a JSON string, which suits names, strings, texts and enums. Bool and
		// struct keys are refused by ReadElement, as neither accepts a string.
		return ReadElement(Property, Value, FJson(ToUtf8(Key)), FieldPath);
	}
}
