#pragma once

// The byte form of net messages: fixed-width little-endian values, written and read in order.

#include "CoreMinimal.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "net messages copy values in their little-endian memory form");

/** Appends values to a message. */
class FNetBufferWriter
{
public:
	/** Any trivially copyable value, as its bytes: floats travel as their bits. */
	template <typename T>
	void Write(const T& Value)
	{
		static_assert(std::is_trivially_copyable_v<T>);
		WriteBytes(&Value, static_cast<int32>(sizeof(T)));
	}

	void WriteBytes(const void* Data, int32 Count)
	{
		const int32 Start = Bytes.AddUninitialized(Count);
		if (Count > 0)
		{
			std::memcpy(Bytes.GetData() + Start, Data, static_cast<size_t>(Count));
		}
	}

	/** Length in UTF-16 units, then the units. */
	void WriteString(const FString& Value)
	{
		Write<int32>(Value.Len());
		WriteBytes(*Value, Value.Len() * static_cast<int32>(sizeof(TCHAR)));
	}

	TArray<uint8>& GetBytes() { return Bytes; }
	int32 Num() const { return Bytes.Num(); }

private:
	TArray<uint8> Bytes;
};

/**
 * Reads values back from a message. A read past the end fails and sets the error flag; every
 * later read fails too, so a caller may check once at the end.
 */
class FNetBufferReader
{
public:
	FNetBufferReader(const uint8* InData, int32 InNum)
		: Data(InData), Num(InNum)
	{
	}

	template <typename T>
	bool Read(T& OutValue)
	{
		static_assert(std::is_trivially_copyable_v<T>);
		return ReadBytes(&OutValue, static_cast<int32>(sizeof(T)));
	}

	bool ReadBytes(void* Dest, int32 Count)
	{
		if (bError || Count < 0 || Count > Remaining())
		{
			bError = true;
			return false;
		}
		if (Count > 0)
		{
			std::memcpy(Dest, Data + Position, static_cast<size_t>(Count));
		}
		Position += Count;
		return true;
	}

	bool ReadString(FString& OutValue)
	{
		int32 Length = 0;
		if (!Read(Length) || Length < 0 || Length > Remaining() / static_cast<int32>(sizeof(TCHAR)))
		{
			bError = true;
			return false;
		}
		TArray<TCHAR> Units;
		Units.SetNumUninitialized(Length);
		ReadBytes(Units.GetData(), Length * static_cast<int32>(sizeof(TCHAR)));
		OutValue = Length > 0 ? FString(Length, Units.GetData()) : FString();
		return !bError;
	}

	/** Marks the message malformed (a value out of its range). */
	void SetError() { bError = true; }
	bool IsError() const { return bError; }
	int32 Tell() const { return Position; }
	int32 Remaining() const { return Num - Position; }
	bool AtEnd() const { return Position == Num; }
	const uint8* GetData() const { return Data; }

private:
	const uint8* Data;
	int32 Num;
	int32 Position = 0;
	bool bError = false;
};
