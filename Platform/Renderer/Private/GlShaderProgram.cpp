/*
 * Compiles the program that meshes are drawn with from the two GLSL stages below, and offers
 * LinkGlProgram for building a program from other sources. The vertex stage puts vertices into
 * camera-relative space and then clip space, and the fragment stage applies colour, sunlight and
 * fog in that order. Build links the two through LinkGlProgram and then stores the uniform
 * locations that the renderer writes to before drawing. A failed step puts the driver's log in
 * OutError and leaves no shader or program object behind.
 */
#include "GlShaderProgram.h"

#include <string>

namespace
{
	// Positions arrive camera-relative (the mesh transform minus the camera location), so large
	// world coordinates do not cost precision near the camera. Lighting and fog work in world axes.
	const char* const VertexSource = R"(#version 450 core
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec3 InNormal;
layout(location = 2) in vec4 InColor;
// The rows of the instance's matrix; constant identity rows when the mesh is not instanced.
layout(location = 4) in vec4 InInstanceRow0;
layout(location = 5) in vec4 InInstanceRow1;
layout(location = 6) in vec4 InInstanceRow2;
layout(location = 7) in vec4 InInstanceRow3;

uniform mat4 MeshToCamera;
uniform mat4 CameraToClip;

out vec3 CameraRelativePosition;
out vec3 WorldNormal;
out vec4 VertexColor;

void main()
{
	mat4 ToCamera = MeshToCamera * mat4(InInstanceRow0, InInstanceRow1, InInstanceRow2, InInstanceRow3);
	vec4 Position = ToCamera * vec4(InPosition, 1.0);
	CameraRelativePosition = Position.xyz;
	// The cofactor matrix is the inverse transpose times the determinant: normalising removes the
	// size, and the determinant's sign is put back so that mirrored normals still point outward.
	mat3 M = mat3(ToCamera);
	mat3 Cofactor = mat3(cross(M[1], M[2]), cross(M[2], M[0]), cross(M[0], M[1]));
	float Determinant = dot(M[0], Cofactor[0]);
	WorldNormal = Cofactor * InNormal * (Determinant < 0.0 ? -1.0 : 1.0);
	VertexColor = InColor;
	gl_Position = CameraToClip * Position;
}
)";

	// Fog is mixed in after lighting, so the sun does not brighten it. With FogStart 1000 and
	// FogEnd 3000, a fragment at distance 1500 gets weight 500 / 2000 = 0.25. When FogEnd is not
	// beyond FogStart the fog becomes a hard step at FogStart, which avoids dividing by zero. A
	// zero-length normal stays zero instead of becoming NaN, so such a fragment gets ambient light
	// only.
	const char* const FragmentSource = R"(#version 450 core
in vec3 CameraRelativePosition;
in vec3 WorldNormal;
in vec4 VertexColor;

uniform vec4 BaseColor;
uniform bool bLit;
uniform bool bUseVertexColor;
uniform vec3 SunDirection;
uniform vec3 SunColor;
uniform vec3 AmbientColor;
uniform bool bFog;
uniform vec3 FogColor;
uniform float FogStart;
uniform float FogEnd;

out vec4 OutColor;

void main()
{
	vec4 Color = BaseColor;
	if (bUseVertexColor)
	{
		Color *= VertexColor;
	}
	if (bLit)
	{
		float LengthSquared = dot(WorldNormal, WorldNormal);
		vec3 Normal = LengthSquared > 0.0 ? WorldNormal * inversesqrt(LengthSquared) : vec3(0.0);
		// Only two-sided materials show back faces: they are lit from the side seen.
		if (!gl_FrontFacing)
		{
			Normal = -Normal;
		}
		Color.rgb *= AmbientColor + SunColor * max(dot(Normal, -SunDirection), 0.0);
	}
	if (bFog)
	{
		float Distance = length(CameraRelativePosition);
		float Weight = FogEnd > FogStart ? clamp((Distance - FogStart) / (FogEnd - FogStart), 0.0, 1.0) : (Distance >= FogStart ? 1.0 : 0.0);
		Color.rgb = mix(Color.rgb, FogColor, Weight);
	}
	OutColor = vec4(Color.rgb, clamp(Color.a, 0.0, 1.0));
}
)";

	// OutShader receives the new shader object even when compiling fails, so the caller has to
	// delete it in both cases.
	bool CompileShader(GLenum Type, const char* Source, GLuint& OutShader, FString& OutError)
	{
		OutShader = glCreateShader(Type);
		glShaderSource(OutShader, 1, &Source, nullptr);
		glCompileShader(OutShader);
		GLint bCompiled = GL_FALSE;
		glGetShaderiv(OutShader, GL_COMPILE_STATUS, &bCompiled);
		if (bCompiled)
		{
			return true;
		}
		GLint LogLength = 0;
		glGetShaderiv(OutShader, GL_INFO_LOG_LENGTH, &LogLength);
		// GL counts the terminating null in the log length. With no log the buffer still holds one
		// null character, so the message below ends properly.
		std::string Log(LogLength > 0 ? LogLength : 1, '\0');
		glGetShaderInfoLog(OutShader, static_cast<GLsizei>(Log.size()), nullptr, Log.data());
		OutError = FString::Printf(TEXT("%s shader does not compile: %s"), Type == GL_VERTEX_SHADER ? TEXT("Vertex") : TEXT("Fragment"), Log.c_str());
		return false;
	}
}

FGlShaderProgram::~FGlShaderProgram()
{
	if (Program)
	{
		glDeleteProgram(Program);
	}
}

bool LinkGlProgram(const char* VertexSource, const char* FragmentSource, GLuint& OutProgram, FString& OutError)
{
	GLuint VertexShader = 0;
	GLuint FragmentShader = 0;
	// A vertex stage that fails stops the chain here: FragmentShader stays 0 and OutError keeps
	// the vertex log.
	const bool bCompiled = CompileShader(GL_VERTEX_SHADER, VertexSource, VertexShader, OutError) && CompileShader(GL_FRAGMENT_SHADER, FragmentSource, FragmentShader, OutError);
	GLuint Program = 0;
	if (bCompiled)
	{
		Program = glCreateProgram();
		glAttachShader(Program, VertexShader);
		glAttachShader(Program, FragmentShader);
		glLinkProgram(Program);
	}
	// Deleting is right on every path: GL ignores the name 0, and a shader attached to a program
	// is only marked, then freed along with that program.
	glDeleteShader(VertexShader);
	glDeleteShader(FragmentShader);
	if (!bCompiled)
	{
		return false;
	}

	GLint bLinked = GL_FALSE;
	glGetProgramiv(Program, GL_LINK_STATUS, &bLinked);
	if (!bLinked)
	{
		GLint LogLength = 0;
		glGetProgramiv(Program, GL_INFO_LOG_LENGTH, &LogLength);
		std::string Log(LogLength > 0 ? LogLength : 1, '\0');
		glGetProgramInfoLog(Program, static_cast<GLsizei>(Log.size()), nullptr, Log.data());
		OutError = FString::Printf(TEXT("Shader program does not link: %s"), Log.c_str());
		// OutProgram is written only after a successful link, so a caller's handle keeps its value
		// on failure and Build can be tried again.
		glDeleteProgram(Program);
		return false;
	}
	OutProgram = Program;
	return true;
}

bool FGlShaderProgram::Build(FString& OutError)
{
	// A second call keeps the linked program and the locations already looked up.
	if (Program)
	{
		return true;
	}
	if (!LinkGlProgram(VertexSource, FragmentSource, Program, OutError))
	{
		return false;
	}

	// Locations belong to this one linked program, so they are looked up after linking. A name the
	// linker dropped as unused gives -1, which glUniform calls silently ignore.
	CameraToClip = glGetUniformLocation(Program, "CameraToClip");
	SunDirection = glGetUniformLocation(Program, "SunDirection");
	SunColor = glGetUniformLocation(Program, "SunColor");
	AmbientColor = glGetUniformLocation(Program, "AmbientColor");
	bFog = glGetUniformLocation(Program, "bFog");
	FogColor = glGetUniformLocation(Program, "FogColor");
	FogStart = glGetUniformLocation(Program, "FogStart");
	FogEnd = glGetUniformLocation(Program, "FogEnd");
	MeshToCamera = glGetUniformLocation(Program, "MeshToCamera");
	BaseColor = glGetUniformLocation(Program, "BaseColor");
	bLit = glGetUniformLocation(Program, "bLit");
	bUseVertexColor = glGetUniformLocation(Program, "bUseVertexColor");
	return true;
}
