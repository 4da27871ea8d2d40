#pragma once

#include "CoreTypes.h"

/**
 * Identifies one binding of a delegate: made new by every Create/Bind/Add, kept by copies of the
 * delegate, so a copy added somewhere can be removed again through the original's handle.
 */
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	/** An invalid handle, equal to every other invalid handle. */
	FDelegateHandle() = default;

	/** A valid handle, different from every handle made before it in this process. */
	explicit FDelegateHandle(EGenerateNewHandleType);

	bool IsValid() const
	{
		return ID != 0;
	}

	void Reset()
	{
		ID = 0;
	}

	bool operator==(const FDelegateHandle& Other) const = default;

private:
	uint64 ID = 0;
};
