// AKestraneRoad::BuildChunks: the path cut into chunks, each a surface and a marking component; the
// road's entry points of the surface stages (KestraneSurface.h).

#include "Road/KestraneRoad.h"

#include "Components/StaticMeshComponent.h"
#include "ProceduralMeshComponent.h"
#include "Road/KestraneBuildChecks.h"
#include "Road/KestraneChunkGeometry.h"
#include "Road/KestraneCrossSection.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneSurface.h"

using namespace KestraneChunk;

namespace
{
	/** Markings stop this far beyond a junction's crosswalk, leaving room for its stop line, cm. */
	constexpr float CrosswalkMarkingGap = 220.0f;

	/** How far the markings stay away from a junction end: clear of its crosswalk and stop line, when the profile draws crosswalks. */
	double CrosswalkClearance(const UKestraneProfile& Profile, bool bJunction)
	{
		return (Profile.bCrosswalks && bJunction) ? Profile.CrosswalkWidth + CrosswalkMarkingGap : 0.0;
	}

	/** Shows the baked static meshes instead of chunks; true when at least one was made. */
	bool BuildBakedComponents(AKestraneRoad& Road)
	{
		bool bMadeAny = false;
		for (UStaticMesh* Mesh : Road.BakedMeshes)
		{
			if (!Mesh)
			{
				continue;
			}
			UStaticMeshComponent* const Component = NewObject<UStaticMeshComponent>(&Road, NAME_None, RF_Transient);
			Component->SetStaticMesh(Mesh);
			Component->SetupAttachment(Road.GetRootComponent());
			Component->SetCollisionProfileName(GetCollisionProfileName(Road.bCollision));
			Component->RegisterComponent();
			Road.BakedComponents.Add(Component);
			bMadeAny = true;
		}
		return bMadeAny;
	}

	/** Turns one chunk builder into a component of the road (none without triangles) and counts its triangles. */
	void AddChunkComponent(AKestraneRoad& Road, FKestraneMeshBuilder& Builder, bool bMarkings)
	{
		const int32 Triangles = Builder.GetTriangleCount();
		const bool bRoadCollision = Road.bCollision;
		const float CullDistance = Road.MarkingCullDistance;
		UProceduralMeshComponent* const Component = Builder.CreateMeshComponent(Road, bMarkings ? false : bRoadCollision,
			[bMarkings, bRoadCollision, CullDistance](UProceduralMeshComponent& Mesh)
			{
				// Every generated component takes the road's profile; markings then switch collision off.
				Mesh.SetCollisionProfileName(GetCollisionProfileName(bRoadCollision));
				if (bMarkings)
				{
					Mesh.SetCollisionEnabled(ECollisionEnabled::NoCollision);
					Mesh.SetCastShadow(false);
					Mesh.SetCullDistance(CullDistance);
				}
			});
		if (Component)
		{
			Road.ChunkMeshes.Add(Component);
			Road.TriangleCount += Triangles;
		}
	}
}

void AKestraneRoad::BuildChunks(const UKestraneProfile& ActiveProfile)
{
	TriangleCount = 0;
	if (BuildBakedComponents(*this) || Samples.Num() < 2)
	{
		return;
	}

	TArray<FKestraneMarking> Markings;
	if (bLaneMarkings)
	{
		ActiveProfile.GetMarkings(Markings);
	}

	TArray<double> Breaks;
	Breaks.Reserve(ChunkBreaks.Num() + 2);
	Breaks.Add(Samples[0].Distance);
	Breaks.Append(ChunkBreaks);
	Breaks.Add(Samples.Last().Distance);

	// Only free ends of open splines get caps: the shape is Flat at a junction or on a closed loop.
	const bool bRoundedStart = GetEndCapShape(true, ActiveProfile) == EKestraneEndCap::Rounded;
	const bool bRoundedEnd = GetEndCapShape(false, ActiveProfile) == EKestraneEndCap::Rounded;
	const double MarkingStart = StartDistance + CrosswalkClearance(ActiveProfile, StartJunction != nullptr);
	const double MarkingEnd = EndDistance - CrosswalkClearance(ActiveProfile, EndJunction != nullptr);

	// One pair of builders for all chunks: each chunk's sections reuse the storage of the last's.
	FKestraneMeshBuilder Surface;
	FKestraneMeshBuilder Lines;
	const int32 NumChunks = Breaks.Num() - 1;
	for (int32 Chunk = 0; Chunk < NumChunks; ++Chunk)
	{
		const int32 First = FindNearestSample(Samples, Breaks[Chunk]);
		const int32 Last = FindNearestSample(Samples, Breaks[Chunk + 1]);
		if (First >= Last)
		{
			continue;
		}

		const bool bStartCap = bRoundedStart && Chunk == 0;
		const bool bEndCap = bRoundedEnd && Chunk == NumChunks - 1;
		if (!Budget.Reserve(EKestraneBudget::Triangles, KestraneBuildChecks::EstimateChunkTriangles(Samples, First, Last, CrossSection, Markings, ActiveProfile, (bStartCap ? 1 : 0) + (bEndCap ? 1 : 0))))
		{
			break;
		}

		Surface.Reset();
		BuildChunkSurface(Samples, First, Last, bStartCap, bEndCap, Surface);
		BuildChunkExtrusions(Samples, ActiveProfile, First, Last, Surface);

		Lines.Reset();
		BuildMarkings(Samples, First, Last, StartDistance, CrossSection, Markings, Lines, MarkingStart, MarkingEnd);

		AddChunkComponent(*this, Surface, false);
		AddChunkComponent(*this, Lines, true);
	}
}

FKestraneSurfaceInputs AKestraneRoad::GetSurfaceInputs(const UKestraneProfile& ActiveProfile) const
{
	return FKestraneSurfaceInputs{ CrossSection, ActiveProfile, SurfaceMaterialOverride, bCollision,
		StartJunction != nullptr, EndJunction != nullptr, StartDistance, EndDistance };
}

void AKestraneRoad::BuildChunkSurface(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, bool bStartCap, bool bEndCap, FKestraneMeshBuilder& Builder) const
{
	KestraneSurface::BuildChunkSurface(GetSurfaceInputs(ProfileOrFallback(Profile)), PathSamples, First, Last, bStartCap, bEndCap, Builder);
}

void AKestraneRoad::BuildRoundedCap(const FKestranePathSample& Sample, bool bStart, FKestraneMeshBuilder& Builder) const
{
	KestraneSurface::BuildRoundedCap(GetSurfaceInputs(ProfileOrFallback(Profile)), Sample, bStart, Builder);
}

void AKestraneRoad::BuildEdgeBlend(const TArray<FKestranePathSample>& PathSamples, int32 First, int32 Last, FKestraneMeshBuilder& Builder) const
{
	KestraneSurface::BuildEdgeBlend(GetSurfaceInputs(ProfileOrFallback(Profile)), PathSamples, First, Last, Builder);
}
