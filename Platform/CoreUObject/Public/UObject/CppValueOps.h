#pragma once

// Type-erased operations on C++ values, made from the real types by templates: how reflection
// constructs, copies and destroys structures and containers without knowing their layout.

#include "CoreMinimal.h"

#include <type_traits>

/** Construction, destruction and copy of one value of a C++ type. */
struct FCppValueOps
{
	int32 Size;
	int32 Alignment;
	void (*Construct)(void* Dest);
	void (*Destruct)(void* Dest);
	void (*Copy)(void* Dest, const void* Src);
	/** The type's own ==, or nullptr when it has none (reflection then compares member by member). */
	bool (*Equals)(const void* A, const void* B);
};

/** A TArray<T> seen as a sequence of elements of the inner property's type. */
struct FCppArrayOps
{
	FCppValueOps Value;
	int32 (*Num)(const void* Array);
	void* (*GetData)(void* Array);
	/** Adds Count default-constructed elements at Index (which may be Num). */
	void (*InsertDefaulted)(void* Array, int32 Index, int32 Count);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
	void (*Empty)(void* Array, int32 Slack);
};

/** A TMap<K, V> seen as (key, value) pairs in iteration order. */
struct FCppMapOps
{
	FCppValueOps Value;
	int32 (*Num)(const void* Map);
	/** Calls Visit(Context, Key, Value) for every pair in order; the map must not change meanwhile. */
	void (*ForEach)(void* Map, void* Context, void (*Visit)(void* Context, void* Key, void* Value));
	/** The value for Key, or nullptr. */
	void* (*Find)(void* Map, const void* Key);
	/** The value for Key, added default-constructed when missing. */
	void* (*FindOrAdd)(void* Map, const void* Key);
	bool (*Remove)(void* Map, const void* Key);
	void (*Empty)(void* Map);
};

/** A TSet<T> seen as elements in iteration order. */
struct FCppSetOps
{
	FCppValueOps Value;
	int32 (*Num)(const void* Set);
	void (*ForEach)(void* Set, void* Context, void (*Visit)(void* Context, void* Element));
	bool (*Contains)(const void* Set, const void* Element);
	void (*Add)(void* Set, const void* Element);
	bool (*Remove)(void* Set, const void* Element);
	void (*Empty)(void* Set);
};

namespace Kestrane::Reflection
{
	/** bUseEquals: take the type's == when it has one (not for containers, whose == would need their elements' ==). */
	template <typename T, bool bUseEquals = true>
	constexpr FCppValueOps MakeCppValueOps()
	{
		FCppValueOps Ops{};
		Ops.Size = static_cast<int32>(sizeof(T));
		Ops.Alignment = static_cast<int32>(alignof(T));
		Ops.Construct = [](void* Dest) { ::new (Dest) T(); };
		Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
		Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
		if constexpr (bUseEquals && requires(const T& A) { { A == A } -> std::convertible_to<bool>; })
		{
			Ops.Equals = [](const void* A, const void* B) -> bool { return *static_cast<const T*>(A) == *static_cast<const T*>(B); };
		}
		else
		{
			Ops.Equals = nullptr;
		}
		return Ops;
	}

	/** The value operations of T, one table per type. */
	template <typename T>
	const FCppValueOps* GetCppValueOps()
	{
		static constexpr FCppValueOps Ops = MakeCppValueOps<T>();
		return &Ops;
	}

	template <typename ArrayType>
	const FCppArrayOps* ArrayOps()
	{
		using ElementType = typename ArrayType::ElementType;
		static constexpr FCppArrayOps Ops{
			MakeCppValueOps<ArrayType, false>(),
			[](const void* Array) { return static_cast<const ArrayType*>(Array)->Num(); },
			[](void* Array) -> void* { return static_cast<ArrayType*>(Array)->GetData(); },
			[](void* Array, int32 Index, int32 Count)
			{
				ArrayType& Typed = *static_cast<ArrayType*>(Array);
				if (Index == Typed.Num())
				{
					Typed.AddDefaulted(Count);
					return;
				}
				for (int32 I = 0; I < Count; ++I)
				{
					Typed.Insert(ElementType(), Index + I);
				}
			},
			[](void* Array, int32 Index, int32 Count) { static_cast<ArrayType*>(Array)->RemoveAt(Index, Count); },
			[](void* Array, int32 Slack) { static_cast<ArrayType*>(Array)->Empty(Slack); },
		};
		return &Ops;
	}

	template <typename MapType>
	struct TMapTraits;

	template <typename K, typename V>
	struct TMapTraits<TMap<K, V>>
	{
		using KeyType = K;
		using ValueType = V;
	};

	template <typename MapType>
	const FCppMapOps* MapOps()
	{
		using KeyType = typename TMapTraits<MapType>::KeyType;
		static constexpr FCppMapOps Ops{
			MakeCppValueOps<MapType, false>(),
			[](const void* Map) { return static_cast<const MapType*>(Map)->Num(); },
			[](void* Map, void* Context, void (*Visit)(void*, void*, void*))
			{
				for (auto& Pair : *static_cast<MapType*>(Map))
				{
					Visit(Context, const_cast<void*>(static_cast<const void*>(&Pair.Key)), &Pair.Value);
				}
			},
			[](void* Map, const void* Key) -> void* { return static_cast<MapType*>(Map)->Find(*static_cast<const KeyType*>(Key)); },
			[](void* Map, const void* Key) -> void* { return &static_cast<MapType*>(Map)->FindOrAdd(*static_cast<const KeyType*>(Key)); },
			[](void* Map, const void* Key) { return static_cast<MapType*>(Map)->Remove(*static_cast<const KeyType*>(Key)) > 0; },
			[](void* Map) { static_cast<MapType*>(Map)->Empty(); },
		};
		return &Ops;
	}

	template <typename SetType>
	const FCppSetOps* SetOps()
	{
		using ElementType = typename SetType::ElementType;
		static constexpr FCppSetOps Ops{
			MakeCppValueOps<SetType, false>(),
			[](const void* Set) { return static_cast<const SetType*>(Set)->Num(); },
			[](void* Set, void* Context, void (*Visit)(void*, void*))
			{
				for (auto& Element : *static_cast<SetType*>(Set))
				{
					Visit(Context, const_cast<void*>(static_cast<const void*>(&Element)));
				}
			},
			[](const void* Set, const void* Element) { return static_cast<const SetType*>(Set)->Contains(*static_cast<const ElementType*>(Element)); },
			[](void* Set, const void* Element) { static_cast<SetType*>(Set)->Add(*static_cast<const ElementType*>(Element)); },
			[](void* Set, const void* Element) { return static_cast<SetType*>(Set)->Remove(*static_cast<const ElementType*>(Element)) > 0; },
			[](void* Set) { static_cast<SetType*>(Set)->Empty(); },
		};
		return &Ops;
	}
}
