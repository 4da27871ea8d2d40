#pragma once

// Content files: JSON assets loaded by path.
//
// Roots. "/Kestrane/" is <project>/Plugins/Kestrane/Content/ and "/Game/" is <project>/Content/,
// where <project> is FPaths::ProjectDir() (the repository root when programs run from it; tests
// point it at their own data folder). Other roots have no files.
//
// Paths. One object per file, named after the file: "/Kestrane/Materials/M_Road.M_Road" (or the
// package alone, "/Kestrane/Materials/M_Road") is Plugins/Kestrane/Content/Materials/M_Road.json.
// The object lives in a package of the long package name ("/Kestrane/Materials/M_Road"), so
// StaticFindObject finds it again. Loaded assets are rooted: they stay for the whole run.
//
// An asset file (comments // and /* */ are allowed):
//   { "Class": "/Script/Kestrane.KestraneProfile",   // or the class name alone: "KestraneProfile"
//     "Properties": { "LanesPerSide": 2, "CentreLine": "Dashed", ... } }
// Properties are set by name (ignoring case) on top of the class defaults; the value shapes are:
//   number properties    JSON numbers; integer properties take integers within their range only,
//                        float properties numbers within a float's range (1e39 is refused)
//   bool                 true / false
//   enum (and byte enum) the entry's name, short ("Dashed") or full ("EKestraneMarkingStyle::Dashed")
//   FName, FString, FText a string
//   structure            an object of member names (members left out keep their values); FVector,
//                        FVector2D, FVector4, FRotator, FLinearColor, FIntPoint and FIntVector also take
//                        an array of numbers in member order (X Y Z; Pitch Yaw Roll; R G B A), where
//                        missing trailing members keep their values ([1, 0, 0] is opaque red)
//   TArray, TSet         an array of element values; replaces the whole contents
//   TMap                 an object: keys as strings (names, strings, enum names or integers), values as above
//   object reference     a path string, loaded on demand as the property's class; null for none.
//                        A property holding the object's own default subobject (an actor's
//                        Spline, say) is refused: that subobject's values are set instead.
//   class reference      a class path or name ("/Script/Engine.Actor" or "Actor"), of the property's meta class
//   soft reference       a path string, not loaded
// A script class file (the stand-in for a Blueprint class):
//   { "ParentClass": "/Script/Kestrane.KestraneExampleCharacter",   // a native class
//     "Properties": { "WalkSpeed": 500, ... },                         // its class defaults
//     "Components": { "Camera": { "FieldOfView": 70 } } }              // its default subobjects' defaults
// at /Game/Blueprints/BP_Walker.json is the class "/Game/Blueprints/BP_Walker.BP_Walker_C"
// (UClass::CreateScriptClass), loaded when FindClass, a class property or a map asks for that
// path; its objects start from those defaults.
// A file that is no valid JSON (a number beyond double range, 1e400, included), an unknown class,
// an unknown property or a bad value gives one error (logged at Error through LogContent):
// "<file>: <field>: <what was wrong>", and nothing is loaded from that file.
// A reference that does not load is an error of the field that holds it.

#include "CoreMinimal.h"

class UClass;
class UObject;

struct ENGINE_API FContentLoader
{
	/**
	 * The file behind a content path (object or package path) under its root, e.g.
	 * "<project>/Content/Maps/Demo.json"; empty when the path is under no root or names a sub-object.
	 */
	static FString GetContentFilename(const FString& Path);

	/**
	 * Loads the asset at Path (an object already in memory is returned as it is). Null, with the
	 * error logged and in OutError, when it cannot be loaded or is not a Class (the object then
	 * stays loaded as what it is). This is what LoadObject and StaticLoadObject call: the Engine
	 * library installs it as their loader when it loads.
	 */
	static UObject* LoadAsset(UClass* Class, const FString& Path, FString& OutError);

	/**
	 * The class named by a path ("/Script/Module.Class") or by its name alone ("Class"), or
	 * nullptr; a content script class path ("/Game/Folder/Name.Name_C") loads its file.
	 */
	static UClass* FindClass(const FString& ClassPathOrName);
};
