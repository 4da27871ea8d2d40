#pragma once

// Cast: checked down-casts between object classes, and from objects to their native interfaces.

#include "CoreMinimal.h"
#include "UObject/Class.h"

namespace Kestrane::Private
{
	/** An interface type (IFoo): declares UClassType and is not an object class. */
	template <typename T>
	constexpr bool IsInterfaceType = requires { typename T::UClassType; } && !std::is_base_of_v<UObject, T>;
}

/** Src as a To (an object class or a native interface IFoo), or nullptr when it is not one. */
template <typename To, typename From>
To* Cast(From* Src)
{
	if (Src == nullptr)
	{
		return nullptr;
	}
	if constexpr (Kestrane::Private::IsInterfaceType<To>)
	{
		return static_cast<To*>(const_cast<UObject*>(static_cast<const UObject*>(Src))->GetInterfaceAddress(To::UClassType::StaticClass()));
	}
	else
	{
		return Src->IsA(To::StaticClass()) ? static_cast<To*>(Src) : nullptr;
	}
}

template <typename To, typename From>
const To* Cast(const From* Src)
{
	return Cast<To>(const_cast<From*>(Src));
}

/** As Cast; stops the process when Src is null or not a To. */
template <typename To, typename From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	checkf(Result != nullptr, "CastChecked: the object is null or not of the asked class");
	return Result;
}

/** Src when its class is exactly To's, else nullptr. */
template <typename To, typename From>
To* ExactCast(From* Src)
{
	return Src != nullptr && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
