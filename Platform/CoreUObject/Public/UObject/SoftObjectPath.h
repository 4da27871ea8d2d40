#pragma once

// FSoftObjectPath: the path of an object that may not be loaded.

#include "CoreMinimal.h"

class UObject;

/** "/Game/Maps/Demo.Demo" (asset path) plus an optional sub-object path ("PersistentLevel.Road_0"). */
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	/** Splits "/Pkg/Name.Name:Sub.Path" at the first ':' into asset path and sub path. */
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path ? Path : TEXT(""))); }
	/** The path of Object (the null path for null). */
	FSoftObjectPath(const UObject* Object);

	void SetPath(const FString& Path);
	/** The whole path: asset path, then ":" and the sub path when there is one; "" when null. */
	FString ToString() const;
	FName GetAssetPathName() const { return AssetPathName; }
	FString GetAssetPathString() const { return AssetPathName.IsNone() ? FString() : AssetPathName.ToString(); }
	const FString& GetSubPathString() const { return SubPathString; }
	/** "/Game/Maps/Demo" from "/Game/Maps/Demo.Demo". */
	FString GetLongPackageName() const;
	/** "Demo" from "/Game/Maps/Demo.Demo". */
	FString GetAssetName() const;

	bool IsValid() const { return !AssetPathName.IsNone(); }
	bool IsNull() const { return AssetPathName.IsNone(); }
	void Reset() { AssetPathName = NAME_None; SubPathString.Empty(); }

	/** The object when it is in memory, else nullptr. */
	UObject* ResolveObject() const;
	/** The object, loaded through LoadObject when needed; nullptr when it cannot be. */
	UObject* TryLoad() const;

	/** Asset paths compare ignoring case, sub paths exactly. */
	bool operator==(const FSoftObjectPath& Other) const { return AssetPathName == Other.AssetPathName && SubPathString.Equals(Other.SubPathString); }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return GetTypeHash(Path.AssetPathName); }

	FName AssetPathName;
	FString SubPathString;
};
