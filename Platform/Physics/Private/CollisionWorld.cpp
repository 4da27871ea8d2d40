/*
 * Owns the bodies and triangle meshes that collision queries run against, and mirrors the
 * query-enabled bodies into a Bullet world that is never stepped. Bodies and meshes live in slot
 * arrays and are named by a slot index plus a generation, so a handle stops matching once its slot
 * is freed. Creation checks its input, takes a slot, builds the Bullet object through
 * ApplyTransform and then enters it with SetInWorld. Queries come back through Blocks, AdmitQuery
 * and FaceNormal, which read the stored settings and mesh data. Rejected calls log an error and
 * leave the world as it was.
 */
#include "CollisionWorld.h"

#include "BulletConversion.h"
#include "BulletShapes.h"
#include "CollisionWorldState.h"
#include "PhysicsLog.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace
{
	// Must run before ApplyTransform: AwayFromZero would turn a NaN scale into MinScale, because
	// every comparison with NaN is false, and so hide the bad input.
	bool IsFinite(const FTransform& Transform)
	{
		const FQuat& Q = Transform.GetRotation();
		return !Transform.GetTranslation().ContainsNaN() && !Transform.GetScale3D().ContainsNaN()
			&& FMath::IsFinite(Q.X) && FMath::IsFinite(Q.Y) && FMath::IsFinite(Q.Z) && FMath::IsFinite(Q.W);
	}

	// Keeps the sign, so a mirrored axis stays mirrored however thin it gets. Both 0 and -0 become
	// +MinScale, since -0 is not less than 0.
	float AwayFromZero(float Scale)
	{
		constexpr float MinScale = FCollisionBodySettings::MinScale;
		if (FMath::Abs(Scale) >= MinScale)
		{
			return Scale;
		}
		return Scale < 0.0f ? -MinScale : MinScale;
	}

	FTransform WithSafeScale(const FTransform& Transform)
	{
		const FVector& Scale = Transform.GetScale3D();
		FTransform Result = Transform;
		Result.SetScale3D(FVector(AwayFromZero(Scale.X), AwayFromZero(Scale.Y), AwayFromZero(Scale.Z)));
		return Result;
	}
}

// Each member is handed pointers to ones built before it, and the pair cache is passed in so that
// the broadphase does not allocate its own.
FCollisionWorldState::FCollisionWorldState()
	: Dispatcher(&Configuration)
	, Broadphase(&PairCache)
	, World(&Dispatcher, &Broadphase, &Configuration)
{
	// Pairs are only ever looked for by a simulation step, which never runs here.
	Broadphase.m_deferedcollide = true;
}

FCollisionWorldState::~FCollisionWorldState()
{
	// The world holds raw pointers to the objects the bodies own, so each is taken out while both
	// still exist. Freed slots are already out of the world and fall through.
	for (FCollisionBody& Body : Bodies)
	{
		SetInWorld(Body, false);
	}
}

// The lookup for calls that change a body: it logs why a handle failed under the caller's name,
// while the const overload stays silent for plain membership tests.
FCollisionBody* FCollisionWorldState::FindBody(FCollisionBodyHandle Handle, const TCHAR* Caller)
{
	if (!Handle.IsValid())
	{
		UE_LOG(LogPhysics, Error, TEXT("%s: null body handle"), Caller);
		return nullptr;
	}
	FCollisionBody* Body = const_cast<FCollisionBody*>(static_cast<const FCollisionWorldState*>(this)->FindBody(Handle));
	if (!Body)
	{
		UE_LOG(LogPhysics, Error, TEXT("%s: stale body handle (slot %d, generation %u)"), Caller, Handle.Index, Handle.Generation);
	}
	return Body;
}

const FCollisionBody* FCollisionWorldState::FindBody(FCollisionBodyHandle Handle) const
{
	if (!Bodies.IsValidIndex(Handle.Index))
	{
		return nullptr;
	}
	const FCollisionBody& Body = Bodies[Handle.Index];
	// Both tests matter: a freed slot keeps its place in the array, and a reused one is alive
	// again but under a higher generation.
	return Body.bAlive && Body.Generation == Handle.Generation ? &Body : nullptr;
}

// By object type, only the body's type counts and its responses are not consulted. By channel,
// both sides must say block: the body to the trace channel and the filter to the body's type. The
// ignore lists apply in either mode.
bool FCollisionWorldState::Blocks(const FCollisionBody& Body, const FCollisionQueryFilter& Filter)
{
	const FCollisionBodySettings& Settings = Body.Settings;
	if (Filter.bByObjectType)
	{
		if (!Filter.ObjectTypes.ContainsObjectType(Settings.ObjectType))
		{
			return false;
		}
	}
	else if (Settings.ResponseToChannels.GetResponse(Filter.TraceChannel) != ECR_Block
		|| Filter.ResponseToObjectTypes.GetResponse(Settings.ObjectType) != ECR_Block)
	{
		return false;
	}
	// Id 0 means no id, so a 0 in an ignore list does not drop every body that was left without
	// one.
	const auto IsIgnored = [](uint64 Id, const TArray<uint64>& Ignored) { return Id != 0 && Ignored.Contains(Id); };
	return !IsIgnored(Settings.ActorId, Filter.IgnoredActorIds) && !IsIgnored(Settings.ComponentId, Filter.IgnoredComponentIds);
}

// The ray, sweep and overlap callbacks call this from needsCollision, which Bullet asks before it
// tests the shape itself, so the tree exists by the time it is walked. Meshes the filter rejects
// do not pay for a build.
bool FCollisionWorldState::AdmitQuery(const FCollisionBody& Body, const FCollisionQueryFilter& Filter)
{
	if (!Blocks(Body, Filter))
	{
		return false;
	}
	if (Body.Mesh)
	{
		Body.Mesh->EnsureTree();
	}
	return true;
}

// Expects a finite transform and Settings already filled in. Creates the object on first use,
// rebuilds the shape only when the scale changes, and otherwise just moves the object.
void FCollisionWorldState::ApplyTransform(FCollisionBody& Body, const FTransform& Transform)
{
	const FTransform SafeTransform = WithSafeScale(Transform);
	const FVector& Scale = SafeTransform.GetScale3D();
	// Compared after clamping, against the clamped scale stored last time, so repeating a scale of
	// 0 does not rebuild the shape. A reused slot has no object and so gets a fresh shape.
	const bool bNewScale = !Body.Object || Scale != Body.Settings.Transform.GetScale3D();
	Body.Settings.Transform = SafeTransform;
	if (!Body.Object)
	{
		Body.Object = std::make_unique<btCollisionObject>();
		// Never simulated; a static object also keeps Bullet from dropping bodies with huge bounds.
		Body.Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
	}
	if (bNewScale)
	{
		std::unique_ptr<btCollisionShape> NewShape;
		btCollisionShape* Shape = nullptr;
		if (Body.Mesh)
		{
			// At unit scale the body points straight at the mesh's shared shape and owns none.
			// Otherwise it owns a thin scaling wrapper around that shape, so the triangles and
			// tree are not copied.
			if (Scale != FVector::OneVector)
			{
				NewShape = std::make_unique<btScaledBvhTriangleMeshShape>(Body.Mesh->Shape.get(), ToBullet(Scale));
			}
			Shape = NewShape ? NewShape.get() : Body.Mesh->Shape.get();
		}
		else
		{
			Body.ScaledShape = ScaleCollisionShape(Body.Settings.Shape, Scale);
			NewShape = MakeBulletShape(Body.ScaledShape);
			Shape = NewShape.get();
		}
		// The object must point at the new shape before OwnShape is replaced, because that
		// assignment destroys the old one.
		Body.Object->setCollisionShape(Shape);
		Body.OwnShape = std::move(NewShape);
	}
	Body.Object->setWorldTransform(ToBullet(SafeTransform.GetRotation(), SafeTransform.GetTranslation()));
	if (Body.bInWorld)
	{
		// Bullet keeps a cached box per object in its broadphase; without this, queries would look
		// for the body at its old place. A body outside the world gets its box when it is added.
		World.updateSingleAabb(Body.Object.get());
	}
}

void FCollisionWorldState::SetInWorld(FCollisionBody& Body, bool bInWorld)
{
	// Makes repeated calls harmless: Bullet must not be given the same object twice.
	if (Body.bInWorld == bInWorld || !Body.Object)
	{
		return;
	}
	if (bInWorld)
	{
		World.addCollisionObject(Body.Object.get());
	}
	else
	{
		World.removeCollisionObject(Body.Object.get());
	}
	Body.bInWorld = bInWorld;
}

// Valid only for a body with a mesh. The normal comes from the scaled corners in world space, so
// uneven scale is accounted for. Its side follows the winding, which a mirroring scale reverses,
// so the queries turn it to face the trace.
btVector3 FCollisionWorldState::FaceNormal(const FCollisionBody& Body, int32 FaceIndex) const
{
	const FCollisionMeshData& Mesh = *Body.Mesh;
	const FTransform& Transform = Body.Settings.Transform;
	const btTransform& ToWorld = Body.Object->getWorldTransform();
	const btVector3 Scale = ToBullet(Transform.GetScale3D());
	btVector3 Corners[3];
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		// Face 2 reads indices 6, 7 and 8. Scale is applied per axis before the pose, which holds
		// only rotation and translation.
		Corners[Corner] = ToWorld(ToBullet(Mesh.Vertices[Mesh.Indices[3 * FaceIndex + Corner]]) * Scale);
	}
	const btVector3 Normal = (Corners[1] - Corners[0]).cross(Corners[2] - Corners[0]);
	const btScalar Length = Normal.length();
	// A triangle with no area has no normal, so it gets straight up instead of a division by zero.
	return Length > 0.0 ? Normal / Length : btVector3(0.0, 0.0, 1.0);
}

FCollisionWorld::FCollisionWorld()
	: State(std::make_unique<FCollisionWorldState>())
{
}

FCollisionWorld::~FCollisionWorld() = default;

FCollisionMeshHandle FCollisionWorld::CreateTriangleMesh(TArray<FVector> Vertices, TArray<int32> Indices)
{
	if (Indices.IsEmpty() || Indices.Num() % 3 != 0)
	{
		UE_LOG(LogPhysics, Error, TEXT("CreateTriangleMesh: %d indices, need a positive multiple of 3"), Indices.Num());
		return FCollisionMeshHandle();
	}
	// Branch-free passes over the data; the offending element is looked for only on failure.
	uint32 LargestIndex = 0;
	for (const int32 Index : Indices)
	{
		// The cast makes negative indices huge (-1 becomes 4294967295), so one maximum catches
		// both ends of the range.
		LargestIndex = FMath::Max(LargestIndex, static_cast<uint32>(Index));
	}
	if (LargestIndex >= static_cast<uint32>(Vertices.Num()))
	{
		int32 Position = 0;
		// Ends without a bounds check because the maximum has already proved that a bad index
		// exists.
		while (Indices[Position] >= 0 && Indices[Position] < Vertices.Num())
		{
			++Position;
		}
		UE_LOG(LogPhysics, Error, TEXT("CreateTriangleMesh: index %d is %d, valid 0..%d"), Position, Indices[Position], Vertices.Num() - 1);
		return FCollisionMeshHandle();
	}
	bool bFinite = true;
	FVector BoundsMin = Vertices.IsEmpty() ? FVector::ZeroVector : Vertices[0];
	FVector BoundsMax = BoundsMin;
	for (const FVector& Position : Vertices)
	{
		bFinite &= !Position.ContainsNaN();
		BoundsMin = FVector(FMath::Min(BoundsMin.X, Position.X), FMath::Min(BoundsMin.Y, Position.Y), FMath::Min(BoundsMin.Z, Position.Z));
		BoundsMax = FVector(FMath::Max(BoundsMax.X, Position.X), FMath::Max(BoundsMax.Y, Position.Y), FMath::Max(BoundsMax.Z, Position.Z));
	}
	if (!bFinite)
	{
		int32 Vertex = 0;
		while (!Vertices[Vertex].ContainsNaN())
		{
			++Vertex;
		}
		UE_LOG(LogPhysics, Error, TEXT("CreateTriangleMesh: vertex %d is not finite"), Vertex);
		return FCollisionMeshHandle();
	}

	static_assert(sizeof(FVector) == 3 * sizeof(float), "Bullet reads vertices as packed float triples");
	auto Data = std::make_shared<FCollisionMeshData>();
	// Moved before any pointer is taken: Bullet keeps raw pointers into both arrays, so they must
	// not be resized while the shape lives.
	Data->Vertices = MoveTemp(Vertices);
	Data->Indices = MoveTemp(Indices);
	Data->Triangles = std::make_unique<btTriangleIndexVertexArray>();
	const int32 NumTriangles = Data->Indices.Num() / 3;
	for (int32 First = 0; First < NumTriangles; First += FCollisionMeshData::MaxTrianglesPerPart)
	{
		btIndexedMesh Part;
		Part.m_numTriangles = FMath::Min(NumTriangles - First, FCollisionMeshData::MaxTrianglesPerPart);
		// Parts split only the index list. Each one sees the whole vertex array, so the indices
		// need no rebasing.
		Part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(Data->Indices.GetData() + 3 * static_cast<int64>(First));
		Part.m_triangleIndexStride = 3 * sizeof(int32);
		Part.m_indexType = PHY_INTEGER;
		Part.m_numVertices = Data->Vertices.Num();
		Part.m_vertexBase = reinterpret_cast<const unsigned char*>(Data->Vertices.GetData());
		Part.m_vertexStride = sizeof(FVector);
		Part.m_vertexType = PHY_FLOAT;
		Data->Triangles->addIndexedMesh(Part, PHY_INTEGER);
	}
	// Must precede the shape, whose constructor takes these bounds instead of visiting every
	// triangle.
	Data->Triangles->setPremadeAabb(ToBullet(BoundsMin), ToBullet(BoundsMax));
	// The tree waits for the first query that reaches the mesh (see FCollisionMeshData).
	Data->Shape = std::make_unique<btBvhTriangleMeshShape>(Data->Triangles.get(), true, false);

	int32 Slot;
	if (!State->FreeMeshSlots.IsEmpty())
	{
		Slot = State->FreeMeshSlots.Pop();
	}
	else
	{
		Slot = State->Meshes.AddDefaulted();
	}
	FCollisionMeshSlot& MeshSlot = State->Meshes[Slot];
	MeshSlot.Data = MoveTemp(Data);
	return FCollisionMeshHandle{Slot, MeshSlot.Generation};
}

bool FCollisionWorld::ReleaseTriangleMesh(FCollisionMeshHandle Mesh)
{
	if (!Contains(Mesh))
	{
		UE_LOG(LogPhysics, Error, TEXT("ReleaseTriangleMesh: %s mesh handle (slot %d, generation %u)"), Mesh.IsValid() ? TEXT("stale") : TEXT("null"), Mesh.Index, Mesh.Generation);
		return false;
	}
	FCollisionMeshSlot& MeshSlot = State->Meshes[Mesh.Index];
	// Drops only the slot's share. Bodies built from the mesh hold their own, so they keep
	// colliding until destroyed.
	MeshSlot.Data.reset();
	++MeshSlot.Generation;
	State->FreeMeshSlots.Add(Mesh.Index);
	return true;
}

bool FCollisionWorld::Contains(FCollisionMeshHandle Mesh) const
{
	// Data is tested too, since an empty slot already carries the generation its next mesh will
	// get.
	return State->Meshes.IsValidIndex(Mesh.Index) && State->Meshes[Mesh.Index].Data && State->Meshes[Mesh.Index].Generation == Mesh.Generation;
}

// All checks come before a slot is taken, so a failure leaves nothing to undo. A valid mesh takes
// precedence over Shape, which may then be a Line.
FCollisionBodyHandle FCollisionWorld::CreateBody(const FCollisionBodySettings& Settings)
{
	const bool bHasMesh = Settings.Mesh.IsValid();
	if (bHasMesh && !Contains(Settings.Mesh))
	{
		UE_LOG(LogPhysics, Error, TEXT("CreateBody: stale mesh handle (slot %d, generation %u)"), Settings.Mesh.Index, Settings.Mesh.Generation);
		return FCollisionBodyHandle();
	}
	if (!bHasMesh && Settings.Shape.IsLine())
	{
		UE_LOG(LogPhysics, Error, TEXT("CreateBody: no mesh and a Line shape, which has no volume"));
		return FCollisionBodyHandle();
	}
	if (Settings.ObjectType < 0 || Settings.ObjectType >= NumCollisionChannels)
	{
		UE_LOG(LogPhysics, Error, TEXT("CreateBody: object type %d, valid 0..%d"), static_cast<int32>(Settings.ObjectType), NumCollisionChannels - 1);
		return FCollisionBodyHandle();
	}
	if (!IsFinite(Settings.Transform))
	{
		UE_LOG(LogPhysics, Error, TEXT("CreateBody: the transform is not finite"));
		return FCollisionBodyHandle();
	}

	int32 Slot;
	if (!State->FreeBodySlots.IsEmpty())
	{
		Slot = State->FreeBodySlots.Pop();
	}
	else
	{
		Slot = State->Bodies.AddDefaulted();
	}
	FCollisionBody& Body = State->Bodies[Slot];
	Body.bAlive = true;
	// Slots are reused, so the index does not tell age; the serial does, and queries settle ties
	// with it.
	Body.Serial = State->NextSerial++;
	Body.Settings = Settings;
	Body.Mesh = bHasMesh ? State->Meshes[Settings.Mesh.Index].Data : nullptr;
	State->ApplyTransform(Body, Settings.Transform);
	// Query hits read the slot back from here to build the body's handle.
	Body.Object->setUserIndex(Slot);
	State->SetInWorld(Body, Settings.bQueryEnabled);
	++State->NumBodies;
	return FCollisionBodyHandle{Slot, Body.Generation};
}

bool FCollisionWorld::DestroyBody(FCollisionBodyHandle Handle)
{
	FCollisionBody* Body = State->FindBody(Handle, TEXT("DestroyBody"));
	if (!Body)
	{
		return false;
	}
	// Must come first, while the world's pointer to the object is still good.
	State->SetInWorld(*Body, false);
	// The object and shapes go before the mesh they point into.
	Body->Object.reset();
	Body->OwnShape.reset();
	Body->Mesh.reset();
	Body->bAlive = false;
	Body->Settings = FCollisionBodySettings();
	++Body->Generation;
	State->FreeBodySlots.Add(Handle.Index);
	--State->NumBodies;
	return true;
}

bool FCollisionWorld::Contains(FCollisionBodyHandle Body) const
{
	return State->FindBody(Body) != nullptr;
}

int32 FCollisionWorld::GetNumBodies() const
{
	// Counts disabled bodies too, but not freed slots, which the array's size would include.
	return State->NumBodies;
}

bool FCollisionWorld::SetBodyTransform(FCollisionBodyHandle Handle, const FTransform& Transform)
{
	FCollisionBody* Body = State->FindBody(Handle, TEXT("SetBodyTransform"));
	if (!Body)
	{
		return false;
	}
	if (!IsFinite(Transform))
	{
		UE_LOG(LogPhysics, Error, TEXT("SetBodyTransform: the transform is not finite"));
		return false;
	}
	State->ApplyTransform(*Body, Transform);
	return true;
}

bool FCollisionWorld::SetBodyQueryEnabled(FCollisionBodyHandle Handle, bool bQueryEnabled)
{
	FCollisionBody* Body = State->FindBody(Handle, TEXT("SetBodyQueryEnabled"));
	if (!Body)
	{
		return false;
	}
	Body->Settings.bQueryEnabled = bQueryEnabled;
	State->SetInWorld(*Body, bQueryEnabled);
	return true;
}

bool FCollisionWorld::SetBodyObjectType(FCollisionBodyHandle Handle, ECollisionChannel ObjectType)
{
	FCollisionBody* Body = State->FindBody(Handle, TEXT("SetBodyObjectType"));
	if (!Body)
	{
		return false;
	}
	if (ObjectType < 0 || ObjectType >= NumCollisionChannels)
	{
		UE_LOG(LogPhysics, Error, TEXT("SetBodyObjectType: object type %d, valid 0..%d"), static_cast<int32>(ObjectType), NumCollisionChannels - 1);
		return false;
	}
	// No Bullet update is needed: Blocks reads the settings afresh on each query.
	Body->Settings.ObjectType = ObjectType;
	return true;
}

bool FCollisionWorld::SetBodyResponses(FCollisionBodyHandle Handle, const FCollisionResponseContainer& ResponseToChannels)
{
	FCollisionBody* Body = State->FindBody(Handle, TEXT("SetBodyResponses"));
	if (!Body)
	{
		return false;
	}
	Body->Settings.ResponseToChannels = ResponseToChannels;
	return true;
}
