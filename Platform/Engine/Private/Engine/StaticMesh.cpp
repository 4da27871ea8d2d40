/*
 * Checks a mesh's loaded sections and turns its primitive shapes into further sections. PostLoad
 * empties sections with bad indices, then has BuildFromPrimitives append one section per
 * primitive. The shape builders write vertices, normals, UVs and indices around a local origin,
 * and MakePrimitiveSection then rotates and moves the result into place. Bad input leaves an empty
 * section rather than a gap, so section numbers, which GetMaterial takes, stay stable.
 */
#include "Engine/StaticMesh.h"

#include "Content/ContentLoader.h"
#include "Content/ContentLog.h"
#include "Materials/MaterialInterface.h"
#include "UObject/Package.h"

namespace
{
	/**
	 * Adds one flat quad with UVs 0..1; the corners are given so that (B - A) ^ (C - A) points to
	 * the front, and the stored triangles are reversed to the engine's rule (see FStaticMeshSection).
	 */
	void AddQuad(FStaticMeshSection& Section, const FVector& A, const FVector& B, const FVector& C, const FVector& D, const FVector& Normal)
	{
		const int32 First = Section.Vertices.Num();
		Section.Vertices.Append({A, B, C, D});
		Section.Normals.Append({Normal, Normal, Normal, Normal});
		Section.UVs.Append({FVector2D(0.0f, 0.0f), FVector2D(1.0f, 0.0f), FVector2D(1.0f, 1.0f), FVector2D(0.0f, 1.0f)});
		// Indices count from the section's start, so First shifts them past earlier shapes. With
		// First = 4 the triangles are 4, 6, 5 and 4, 7, 6.
		Section.Indices.Append({First, First + 2, First + 1, First, First + 3, First + 2});
	}

	void AddTriangle(FStaticMeshSection& Section, const FVector& A, const FVector& B, const FVector& C, const FVector& Normal)
	{
		const int32 First = Section.Vertices.Num();
		Section.Vertices.Append({A, B, C});
		Section.Normals.Append({Normal, Normal, Normal});
		// A is the centre of a cap and maps to the middle of the texture; B and C land on a circle
		// of radius 0.5 around it. A corner straight along +X from A gets UV (1, 0.5).
		Section.UVs.Append({FVector2D(0.5f, 0.5f), FVector2D(0.5f + 0.5f * (B - A).GetSafeNormal().X, 0.5f + 0.5f * (B - A).GetSafeNormal().Y),
			FVector2D(0.5f + 0.5f * (C - A).GetSafeNormal().X, 0.5f + 0.5f * (C - A).GetSafeNormal().Y)});
		Section.Indices.Append({First, First + 2, First + 1});
	}

	// The box is centred on the origin. Its faces share no corners, since each needs its own
	// normal, which makes 24 vertices.
	void BuildBox(FStaticMeshSection& Section, const FVector& Half)
	{
		const float X = Half.X, Y = Half.Y, Z = Half.Z;
		AddQuad(Section, FVector(-X, -Y, Z), FVector(X, -Y, Z), FVector(X, Y, Z), FVector(-X, Y, Z), FVector(0.0f, 0.0f, 1.0f));
		AddQuad(Section, FVector(-X, Y, -Z), FVector(X, Y, -Z), FVector(X, -Y, -Z), FVector(-X, -Y, -Z), FVector(0.0f, 0.0f, -1.0f));
		AddQuad(Section, FVector(X, -Y, -Z), FVector(X, Y, -Z), FVector(X, Y, Z), FVector(X, -Y, Z), FVector(1.0f, 0.0f, 0.0f));
		AddQuad(Section, FVector(-X, Y, -Z), FVector(-X, -Y, -Z), FVector(-X, -Y, Z), FVector(-X, Y, Z), FVector(-1.0f, 0.0f, 0.0f));
		AddQuad(Section, FVector(X, Y, -Z), FVector(-X, Y, -Z), FVector(-X, Y, Z), FVector(X, Y, Z), FVector(0.0f, 1.0f, 0.0f));
		AddQuad(Section, FVector(-X, -Y, -Z), FVector(X, -Y, -Z), FVector(X, -Y, Z), FVector(-X, -Y, Z), FVector(0.0f, -1.0f, 0.0f));
	}

	// The cylinder stands on Z = 0 rather than being centred. Each segment adds a side quad and
	// two cap triangles, 10 vertices in all, so 8 segments give 80 vertices and 32 triangles.
	void BuildCylinder(FStaticMeshSection& Section, const FVector& Size, int32 Segments)
	{
		const float RadiusX = 0.5f * Size.X, RadiusY = 0.5f * Size.Y, Height = Size.Z;
		const FVector Top(0.0f, 0.0f, Height);
		for (int32 Index = 0; Index < Segments; ++Index)
		{
			const float Angle0 = UE_TWO_PI * static_cast<float>(Index) / static_cast<float>(Segments);
			const float Angle1 = UE_TWO_PI * static_cast<float>(Index + 1) / static_cast<float>(Segments);
			const FVector P0(RadiusX * FMath::Cos(Angle0), RadiusY * FMath::Sin(Angle0), 0.0f);
			const FVector P1(RadiusX * FMath::Cos(Angle1), RadiusY * FMath::Sin(Angle1), 0.0f);
			// Flat sides: the normal of the side's middle, so each face is lit evenly.
			const float Middle = 0.5f * (Angle0 + Angle1);
			// The radii are crossed over because the normal of an ellipse is (cos / RadiusX, sin /
			// RadiusY); multiplying by both radii keeps the direction and avoids a division. With
			// equal radii it points straight out.
			const FVector SideNormal = FVector(RadiusY * FMath::Cos(Middle), RadiusX * FMath::Sin(Middle), 0.0f).GetSafeNormal();
			AddQuad(Section, P0, P1, P1 + Top, P0 + Top, SideNormal);
			AddTriangle(Section, Top, P0 + Top, P1 + Top, FVector(0.0f, 0.0f, 1.0f));
			// P1 comes before P0 so that the bottom cap faces down.
			AddTriangle(Section, FVector(0.0f, 0.0f, 0.0f), P1, P0, FVector(0.0f, 0.0f, -1.0f));
		}
	}

	// Cells counts along each side, so 4 gives 16 quads. With Size.X = 400 each is 100 wide and
	// the first corners run from -200 to 100. The UVs restart in each cell.
	void BuildPlane(FStaticMeshSection& Section, const FVector& Size, int32 Cells)
	{
		const float CellX = Size.X / static_cast<float>(Cells), CellY = Size.Y / static_cast<float>(Cells);
		const FVector Corner(-0.5f * Size.X, -0.5f * Size.Y, 0.0f);
		const FVector Up(0.0f, 0.0f, 1.0f);
		for (int32 IndexX = 0; IndexX < Cells; ++IndexX)
		{
			for (int32 IndexY = 0; IndexY < Cells; ++IndexY)
			{
				const FVector A = Corner + FVector(CellX * static_cast<float>(IndexX), CellY * static_cast<float>(IndexY), 0.0f);
				AddQuad(Section, A, A + FVector(CellX, 0.0f, 0.0f), A + FVector(CellX, CellY, 0.0f), A + FVector(0.0f, CellY, 0.0f), Up);
			}
		}
	}

	/** Where errors of a mesh point to: its content file when it was loaded from one, else its path. */
	FString DescribeSource(const UStaticMesh& Mesh)
	{
		const FString Filename = FContentLoader::GetContentFilename(Mesh.GetOutermost()->GetName());
		return Filename.IsEmpty() ? Mesh.GetPathName() : Filename;
	}
}

bool FStaticMeshSection::HasValidIndices(FString* OutProblem) const
{
	// Lets each check report and return in one statement; OutProblem may be null when the caller
	// wants only the answer.
	const auto Fail = [OutProblem](const FString& Problem)
	{
		if (OutProblem != nullptr)
		{
			*OutProblem = Problem;
		}
		return false;
	};
	if (Indices.Num() % 3 != 0)
	{
		return Fail(FString::Printf(TEXT("Indices: %d indices are no whole number of triangles"), Indices.Num()));
	}
	for (int32 Position = 0; Position < Indices.Num(); ++Position)
	{
		// With 4 vertices the valid indices are 0 to 3. The first bad one ends the check, so only
		// that one is reported.
		if (Indices[Position] < 0 || Indices[Position] >= Vertices.Num())
		{
			return Fail(FString::Printf(TEXT("Indices[%d]: %d is outside the section's %d vertices"), Position, Indices[Position], Vertices.Num()));
		}
	}
	return true;
}

void UStaticMesh::PostLoad()
{
	Super::PostLoad();
	for (int32 Index = 0; Index < Sections.Num(); ++Index)
	{
		FStaticMeshSection& Section = Sections[Index];
		FString Problem;
		if (!Section.HasValidIndices(&Problem))
		{
			UE_LOG(LogContent, Error, TEXT("%s: Properties.Sections[%d].%s (the section is left out)"), *DescribeSource(*this), Index, *Problem);
			// The section is emptied but stays in the array, so the ones after it keep their
			// numbers.
			Section.Vertices.Empty();
			Section.Normals.Empty();
			Section.UVs.Empty();
			Section.Indices.Empty();
		}
	}
	BuildFromPrimitives();
}

// Appends to what Sections already holds, so a second call would add the same shapes again.
void UStaticMesh::BuildFromPrimitives()
{
	for (int32 Index = 0; Index < Primitives.Num(); ++Index)
	{
		const FStaticMeshPrimitive& Primitive = Primitives[Index];
		if (Primitive.Segments > FStaticMeshPrimitive::MaxSegments)
		{
			UE_LOG(LogContent, Error, TEXT("%s: Properties.Primitives[%d].Segments: %d is more than %d (the primitive is left out)"), *DescribeSource(*this), Index,
				Primitive.Segments, FStaticMeshPrimitive::MaxSegments);
			// An empty section with the material stands in for the refused primitive, so later
			// primitives keep their section numbers.
			FStaticMeshSection& Refused = Sections.AddDefaulted_GetRef();
			Refused.Material = Primitive.Material;
			continue;
		}
		Sections.Add(MakePrimitiveSection(Primitive));
	}
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 SectionIndex) const
{
	return Sections.IsValidIndex(SectionIndex) ? Sections[SectionIndex].Material : nullptr;
}

FBox UStaticMesh::GetBoundingBox() const
{
	// The box starts out invalid and becomes valid with the first vertex, so a mesh without
	// vertices returns an invalid box.
	FBox Bounds(ForceInit);
	for (const FStaticMeshSection& Section : Sections)
	{
		for (const FVector& Vertex : Section.Vertices)
		{
			Bounds += Vertex;
		}
	}
	return Bounds;
}

FStaticMeshSection UStaticMesh::MakePrimitiveSection(const FStaticMeshPrimitive& Primitive)
{
	FStaticMeshSection Section;
	Section.Material = Primitive.Material;
	switch (Primitive.Shape)
	{
	case EStaticMeshPrimitiveShape::Box:
		BuildBox(Section, Primitive.Size * 0.5f);
		break;
	case EStaticMeshPrimitiveShape::Cylinder:
		// Fewer than 3 segments enclose no volume, so smaller, zero and negative counts are raised
		// here. The upper limit is tested in BuildFromPrimitives, before this is called.
		BuildCylinder(Section, Primitive.Size, FMath::Max(Primitive.Segments, 3));
		break;
	case EStaticMeshPrimitiveShape::Plane:
		BuildPlane(Section, Primitive.Size, FMath::Max(Primitive.Segments, 1));
		break;
	}
	// The builders add one normal per vertex, so one index serves both arrays. Rotation comes
	// before the offset so that the shape turns about its own origin; normals are directions and
	// take no offset.
	for (int32 Index = 0; Index < Section.Vertices.Num(); ++Index)
	{
		Section.Vertices[Index] = Primitive.Rotation.RotateVector(Section.Vertices[Index]) + Primitive.Offset;
		Section.Normals[Index] = Primitive.Rotation.RotateVector(Section.Normals[Index]);
	}
	return Section;
}
