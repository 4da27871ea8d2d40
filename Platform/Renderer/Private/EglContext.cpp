/*
 * Opens a display that can render without a window, then creates an OpenGL context on it and makes
 * it current. Create drives the sequence: OpenDisplay tries up to three kinds of display,
 * InitializeDisplay accepts or rejects each, and MakeCurrent binds the finished context to the
 * calling thread. The display is shared through a function-local static, while each object owns
 * just its context. Failures on the way are gathered into one text for the caller.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace
{
	// eglGetError reports the calling thread's latest EGL call and resets the error, so this must
	// run before any other EGL call.
	FString EglErrorText(const TCHAR* What)
	{
		return FString::Printf(TEXT("%s failed (EGL error 0x%04x)"), What, static_cast<uint32>(eglGetError()));
	}

	// Matches whole names in the space-separated list, since a plain substring search would also
	// accept a longer name containing this one. A null list, which eglQueryString returns on
	// failure, contains nothing.
	bool HasExtension(const char* Extensions, const char* Name)
	{
		if (!Extensions)
		{
			return false;
		}
		const SIZE_T NameLength = std::strlen(Name);
		for (const char* Found = std::strstr(Extensions, Name); Found; Found = std::strstr(Found + 1, Name))
		{
			// The comparison with the list's start comes first, so Found[-1] is never read before
			// the string.
			const bool bStartsWord = Found == Extensions || Found[-1] == ' ';
			const bool bEndsWord = Found[NameLength] == ' ' || Found[NameLength] == '\0';
			if (bStartsWord && bEndsWord)
			{
				return true;
			}
		}
		return false;
	}

	/** Initialises Display, or returns false with the reason appended to Errors. */
	bool InitializeDisplay(EGLDisplay Display, const TCHAR* Name, FString& Errors)
	{
		if (Display == EGL_NO_DISPLAY)
		{
			Errors += FString::Printf(TEXT("%s: no display; "), Name);
			return false;
		}
		EGLint Major = 0;
		EGLint Minor = 0;
		if (!eglInitialize(Display, &Major, &Minor))
		{
			Errors += FString::Printf(TEXT("%s: %s; "), Name, *EglErrorText(TEXT("eglInitialize")));
			return false;
		}
		// Contexts are made without a config and used without a surface: render targets are framebuffer objects.
		const char* Extensions = eglQueryString(Display, EGL_EXTENSIONS);
		if (!HasExtension(Extensions, "EGL_KHR_surfaceless_context") || !HasExtension(Extensions, "EGL_KHR_no_config_context"))
		{
			Errors += FString::Printf(TEXT("%s: lacks EGL_KHR_surfaceless_context or EGL_KHR_no_config_context; "), Name);
			// This display was initialised above but is being rejected, so its resources are
			// released before the caller tries another.
			eglTerminate(Display);
			return false;
		}
		return true;
	}
}

FEglContext::~FEglContext()
{
	if (Context)
	{
		// EGL only marks a context for deletion while it is current, so it is unbound first for
		// the destruction to take effect now.
		if (eglGetCurrentContext() == Context)
		{
			eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		}
		eglDestroyContext(Display, Context);
	}
}

void* FEglContext::OpenDisplay(FString& OutError)
{
	// Only a success is stored. After a failure the next call tries every route again.
	static EGLDisplay OpenedDisplay = EGL_NO_DISPLAY;
	if (OpenedDisplay != EGL_NO_DISPLAY)
	{
		return OpenedDisplay;
	}

	FString Errors;
	// Querying without a display yields the client extensions, which tell what can be asked for
	// before any display exists.
	const char* ClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
	// eglGetProcAddress may return a pointer even for an unsupported function, so the extension
	// list is checked as well before it is used.
	const auto GetPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));

	if (GetPlatformDisplay && HasExtension(ClientExtensions, "EGL_MESA_platform_surfaceless"))
	{
		const EGLDisplay Display = GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
		if (InitializeDisplay(Display, TEXT("surfaceless platform"), Errors))
		{
			return OpenedDisplay = Display;
		}
	}
	else
	{
		Errors += TEXT("surfaceless platform: not offered; ");
	}

	const auto QueryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
	if (GetPlatformDisplay && QueryDevices && HasExtension(ClientExtensions, "EGL_EXT_platform_device"))
	{
		EGLDeviceEXT Device = nullptr;
		EGLint NumDevices = 0;
		// Asks for at most one device, so just the first one reported is tried.
		if (QueryDevices(1, &Device, &NumDevices) && NumDevices > 0)
		{
			const EGLDisplay Display = GetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, Device, nullptr);
			if (InitializeDisplay(Display, TEXT("device platform"), Errors))
			{
				return OpenedDisplay = Display;
			}
		}
		else
		{
			Errors += TEXT("device platform: no device; ");
		}
	}
	else
	{
		Errors += TEXT("device platform: not offered; ");
	}

	const EGLDisplay Display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
	if (InitializeDisplay(Display, TEXT("default display"), Errors))
	{
		return OpenedDisplay = Display;
	}

	// Each failed route appended an entry ending in "; ", so there is always a two-character tail
	// to cut.
	OutError = TEXT("No EGL display could be opened: ") + Errors.LeftChop(2);
	return nullptr;
}

bool FEglContext::Create(FString& OutError)
{
	if (Context)
	{
		return true;
	}
	Display = OpenDisplay(OutError);
	if (!Display)
	{
		return false;
	}
	// The bound API is per-thread state and starts as OpenGL ES. Without this call
	// eglCreateContext would not make a desktop OpenGL context.
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		OutError = EglErrorText(TEXT("eglBindAPI(EGL_OPENGL_API)"));
		return false;
	}
	const EGLint Attributes[] = {
		EGL_CONTEXT_MAJOR_VERSION, 4,
		EGL_CONTEXT_MINOR_VERSION, 5,
		EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
		EGL_NONE,
	};
	Context = eglCreateContext(Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, Attributes);
	if (Context == EGL_NO_CONTEXT)
	{
		Context = nullptr;
		OutError = EglErrorText(TEXT("eglCreateContext (OpenGL 4.5 core)"));
		return false;
	}
	return MakeCurrent(OutError);
}

bool FEglContext::MakeCurrent(FString& OutError)
{
	if (!Context)
	{
		OutError = TEXT("No OpenGL context");
		return false;
	}
	if (eglGetCurrentContext() == Context)
	{
		return true;
	}
	// Passing no surfaces is valid only because InitializeDisplay insisted on
	// EGL_KHR_surfaceless_context.
	if (!eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context))
	{
		OutError = EglErrorText(TEXT("eglMakeCurrent"));
		return false;
	}
	return true;
}
