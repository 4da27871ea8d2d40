#pragma once

// Single-cast delegates; this header also brings in the multicast delegates and the DECLARE_*
// macros, as the engine's does.

#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "Delegates/DelegateInstance.h"
#include "Templates/SharedPointer.h"

#include <memory>
#include <type_traits>
#include <utility>

template <typename FuncType>
class TDelegate;

/**
 * One bound callable: a free function, a lambda, a method on a plain pointer, on a shared pointer
 * (held weakly) or on a UObject (held weakly), or a lambda that lives only as long as an object.
 * Copies are deep and keep the handle. A callback must not rebind or unbind the delegate that is
 * running it. Game thread only.
 *
 * Weak UObject binding: for an object pointer of type T, the module that defines T declares
 * `MakeDelegateWeakRef(const T*)` beside it (found by argument-dependent lookup), returning a
 * weak reference with `bool IsValid() const` and `Get()` giving a pointer that static_casts to T*.
 */
template <typename InRetValType, typename... ParamTypes>
class TDelegate<InRetValType(ParamTypes...)>
{
	using FInstance = Kestrane::Private::IDelegateInstance<InRetValType, ParamTypes...>;
	using FSignature = InRetValType(ParamTypes...);

public:
	using RetValType = InRetValType;

	TDelegate() = default;

	TDelegate(const TDelegate& Other)
		: Instance(Other.Instance ? Other.Instance->Clone() : nullptr)
	{
	}

	TDelegate(TDelegate&& Other) noexcept = default;

	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			Instance = Other.Instance ? Other.Instance->Clone() : nullptr;
		}
		return *this;
	}

	TDelegate& operator=(TDelegate&& Other) noexcept = default;

	static TDelegate CreateStatic(RetValType (*Function)(ParamTypes...))
	{
		return FromInstance(std::make_unique<Kestrane::Private::TFunctorDelegateInstance<FSignature, RetValType (*)(ParamTypes...)>>(Function));
	}

	template <typename FunctorType>
		requires std::is_invocable_r_v<RetValType, std::decay_t<FunctorType>&, ParamTypes...>
	static TDelegate CreateLambda(FunctorType&& Functor)
	{
		return FromInstance(std::make_unique<Kestrane::Private::TFunctorDelegateInstance<FSignature, std::decay_t<FunctorType>>>(std::forward<FunctorType>(Functor)));
	}

	/** A lambda that runs only while Object (a UObject) lives; null Object gives a binding that is never safe to call. */
	template <typename UserClass, typename FunctorType>
		requires std::is_invocable_r_v<RetValType, std::decay_t<FunctorType>&, ParamTypes...>
	static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor)
	{
		using FCall = Kestrane::Private::TWeakLambdaCall<std::decay_t<FunctorType>>;
		return FromInstance(std::make_unique<Kestrane::Private::TWeakObjectDelegateInstance<FSignature, UserClass, FCall>>(Object, FCall{std::forward<FunctorType>(Functor)}));
	}

	/** A method on a plain, non-null pointer; the caller keeps the object alive while bound. */
	template <typename UserClass, typename MethodType>
		requires std::is_member_function_pointer_v<MethodType> && std::is_invocable_r_v<RetValType, MethodType, UserClass*, ParamTypes...>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method)
	{
		return FromInstance(std::make_unique<Kestrane::Private::TRawDelegateInstance<FSignature, UserClass, MethodType>>(Object, Method));
	}

	/** A method on a UObject, held weakly; null Object gives a binding that is never safe to call. */
	template <typename UserClass, typename MethodType>
		requires std::is_member_function_pointer_v<MethodType> && std::is_invocable_r_v<RetValType, MethodType, UserClass*, ParamTypes...>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method)
	{
		return FromInstance(std::make_unique<Kestrane::Private::TWeakObjectDelegateInstance<FSignature, UserClass, MethodType>>(Object, Method));
	}

	/** A method on a shared object, held weakly: the binding does not keep it alive. */
	template <typename UserClass, typename MethodType>
		requires std::is_member_function_pointer_v<MethodType> && std::is_invocable_r_v<RetValType, MethodType, UserClass*, ParamTypes...>
	static TDelegate CreateSP(const TSharedPtr<UserClass>& Object, MethodType Method)
	{
		return FromInstance(std::make_unique<Kestrane::Private::TSharedPtrDelegateInstance<FSignature, UserClass, MethodType>>(Object, Method));
	}

	template <typename UserClass, typename MethodType>
		requires std::is_member_function_pointer_v<MethodType> && std::is_invocable_r_v<RetValType, MethodType, UserClass*, ParamTypes...>
	static TDelegate CreateSP(const TSharedRef<UserClass>& Object, MethodType Method)
	{
		return CreateSP(TSharedPtr<UserClass>(Object), Method);
	}

	void BindStatic(RetValType (*Function)(ParamTypes...))
	{
		*this = CreateStatic(Function);
	}

	template <typename FunctorType>
	void BindLambda(FunctorType&& Functor)
	{
		*this = CreateLambda(std::forward<FunctorType>(Functor));
	}

	template <typename UserClass, typename FunctorType>
	void BindWeakLambda(UserClass* Object, FunctorType&& Functor)
	{
		*this = CreateWeakLambda(Object, std::forward<FunctorType>(Functor));
	}

	template <typename UserClass, typename MethodType>
	void BindRaw(UserClass* Object, MethodType Method)
	{
		*this = CreateRaw(Object, Method);
	}

	template <typename UserClass, typename MethodType>
	void BindUObject(UserClass* Object, MethodType Method)
	{
		*this = CreateUObject(Object, Method);
	}

	/** True when something is bound and, for weak bindings, its target still lives. */
	bool IsBound() const
	{
		return Instance && Instance->IsSafeToExecute();
	}

	/** True when bound to a method or weak lambda on exactly this object (and it still lives). */
	bool IsBoundToObject(const void* Object) const
	{
		return Object && Instance && Instance->GetBoundObject() == Object;
	}

	/** Calls the target; calling an unbound delegate (or one whose target is gone) stops the process. */
	RetValType Execute(ParamTypes... Params) const
	{
		checkf(IsBound(), "Execute on an unbound delegate");
		return Instance->Execute(std::forward<ParamTypes>(Params)...);
	}

	/** Calls the target when IsBound(); returns whether it did. Only for delegates without a return value. */
	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<RetValType>
	{
		if (!IsBound())
		{
			return false;
		}
		Instance->Execute(std::forward<ParamTypes>(Params)...);
		return true;
	}

	void Unbind()
	{
		Instance.reset();
	}

	/** The handle of the current binding; invalid when nothing is bound. */
	FDelegateHandle GetHandle() const
	{
		return Instance ? Instance->Handle : FDelegateHandle();
	}

private:
	static TDelegate FromInstance(std::unique_ptr<FInstance> InInstance)
	{
		TDelegate Result;
		Result.Instance = std::move(InInstance);
		return Result;
	}

	std::unique_ptr<FInstance> Instance;
};

#include "Delegates/MulticastDelegate.h"
#include "Delegates/DelegateCombinations.h"
