// Two processes that load the same map must build the same roads, bit for bit: replication and
// seeded networks compare their results. The demo map is built as the demo program builds it, and
// everything the roads and junctions generated is hashed into one figure.

#include "Road/KestraneRoad.h"

#include "Common/KestraneChecksum.h"
#include "Components/DecalComponent.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Content/MapLoader.h"
#include "Content/ContentTestFixture.h"
#include "EngineUtils.h"
#include "Junctions/KestraneJunction.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneProfile.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace
{
	/**
	 * The hash of the demo map's roads. A change of the generated geometry changes it: when a fix
	 * changes the geometry on purpose, pin the new figure and give the reason in the commit.
	 */
	constexpr uint32 PinnedDemoHash = 0x8912c951u;

	/** The repository root: the project folder of the shipped content. */
	FString RepositoryDir()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::GetPath(FString(__FILE__)) + TEXT("/../../"));
	}

	/** A float's bits, with -0 taken as +0: the sign of a zero is no geometry, and skipping an identity transform may change it. */
	void AddBits(FKestraneChecksum& Hash, float Value)
	{
		Hash.AddRaw(std::bit_cast<int32>(Value == 0.0f ? 0.0f : Value));
	}

	void AddBits(FKestraneChecksum& Hash, const FVector& Value)
	{
		AddBits(Hash, Value.X);
		AddBits(Hash, Value.Y);
		AddBits(Hash, Value.Z);
	}

	void AddBits(FKestraneChecksum& Hash, const FTransform& Transform)
	{
		const FQuat& Rotation = Transform.GetRotation();
		AddBits(Hash, Rotation.X);
		AddBits(Hash, Rotation.Y);
		AddBits(Hash, Rotation.Z);
		AddBits(Hash, Rotation.W);
		AddBits(Hash, Transform.GetTranslation());
		AddBits(Hash, Transform.GetScale3D());
	}

	/** Every vertex attribute and index of every section, in section order. */
	void AddMesh(FKestraneChecksum& Hash, const UProceduralMeshComponent& Mesh)
	{
		Hash.AddRaw(Mesh.GetNumSections());
		for (int32 SectionIndex = 0; SectionIndex < Mesh.GetNumSections(); ++SectionIndex)
		{
			const FProcMeshSection& Section = *Mesh.GetProcMeshSection(SectionIndex);
			Hash.AddRaw(Section.ProcVertexBuffer.Num());
			for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
			{
				AddBits(Hash, Vertex.Position);
				AddBits(Hash, Vertex.Normal);
				AddBits(Hash, Vertex.Tangent.TangentX);
				Hash.AddRaw(std::bit_cast<uint32>(Vertex.Color));
				AddBits(Hash, Vertex.UV0.X);
				AddBits(Hash, Vertex.UV0.Y);
			}
			Hash.AddRaw(Section.ProcIndexBuffer.Num());
			for (const uint32 Index : Section.ProcIndexBuffer)
			{
				Hash.AddRaw(Index);
			}
			Hash.AddRaw(Section.bEnableCollision ? 1 : 0);
		}
	}

	/** Every instance transform of every component, in list order. */
	void AddInstances(FKestraneChecksum& Hash, const TArray<UHierarchicalInstancedStaticMeshComponent*>& Components)
	{
		Hash.AddRaw(Components.Num());
		for (const UHierarchicalInstancedStaticMeshComponent* Component : Components)
		{
			Hash.AddRaw(Component->GetInstanceCount());
			for (int32 Instance = 0; Instance < Component->GetInstanceCount(); ++Instance)
			{
				FTransform Transform;
				Component->GetInstanceTransform(Instance, Transform);
				AddBits(Hash, Transform);
			}
		}
	}

	/** A junction's surface (none counts as no sections) and its instanced meshes. */
	void AddJunction(FKestraneChecksum& Hash, const AKestraneJunction& Junction)
	{
		Hash.AddRaw(Junction.Surface ? 1 : 0);
		if (Junction.Surface)
		{
			AddMesh(Hash, *Junction.Surface);
		}
		AddInstances(Hash, Junction.Instances);
	}

	/** Chunk meshes, wires, decoration instances and decals of one road, each list in creation order. */
	void AddRoad(FKestraneChecksum& Hash, const AKestraneRoad& Road)
	{
		Hash.AddRaw(Road.Samples.Num());
		for (const TArray<UProceduralMeshComponent*>* Meshes : { &Road.ChunkMeshes, &Road.WireMeshes })
		{
			Hash.AddRaw(Meshes->Num());
			for (const UProceduralMeshComponent* Mesh : *Meshes)
			{
				AddMesh(Hash, *Mesh);
			}
		}
		AddInstances(Hash, Road.DecorationComponents);
		Hash.AddRaw(Road.DecalComponents.Num());
		for (const UDecalComponent* Decal : Road.DecalComponents)
		{
			AddBits(Hash, Decal->GetRelativeTransform());
			AddBits(Hash, Decal->DecalSize);
		}
	}
}

/** A game world whose play has not begun yet. */
class FUnstartedGameWorldTest : public FWorldFixture
{
protected:
	FUnstartedGameWorldTest()
		: FWorldFixture(EWorldType::Game, false)
	{
	}
};

/** The repository as the project folder, and a game world that loads a map before its play begins, as the demo program does. */
class RoadDeterminismTest : public TProjectWorldTest<FUnstartedGameWorldTest>
{
protected:
	FString GetProjectDir() const override { return RepositoryDir(); }

	/** Loads the map, begins play and hashes every road's generated geometry in actor order. */
	uint32 BuildAndHash(const TCHAR* MapPath, int32& OutRoads)
	{
		FString Error;
		EXPECT_TRUE(FMapLoader::LoadMap(World, MapPath, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(Error.IsEmpty()) << TCHAR_TO_UTF8(*Error);
		World->BeginPlay();

		FKestraneChecksum Hash;
		OutRoads = 0;
		for (TActorIterator<AKestraneRoad> It(World); It; ++It)
		{
			AddRoad(Hash, **It);
			++OutRoads;
		}
		for (TActorIterator<AKestraneJunction> It(World); It; ++It)
		{
			AddJunction(Hash, **It);
		}
		return Hash.GetCrc();
	}
};

TEST_F(RoadDeterminismTest, TheDemoMapBuildsThePinnedGeometry)
{
	int32 Roads = 0;
	const uint32 Hash = BuildAndHash(TEXT("/Game/Maps/Demo"), Roads);
	EXPECT_EQ(Roads, 6);
	EXPECT_EQ(Hash, PinnedDemoHash) << "demo map hash " << std::hex << Hash;
}

/** Each input of the path key changes the key, so no change of them can restore stale heights. */
TEST(ComputePathKeyTest, EveryInputChangesTheKey)
{
	struct FCase
	{
		const char* Name;
		std::function<void(AKestraneRoad&, UKestraneProfile&, float& StartHeight, float& EndHeight)> Change;
	};
	const FCase Cases[] = {
		{ "point location", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetLocationAtSplinePoint(1, FVector(1000.0f, 50.0f, 0.0f), ESplineCoordinateSpace::Local); } },
		{ "arrive tangent", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetTangentsAtSplinePoint(1, FVector(500.0f, 200.0f, 0.0f), R.Spline->GetLeaveTangentAtSplinePoint(1, ESplineCoordinateSpace::Local), ESplineCoordinateSpace::Local); } },
		{ "leave tangent", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetTangentsAtSplinePoint(1, R.Spline->GetArriveTangentAtSplinePoint(1, ESplineCoordinateSpace::Local), FVector(500.0f, 200.0f, 0.0f), ESplineCoordinateSpace::Local); } },
		{ "point scale", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetScaleAtSplinePoint(1, FVector(1.0f, 2.0f, 1.0f)); } },
		{ "point type", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetSplinePointType(1, ESplinePointType::Linear); } },
		{ "closed loop", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Spline->SetClosedLoop(true); } },
		{ "actor moved", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.SetActorLocation(FVector(0.0f, 0.0f, 100.0f)); } },
		{ "height mode", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.HeightMode = EKestraneHeightMode::Spline; } },
		{ "height offset", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.HeightOffset = 0.1f; } },
		{ "overridden smoothing", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bOverrideHeightSmoothing = true; } },
		{ "stay above ground", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bStayAboveGround = true; } },
		{ "width multiplier", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.WidthMultiplier = 1.5f; } },
		{ "width from scale", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bWidthFromSplineScale = false; } },
		{ "bridges", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.Bridges = EKestraneBridgeMode::Never; } },
		{ "overridden water level", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bOverrideWaterLevel = true; R.WaterLevel = 300.0f; } },
		{ "start distance", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.StartDistance = 100.0; } },
		{ "end distance", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.EndDistance = 3900.0; } },
		{ "start junction height", [](AKestraneRoad&, UKestraneProfile&, float& Start, float&) { Start = 0.0f; } },
		{ "end junction height", [](AKestraneRoad&, UKestraneProfile&, float&, float& End) { End = 0.0f; } },
		{ "chunk length", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.ChunkLength = 3000.0f; } },
		{ "sample spacing", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.SampleSpacing += 10.0f; } },
		{ "max angle step", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.MaxAngleStep += 1.0f; } },
		{ "max grade", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.MaxGradePercent += 1.0f; } },
		{ "profile smoothing", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.HeightSmoothing += 100.0f; } },
		{ "only downhill", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.bOnlyDownhill = !P.bOnlyDownhill; } },
		{ "banking", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.Banking += 0.5f; } },
		{ "design speed", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.DesignSpeed += 10.0f; } },
		{ "max bank angle", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.MaxBankAngle += 1.0f; } },
		{ "bridge clearance", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.Bridge.MinClearance += 10.0f; } },
		{ "bridge length", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.Bridge.MinLength += 10.0f; } },
		{ "bridge over water", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.Bridge.bOverWater = !P.Bridge.bOverWater; } },
		{ "start cap", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bOverrideEndCaps = true; R.StartCap = EKestraneEndCap::Taper; } },
		{ "end cap", [](AKestraneRoad& R, UKestraneProfile&, float&, float&) { R.bOverrideEndCaps = true; R.EndCap = EKestraneEndCap::Taper; } },
		{ "taper length", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.TaperLength += 100.0f; } },
		{ "total half width", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.VergeWidth += 10.0f; } },
		{ "carriageway half width", [](AKestraneRoad&, UKestraneProfile& P, float&, float&) { P.LaneWidth += 10.0f; P.VergeWidth -= 10.0f; } },
	};

	const auto KeyOf = [](const std::function<void(AKestraneRoad&, UKestraneProfile&, float&, float&)>& Change, const TCHAR* ProfileName = TEXT("PF_KeyTest"))
	{
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>(GetTransientPackage(), UKestraneProfile::StaticClass(), FName(ProfileName));
		Road->Profile = Profile;
		Road->EndDistance = 4000.0;
		float StartHeight = -1.0f;
		float EndHeight = -1.0f;
		if (Change)
		{
			Change(*Road, *Profile, StartHeight, EndHeight);
		}
		const uint32 Key = Road->ComputePathKey(*Profile, StartHeight, EndHeight);
		// Frees the profile's name for the next case.
		Profile->MarkPendingKill();
		return Key;
	};

	const uint32 Baseline = KeyOf(nullptr);
	EXPECT_EQ(KeyOf(nullptr), Baseline) << "the key is not repeatable";
	for (const FCase& Case : Cases)
	{
		EXPECT_NE(KeyOf(Case.Change), Baseline) << Case.Name;
	}
	EXPECT_NE(KeyOf(nullptr, TEXT("PF_KeyTestRenamed")), Baseline) << "profile name";
}
