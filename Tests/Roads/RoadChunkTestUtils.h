#pragma once

// Small fixtures shared by the chunk, cap, marking and extrusion suites: synthetic paths, a road
// object with a profile, and ways to find vertices and strips in a mesh builder.

#include "CoreMinimal.h"
#include "Materials/Material.h"
#include "Road/KestraneMeshBuilder.h"
#include "Road/KestranePath.h"
#include "Road/KestranePathSample.h"
#include "Road/KestraneProfile.h"
#include "Road/KestraneRoad.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace KestraneChunkTest
{
	inline constexpr float PositionTolerance = 1.e-3f;

	/** A material for telling sections apart; Label is for the reader (names are made unique by the object system). */
	inline UMaterialInterface* NewMaterial(const TCHAR* Label)
	{
		return NewObject<UMaterial>(GetTransientPackage());
	}

	/** Samples on the +X axis at the given distances, with the plain frame. */
	inline TArray<FKestranePathSample> SamplesAt(std::initializer_list<double> Distances)
	{
		TArray<FKestranePathSample> Samples;
		for (const double Distance : Distances)
		{
			FKestranePathSample Sample;
			Sample.Distance = Distance;
			Sample.Location = FVector(static_cast<float>(Distance), 0.0f, 0.0f);
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** Samples on the +X axis every Spacing cm from 0 to Length inclusive, with the plain frame. */
	inline TArray<FKestranePathSample> StraightSamples(double Length, double Spacing)
	{
		TArray<FKestranePathSample> Samples;
		for (double Distance = 0.0; Distance <= Length + 0.001; Distance += Spacing)
		{
			FKestranePathSample Sample;
			Sample.Distance = Distance;
			Sample.Location = FVector(static_cast<float>(Distance), 0.0f, 0.0f);
			Samples.Add(Sample);
		}
		return Samples;
	}

	/** A flat-profile part of one side. */
	inline FKestraneCrossSectionPart Part(EKestranePartKind Kind, float Width, float InnerHeight = 0.0f, float OuterHeight = 0.0f, UMaterialInterface* Material = nullptr)
	{
		FKestraneCrossSectionPart Result;
		Result.Kind = Kind;
		Result.Width = Width;
		Result.InnerHeight = InnerHeight;
		Result.OuterHeight = OuterHeight;
		Result.Material = Material;
		return Result;
	}

	/** A profile using CustomParts on both sides. */
	inline UKestraneProfile* NewCustomProfile(std::initializer_list<FKestraneCrossSectionPart> Parts)
	{
		UKestraneProfile* const Profile = NewObject<UKestraneProfile>();
		Profile->bUseQuickLayout = false;
		Profile->CustomParts = Parts;
		return Profile;
	}

	/** A road object (no world needed for the stage functions) building with Profile; its cross-section is filled. */
	inline AKestraneRoad* NewRoad(UKestraneProfile* Profile)
	{
		AKestraneRoad* const Road = NewObject<AKestraneRoad>();
		Road->Profile = Profile;
		Road->CrossSection.Fill(*Profile);
		return Road;
	}

	inline const FKestraneMeshSection* FindSection(const FKestraneMeshBuilder& Builder, UMaterialInterface* Material, bool bCollision)
	{
		for (const FKestraneMeshSection& Section : Builder.Sections)
		{
			if (Section.Material == Material && Section.bCollision == bCollision)
			{
				return &Section;
			}
		}
		return nullptr;
	}

	/** Indices of the section's vertices at Position (within PositionTolerance). */
	inline TArray<int32> FindVertices(const FKestraneMeshSection& Section, const FVector& Position)
	{
		TArray<int32> Found;
		for (int32 Index = 0; Index < Section.Vertices.Num(); ++Index)
		{
			if (Section.Vertices[Index].Equals(Position, PositionTolerance))
			{
				Found.Add(Index);
			}
		}
		return Found;
	}

	inline int32 CountVertices(const FKestraneMeshSection& Section, const std::function<bool(int32)>& Predicate)
	{
		int32 Count = 0;
		for (int32 Index = 0; Index < Section.Vertices.Num(); ++Index)
		{
			Count += Predicate(Index) ? 1 : 0;
		}
		return Count;
	}

	/** A strip of vertex pairs (2k, 2k + 1) joined by triangles: its first and last pair. */
	struct FStrip
	{
		int32 FirstPair = 0;
		int32 LastPair = 0;
	};

	/**
	 * The strips of a section whose vertices come in pairs along the path (markings, strips of one
	 * span): maximal runs of consecutive pairs that share a triangle.
	 */
	inline TArray<FStrip> FindStrips(const FKestraneMeshSection& Section)
	{
		const int32 NumPairs = Section.Vertices.Num() / 2;
		TArray<bool> Joined;
		Joined.Init(false, FMath::Max(NumPairs, 1));
		for (int32 Index = 0; Index + 2 < Section.Triangles.Num(); Index += 3)
		{
			int32 Low = Section.Triangles[Index] / 2;
			for (int32 Corner = 1; Corner < 3; ++Corner)
			{
				Low = FMath::Min(Low, Section.Triangles[Index + Corner] / 2);
			}
			Joined[Low] = true;
		}
		TArray<FStrip> Strips;
		for (int32 Pair = 0; Pair < NumPairs; ++Pair)
		{
			if (Pair > 0 && Joined[Pair - 1] && Strips.Num() > 0 && Strips.Last().LastPair == Pair - 1)
			{
				Strips.Last().LastPair = Pair;
			}
			else if (Joined[Pair])
			{
				Strips.Add(FStrip{ Pair, Pair });
			}
		}
		return Strips;
	}

	inline void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}
