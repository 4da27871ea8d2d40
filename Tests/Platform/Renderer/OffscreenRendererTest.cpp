/*
 * Draws small scenes into a 64 by 64 image and compares single pixels or covered rectangles with
 * colours and positions worked out by hand. A test fills a scene, the renderer turns it into a
 * pixel array, and Center or FindCoverage reduces that array to something checkable. The fixture
 * tests share one renderer, so its GPU state carries over from test to test, while each of them
 * starts with a fresh scene. Expected colours are computed in linear space and encoded to sRGB
 * last, as the image is.
 */
#include "OffscreenRenderer.h"
#include "RendererScene.h"
#include "RendererTestHelpers.h"
#include "RendererView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RendererTest;

namespace
{
	// Square, so the horizontal and vertical fields of view agree, and even, so ImageSize / 2
	// splits the image into equal halves.
	constexpr int32 ImageSize = 64;
	/** In 8-bit steps: the GPU rounds its sRGB encoding where ToFColor truncates. */
	constexpr int32 ColorTolerance = 2;

	const FLinearColor SkyColor(0.2f, 0.4f, 0.8f);
	const FLinearColor QuadColor(0.9f, 0.5f, 0.1f);

	/** Unit sunlight plus ambient that makes every expected lit value easy to state. */
	FRendererEnvironment MakeEnvironment()
	{
		FRendererEnvironment Environment;
		Environment.SkyColor = SkyColor;
		// The direction the light travels, not the direction to the sun: +X strikes a face whose
		// normal is -X squarely.
		Environment.SunDirection = FVector(1.0f, 0.0f, 0.0f);
		Environment.SunColor = FLinearColor(0.6f, 0.6f, 0.6f);
		Environment.AmbientColor = FLinearColor(0.2f, 0.2f, 0.2f);
		return Environment;
	}

	/** The camera at the origin, looking down +X. */
	FRendererView MakeView(const FRotator& Rotation = FRotator::ZeroRotator)
	{
		FRendererView View;
		View.Rotation = Rotation;
		return View;
	}

	// The pixel to expect for a linear colour. Alpha is forced to 1, so scaling or mixing affects
	// only the three colour channels, and the true argument asks for sRGB encoding.
	FColor Expected(const FLinearColor& Linear)
	{
		return FLinearColor(Linear.R, Linear.G, Linear.B, 1.0f).ToFColor(true);
	}

	// Scales before encoding, because light adds up in linear space: red 0.9 at factor 0.8 becomes
	// 0.72 and only then goes through the sRGB curve. Scaling the 8-bit value would give another
	// colour.
	FColor Scaled(const FLinearColor& Color, float Factor)
	{
		return Expected(FLinearColor(Color.R * Factor, Color.G * Factor, Color.B * Factor));
	}

	// A weight of 0 gives A and 1 gives B. The mix is made in linear space, before encoding.
	FColor Mix(const FLinearColor& A, const FLinearColor& B, float WeightOfB)
	{
		return Expected(FLinearColor(FMath::Lerp(A.R, B.R, WeightOfB), FMath::Lerp(A.G, B.G, WeightOfB), FMath::Lerp(A.B, B.B, WeightOfB)));
	}

	/** The inclusive pixel rectangle of everything that is not sky, or an empty one. */
	struct FCoverage
	{
		// The minima start past the last pixel and the maxima before the first, so the first pixel
		// found sets all four. If none is found, MaxX stays at -1, below MinX at 64, which is what
		// IsEmpty tests.
		int32 MinX = ImageSize;
		int32 MinY = ImageSize;
		int32 MaxX = -1;
		int32 MaxY = -1;
		bool IsEmpty() const { return MaxX < MinX; }
	};

	// Pixels are stored row by row, so (X, Y) is at Y * ImageSize + X. Geometry within the
	// tolerance of the sky colour would count as sky, so a test needs a clearly different colour.
	FCoverage FindCoverage(const TArray<FColor>& Pixels, const FColor& Sky)
	{
		FCoverage Coverage;
		for (int32 Y = 0; Y < ImageSize; ++Y)
		{
			for (int32 X = 0; X < ImageSize; ++X)
			{
				if (!ColorNear(Pixels[Y * ImageSize + X], Sky, ColorTolerance))
				{
					Coverage.MinX = FMath::Min(Coverage.MinX, X);
					Coverage.MinY = FMath::Min(Coverage.MinY, Y);
					Coverage.MaxX = FMath::Max(Coverage.MaxX, X);
					Coverage.MaxY = FMath::Max(Coverage.MaxY, Y);
				}
			}
		}
		return Coverage;
	}
}

// GoogleTest makes a new fixture object for each test, so Scene starts empty, while the static
// Renderer lives from SetUpTestSuite to TearDownTestSuite. A test must therefore leave the
// renderer usable for the next one.
class OffscreenRendererTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		Renderer = new FOffscreenRenderer();
		// The outcome is not checked here; SetUp asks CanEverRender before each test, so a failed
		// start is reported there with its reason.
		Renderer->Initialize();
	}

	static void TearDownTestSuite()
	{
		delete Renderer;
		// The static pointer outlives the object, so it is reset rather than left dangling.
		Renderer = nullptr;
	}

	void SetUp() override
	{
		// CI runs where software rendering works: a machine without it must fail here, loudly.
		ASSERT_TRUE(Renderer->CanEverRender()) << "EGL/OpenGL unavailable: " << ToUtf8(Renderer->GetLastError());
		// Not reached when the check above fails; GoogleTest then skips the test body as well, so
		// no test draws with a dead renderer. Tests that need another light or fog replace this
		// environment.
		Scene.SetEnvironment(MakeEnvironment());
	}

	// The mesh gets a single section, so its material is later changed through section index 0.
	// Without a SetTransform call, Center is the quad's place in the world.
	FRendererMeshHandle AddQuad(const FVector& Center, const FVector& Facing, float HalfSize, const FRendererMaterial& Material)
	{
		const FRendererMeshHandle Handle = Scene.CreateMesh();
		EXPECT_TRUE(Scene.SetSections(Handle, {MakeQuad(Center, Facing, HalfSize, Material)}));
		return Handle;
	}

	TArray<FColor> Render(const FRendererView& View)
	{
		TArray<FColor> Pixels;
		// Non-fatal checks, because the ASSERT macros return without a value and cannot be used in
		// a function that returns an array.
		EXPECT_TRUE(Renderer->Render(Scene, View, ImageSize, ImageSize, Pixels)) << ToUtf8(Renderer->GetLastError());
		EXPECT_EQ(Pixels.Num(), ImageSize * ImageSize);
		// After a failed render the array is filled to full size, so callers can still index a
		// pixel. The test is already marked as failed and goes on without reading out of bounds.
		if (Pixels.Num() != ImageSize * ImageSize)
		{
			Pixels.Init(FColor(), ImageSize * ImageSize);
		}
		return Pixels;
	}

	// An even size has no exact middle pixel. This one is (32, 32), just right of and below the
	// centre, half a pixel off the view axis in each direction.
	static FColor Center(const TArray<FColor>& Pixels)
	{
		return Pixels[(ImageSize / 2) * ImageSize + ImageSize / 2];
	}

	static FOffscreenRenderer* Renderer;
	FRendererScene Scene;
};

FOffscreenRenderer* OffscreenRendererTest::Renderer = nullptr;

TEST_F(OffscreenRendererTest, QuadInFrontShowsItsLitColour)
{
	struct FCase
	{
		const char* Name;
		ERendererShadingModel ShadingModel;
		FVector SunDirection;
		/** Ambient 0.2 plus sun 0.6 times the cosine between the normal and the light. */
		float ExpectedFactor;
	};
	// The quad's normal is -X, so the cosine is the X part of the normalised sun direction. At 0.5
	// the factor is 0.2 + 0.6 * 0.5 = 0.5; at -1 the cosine is held at 0, which leaves the ambient
	// 0.2. The zero vector cannot be normalised and must count as no sun.
	const FCase Cases[] = {
		{"sun straight onto the face", ERendererShadingModel::Lit, FVector(1.0f, 0.0f, 0.0f), 0.8f},
		{"sun at 60 degrees", ERendererShadingModel::Lit, FVector(0.5f, 0.0f, -0.8660254f), 0.5f},
		{"sun length does not matter", ERendererShadingModel::Lit, FVector(7.0f, 0.0f, 0.0f), 0.8f},
		{"sun behind the face: ambient only", ERendererShadingModel::Lit, FVector(-1.0f, 0.0f, 0.0f), 0.2f},
		{"no sun: ambient only", ERendererShadingModel::Lit, FVector::ZeroVector, 0.2f},
		{"unlit ignores the light", ERendererShadingModel::Unlit, FVector(1.0f, 0.0f, 0.0f), 1.0f},
	};
	const FRendererMeshHandle Quad = AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRendererEnvironment Environment = MakeEnvironment();
		Environment.SunDirection = Case.SunDirection;
		Scene.SetEnvironment(Environment);
		// Only the material and the environment change between cases; the geometry from AddQuad is
		// drawn again each time.
		Scene.SetMaterial(Quad, 0, MakeMaterial(QuadColor, Case.ShadingModel));
		const TArray<FColor> Pixels = Render(MakeView());
		EXPECT_TRUE(ColorNear(Center(Pixels), Scaled(QuadColor, Case.ExpectedFactor), ColorTolerance));
		EXPECT_TRUE(ColorNear(Pixels[0], Expected(SkyColor), ColorTolerance)) << "the corner shows the sky";
	}
}

TEST_F(OffscreenRendererTest, NothingBehindTheCameraShows)
{
	// The quad faces +X, towards the camera's position, so culling of back faces cannot be what
	// hides it. Its material names no shading model and is expected to show its plain colour,
	// untouched by the light.
	AddQuad(FVector(-500.0f, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f), 400.0f, MakeMaterial(QuadColor));

	const TArray<FColor> Ahead = Render(MakeView());
	EXPECT_TRUE(FindCoverage(Ahead, Expected(SkyColor)).IsEmpty()) << "the whole image is sky";

	// The same quad does render when the camera turns round.
	EXPECT_TRUE(ColorNear(Center(Render(MakeView(FRotator(0.0f, 180.0f, 0.0f)))), Expected(QuadColor), ColorTolerance));
}

TEST_F(OffscreenRendererTest, ImageIsNeitherMirroredNorUpsideDown)
{
	enum class ERegion
	{
		Right,
		Left,
		Top,
		Bottom
	};
	struct FCase
	{
		const char* Name;
		FRotator CameraRotation;
		FVector QuadCenter;
		FVector QuadFacing;
		ERegion Region;
	};
	// The camera sits at the origin; each quad is 500 cm ahead and 200 cm off to one side.
	const FCase Cases[] = {
		{"+Y looking down +X is right", FRotator(0.0f, 0.0f, 0.0f), FVector(500.0f, 200.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), ERegion::Right},
		{"-Y looking down +X is left", FRotator(0.0f, 0.0f, 0.0f), FVector(500.0f, -200.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), ERegion::Left},
		{"+Z is the top", FRotator(0.0f, 0.0f, 0.0f), FVector(500.0f, 0.0f, 200.0f), FVector(-1.0f, 0.0f, 0.0f), ERegion::Top},
		{"-Z is the bottom", FRotator(0.0f, 0.0f, 0.0f), FVector(500.0f, 0.0f, -200.0f), FVector(-1.0f, 0.0f, 0.0f), ERegion::Bottom},
		{"yaw 90 looks down +Y, so +X is left", FRotator(0.0f, 90.0f, 0.0f), FVector(200.0f, 500.0f, 0.0f), FVector(0.0f, -1.0f, 0.0f), ERegion::Left},
		{"pitch -90 looks down, +X is the top", FRotator(-90.0f, 0.0f, 0.0f), FVector(200.0f, 0.0f, -500.0f), FVector(0.0f, 0.0f, 1.0f), ERegion::Top},
		{"roll 90 tilts right, +Y is the top", FRotator(0.0f, 0.0f, 90.0f), FVector(500.0f, 200.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), ERegion::Top},
	};
	const FRendererMeshHandle Quad = Scene.CreateMesh();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Replaces the previous case's quad, so exactly one is in the scene and the coverage
		// belongs to it alone.
		Scene.SetSections(Quad, {MakeQuad(Case.QuadCenter, Case.QuadFacing, 50.0f, MakeMaterial(QuadColor))});
		const FCoverage Coverage = FindCoverage(Render(MakeView(Case.CameraRotation)), Expected(SkyColor));
		// Must be fatal: an empty rectangle has its minima at 64 and its maxima at -1, which would
		// pass whichever region check follows.
		ASSERT_FALSE(Coverage.IsEmpty());
		// Row 0 is the top of the image. The quad's inner edge is 150 cm off the axis at 500 cm,
		// which is 150 / 500 * 32 = 9.6 pixels from the middle, so edge rounding cannot carry it
		// over the half line.
		const int32 Half = ImageSize / 2;
		switch (Case.Region)
		{
		case ERegion::Right:
			EXPECT_GE(Coverage.MinX, Half);
			break;
		case ERegion::Left:
			EXPECT_LT(Coverage.MaxX, Half);
			break;
		case ERegion::Top:
			EXPECT_LT(Coverage.MaxY, Half);
			break;
		case ERegion::Bottom:
			EXPECT_GE(Coverage.MinY, Half);
			break;
		}
	}
}

TEST_F(OffscreenRendererTest, HorizontalFieldOfViewSetsTheScale)
{
	// A quad 200 cm wide at 500 cm spans 2 * atan(100 / 500) = 22.6 degrees: a fifth of the width at 90 degrees.
	AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	struct FCase
	{
		float FOV;
		float ExpectedWidthFraction;
	};
	// The share of the width is (100 / 500) / tan(FOV / 2). At 90 degrees the tangent is 1, giving
	// 0.2 or 12.8 pixels; at 45 degrees it is 0.414, giving about 0.483 or 30.9 pixels.
	const FCase Cases[] = {{90.0f, 0.2f}, {45.0f, 0.2f / FMath::Tan(FMath::DegreesToRadians(22.5f))}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.FOV);
		FRendererView View = MakeView();
		View.FOV = Case.FOV;
		const FCoverage Coverage = FindCoverage(Render(View), Expected(SkyColor));
		ASSERT_FALSE(Coverage.IsEmpty());
		// Both ends of the rectangle are inclusive, hence the + 1. The ideal widths are not whole
		// pixels, so the tolerance takes up the rounding at the two edges.
		EXPECT_NEAR(Coverage.MaxX - Coverage.MinX + 1, Case.ExpectedWidthFraction * ImageSize, 1.5);
		// Square pixels: the square quad is as tall as it is wide.
		EXPECT_NEAR(Coverage.MaxY - Coverage.MinY, Coverage.MaxX - Coverage.MinX, 1.0);
	}
}

TEST_F(OffscreenRendererTest, ClipPlanesBoundWhatShows)
{
	struct FCase
	{
		const char* Name;
		float Distance;
		float Near;
		// 0 stands for no far plane, so it is not a limit that lies in front of Near. A real far
		// plane before the near one is refused, as BadRequestsFailWithAReason checks.
		float Far;
		bool bVisible;
	};
	const FCase Cases[] = {
		{"nearer than the near plane", 5.0f, 10.0f, 0.0f, false},
		{"just past the near plane", 20.0f, 10.0f, 0.0f, true},
		{"no far plane: very far still shows", 2000000.0f, 10.0f, 0.0f, true},
		{"beyond the far plane", 1000.0f, 10.0f, 500.0f, false},
		{"inside the far plane", 400.0f, 10.0f, 500.0f, true},
	};
	const FRendererMeshHandle Quad = Scene.CreateMesh();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Always a fifth of the image wide, so it covers the centre.
		Scene.SetSections(Quad, {MakeQuad(FVector(Case.Distance, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), Case.Distance * 0.2f, MakeMaterial(QuadColor))});
		FRendererView View = MakeView();
		View.NearClipPlane = Case.Near;
		View.FarClipPlane = Case.Far;
		// The quad is perpendicular to the view axis, so all of it lies at one depth and a clip
		// plane keeps or removes it whole. The centre pixel is therefore enough to tell.
		EXPECT_TRUE(ColorNear(Center(Render(View)), Expected(Case.bVisible ? QuadColor : SkyColor), ColorTolerance));
	}
}

TEST_F(OffscreenRendererTest, FogTintsFarGeometryButNotTheSky)
{
	const FLinearColor FogColor(0.7f, 0.7f, 0.7f);
	struct FCase
	{
		const char* Name;
		float Distance;
		float FogStart;
		float FogEnd;
		// The fog's share of the pixel: (Distance - FogStart) / (FogEnd - FogStart), held between
		// 0 and 1. For the quad at 1500 that is 500 / 2000 = 0.25.
		float ExpectedWeight;
	};
	// In the last two rows start and end coincide, so the usual division would be by zero. The fog
	// is then expected to act as a step: nothing at 800, everything at 1200.
	const FCase Cases[] = {
		{"before the fog starts", 800.0f, 1000.0f, 3000.0f, 0.0f},
		{"half way", 2000.0f, 1000.0f, 3000.0f, 0.5f},
		{"a quarter of the way", 1500.0f, 1000.0f, 3000.0f, 0.25f},
		{"beyond the end", 5000.0f, 1000.0f, 3000.0f, 1.0f},
		{"end at the start: full fog past it", 1200.0f, 1000.0f, 1000.0f, 1.0f},
		{"end at the start: none before it", 800.0f, 1000.0f, 1000.0f, 0.0f},
	};
	const FRendererMeshHandle Quad = Scene.CreateMesh();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRendererEnvironment Environment = MakeEnvironment();
		Environment.bFog = true;
		Environment.FogColor = FogColor;
		Environment.FogStartDistance = Case.FogStart;
		Environment.FogEndDistance = Case.FogEnd;
		Scene.SetEnvironment(Environment);
		Scene.SetSections(Quad, {MakeQuad(FVector(Case.Distance, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), Case.Distance * 0.2f, MakeMaterial(QuadColor))});
		const TArray<FColor> Pixels = Render(MakeView());
		// The centre pixel looks almost straight along the axis, so its distance to the quad is
		// practically Case.Distance, whether measured along the ray or as depth.
		EXPECT_TRUE(ColorNear(Center(Pixels), Mix(QuadColor, FogColor, Case.ExpectedWeight), ColorTolerance));
		// Holds even in the rows with full fog: the background keeps its own colour.
		EXPECT_TRUE(ColorNear(Pixels[0], Expected(SkyColor), ColorTolerance));
	}
}

TEST_F(OffscreenRendererTest, BackFacesAreCulledUnlessTwoSided)
{
	struct FCase
	{
		const char* Name;
		bool bTwoSided;
		FVector Scale;
		bool bCameraAbove;
		/** Of the quad's colour; 0 means the sky shows. */
		float ExpectedFactor;
	};
	// A ground quad facing +Z, lit by a sun shining straight down (ambient 0.2, sun 0.6).
	const FCase Cases[] = {
		{"front face seen from above", false, FVector(1.0f), true, 0.8f},
		{"back face seen from below is culled", false, FVector(1.0f), false, 0.0f},
		{"two-sided back face shows, lit from below", true, FVector(1.0f), false, 0.2f},
		{"two-sided front face is unchanged", true, FVector(1.0f), true, 0.8f},
		{"mirrored in Z: faces down", false, FVector(1.0f, 1.0f, -1.0f), false, 0.2f},
		{"mirrored in Z: culled from above", false, FVector(1.0f, 1.0f, -1.0f), true, 0.0f},
	};
	FRendererEnvironment Environment = MakeEnvironment();
	// The light travels down, so an upward normal gets 0.2 + 0.6 = 0.8 and a downward one only the
	// ambient 0.2. A two-sided back face is lit with its normal turned towards the viewer, which
	// is why it expects 0.2 from below.
	Environment.SunDirection = FVector(0.0f, 0.0f, -1.0f);
	Scene.SetEnvironment(Environment);
	const FRendererMeshHandle Quad = Scene.CreateMesh();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRendererMaterial Material = MakeMaterial(QuadColor, ERendererShadingModel::Lit);
		Material.bTwoSided = Case.bTwoSided;
		Scene.SetSections(Quad, {MakeQuad(FVector::ZeroVector, FVector(0.0f, 0.0f, 1.0f), 100.0f, Material)});
		// The quad lies at Z = 0 in mesh space, so a Z scale of -1 leaves its corners where they
		// were. Only the sign of the scale shows that the front now faces down, and culling has to
		// take it into account as well as lighting.
		Scene.SetTransform(Quad, FTransform(FQuat::Identity, FVector(500.0f, 0.0f, 0.0f), Case.Scale));
		// A pitch of -90 looks straight down from above and 90 straight up from below, so the quad
		// is in the centre of the view either way.
		FRendererView View = MakeView(FRotator(Case.bCameraAbove ? -90.0f : 90.0f, 0.0f, 0.0f));
		View.Location = FVector(500.0f, 0.0f, Case.bCameraAbove ? 500.0f : -500.0f);
		// A factor of 0 means the quad is culled and the sky shows through; Scaled with 0 would
		// ask for black instead.
		const FColor Want = Case.ExpectedFactor > 0.0f ? Scaled(QuadColor, Case.ExpectedFactor) : Expected(SkyColor);
		EXPECT_TRUE(ColorNear(Center(Render(View)), Want, ColorTolerance));
	}
}

TEST_F(OffscreenRendererTest, NonUniformScaleKeepsNormalsPerpendicular)
{
	// A quad leaning back at 45 degrees, stretched 10 times in Z: its surface turns nearly
	// vertical, so it faces the camera (and the sun behind it) almost squarely. Normals
	// transformed like positions would instead tilt towards +Z and catch a tenth of the sun.
	const FRendererMeshHandle Quad = AddQuad(FVector::ZeroVector, FVector(-1.0f, 0.0f, 1.0f).GetSafeNormal(), 100.0f, MakeMaterial(QuadColor, ERendererShadingModel::Lit));
	Scene.SetTransform(Quad, FTransform(FQuat::Identity, FVector(500.0f, 0.0f, 0.0f), FVector(1.0f, 1.0f, 10.0f)));
	// A normal scales by the inverse, so (-1, 0, 1) becomes (-1, 0, 0.1) with length sqrt(1.01).
	// Against the sun that is a cosine of 0.995 and a factor of about 0.80. Scaled like a position
	// it would be (-1, 0, 10), with a cosine of 0.0995 and a factor of only 0.26.
	const float Cosine = 1.0f / FMath::Sqrt(1.01f);
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Scaled(QuadColor, 0.2f + 0.6f * Cosine), ColorTolerance));
}

TEST_F(OffscreenRendererTest, NearerGeometryHidesFartherWhateverTheOrder)
{
	const FLinearColor FarColor(0.1f, 0.8f, 0.2f);
	for (const bool bNearFirst : {true, false})
	{
		SCOPED_TRACE(bNearFirst ? "near quad created first" : "far quad created first");
		// A separate scene for each pass, so that the order of creation is the only difference
		// between them.
		FRendererScene OrderedScene;
		OrderedScene.SetEnvironment(MakeEnvironment());
		// The far quad looks twice as wide, so its rim shows around the near one.
		const auto Add = [&](float Distance, float HalfSize, const FLinearColor& Color)
		{
			OrderedScene.SetSections(OrderedScene.CreateMesh(), {MakeQuad(FVector(Distance, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), HalfSize, MakeMaterial(Color))});
		};
		if (bNearFirst)
		{
			// On screen the near quad reaches 100 / 500 * 32 = 6.4 pixels from the middle and the
			// far one 400 / 1000 * 32 = 12.8. The second check below samples 10 pixels to the
			// right, between the two edges.
			Add(500.0f, 100.0f, QuadColor);
			Add(1000.0f, 400.0f, FarColor);
		}
		else
		{
			Add(1000.0f, 400.0f, FarColor);
			Add(500.0f, 100.0f, QuadColor);
		}
		TArray<FColor> Pixels;
		// Calls the renderer directly because the fixture's Render helper draws Scene, not
		// OrderedScene.
		ASSERT_TRUE(Renderer->Render(OrderedScene, MakeView(), ImageSize, ImageSize, Pixels)) << ToUtf8(Renderer->GetLastError());
		EXPECT_TRUE(ColorNear(Center(Pixels), Expected(QuadColor), ColorTolerance));
		// Beyond the near quad's edge, the far one shows.
		EXPECT_TRUE(ColorNear(Pixels[(ImageSize / 2) * ImageSize + ImageSize / 2 + 10], Expected(FarColor), ColorTolerance));
	}
}

TEST_F(OffscreenRendererTest, TranslucentMeshesBlendFarthestFirst)
{
	const FLinearColor Back(0.0f, 0.6f, 0.0f);
	const FLinearColor Red(0.8f, 0.0f, 0.0f);
	const FLinearColor Blue(0.0f, 0.0f, 0.8f);
	const auto Translucent = [](const FLinearColor& Color, float Opacity)
	{
		FRendererMaterial Material = MakeMaterial(Color);
		Material.BlendMode = ERendererBlendMode::Translucent;
		Material.Opacity = Opacity;
		return Material;
	};
	// Opacity is the share of the upper colour and the rest comes from below. Nested calls
	// therefore start with the farthest surface, innermost.
	const auto Blend = [](const FLinearColor& Over, float Opacity, const FLinearColor& Under)
	{
		return FLinearColor(FMath::Lerp(Under.R, Over.R, Opacity), FMath::Lerp(Under.G, Over.G, Opacity), FMath::Lerp(Under.B, Over.B, Opacity));
	};
	// Created nearest first, so scene order alone would blend them the wrong way round.
	const FRendererMeshHandle Near = AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, Translucent(Red, 0.5f));
	const FRendererMeshHandle Middle = AddQuad(FVector(800.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 160.0f, Translucent(Blue, 0.5f));
	AddQuad(FVector(1000.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 400.0f, MakeMaterial(Back));
	// Fully opaque red behind the opaque quad: if it were drawn without a depth test against that
	// quad, it would replace the green and change the result clearly.
	const FRendererMeshHandle Hidden = AddQuad(FVector(1500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 600.0f, Translucent(Red, 1.0f));

	// Blue over green gives (0, 0.3, 0.4), and red over that gives (0.4, 0.15, 0.2). Blending in
	// the opposite order would end at (0.2, 0.15, 0.4), so the check tells the two orders apart.
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(Blend(Red, 0.5f, Blend(Blue, 0.5f, Back))), ColorTolerance)) << "the opaque quad also hides the translucent one behind it";

	Scene.SetVisible(Middle, false);
	Scene.SetVisible(Hidden, false);
	Scene.SetMaterial(Near, 0, Translucent(Red, 0.25f));
	// With the blue quad gone, a quarter of red over green gives (0.2, 0.45, 0).
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(Blend(Red, 0.25f, Back)), ColorTolerance));
}

TEST_F(OffscreenRendererTest, VertexColourTintsOnlyWhenAsked)
{
	FRendererMaterial Material = MakeMaterial(QuadColor);
	FRendererMeshSection Section = MakeQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, Material);
	for (FRendererVertex& Vertex : Section.Vertices)
	{
		Vertex.Color = FLinearColor(0.5f, 1.0f, 0.0f, 1.0f);
	}
	const FRendererMeshHandle Quad = Scene.CreateMesh();
	Scene.SetSections(Quad, {Section});
	// The vertices already carry their colours here, but the material has not asked for them, so
	// they must have no effect.
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(QuadColor), ColorTolerance));

	Material.bUseVertexColor = true;
	Scene.SetMaterial(Quad, 0, Material);
	// The tint multiplies channel by channel: (0.9 * 0.5, 0.5 * 1, 0.1 * 0) = (0.45, 0.5, 0). Only
	// the material was changed, so the colours come from the sections set earlier.
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(FLinearColor(QuadColor.R * 0.5f, QuadColor.G, 0.0f)), ColorTolerance));
}

TEST_F(OffscreenRendererTest, InstancesDrawInTheMeshTransform)
{
	const FRendererMeshHandle Mesh = AddQuad(FVector::ZeroVector, FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	Scene.SetTransform(Mesh, FTransform(FVector(1000.0f, 0.0f, 0.0f)));
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(QuadColor), ColorTolerance)) << "not instanced: drawn once at the transform";

	// Instance offsets are in mesh space: the mesh's 90-degree roll turns them from Y into Z.
	Scene.SetTransform(Mesh, FTransform(FRotator(0.0f, 0.0f, 90.0f), FVector(1000.0f, 0.0f, 0.0f)));
	Scene.SetInstances(Mesh, {FTransform(FVector(0.0f, 300.0f, 0.0f)), FTransform(FVector(0.0f, -300.0f, 0.0f))});
	const TArray<FColor> Pixels = Render(MakeView());
	const FColor Sky = Expected(SkyColor);
	// Instances replace the single draw at the mesh transform rather than adding to it.
	EXPECT_TRUE(ColorNear(Center(Pixels), Sky, ColorTolerance)) << "nothing at the mesh's own place";
	// An offset of 300 cm at 1000 cm is 0.3 of half the image, or 3/20 of its full size: 9.6
	// pixels. Integer division makes it 9, giving rows 23 and 41. Each quad reaches 3.2 pixels
	// around its centre, so both rows still hit one.
	const int32 Quarter = ImageSize / 2 - ImageSize * 3 / 20;
	const int32 ThreeQuarters = ImageSize / 2 + ImageSize * 3 / 20;
	EXPECT_TRUE(ColorNear(Pixels[Quarter * ImageSize + ImageSize / 2], Expected(QuadColor), ColorTolerance)) << "one instance above";
	EXPECT_TRUE(ColorNear(Pixels[ThreeQuarters * ImageSize + ImageSize / 2], Expected(QuadColor), ColorTolerance)) << "one instance below";

	// An empty list is not the same as never having set one: before SetInstances was called, the
	// mesh was drawn once.
	Scene.SetInstances(Mesh, {});
	EXPECT_TRUE(FindCoverage(Render(MakeView()), Sky).IsEmpty()) << "no instances draw nothing";
}

TEST_F(OffscreenRendererTest, GeometryIsUploadedOncePerChange)
{
	const FLinearColor Green(0.1f, 0.8f, 0.2f);
	const FRendererMeshHandle Quad = AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	Render(MakeView());
	// The renderer is shared with other tests, so the counter may start anywhere and only the
	// difference from this point means anything.
	const int32 Uploads = Renderer->GetGeometryUploadCount();

	Render(MakeView());
	// Moves the quad from 500 to 510 cm, so it still covers the centre pixel read below.
	Scene.SetTransform(Quad, FTransform(FVector(10.0f, 0.0f, 0.0f)));
	Scene.SetMaterial(Quad, 0, MakeMaterial(Green));
	Scene.SetVisible(Quad, true);
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(Green), ColorTolerance));
	EXPECT_EQ(Renderer->GetGeometryUploadCount(), Uploads) << "frames, transforms and materials send no geometry";

	// The new section brings its own material, so the green set above is replaced together with
	// the geometry.
	Scene.SetSections(Quad, {MakeQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor))});
	Render(MakeView());
	// A second frame without changes must not upload again, so the count rises by one and not two.
	Render(MakeView());
	EXPECT_EQ(Renderer->GetGeometryUploadCount(), Uploads + 1);

	// A refused change keeps what was there.
	FRendererMeshSection Broken = MakeQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(Green));
	// The quad has four vertices, so index 4 is one past the end. SetSections has to turn the
	// whole change down, and the green material in it shows whether anything got through.
	Broken.Indices[2] = 4;
	EXPECT_FALSE(Scene.SetSections(Quad, {Broken}));
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(QuadColor), ColorTolerance));
	EXPECT_EQ(Renderer->GetGeometryUploadCount(), Uploads + 1);
}

TEST_F(OffscreenRendererTest, DestroyedMeshesAndScenesLeaveNothingBehind)
{
	const FLinearColor Green(0.1f, 0.8f, 0.2f);
	const FRendererMeshHandle Quad = AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	Render(MakeView());
	Scene.DestroyMesh(Quad);
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(SkyColor), ColorTolerance));

	// The slot's next mesh has an empty geometry until given its own, never the old copy.
	const FRendererMeshHandle Reused = Scene.CreateMesh();
	// Fatal, because the check below means something only if the slot is really used again. The
	// renderer may still hold geometry for that slot and must not draw it for the new mesh.
	ASSERT_EQ(Reused.Index, Quad.Index);
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(SkyColor), ColorTolerance));

	// A new scene in place of a destroyed one (same slots, same generations) starts afresh too.
	for (const FLinearColor& Color : {QuadColor, Green})
	{
		// Freed at the end of each pass, so the second scene may land at the first one's address
		// with an equal mesh handle. Neither is enough to recognise uploaded geometry, and the
		// change of colour shows which scene was drawn.
		auto Temporary = std::make_unique<FRendererScene>();
		Temporary->SetEnvironment(MakeEnvironment());
		Temporary->SetSections(Temporary->CreateMesh(), {MakeQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(Color))});
		TArray<FColor> Pixels;
		ASSERT_TRUE(Renderer->Render(*Temporary, MakeView(), ImageSize, ImageSize, Pixels));
		EXPECT_TRUE(ColorNear(Center(Pixels), Expected(Color), ColorTolerance));
	}
}

TEST_F(OffscreenRendererTest, RenderersShareTheDisplay)
{
	AddQuad(FVector(500.0f, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f), 100.0f, MakeMaterial(QuadColor));
	{
		FOffscreenRenderer Second;
		ASSERT_TRUE(Second.Initialize(1)) << ToUtf8(Second.GetLastError());
		TArray<FColor> Pixels;
		ASSERT_TRUE(Second.Render(Scene, MakeView(), ImageSize, ImageSize, Pixels));
		EXPECT_TRUE(ColorNear(Center(Pixels), Expected(QuadColor), ColorTolerance));
		// The shared renderer draws straight after Second while both are alive, so each has to
		// cope with the other having used the GPU in between.
		EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(QuadColor), ColorTolerance)) << "both renderers draw the same scene";
	}
	// Second was destroyed at the end of the block, and its cleanup must not take away anything
	// the first still needs.
	EXPECT_TRUE(ColorNear(Center(Render(MakeView())), Expected(QuadColor), ColorTolerance)) << "the first renderer outlives the second";
}

TEST_F(OffscreenRendererTest, BadRequestsFailWithAReason)
{
	struct FCase
	{
		const char* Name;
		int32 Width;
		int32 Height;
		float FOV;
		float Near;
		float Far;
	};
	// Each row spoils one value and keeps the others valid. The angles 0 and 180 are the ends of
	// the range: the projection divides by tan(FOV / 2), which is 0 at the first and has no finite
	// value at the second.
	const FCase Cases[] = {
		{"zero width", 0, 16, 90.0f, 10.0f, 0.0f},
		{"negative height", 16, -1, 90.0f, 10.0f, 0.0f},
		{"beyond the GPU's limit", 1 << 20, 16, 90.0f, 10.0f, 0.0f},
		{"zero field of view", 16, 16, 0.0f, 10.0f, 0.0f},
		{"180 degree field of view", 16, 16, 180.0f, 10.0f, 0.0f},
		{"zero near plane", 16, 16, 90.0f, 0.0f, 0.0f},
		{"far plane before the near one", 16, 16, 90.0f, 10.0f, 5.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRendererView View = MakeView();
		View.FOV = Case.FOV;
		View.NearClipPlane = Case.Near;
		View.FarClipPlane = Case.Far;
		// Starts with one pixel, so a count of 0 afterwards proves that a failed render empties
		// the output instead of leaving old contents behind.
		TArray<FColor> Pixels = {FColor::Red};
		EXPECT_FALSE(Renderer->Render(Scene, View, Case.Width, Case.Height, Pixels));
		EXPECT_EQ(Pixels.Num(), 0);
		EXPECT_FALSE(Renderer->GetLastError().IsEmpty());
	}
	// The renderer still works afterwards.
	EXPECT_EQ(Render(MakeView()).Num(), ImageSize * ImageSize);
}

// A plain TEST rather than a fixture test, since SetUp insists on a renderer that works and this
// one is deliberately never initialised.
TEST(OffscreenRendererUninitialisedTest, RenderFailsWithoutInitialize)
{
	FOffscreenRenderer Renderer;
	FRendererScene Scene;
	TArray<FColor> Pixels;
	EXPECT_FALSE(Renderer.CanEverRender());
	EXPECT_FALSE(Renderer.Render(Scene, FRendererView(), 16, 16, Pixels));
	// The message has to name the call that was left out, so the text itself is part of what
	// callers can rely on.
	EXPECT_TRUE(Renderer.GetLastError().Contains(TEXT("Initialize")));
}
