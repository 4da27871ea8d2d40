/*
 * Turns reflected property values into bytes and back. No type information is sent: Write and Read
 * walk the same property tree, so both ends need matching definitions, and WriteElement and
 * ReadElement must agree branch by branch. The public pair loops over a static array's slots; the
 * element pair handles one slot, going back through the public pair for structure members.
 * CanSerialize has to approve a property first, since a type without a branch writes nothing and
 * fails on reading.
 */
#include "NetPropertySerializer.h"

#include "Content/ContentLoader.h"
#include "NetBuffer.h"
#include "UObject/ArrayProperty.h"
#include "UObject/BoolProperty.h"
#include "UObject/ClassProperty.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/FieldIterator.h"
#include "UObject/NameProperty.h"
#include "UObject/NumericProperty.h"
#include "UObject/ScriptStruct.h"
#include "UObject/StrProperty.h"
#include "UObject/StructProperty.h"

namespace
{
	/** Structure members that travel: every property but NotReplicated ones. */
	template <typename FunctionType>
	void ForEachMember(const UScriptStruct* Struct, FunctionType&& Function)
	{
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_RepSkip))
			{
				Function(*It);
			}
		}
	}

	/**
	 * Whether an element travels as its memory bytes: a number or enumeration, or a structure of
	 * such members that fill it without padding (FVector). Arrays of these go in one copy.
	 */
	bool IsPlainBytes(const FProperty* Property)
	{
		if (Property->IsA<FNumericProperty>() || Property->IsA<FEnumProperty>())
		{
			return true;
		}
		const FStructProperty* Struct = CastField<FStructProperty>(Property);
		if (Struct == nullptr)
		{
			return false;
		}
		int32 MemberBytes = 0;
		bool bPlain = true;
		for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
		{
			// A skipped member rules out the single copy, which would send it and overwrite the
			// receiver's own value. A bool member does too, so that each bool is checked on
			// arrival.
			bPlain = bPlain && !It->HasAnyPropertyFlags(CPF_RepSkip) && IsPlainBytes(*It);
			MemberBytes += It->GetSize();
		}
		// Members of 4 and 1 bytes in an 8-byte structure add up to 5, so it goes member by
		// member; three 4-byte members in 12 bytes match and are copied whole.
		return bPlain && MemberBytes == Struct->ElementSize;
	}

	/** The fewest bytes one element takes on the wire, to bound a received count by the bytes left. */
	int32 MinElementBytes(const FProperty* Property)
	{
		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			int32 Bytes = 0;
			// A bool and a two-slot static array of strings come to 1 + 2 * 4 = 9. A structure
			// whose members are all skipped comes to 0, which a caller must not divide by.
			ForEachMember(Struct->Struct, [&Bytes](const FProperty* Member) { Bytes += Member->ArrayDim * MinElementBytes(Member); });
			return Bytes;
		}
		if (Property->IsA<FArrayProperty>() || Property->IsA<FStrProperty>() || Property->IsA<FNameProperty>() || Property->IsA<FClassProperty>())
		{
			return static_cast<int32>(sizeof(int32));
		}
		if (Property->IsA<FBoolProperty>())
		{
			return 1;
		}
		return Property->ElementSize;
	}

	void WriteElement(FNetBufferWriter& Writer, const FProperty* Property, const void* Value);
	bool ReadElement(FNetBufferReader& Reader, const FProperty* Property, void* Value);

	void WriteElement(FNetBufferWriter& Writer, const FProperty* Property, const void* Value)
	{
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			// Goes through the property instead of copying memory, because a bool can be a single
			// bit of a shared byte.
			Writer.Write<uint8>(Bool->GetPropertyValue(Value) ? 1 : 0);
		}
		else if (IsPlainBytes(Property))
		{
			Writer.WriteBytes(Value, Property->ElementSize);
		}
		else if (Property->IsA<FStrProperty>())
		{
			Writer.WriteString(*static_cast<const FString*>(Value));
		}
		else if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			// A class travels as its path; the receiver finds its own copy of it.
			const UObject* Class = ClassProperty->GetObjectPropertyValue(Value);
			Writer.WriteString(Class ? Class->GetPathName() : FString());
		}
		else if (Property->IsA<FNameProperty>())
		{
			Writer.WriteString(static_cast<const FName*>(Value)->ToString());
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			ForEachMember(Struct->Struct, [&Writer, Value](const FProperty* Member) {
				// Uses the public Write so that a member that is a static array sends all its
				// slots.
				FNetPropertySerializer::Write(Writer, Member, Member->ContainerPtrToValuePtr<void>(Value));
			});
		}
		else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(Array, Value);
			const int32 Count = Helper.Num();
			Writer.Write<int32>(Count);
			if (IsPlainBytes(Array->Inner))
			{
				Writer.WriteBytes(Helper.GetRawPtr(), Count * Array->Inner->ElementSize);
				return;
			}
			for (int32 Index = 0; Index < Count; ++Index)
			{
				WriteElement(Writer, Array->Inner, Helper.GetRawPtr(Index));
			}
		}
	}

	bool ReadElement(FNetBufferReader& Reader, const FProperty* Property, void* Value)
	{
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			uint8 Byte = 0;
			if (!Reader.Read(Byte) || Byte > 1)
			{
				Reader.SetError();
				return false;
			}
			Bool->SetPropertyValue(Value, Byte == 1);
			return true;
		}
		if (IsPlainBytes(Property))
		{
			return Reader.ReadBytes(Value, Property->ElementSize);
		}
		if (Property->IsA<FStrProperty>())
		{
			return Reader.ReadString(*static_cast<FString*>(Value));
		}
		if (Property->IsA<FNameProperty>())
		{
			FString Text;
			if (!Reader.ReadString(Text))
			{
				return false;
			}
			*static_cast<FName*>(Value) = FName(*Text);
			return true;
		}
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			FString Path;
			if (!Reader.ReadString(Path))
			{
				return false;
			}
			// Only a class this side has, and of the property's kind: a peer cannot make it hold anything else.
			UClass* Class = Path.IsEmpty() ? nullptr : FNetPropertySerializer::FindClassByPath(Path);
			// An empty path is a null reference and is accepted, while a path that finds no class
			// is an error; only the path tells these two nulls apart.
			if (!Path.IsEmpty() && (Class == nullptr || (ClassProperty->MetaClass && !Class->IsChildOf(ClassProperty->MetaClass))))
			{
				Reader.SetError();
				return false;
			}
			ClassProperty->SetObjectPropertyValue(Value, Class);
			return true;
		}
		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			bool bRead = true;
			ForEachMember(Struct->Struct, [&Reader, &bRead, Value](const FProperty* Member) {
				// ForEachMember cannot stop early, so after one failure the short circuit skips
				// the remaining members, which keep the values they had.
				bRead = bRead && FNetPropertySerializer::Read(Reader, Member, Member->ContainerPtrToValuePtr<void>(Value));
			});
			return bRead;
		}
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			int32 Count = 0;
			// At least 1, so that elements with no replicated members do not cause a division by
			// zero.
			const int32 ElementBytes = FMath::Max(MinElementBytes(Array->Inner), 1);
			// Tested before the array grows, so a count cannot demand more elements than the
			// remaining bytes allow. With 90 bytes left and 9 per element, 10 is accepted and 11
			// refused. For plain elements this also keeps the size product below within int32.
			if (!Reader.Read(Count) || Count < 0 || Count > Reader.Remaining() / ElementBytes)
			{
				Reader.SetError();
				return false;
			}
			FScriptArrayHelper Helper(Array, Value);
			// Replaces the old contents with Count constructed elements, which ReadElement needs:
			// assigning to a string or a nested array requires a live object.
			Helper.EmptyAndAddValues(Count);
			if (IsPlainBytes(Array->Inner))
			{
				return Reader.ReadBytes(Helper.GetRawPtr(), Count * Array->Inner->ElementSize);
			}
			for (int32 Index = 0; Index < Count; ++Index)
			{
				if (!ReadElement(Reader, Array->Inner, Helper.GetRawPtr(Index)))
				{
					return false;
				}
			}
			return true;
		}
		Reader.SetError();
		return false;
	}
}

bool FNetPropertySerializer::CanSerialize(const FProperty* Property, FString& OutReason)
{
	if (Property->IsA<FBoolProperty>() || Property->IsA<FNumericProperty>() || Property->IsA<FEnumProperty>()
		|| Property->IsA<FStrProperty>() || Property->IsA<FNameProperty>() || Property->IsA<FClassProperty>())
	{
		return true;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return CanSerialize(Array->Inner, OutReason);
	}
	if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		bool bCan = true;
		// Once a member fails the rest are not asked, so OutReason keeps the first failure; on
		// success it is left untouched.
		ForEachMember(Struct->Struct, [&bCan, &OutReason](const FProperty* Member) { bCan = bCan && CanSerialize(Member, OutReason); });
		return bCan;
	}
	OutReason = FString::Printf(TEXT("%s (%s) cannot be replicated"), *Property->GetName(), *Property->GetCPPType());
	return false;
}

void FNetPropertySerializer::Write(FNetBufferWriter& Writer, const FProperty* Property, const void* Value)
{
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		// ElementSize is the size of one slot, so an int32[3] is taken from offsets 0, 4 and 8.
		WriteElement(Writer, Property, static_cast<const uint8*>(Value) + Index * Property->ElementSize);
	}
}

bool FNetPropertySerializer::Read(FNetBufferReader& Reader, const FProperty* Property, void* Value)
{
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		if (!ReadElement(Reader, Property, static_cast<uint8*>(Value) + Index * Property->ElementSize))
		{
			return false;
		}
	}
	return true;
}

UClass* FNetPropertySerializer::FindClassByPath(const FString& Path)
{
	// A path without a leading slash, such as "BP_X", gives null without the loader being asked.
	return Path.StartsWith(TEXT("/"), ESearchCase::CaseSensitive) ? FContentLoader::FindClass(Path) : nullptr;
}
