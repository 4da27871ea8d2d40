#pragma once

// Dynamic multicast delegates: bound by object and function name, called through reflection.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include <algorithm>

/**
 * The invocation list of a dynamic multicast delegate: (weak object, function name) pairs in order
 * of adding. Bindings are weak: a broadcast skips objects that are gone or pending kill. The
 * bound functions must be UFUNCTIONs (or script functions) of the objects' classes.
 */
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	/** At least one binding's object is alive. */
	bool IsBound() const;
	/** Object's function FunctionName is in the list. */
	bool Contains(const UObject* Object, FName FunctionName) const;
	/** Appends a binding; stops the process when Object's class has no such function. */
	void Add(const UObject* Object, FName FunctionName);
	/** Appends unless already bound. */
	void AddUnique(const UObject* Object, FName FunctionName);
	void Remove(const UObject* Object, FName FunctionName);
	/** Removes every binding of Object. */
	void RemoveAll(const UObject* Object);
	void Clear();

	/**
	 * Calls every live binding, in order, with the parameter block Parms through ProcessEvent.
	 * Bindings added during the broadcast are not called by it; bindings removed by an earlier call
	 * of it are skipped.
	 * Stale bindings are dropped afterwards.
	 */
	void ProcessMulticastDelegate(void* Parms) const;

	bool operator==(const FMulticastScriptDelegate& Other) const;

private:
	struct FBinding
	{
		FWeakObjectPtr Object;
		FName FunctionName;
		bool operator==(const FBinding& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	};
	mutable TArray<FBinding> InvocationList;
};

namespace Kestrane::Private
{
	/** "&UFoo::OnHit" (the text of a member pointer expression) to "OnHit". */
	COREUOBJECT_API FName GetFunctionNameFromMember(const TCHAR* MemberText);

	/** A parameter block laid out as the header tool lays one out: the parameters in order, each at the next offset its alignment allows. */
	template <typename... ParamTypes>
	struct TDelegateParms
	{
		static constexpr size_t Count = sizeof...(ParamTypes);
		static constexpr size_t Alignments[Count + 1] = {alignof(ParamTypes)..., 1};
		static constexpr size_t Sizes[Count + 1] = {sizeof(ParamTypes)..., 0};

		static constexpr size_t OffsetOf(size_t Index)
		{
			size_t Offset = 0;
			for (size_t I = 0; I <= Index; ++I)
			{
				Offset = (Offset + Alignments[I] - 1) / Alignments[I] * Alignments[I];
				if (I < Index)
				{
					Offset += Sizes[I];
				}
			}
			return Offset;
		}

		static constexpr size_t MaxAlignment = std::max({size_t(1), alignof(ParamTypes)...});
		static constexpr size_t Size = Count ? (OffsetOf(Count - 1) + Sizes[Count - 1] + MaxAlignment - 1) / MaxAlignment * MaxAlignment : 0;
	};
}

template <typename FuncType>
class TBaseDynamicMulticastDelegate;

/** A dynamic multicast delegate with this signature; declared with DECLARE_DYNAMIC_MULTICAST_DELEGATE*. Parameters reach the bound functions by value. */
template <typename... ParamTypes>
class TBaseDynamicMulticastDelegate<void(ParamTypes...)> : public FMulticastScriptDelegate
{
public:
	template <typename UserClass>
	void Internal_AddDynamic(UserClass* Object, void (UserClass::*)(ParamTypes...), FName FunctionName)
	{
		Add(Object, FunctionName);
	}
	template <typename UserClass>
	void Internal_AddUniqueDynamic(UserClass* Object, void (UserClass::*)(ParamTypes...), FName FunctionName)
	{
		AddUnique(Object, FunctionName);
	}
	template <typename UserClass>
	void Internal_RemoveDynamic(UserClass* Object, void (UserClass::*)(ParamTypes...), FName FunctionName)
	{
		Remove(Object, FunctionName);
	}
	template <typename UserClass>
	bool Internal_IsAlreadyBound(UserClass* Object, void (UserClass::*)(ParamTypes...), FName FunctionName) const
	{
		return Contains(Object, FunctionName);
	}

	/** Calls every live binding with these arguments. */
	void Broadcast(ParamTypes... Params) const
	{
		using FLayout = Kestrane::Private::TDelegateParms<std::decay_t<ParamTypes>...>;
		if constexpr (sizeof...(ParamTypes) == 0)
		{
			ProcessMulticastDelegate(nullptr);
		}
		else
		{
			alignas(FLayout::MaxAlignment) unsigned char Block[FLayout::Size];
			Fill<FLayout, 0>(Block, Params...);
			ProcessMulticastDelegate(Block);
			Destroy<FLayout, 0, std::decay_t<ParamTypes>...>(Block);
		}
	}

private:
	template <typename FLayout, size_t Index, typename First, typename... Rest>
	static void Fill(unsigned char* Block, First&& Value, Rest&&... Others)
	{
		::new (static_cast<void*>(Block + FLayout::OffsetOf(Index))) std::decay_t<First>(Value);
		if constexpr (sizeof...(Rest) > 0)
		{
			Fill<FLayout, Index + 1>(Block, Others...);
		}
	}

	template <typename FLayout, size_t Index, typename First, typename... Rest>
	static void Destroy(unsigned char* Block)
	{
		reinterpret_cast<First*>(Block + FLayout::OffsetOf(Index))->~First();
		if constexpr (sizeof...(Rest) > 0)
		{
			Destroy<FLayout, Index + 1, Rest...>(Block);
		}
	}
};

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) \
	class DelegateName : public TBaseDynamicMulticastDelegate<void()> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) \
	class DelegateName : public TBaseDynamicMulticastDelegate<void(Param1Type)> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) \
	class DelegateName : public TBaseDynamicMulticastDelegate<void(Param1Type, Param2Type)> {};
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) \
	class DelegateName : public TBaseDynamicMulticastDelegate<void(Param1Type, Param2Type, Param3Type)> {};

/** Binds UserObject's UFUNCTION, named by the member pointer: Delegate.AddDynamic(this, &UFoo::OnHit). */
#define AddDynamic(UserObject, FuncName) Internal_AddDynamic(UserObject, FuncName, ::Kestrane::Private::GetFunctionNameFromMember(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) Internal_AddUniqueDynamic(UserObject, FuncName, ::Kestrane::Private::GetFunctionNameFromMember(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) Internal_RemoveDynamic(UserObject, FuncName, ::Kestrane::Private::GetFunctionNameFromMember(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) Internal_IsAlreadyBound(UserObject, FuncName, ::Kestrane::Private::GetFunctionNameFromMember(TEXT(#FuncName)))
