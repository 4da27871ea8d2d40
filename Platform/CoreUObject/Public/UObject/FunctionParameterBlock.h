#pragma once

#include "CoreMinimal.h"
#include "UObject/Function.h"
#include "UObject/Property.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

/**
 * A function's parameter block for one call through ProcessEvent: memory of the function's size and
 * alignment, zeroed (so padding and unset bytes read the same on every run), every parameter
 * constructed; destroyed again at scope exit. A function without parameters has no memory (Get is null).
 */
class FFunctionParameterBlock
{
public:
	explicit FFunctionParameterBlock(const UFunction& InFunction)
		: Function(InFunction)
		, Alignment(std::max<size_t>(static_cast<size_t>(InFunction.GetMinAlignment()), alignof(std::max_align_t)))
	{
		if (Function.ParmsSize <= 0)
		{
			return;
		}
		Memory = ::operator new(static_cast<size_t>(Function.ParmsSize), std::align_val_t(Alignment));
		std::memset(Memory, 0, static_cast<size_t>(Function.ParmsSize));
		Function.InitializeStruct(Memory);
	}

	~FFunctionParameterBlock()
	{
		if (Memory)
		{
			Function.DestroyStruct(Memory);
			::operator delete(Memory, std::align_val_t(Alignment));
		}
	}

	FFunctionParameterBlock(const FFunctionParameterBlock&) = delete;
	FFunctionParameterBlock& operator=(const FFunctionParameterBlock&) = delete;

	void* Get() const { return Memory; }

	/** The value of the parameter named Name (which must exist), typed as T. */
	template <typename T>
	T& Parameter(FName Name) const
	{
		return *Function.FindPropertyByName(Name)->ContainerPtrToValuePtr<T>(Memory);
	}

private:
	const UFunction& Function;
	size_t Alignment;
	void* Memory = nullptr;
};
