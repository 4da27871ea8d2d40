#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Ground/KestraneShaper.h"
#include "KestraneTestShaper.generated.h"

/** A shaper whose ground shape a test writes itself; its rebuild does nothing. */
UCLASS()
class AKestraneTestShaper : public AKestraneShaper
{
	GENERATED_BODY()

public:
	AKestraneTestShaper()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	}

	/** Makes the shape one straight flattened segment from Start to End at height Z. */
	void SetStraightShape(const FVector2D& Start, const FVector2D& End, float Z, float FlatHalfWidth = 400.0f)
	{
		GroundShape.Reset();
		FKestraneShapeSegment Segment;
		Segment.StartPoint = Start;
		Segment.EndPoint = End;
		Segment.StartZ = Z;
		Segment.EndZ = Z;
		Segment.StartFlatHalfWidth = FlatHalfWidth;
		Segment.EndFlatHalfWidth = FlatHalfWidth;
		Segment.StartCarriagewayHalfWidth = FlatHalfWidth;
		Segment.EndCarriagewayHalfWidth = FlatHalfWidth;
		GroundShape.Segments.Add(Segment);
		GroundShape.Finalize();
		NoteShapeChanged();
	}
};
