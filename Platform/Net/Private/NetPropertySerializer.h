#pragma once

// Replicated values through reflection: every element of a property in a fixed byte form, bit
// for bit (floats as their bits), structures member by member, arrays of any size.

#include "CoreMinimal.h"

class FNetBufferReader;
class FNetBufferWriter;
class FProperty;
class UClass;

class FNetPropertySerializer
{
public:
	/**
	 * Whether values of Property can travel: numbers, bools, enumerations, strings, names, class
	 * references (as the class's path), structures of such members (NotReplicated members are
	 * left out) and arrays of any of them. Other object references, texts, maps, sets and
	 * delegates cannot; OutReason names the first member that cannot.
	 */
	static bool CanSerialize(const FProperty* Property, FString& OutReason);

	/** Appends the whole value at Value (all ArrayDim elements). */
	static void Write(FNetBufferWriter& Writer, const FProperty* Property, const void* Value);

	/**
	 * Reads a whole value written by Write into Value, a constructed value of Property. False for
	 * a malformed message (too short, a bool other than 0 or 1, a negative or impossible count, a
	 * class this side does not have or not of the property's meta class);
	 * Value may then hold part of the message and the reader's error flag is set.
	 */
	static bool Read(FNetBufferReader& Reader, const FProperty* Property, void* Value);

	/**
	 * The class of a path a peer sent ("/Script/Module.Class", or a script class of the content,
	 * "/Game/Blueprints/BP_X.BP_X_C", loaded from this side's own content on first use); null for
	 * anything else.
	 */
	static UClass* FindClassByPath(const FString& Path);
};
