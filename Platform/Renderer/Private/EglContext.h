#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** An OpenGL 4.5 core context with no surface, on the process's one EGL display. */
class FEglContext
{
public:
	FEglContext() = default;
	/** Destroys the context; the display stays open (see OpenDisplay). */
	~FEglContext();
	FEglContext(const FEglContext&) = delete;
	FEglContext& operator=(const FEglContext&) = delete;

	/** False with the reason (every display tried and why it failed) in OutError. */
	bool Create(FString& OutError);
	bool MakeCurrent(FString& OutError);
	bool IsCreated() const { return Context != nullptr; }

private:
	/**
	 * Opens and initialises the display once per process and keeps it: terminating it would cut
	 * off other renderers sharing it, and Mesa's driver leaks when unloaded mid-process.
	 */
	static void* OpenDisplay(FString& OutError);

	void* Display = nullptr;
	void* Context = nullptr;
};
