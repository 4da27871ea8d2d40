#pragma once

// The bindings a delegate can hold. Private to the delegate templates; use TDelegate and
// TMulticastDelegate.

#include "CoreTypes.h"
#include "Delegates/DelegateHandle.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Kestrane::Private
{
	/** One binding: what to call and whether its target still lives. */
	template <typename RetType, typename... ArgTypes>
	class IDelegateInstance
	{
	public:
		virtual ~IDelegateInstance() = default;

		/** Calls the target. Only valid while IsSafeToExecute(). */
		virtual RetType Execute(ArgTypes... Args) const = 0;

		/** False once a weakly held target is gone. */
		virtual bool IsSafeToExecute() const = 0;

		/** The object the binding calls into, or null for free functions, plain lambdas and gone targets. */
		virtual const void* GetBoundObject() const = 0;

		/** A copy that keeps this binding's handle. */
		virtual std::unique_ptr<IDelegateInstance> Clone() const = 0;

		FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};
	};

	template <typename SignatureType, typename FunctorType>
	class TFunctorDelegateInstance;

	/** A free function or a lambda, owned by the binding; always safe to call. */
	template <typename RetType, typename... ArgTypes, typename FunctorType>
	class TFunctorDelegateInstance<RetType(ArgTypes...), FunctorType> final : public IDelegateInstance<RetType, ArgTypes...>
	{
	public:
		template <typename InFunctorType>
		explicit TFunctorDelegateInstance(InFunctorType&& InFunctor)
			: Functor(std::forward<InFunctorType>(InFunctor))
		{
		}

		RetType Execute(ArgTypes... Args) const override
		{
			return InvokeReturning<RetType>(Functor, std::forward<ArgTypes>(Args)...);
		}

		bool IsSafeToExecute() const override
		{
			return true;
		}

		const void* GetBoundObject() const override
		{
			return nullptr;
		}

		std::unique_ptr<IDelegateInstance<RetType, ArgTypes...>> Clone() const override
		{
			return std::make_unique<TFunctorDelegateInstance>(*this);
		}

	private:
		// Mutable: a lambda with state of its own may change it on every call, as the engine allows.
		mutable FunctorType Functor;
	};

	template <typename SignatureType, typename UserClass, typename CallType>
	class TRawDelegateInstance;

	/** A method on a plain pointer: the caller keeps the object alive for as long as the binding. */
	template <typename RetType, typename... ArgTypes, typename UserClass, typename CallType>
	class TRawDelegateInstance<RetType(ArgTypes...), UserClass, CallType> final : public IDelegateInstance<RetType, ArgTypes...>
	{
	public:
		TRawDelegateInstance(UserClass* InObject, CallType InCall)
			: Object(InObject)
			, Call(std::move(InCall))
		{
			check(Object != nullptr);
		}

		RetType Execute(ArgTypes... Args) const override
		{
			return InvokeReturning<RetType>(Call, Object, std::forward<ArgTypes>(Args)...);
		}

		bool IsSafeToExecute() const override
		{
			return true;
		}

		const void* GetBoundObject() const override
		{
			return Object;
		}

		std::unique_ptr<IDelegateInstance<RetType, ArgTypes...>> Clone() const override
		{
			return std::make_unique<TRawDelegateInstance>(*this);
		}

	private:
		UserClass* Object;
		mutable CallType Call;
	};

	/** The weak reference type of an object, as its module declares through MakeDelegateWeakRef (found by argument-dependent lookup). */
	template <typename UserClass>
	using TDelegateWeakRef = decltype(MakeDelegateWeakRef(std::declval<const std::remove_const_t<UserClass>*>()));

	template <typename SignatureType, typename UserClass, typename CallType>
	class TWeakObjectDelegateInstance;

	/**
	 * A call into an object held weakly (a UObject): it is not kept alive by the binding, and
	 * the binding stops being safe to call once it is gone. Call receives the object first.
	 */
	template <typename RetType, typename... ArgTypes, typename UserClass, typename CallType>
	class TWeakObjectDelegateInstance<RetType(ArgTypes...), UserClass, CallType> final : public IDelegateInstance<RetType, ArgTypes...>
	{
	public:
		template <typename InCallType>
		TWeakObjectDelegateInstance(UserClass* InObject, InCallType&& InCall)
			: Target(MakeDelegateWeakRef(static_cast<const std::remove_const_t<UserClass>*>(InObject)))
			, Call(std::forward<InCallType>(InCall))
		{
		}

		RetType Execute(ArgTypes... Args) const override
		{
			UserClass* Object = static_cast<UserClass*>(Target.Get());
			return InvokeReturning<RetType>(Call, Object, std::forward<ArgTypes>(Args)...);
		}

		bool IsSafeToExecute() const override
		{
			return Target.IsValid();
		}

		const void* GetBoundObject() const override
		{
			return Target.IsValid() ? static_cast<const UserClass*>(Target.Get()) : nullptr;
		}

		std::unique_ptr<IDelegateInstance<RetType, ArgTypes...>> Clone() const override
		{
			return std::make_unique<TWeakObjectDelegateInstance>(*this);
		}

	private:
		TDelegateWeakRef<UserClass> Target;
		mutable CallType Call;
	};

	/** Lets a lambda bound weakly to an object be called like a method: the object is not passed on. */
	template <typename FunctorType>
	struct TWeakLambdaCall
	{
		FunctorType Functor;

		template <typename ObjectType, typename... ArgTypes>
		decltype(auto) operator()(ObjectType*, ArgTypes&&... Args)
		{
			return std::invoke(Functor, std::forward<ArgTypes>(Args)...);
		}
	};

	template <typename SignatureType, typename UserClass, typename CallType>
	class TSharedPtrDelegateInstance;

	/** A method on an object owned by shared pointers, held weakly: kept alive only during a call. */
	template <typename RetType, typename... ArgTypes, typename UserClass, typename CallType>
	class TSharedPtrDelegateInstance<RetType(ArgTypes...), UserClass, CallType> final : public IDelegateInstance<RetType, ArgTypes...>
	{
	public:
		TSharedPtrDelegateInstance(const TSharedPtr<UserClass>& InObject, CallType InCall)
			: Target(InObject)
			, Call(std::move(InCall))
		{
		}

		RetType Execute(ArgTypes... Args) const override
		{
			TSharedPtr<UserClass> Pinned = Target.Pin();
			return InvokeReturning<RetType>(Call, Pinned.Get(), std::forward<ArgTypes>(Args)...);
		}

		bool IsSafeToExecute() const override
		{
			return Target.IsValid();
		}

		const void* GetBoundObject() const override
		{
			return Target.Pin().Get();
		}

		std::unique_ptr<IDelegateInstance<RetType, ArgTypes...>> Clone() const override
		{
			return std::make_unique<TSharedPtrDelegateInstance>(*this);
		}

	private:
		TWeakPtr<UserClass> Target;
		mutable CallType Call;
	};
}
