/*
 * Wraps callables behind a fixed signature in three ways that differ in ownership. The copyable
 * wrapper relies on std::function; the move-only one keeps its target on the heap behind a small
 * virtual interface, so targets that cannot be copied fit too; the reference one holds just an
 * address and a function pointer that knows the real type. The latter two both end in the shared
 * invoke helper.
 */
#pragma once

// Callable wrappers: TFunction (owning, copyable), TUniqueFunction (owning, move-only) and
// TFunctionRef (non-owning, for parameters). Calling an unset TFunction or TUniqueFunction is a
// checked error.

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace Kestrane::Private
{
	/** Calls Functor, discarding its result when Ret is void. */
	template <typename Ret, typename FunctorType, typename... ArgTypes>
	FORCEINLINE Ret InvokeReturning(FunctorType& Functor, ArgTypes&&... Args)
	{
		// A void function may not return a non-void expression, so a functor returning int,
		// wrapped as void(), needs the branch without return.
		if constexpr (std::is_void_v<Ret>)
		{
			std::invoke(Functor, Forward<ArgTypes>(Args)...);
		}
		else
		{
			return std::invoke(Functor, Forward<ArgTypes>(Args)...);
		}
	}
}

// The primary templates stay undefined; only the specialisations for a signature such as
// int(float) can be instantiated.
template <typename FuncType>
class TFunction;

template <typename FuncType>
class TUniqueFunction;

template <typename FuncType>
class TFunctionRef;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}

	// Excluding TFunction itself stops this template from taking over copies of a non-const
	// wrapper, which would nest one inside another. The invocable test lets overloads be chosen by
	// signature.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TFunction(FunctorType&& Functor)
		: Callable(Forward<FunctorType>(Functor))
	{
	}

	TFunction& operator=(std::nullptr_t)
	{
		Callable = nullptr;
		return *this;
	}

	Ret operator()(ParamTypes... Params) const
	{
		checkf(static_cast<bool>(Callable), "called an unset TFunction");
		return Callable(Forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return static_cast<bool>(Callable); }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Callable = nullptr; }

	bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
	// Copying the wrapper copies the stored target, so state held by value inside a functor is not
	// shared between copies.
	std::function<Ret(ParamTypes...)> Callable;
};

template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	// The moved-from wrapper is left unset, because moving a unique_ptr nulls its source.
	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TUniqueFunction(FunctorType&& Functor)
	{
		// A null function or member pointer would otherwise be boxed and make IsSet true;
		// returning early leaves the wrapper unset.
		if constexpr (std::is_pointer_v<std::decay_t<FunctorType>> || std::is_member_pointer_v<std::decay_t<FunctorType>>)
		{
			if (!Functor)
			{
				return;
			}
		}
		// Stores the decayed type: an lvalue functor is copied, an rvalue is moved in, and a plain
		// function becomes a pointer.
		Callable = std::make_unique<TCallable<std::decay_t<FunctorType>>>(Forward<FunctorType>(Functor));
	}

	TUniqueFunction& operator=(std::nullptr_t)
	{
		Callable.reset();
		return *this;
	}

	// Const covers only the pointer, not its target, so a mutable lambda can still change its own
	// state here.
	Ret operator()(ParamTypes... Params) const
	{
		checkf(Callable != nullptr, "called an unset TUniqueFunction");
		return Callable->Call(Forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return Callable != nullptr; }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Callable.reset(); }

	bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
	struct ICallable
	{
		// Must be virtual, since the unique_ptr destroys the target through this base.
		virtual ~ICallable() = default;
		// Taking rvalue references avoids another move per layer; by reference collapsing, an int&
		// parameter stays int&.
		virtual Ret Call(ParamTypes&&... Params) = 0;
	};

	template <typename FunctorType>
	struct TCallable final : ICallable
	{
		template <typename ArgType>
		explicit TCallable(ArgType&& InFunctor)
			: Functor(Forward<ArgType>(InFunctor))
		{
		}

		Ret Call(ParamTypes&&... Params) override
		{
			return Kestrane::Private::InvokeReturning<Ret>(Functor, Forward<ParamTypes>(Params)...);
		}

		FunctorType Functor;
	};

	std::unique_ptr<ICallable> Callable;
};

/** Refers to a callable it does not own: valid only while that callable lives (use it for parameters). Always bound. */
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Keeps const in the recorded type, unlike decay. A temporary lambda passed as an argument
	// lives until the full expression ends, so the reference must not be stored beyond the call.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef> && std::is_invocable_r_v<Ret, std::remove_reference_t<FunctorType>&, ParamTypes...>)
	TFunctionRef(FunctorType&& Functor)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Thunk(&CallFunctor<std::remove_reference_t<FunctorType>>)
	{
	}

	TFunctionRef(const TFunctionRef&) = default;
	// A reference cannot be rebound after construction; copies refer to the same callable.
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ParamTypes... Params) const
	{
		return Thunk(Object, Forward<ParamTypes>(Params)...);
	}

private:
	template <typename FunctorType>
	static Ret CallFunctor(void* InObject, ParamTypes&&... Params)
	{
		// The cast restores exactly the type, const included, that the constructor used to pick
		// this function.
		return Kestrane::Private::InvokeReturning<Ret>(*static_cast<FunctorType*>(InObject), Forward<ParamTypes>(Params)...);
	}

	// Object and Thunk are set together and must stay a matching pair, as Thunk alone knows what
	// Object points to.
	void* Object;
	Ret (*Thunk)(void*, ParamTypes&&...);
};
