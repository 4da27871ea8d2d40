#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"

#include <type_traits>
#include <utility>

template <typename FuncType>
class TMulticastDelegate;

/**
 * A list of delegates called together by Broadcast. Game thread only.
 *
 * Broadcast calls the bindings in reverse order of adding (last added first), as the engine does.
 * Changes made by a callback during a broadcast: a binding added then is not called by that
 * broadcast; a binding removed (Remove, RemoveAll, Clear) before its turn is not called, and its
 * callable is destroyed only after the broadcast (so a callback may remove itself).
 */
template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	TMulticastDelegate() = default;

	TMulticastDelegate(const TMulticastDelegate& Other)
	{
		CopyLiveEntries(Other);
	}

	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			Clear();
			CopyLiveEntries(Other);
		}
		return *this;
	}

	/** Adds a copy of Delegate and returns its handle; an unbound delegate is not added and gives an invalid handle. */
	FDelegateHandle Add(const FDelegate& Delegate)
	{
		return Add(FDelegate(Delegate));
	}

	FDelegateHandle Add(FDelegate&& Delegate)
	{
		if (!Delegate.IsBound())
		{
			return FDelegateHandle();
		}
		CompactIfUnlocked();
		const FDelegateHandle Handle = Delegate.GetHandle();
		Entries.Add(FEntry{std::move(Delegate), false});
		return Handle;
	}

	template <typename FunctorType>
	FDelegateHandle AddLambda(FunctorType&& Functor)
	{
		return Add(FDelegate::CreateLambda(std::forward<FunctorType>(Functor)));
	}

	template <typename UserClass, typename FunctorType>
	FDelegateHandle AddWeakLambda(UserClass* Object, FunctorType&& Functor)
	{
		return Add(FDelegate::CreateWeakLambda(Object, std::forward<FunctorType>(Functor)));
	}

	template <typename UserClass, typename MethodType>
	FDelegateHandle AddRaw(UserClass* Object, MethodType Method)
	{
		return Add(FDelegate::CreateRaw(Object, Method));
	}

	template <typename UserClass, typename MethodType>
	FDelegateHandle AddUObject(UserClass* Object, MethodType Method)
	{
		return Add(FDelegate::CreateUObject(Object, Method));
	}

	/** Removes every binding with this handle (copies of one delegate share it); returns whether any was there. */
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		return RemoveWhere([&Handle](const FDelegate& Delegate) { return Delegate.GetHandle() == Handle; }) > 0;
	}

	/** Removes every binding on this object (methods and weak lambdas); returns how many. */
	int32 RemoveAll(const void* Object)
	{
		return RemoveWhere([Object](const FDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
	}

	void Clear()
	{
		RemoveWhere([](const FDelegate&) { return true; });
	}

	/** True when at least one binding can be called (weak ones whose target is gone do not count). */
	bool IsBound() const
	{
		for (const FEntry& Entry : Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}

	/** Calls every live binding with these arguments (see the class comment for order and changes during the call). */
	void Broadcast(ParamTypes... Params) const
	{
		++LockCount;
		for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
		{
			// Indexed anew on every step: a callback may add entries and so move the array.
			const FEntry& Entry = Entries[Index];
			if (!Entry.bRemoved && Entry.Delegate.IsBound())
			{
				Entries[Index].Delegate.Execute(Params...);
			}
		}
		--LockCount;
		CompactIfUnlocked();
	}

private:
	struct FEntry
	{
		FDelegate Delegate;
		// Set instead of erasing while a broadcast runs, so indices and running callables stay put.
		bool bRemoved = false;
	};

	template <typename PredicateType>
	int32 RemoveWhere(PredicateType&& Predicate)
	{
		int32 Removed = 0;
		for (FEntry& Entry : Entries)
		{
			if (!Entry.bRemoved && Predicate(Entry.Delegate))
			{
				Entry.bRemoved = true;
				++Removed;
			}
		}
		CompactIfUnlocked();
		return Removed;
	}

	/** Drops removed entries and those whose weak target is gone, unless a broadcast is running. */
	void CompactIfUnlocked() const
	{
		if (LockCount == 0)
		{
			Entries.RemoveAll([](const FEntry& Entry) { return Entry.bRemoved || !Entry.Delegate.IsBound(); });
		}
	}

	void CopyLiveEntries(const TMulticastDelegate& Other)
	{
		for (const FEntry& Entry : Other.Entries)
		{
			if (!Entry.bRemoved && Entry.Delegate.IsBound())
			{
				Entries.Add(FEntry{Entry.Delegate, false});
			}
		}
	}

	// Mutable so that a broadcast, which is const, can drop what its callbacks removed.
	mutable TArray<FEntry> Entries;
	// Nesting depth of running broadcasts.
	mutable int32 LockCount = 0;
};
