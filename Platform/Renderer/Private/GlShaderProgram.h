#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "GlApi.h"

/** Compiles and links a program from its two stages; false with the compiler's or linker's log in OutError. Needs a current context. */
bool LinkGlProgram(const char* VertexSource, const char* FragmentSource, GLuint& OutProgram, FString& OutError);

/** The one program every mesh is drawn with, and its uniform locations. */
class FGlShaderProgram
{
public:
	FGlShaderProgram() = default;
	/** Needs the context current. */
	~FGlShaderProgram();
	FGlShaderProgram(const FGlShaderProgram&) = delete;
	FGlShaderProgram& operator=(const FGlShaderProgram&) = delete;

	/** Compiles and links; false with the compiler's log in OutError. */
	bool Build(FString& OutError);
	GLuint GetProgram() const { return Program; }

	// Per frame
	GLint CameraToClip = -1;
	GLint SunDirection = -1;
	GLint SunColor = -1;
	GLint AmbientColor = -1;
	GLint bFog = -1;
	GLint FogColor = -1;
	GLint FogStart = -1;
	GLint FogEnd = -1;
	// Per mesh
	GLint MeshToCamera = -1;
	// Per section
	GLint BaseColor = -1;
	GLint bLit = -1;
	GLint bUseVertexColor = -1;

private:
	GLuint Program = 0;
};
