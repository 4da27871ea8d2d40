/*
 * Renders a scene into an array of colours with an OpenGL context of its own. Initialize must
 * succeed first: it creates the context, builds the programs and sets GL state that later renders
 * rely on. Render then checks its input, makes the context current, brings the GPU copies of the
 * scene's meshes up to date, and draws opaque sections, translucent sections and the overlay
 * before reading the image back. The copies are kept per scene between renders and compared by
 * generation and revision, so unchanged meshes are not uploaded again.
 */
#include "OffscreenRenderer.h"

#include "EglContext.h"
#include "GlCanvasPass.h"
#include "GlApi.h"
#include "GlMesh.h"
#include "GlRenderTarget.h"
#include "GlShaderProgram.h"
#include "Math/Matrix.h"
#include "RendererScene.h"
#include "RendererView.h"
#include "ViewProjection.h"

namespace
{
	/** The GPU copies of one scene's meshes, by scene slot. */
	struct FSceneCache
	{
		// Watches the scene's life token without keeping it alive. Comparing tokens rather than
		// addresses means a new scene placed where an old one was does not inherit its meshes.
		std::weak_ptr<const int32> Scene;
		// Indexed like the scene's own Meshes array, so one index serves both.
		TArray<FGlMesh> Meshes;
	};

	/** One section to draw in the translucent pass, with its mesh's distance for ordering. */
	struct FTranslucentDraw
	{
		int32 MeshIndex = 0;
		int32 SectionIndex = 0;
		float DistanceSquared = 0.0f;
	};
}

struct FOffscreenRenderer::FImpl
{
	// Has to stay the first member: members are destroyed in reverse order, and the GL objects
	// below need the context to outlive them.
	FEglContext Context;
	// GL objects below are freed by their destructors, which run before the context's.
	FGlShaderProgram Program;
	FGlCanvasPass CanvasPass;
	FGlRenderTarget Target;
	TArray<FSceneCache> Caches;
	int32 Samples = 1;
	int32 MaxImageSize = 0;
	bool bInitialized = false;
	// Counts geometry uploads over all scenes and is not reset when a scene goes away.
	int32 GeometryUploads = 0;
	FString LastError;
	/** Why Initialize failed, repeated by every Render that follows. */
	FString InitializeError;

	~FImpl()
	{
		// The members' destructors free their GL objects in this context (the context itself
		// goes last). Should it fail to become current, those calls do nothing and destroying
		// the context frees what it owns.
		FString Ignored;
		Context.MakeCurrent(Ignored);
	}

	FSceneCache& FindCache(const FRendererScene& Scene);
	void SyncMeshes(const FRendererScene& Scene, FSceneCache& Cache);
	void DrawSection(const FRendererScene::FMesh& Mesh, const FGlMesh& GpuMesh, int32 SectionIndex) const;
	bool Render(const FRendererScene& Scene, const FRendererView& View, int32 Width, int32 Height, TArray<FColor>& OutPixels, const FRendererCanvas* Overlay);
};

FOffscreenRenderer::FOffscreenRenderer()
	: Impl(std::make_unique<FImpl>())
{
}

FOffscreenRenderer::~FOffscreenRenderer() = default;

bool FOffscreenRenderer::Initialize(int32 MsaaSamples)
{
	if (Impl->bInitialized)
	{
		return true;
	}
	// The order matters, since both programs need the context that Create opens. The first failure
	// stops the chain, so LastError holds that step's reason.
	if (!Impl->Context.Create(Impl->LastError) || !Impl->Program.Build(Impl->LastError) || !Impl->CanvasPass.Build(Impl->LastError))
	{
		Impl->InitializeError = Impl->LastError;
		return false;
	}

	GLint MaxSamples = 1;
	glGetIntegerv(GL_MAX_SAMPLES, &MaxSamples);
	// A request for 8 samples on a GPU that allows 4 gives 4, and a request for 0 gives 1.
	Impl->Samples = FMath::Clamp(MsaaSamples, 1, FMath::Max(MaxSamples, 1));
	GLint MaxRenderbufferSize = 0;
	GLint MaxViewport[2] = {0, 0};
	glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &MaxRenderbufferSize);
	glGetIntegerv(GL_MAX_VIEWPORT_DIMS, MaxViewport);
	// An image must fit both the renderbuffer and the viewport. Limits of 16384 for the
	// renderbuffer and 32768 x 32768 for the viewport give 16384.
	Impl->MaxImageSize = FMath::Min3(MaxRenderbufferSize, MaxViewport[0], MaxViewport[1]);

	// Fixed state of every render: reversed depth in [0, 1], linear blending into sRGB targets,
	// counter-clockwise front faces (see FRendererMeshSection::Indices).
	glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
	glEnable(GL_FRAMEBUFFER_SRGB);
	glEnable(GL_DEPTH_TEST);
	// With reversed depth the nearer fragment has the larger value, so GREATER passes it and the
	// buffer is cleared to 0, the farthest depth. These two settings and the projection must
	// change together.
	glDepthFunc(GL_GREATER);
	glClearDepth(0.0);
	glCullFace(GL_BACK);
	// Colour is blended by source alpha, while the zero and one factors leave the alpha already in
	// the target as it is.
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
	FGlMesh::SetIdentityInstanceRows();

	// Picks up an error left by the set-up calls above, so that it is not blamed on the first
	// render.
	const GLenum Error = glGetError();
	if (Error != GL_NO_ERROR)
	{
		Impl->LastError = Impl->InitializeError = FString::Printf(TEXT("OpenGL set-up failed (GL error 0x%04x)"), Error);
		return false;
	}
	Impl->bInitialized = true;
	return true;
}

bool FOffscreenRenderer::CanEverRender() const
{
	return Impl->bInitialized;
}

const FString& FOffscreenRenderer::GetLastError() const
{
	return Impl->LastError;
}

int32 FOffscreenRenderer::GetGeometryUploadCount() const
{
	return Impl->GeometryUploads;
}

bool FOffscreenRenderer::Render(const FRendererScene& Scene, const FRendererView& View, int32 Width, int32 Height, TArray<FColor>& OutPixels, const FRendererCanvas* Overlay)
{
	// Emptied before any check, so a failing render cannot leave the previous image in the
	// caller's array.
	OutPixels.Reset();
	return Impl->Render(Scene, View, Width, Height, OutPixels, Overlay);
}

// Needs the context current, because dropping a cache deletes its GL objects. The returned
// reference points into Caches, so it holds only until the array next changes.
FSceneCache& FOffscreenRenderer::FImpl::FindCache(const FRendererScene& Scene)
{
	// Scenes that have gone since the last render take their GPU copies with them.
	for (int32 Index = Caches.Num() - 1; Index >= 0; --Index)
	{
		if (Caches[Index].Scene.expired())
		{
			// Walking from the end keeps this removal from shifting entries that are still to be
			// checked.
			Caches.RemoveAt(Index);
		}
	}
	for (FSceneCache& Cache : Caches)
	{
		if (Cache.Scene.lock() == Scene.LifeToken)
		{
			return Cache;
		}
	}
	FSceneCache& Cache = Caches[Caches.AddDefaulted()];
	Cache.Scene = Scene.LifeToken;
	return Cache;
}

// Makes the cache match the scene slot by slot before anything is drawn. The draw code depends on
// this, as it uses the same mesh and section indices for the scene and for the GPU copy.
void FOffscreenRenderer::FImpl::SyncMeshes(const FRendererScene& Scene, FSceneCache& Cache)
{
	Cache.Meshes.SetNum(Scene.Meshes.Num());
	for (int32 Index = 0; Index < Scene.Meshes.Num(); ++Index)
	{
		const FRendererScene::FMesh& Mesh = Scene.Meshes[Index];
		FGlMesh& GpuMesh = Cache.Meshes[Index];
		if (!Mesh.bAlive)
		{
			GpuMesh.Release();
			// Marks the slot as empty, so a later mesh with a nonzero generation counts as new.
			GpuMesh.Generation = 0;
			continue;
		}
		if (GpuMesh.Generation != Mesh.Generation)
		{
			// A new mesh in this slot: nothing of the old copy may be drawn.
			GpuMesh.Release();
			GpuMesh.Generation = Mesh.Generation;
			GpuMesh.GeometryRevision = 0;
			GpuMesh.InstanceRevision = 0;
		}
		// Geometry and instances carry separate revisions, so moving instances does not send the
		// vertices again.
		if (GpuMesh.GeometryRevision != Mesh.GeometryRevision)
		{
			GpuMesh.UploadGeometry(Mesh.Sections);
			GpuMesh.GeometryRevision = Mesh.GeometryRevision;
			++GeometryUploads;
		}
		if (Mesh.bInstanced && GpuMesh.InstanceRevision != Mesh.InstanceRevision)
		{
			GpuMesh.UploadInstances(Mesh.Instances);
			GpuMesh.InstanceRevision = Mesh.InstanceRevision;
		}
	}
}

// Sets the uniforms that differ per section, then draws. The program must be in use and the mesh's
// transform already set by BindMesh.
void FOffscreenRenderer::FImpl::DrawSection(const FRendererScene::FMesh& Mesh, const FGlMesh& GpuMesh, int32 SectionIndex) const
{
	const FRendererMaterial& Material = Mesh.Sections[SectionIndex].Material;
	if (Material.bTwoSided)
	{
		glDisable(GL_CULL_FACE);
	}
	else
	{
		glEnable(GL_CULL_FACE);
	}
	// Opacity counts only for translucent materials; other blend modes send 1.
	glUniform4f(Program.BaseColor, Material.BaseColor.R, Material.BaseColor.G, Material.BaseColor.B, Material.BlendMode == ERendererBlendMode::Translucent ? Material.Opacity : 1.0f);
	glUniform1i(Program.bLit, Material.ShadingModel == ERendererShadingModel::Lit);
	glUniform1i(Program.bUseVertexColor, Material.bUseVertexColor);
	GpuMesh.DrawSection(SectionIndex);
}

bool FOffscreenRenderer::FImpl::Render(const FRendererScene& Scene, const FRendererView& View, int32 Width, int32 Height, TArray<FColor>& OutPixels, const FRendererCanvas* Overlay)
{
	if (!bInitialized)
	{
		LastError = TEXT("Render called before a successful Initialize");
		if (!InitializeError.IsEmpty())
		{
			LastError += TEXT(" (") + InitializeError + TEXT(")");
		}
		return false;
	}
	if (Width < 1 || Height < 1 || Width > MaxImageSize || Height > MaxImageSize)
	{
		LastError = FString::Printf(TEXT("Image size %d x %d is out of range, valid 1..%d each"), Width, Height, MaxImageSize);
		return false;
	}
	FViewProjection Projection;
	// The view is checked first, so a bad one fails before any GL call. Target.Resize comes last
	// because it needs the context current.
	if (!Projection.Build(View, Width, Height, LastError) || !Context.MakeCurrent(LastError) || !Target.Resize(Width, Height, Samples, LastError))
	{
		return false;
	}

	FSceneCache& Cache = FindCache(Scene);
	SyncMeshes(Scene, Cache);

	const FRendererEnvironment& Environment = Scene.GetEnvironment();
	Target.BindForDrawing();
	glClearColor(Environment.SkyColor.R, Environment.SkyColor.G, Environment.SkyColor.B, 1.0f);
	// glClear obeys the depth mask: with writes off, the depth of the previous image would remain.
	glDepthMask(GL_TRUE);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	glUseProgram(Program.GetProgram());
	glUniformMatrix4fv(Program.CameraToClip, 1, GL_TRUE, &Projection.CameraToClip[0][0]);
	const FVector SunDirection = Environment.SunDirection.GetSafeNormal();
	glUniform3f(Program.SunDirection, SunDirection.X, SunDirection.Y, SunDirection.Z);
	glUniform3f(Program.SunColor, Environment.SunColor.R, Environment.SunColor.G, Environment.SunColor.B);
	glUniform3f(Program.AmbientColor, Environment.AmbientColor.R, Environment.AmbientColor.G, Environment.AmbientColor.B);
	glUniform1i(Program.bFog, Environment.bFog);
	glUniform3f(Program.FogColor, Environment.FogColor.R, Environment.FogColor.G, Environment.FogColor.B);
	glUniform1f(Program.FogStart, Environment.FogStartDistance);
	glUniform1f(Program.FogEnd, Environment.FogEndDistance);

	// Reads the GPU copy's instance count, so it is valid only after SyncMeshes. An instanced mesh
	// with no instances draws nothing.
	const auto IsDrawn = [&](int32 MeshIndex)
	{
		const FRendererScene::FMesh& Mesh = Scene.Meshes[MeshIndex];
		const FGlMesh& GpuMesh = Cache.Meshes[MeshIndex];
		return Mesh.bAlive && Mesh.bVisible && !(GpuMesh.IsInstanced() && GpuMesh.GetNumInstances() == 0);
	};
	const auto BindMesh = [&](int32 MeshIndex)
	{
		const FTransform& Transform = Scene.Meshes[MeshIndex].Transform;
		FMatrix MeshToCamera = Transform.ToMatrixWithScale();
		// Row 3 holds the translation. A mesh at X 100050 seen from X 100000 is sent as 50, which
		// keeps the shader's numbers small.
		MeshToCamera.M[3][0] -= View.Location.X;
		MeshToCamera.M[3][1] -= View.Location.Y;
		MeshToCamera.M[3][2] -= View.Location.Z;
		// FMatrix's rows are OpenGL's columns: uploaded as stored, it acts on column vectors.
		glUniformMatrix4fv(Program.MeshToCamera, 1, GL_FALSE, &MeshToCamera.M[0][0]);
		// A mirroring transform turns the winding seen on screen around.
		const FVector Scale = Transform.GetScale3D();
		// A scale of (-1, 1, 1) has product -1 and flips the winding, while (-1, -1, 1) has
		// product 1 and does not. Both cases are set, so nothing carries over from the mesh
		// before.
		glFrontFace(Scale.X * Scale.Y * Scale.Z < 0.0f ? GL_CW : GL_CCW);
	};

	TArray<FTranslucentDraw> TranslucentDraws;
	glDisable(GL_BLEND);
	for (int32 MeshIndex = 0; MeshIndex < Scene.Meshes.Num(); ++MeshIndex)
	{
		if (!IsDrawn(MeshIndex))
		{
			continue;
		}
		const FRendererScene::FMesh& Mesh = Scene.Meshes[MeshIndex];
		// The transform is sent at the first opaque section, so a mesh with only translucent
		// sections costs nothing in this pass.
		bool bBound = false;
		for (int32 SectionIndex = 0; SectionIndex < Mesh.Sections.Num(); ++SectionIndex)
		{
			if (Mesh.Sections[SectionIndex].Indices.Num() == 0)
			{
				continue;
			}
			if (Mesh.Sections[SectionIndex].Material.BlendMode == ERendererBlendMode::Translucent)
			{
				// The distance is taken to the centre of the whole mesh's bounds, so sections of
				// one mesh tie and stay together in section order after the sort. Squared
				// distances sort the same way and need no square root.
				const FVector Center = Mesh.Transform.TransformPosition(Mesh.LocalBounds.GetCenter());
				TranslucentDraws.Add(FTranslucentDraw{MeshIndex, SectionIndex, FVector::DistSquared(Center, View.Location)});
				continue;
			}
			if (!bBound)
			{
				BindMesh(MeshIndex);
				bBound = true;
			}
			DrawSection(Mesh, Cache.Meshes[MeshIndex], SectionIndex);
		}
	}

	if (TranslucentDraws.Num() > 0)
	{
		// Farthest mesh first; ties keep scene order, so the image does not depend on the sort.
		TranslucentDraws.StableSort([](const FTranslucentDraw& A, const FTranslucentDraw& B) { return A.DistanceSquared > B.DistanceSquared; });
		glEnable(GL_BLEND);
		// Translucent surfaces are still tested against the opaque depth, but with writes off they
		// do not hide one another.
		glDepthMask(GL_FALSE);
		int32 BoundMesh = INDEX_NONE;
		for (const FTranslucentDraw& Draw : TranslucentDraws)
		{
			if (Draw.MeshIndex != BoundMesh)
			{
				BindMesh(Draw.MeshIndex);
				BoundMesh = Draw.MeshIndex;
			}
			DrawSection(Scene.Meshes[Draw.MeshIndex], Cache.Meshes[Draw.MeshIndex], Draw.SectionIndex);
		}
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}

	if (Overlay)
	{
		// Drawn before ReadPixels so that the overlay becomes part of the image, and after the
		// translucent pass so that it covers the scene.
		CanvasPass.Draw(*Overlay, Width, Height);
	}

	Target.ReadPixels(OutPixels);
	// Also covers errors from uploading and reading back. The pixels may be incomplete then, so
	// they are thrown away.
	const GLenum Error = glGetError();
	if (Error != GL_NO_ERROR)
	{
		OutPixels.Reset();
		LastError = FString::Printf(TEXT("OpenGL error 0x%04x while rendering %d x %d"), Error, Width, Height);
		return false;
	}
	return true;
}
