/*
 * Names objects by text, as an asset path plus an optional sub path joined by a colon, and
 * resolves that text on demand. FSoftObjectPtr adds a cached pointer that is tried before the
 * path, so both must change together on assignment. ResolveObject looks for an existing object,
 * while TryLoad may load it.
 */
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** The top two levels of a path name ("/Pkg/Name.Name"); deeper levels become the sub path. */
	void SplitObjectPath(const UObject* Object, FString& OutAssetPath, FString& OutSubPath)
	{
		TArray<const UObject*> Chain;
		for (const UObject* Step = Object; Step != nullptr; Step = Step->GetOuter())
		{
			Chain.Insert(Step, 0);
		}
		// Chain runs from the outermost object inwards, so index 1 is the object directly inside
		// the package. A package alone has one level and is its own asset. Object must not be
		// null, or the chain would be empty.
		const UObject* Asset = Chain.Num() >= 2 ? Chain[1] : Chain[0];
		OutAssetPath = Asset->GetPathName();
		OutSubPath = Asset == Object ? FString() : Object->GetPathName(Asset);
	}
}

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object != nullptr)
	{
		FString AssetPath;
		SplitObjectPath(Object, AssetPath, SubPathString);
		AssetPathName = FName(AssetPath);
	}
}

void FSoftObjectPath::SetPath(const FString& Path)
{
	// Splits at the first colon: "/A/B.B:C.D" gives "/A/B.B" and "C.D". Later colons stay in the
	// sub path.
	const int32 Colon = Path.Find(TEXT(":"), ESearchCase::CaseSensitive);
	if (Colon == INDEX_NONE)
	{
		AssetPathName = Path.IsEmpty() ? FName(NAME_None) : FName(Path);
		SubPathString.Empty();
	}
	else
	{
		AssetPathName = FName(Path.Left(Colon));
		SubPathString = Path.RightChop(Colon + 1);
	}
}

FString FSoftObjectPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return SubPathString.IsEmpty() ? AssetPathName.ToString() : AssetPathName.ToString() + TEXT(":") + SubPathString;
}

FString FSoftObjectPath::GetLongPackageName() const
{
	const FString Path = GetAssetPathString();
	const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	// "/A/B.C" gives "/A/B"; a path without a dot is returned whole, while GetAssetName returns an
	// empty string for it.
	return Dot == INDEX_NONE ? Path : Path.Left(Dot);
}

FString FSoftObjectPath::GetAssetName() const
{
	const FString Path = GetAssetPathString();
	const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	return Dot == INDEX_NONE ? FString() : Path.RightChop(Dot + 1);
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(nullptr, nullptr, *ToString());
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	Path = FSoftObjectPath(Object);
	Cached = Object;
	return *this;
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const FSoftObjectPath& InPath)
{
	Path = InPath;
	// Get tries the cache first and would otherwise still return the object of the old path.
	Cached.Reset();
	return *this;
}

UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Object = Cached.Get())
	{
		return Object;
	}
	// Reached when nothing is cached or the cached object is gone, so a new object under the same
	// path is picked up. A failed search caches null and is repeated by the next call.
	UObject* Found = Path.ResolveObject();
	Cached = Found;
	return Found;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	// Loading is tried only after both the cache and the search for an existing object fail.
	if (UObject* Object = Get())
	{
		return Object;
	}
	UObject* Loaded = Path.TryLoad();
	Cached = Loaded;
	return Loaded;
}
