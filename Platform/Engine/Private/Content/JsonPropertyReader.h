#pragma once

#include "CoreMinimal.h"

#include <nlohmann/json.hpp>

class FProperty;
class UClass;
class UObject;
class UScriptStruct;
class UStruct;

namespace Kestrane::Content
{
	using FJson = nlohmann::json;

	/**
	 * Parses a content file's text (comments allowed). False with OutError ("not valid JSON: ...")
	 * for any error of the JSON library, a number beyond double range (1e400) included.
	 */
	bool ParseJson(const FString& Text, FJson& OutJson, FString& OutError);

	/** Splits "/Pkg/Path/Name.Name" into package and object name; false for a path without one '.' after its last '/'. */
	bool SplitObjectPath(const FString& Path, FString& OutPackage, FString& OutObject);

	/** An object a reference names, loaded when needed (ContentLoader.cpp); null with the reason ("has no file ...") when it cannot be. */
	UObject* LoadReferencedObject(UClass* Class, const FString& Path, FString& OutReason);

	/** Reads JSON values into reflected properties, with the value shapes ContentLoader.h lists. The first error stops it. */
	class FJsonPropertyReader
	{
	public:
		explicit FJsonPropertyReader(const FString& InFilename) : Filename(InFilename) {}

		/** Sets each member of Object on Container (a Struct); FieldPath names Object in errors ("Properties"). */
		bool ReadProperties(const UStruct* Struct, void* Container, const FJson& Object, const FString& FieldPath);

		/** Sets one value (ArrayDim elements for a fixed-size member: a JSON array of them). */
		bool ReadValue(const FProperty* Property, void* Value, const FJson& Json, const FString& FieldPath);

		/** Sets a structure value: an object of members, or an array of numbers for the Core vector types. */
		bool ReadStruct(const UScriptStruct* Struct, void* Value, const FJson& Json, const FString& FieldPath);

		/** Sets the properties of Owner's default subobjects by name: an object such as { "Mesh": { "StaticMesh": ... } }; FieldPath names it in errors ("Components"). */
		bool ReadSubobjects(UObject* Owner, const FJson& Object, const FString& FieldPath);

		/** Records "<file>: <field>: <what>" as the error and returns false. */
		bool Fail(const FString& FieldPath, const FString& What);

		const FString& GetError() const { return Error; }

		/** "a string", "an array", ... for messages. */
		static FString DescribeJson(const FJson& Json);

		/** Maps only: a reference to an actor may name an actor of this level loaded before it (its "Name"). */
		UObject* ActorLevel = nullptr;

	private:
		bool ReadElement(const FProperty* Property, void* Value, const FJson& Json, const FString& FieldPath);
		bool ReadKey(const FProperty* Property, void* Value, const FString& Key, const FString& FieldPath);

		FString Filename;
		FString Error;
	};
}
