/*
 * Gathers triangle geometry into sections, one per pair of material and collision flag, and turns
 * them into a single procedural mesh component. GetSection finds or adds a section, and Reset
 * empties the sections into a spare list that GetSection draws on, so their array memory is
 * reused. CreateMeshComponent first moves the stored geometry in place into the space of the
 * owner's root, so the builder needs a Reset and a refill before it builds again.
 */
#include "Road/KestraneMeshBuilder.h"

#include "GameFramework/Actor.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** A normal with every component at most this large has no direction. */
	constexpr float NearlyZero = 1.e-4f;
}

// Grows to at least double the current count, so many small additions do not each reallocate: 1000
// vertices in a full array plus 10 more reserve 2000. Only the capacity of Vertices is tested, so
// the other vertex arrays must grow in step with it. Negative counts act as zero.
void FKestraneMeshSection::ReserveMore(int32 MoreVertices, int32 MoreIndices)
{
	const int32 NeededVertices = Vertices.Num() + FMath::Max(MoreVertices, 0);
	if (NeededVertices > Vertices.Max())
	{
		const int32 Room = FMath::Max(NeededVertices, 2 * Vertices.Num());
		Vertices.Reserve(Room);
		Normals.Reserve(Room);
		UV0.Reserve(Room);
		Tangents.Reserve(Room);
		Colours.Reserve(Room);
	}
	const int32 NeededIndices = Triangles.Num() + FMath::Max(MoreIndices, 0);
	if (NeededIndices > Triangles.Max())
	{
		Triangles.Reserve(FMath::Max(NeededIndices, 2 * Triangles.Num()));
	}
}

void FKestraneMeshSection::RecomputeNormals(int32 FirstVertex, int32 FirstIndex)
{
	const int32 NumVertices = Normals.Num();
	for (int32 Vertex = FMath::Max(FirstVertex, 0); Vertex < NumVertices; ++Vertex)
	{
		Normals[Vertex] = FVector::ZeroVector;
	}

	const int32 NumIndices = Triangles.Num();
	for (int32 Index = FMath::Max(FirstIndex, 0); Index + 2 < NumIndices; Index += 3)
	{
		const int32 Corners[3] = { Triangles[Index], Triangles[Index + 1], Triangles[Index + 2] };
		// Winding decides the side: corners (0,0,0), (0,1,0), (1,0,0) give (0,0,1), facing up, and
		// swapping the last two turns it down.
		const FVector& P0 = Vertices[Corners[0]];
		// Unnormalised on purpose: its length is twice the area, so larger triangles weigh more.
		const FVector Face = (Vertices[Corners[2]] - P0) ^ (Vertices[Corners[1]] - P0);
		for (const int32 Corner : Corners)
		{
			// Earlier vertices were not zeroed above, so adding to them would distort finished
			// normals.
			if (Corner >= FirstVertex)
			{
				Normals[Corner] += Face;
			}
		}
	}

	for (int32 Vertex = FMath::Max(FirstVertex, 0); Vertex < NumVertices; ++Vertex)
	{
		FVector& Normal = Normals[Vertex];
		// Vertices without triangles, or whose faces cancel out, point up.
		Normal = Normal.IsNearlyZero(NearlyZero) ? FVector::UpVector : Normal.GetSafeNormal();
	}
}

// Do not hold the returned reference across another GetSection or a Reset, since adding a section
// may move the others.
FKestraneMeshSection& FKestraneMeshBuilder::GetSection(UMaterialInterface* Material, bool bCollision)
{
	for (FKestraneMeshSection& Section : Sections)
	{
		if (Section.Material == Material && Section.bCollision == bCollision)
		{
			return Section;
		}
	}
	FKestraneMeshSection NewSection;
	if (Spare.Num() > 0)
	{
		NewSection = Spare.Pop(false);
	}
	// A spare section still carries its former key, so both fields are set again.
	NewSection.Material = Material;
	NewSection.bCollision = bCollision;
	return Sections[Sections.Add(MoveTemp(NewSection))];
}

void FKestraneMeshBuilder::Reset()
{
	for (FKestraneMeshSection& Section : Sections)
	{
		Section.Vertices.Reset();
		Section.Normals.Reset();
		Section.UV0.Reset();
		Section.Tangents.Reset();
		Section.Colours.Reset();
		Section.Triangles.Reset();
		Spare.Add(MoveTemp(Section));
	}
	Sections.Reset();
}

int32 FKestraneMeshBuilder::GetTriangleCount() const
{
	int32 Count = 0;
	for (const FKestraneMeshSection& Section : Sections)
	{
		Count += Section.NumTriangles();
	}
	return Count;
}

void FKestraneMeshBuilder::ToLocalSpace(const FTransform& Transform)
{
	const FQuat& Rotation = Transform.GetRotation();
	const FVector& Scale = Transform.GetScale3D();
	// With translation alone, normals and tangents stay as they are.
	if (Rotation.X == 0.0f && Rotation.Y == 0.0f && Rotation.Z == 0.0f && Rotation.W == 1.0f && Scale.X == 1.0f && Scale.Y == 1.0f && Scale.Z == 1.0f)
	{
		const FVector& Translation = Transform.GetTranslation();
		if (!Translation.IsZero())
		{
			for (FKestraneMeshSection& Section : Sections)
			{
				for (FVector& Position : Section.Vertices)
				{
					Position -= Translation;
				}
			}
		}
		return;
	}
	for (FKestraneMeshSection& Section : Sections)
	{
		for (FVector& Position : Section.Vertices)
		{
			Position = Transform.InverseTransformPosition(Position);
		}
		for (FVector& Normal : Section.Normals)
		{
			Normal = Transform.InverseTransformVectorNoScale(Normal);
		}
		for (FProcMeshTangent& Tangent : Section.Tangents)
		{
			Tangent.TangentX = Transform.InverseTransformVectorNoScale(Tangent.TangentX);
		}
	}
}

UProceduralMeshComponent* FKestraneMeshBuilder::CreateMeshComponent(AActor& Owner, bool bAllowCollision, TFunctionRef<void(UProceduralMeshComponent&)> Setup)
{
	if (GetTriangleCount() == 0)
	{
		return nullptr;
	}

	USceneComponent* const Root = Owner.GetRootComponent();
	ToLocalSpace(Root ? Root->GetComponentTransform() : FTransform::Identity);

	UProceduralMeshComponent* const Component = NewObject<UProceduralMeshComponent>(&Owner, NAME_None, RF_Transient);
	Component->bUseAsyncCooking = true;
	if (Root)
	{
		Component->SetupAttachment(Root);
	}
	// Runs before sections and registration, so its settings are in place when collision is built.
	Setup(*Component);

	const TArray<FVector2D> NoUVs;
	int32 MeshSection = 0;
	for (const FKestraneMeshSection& Section : Sections)
	{
		if (Section.Triangles.Num() == 0)
		{
			continue;
		}
		Component->CreateMeshSection_LinearColor(MeshSection, Section.Vertices, Section.Triangles, Section.Normals, Section.UV0,
			NoUVs, NoUVs, NoUVs, Section.Colours, Section.Tangents, bAllowCollision && Section.bCollision);
		Component->SetMaterial(MeshSection, Section.Material);
		// Counts filled sections only: if the second of three is empty, the third becomes
		// component section 1.
		++MeshSection;
	}
	// Registered once all sections exist, so its collision is cooked once rather than once per section.
	Component->RegisterComponent();
	return Component;
}
