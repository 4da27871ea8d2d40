// Line traces, sweeps and overlap tests: Bullet finds the contacts; the callbacks here filter the
// bodies, apply the tie rule and turn Bullet's results into FCollisionHit.

#include "CollisionWorld.h"

#include "BulletConversion.h"
#include "BulletShapes.h"
#include "CollisionWorldState.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <limits>

namespace
{
	/** The nearest hit so far. Of equal fractions the earlier-created body wins, then the lower face. */
	struct FBestHit
	{
		const FCollisionBody* Body = nullptr;
		btScalar Fraction = 0.0;
		int32 FaceIndex = INDEX_NONE;
		/** World space. Sweeps and overlaps: the contact normal out of the body, and the contact point. */
		btVector3 Normal = btVector3(0.0, 0.0, 0.0);
		btVector3 Point = btVector3(0.0, 0.0, 0.0);

		bool IsBeatenBy(btScalar OtherFraction, const FCollisionBody& OtherBody, int32 OtherFace) const
		{
			if (!Body || OtherFraction != Fraction)
			{
				return !Body || OtherFraction < Fraction;
			}
			if (OtherBody.Serial != Body->Serial)
			{
				return OtherBody.Serial < Body->Serial;
			}
			return OtherFace < FaceIndex;
		}
	};

	/** Bullet passes on only hits strictly nearer than the closest so far; one step further lets equally near ones reach the tie rule. */
	btScalar ReportLimit(btScalar Fraction)
	{
		return std::nextafter(Fraction, std::numeric_limits<btScalar>::infinity());
	}

	/** The mesh face a ray or sweep result names; INDEX_NONE for other bodies. */
	int32 MeshFaceIndex(const FCollisionBody& Body, const btCollisionWorld::LocalShapeInfo* ShapeInfo)
	{
		return Body.Mesh && ShapeInfo ? FCollisionMeshData::FaceIndexOf(ShapeInfo->m_shapePart, ShapeInfo->m_triangleIndex) : INDEX_NONE;
	}

	const btCollisionObject* ObjectOf(const btBroadphaseProxy* Proxy)
	{
		return static_cast<const btCollisionObject*>(Proxy->m_clientObject);
	}

	class FRayCallback final : public btCollisionWorld::RayResultCallback
	{
	public:
		FRayCallback(const FCollisionWorldState& InState, const FCollisionQueryFilter& InFilter)
			: State(InState)
			, Filter(InFilter)
		{
			m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
		}

		bool needsCollision(btBroadphaseProxy* Proxy) const override
		{
			return FCollisionWorldState::AdmitQuery(State.BodyOf(ObjectOf(Proxy)), Filter);
		}

		btScalar addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace) override
		{
			const FCollisionBody& Body = State.BodyOf(Result.m_collisionObject);
			const int32 FaceIndex = MeshFaceIndex(Body, Result.m_localShapeInfo);
			if (Best.IsBeatenBy(Result.m_hitFraction, Body, FaceIndex))
			{
				Best.Body = &Body;
				Best.Fraction = Result.m_hitFraction;
				Best.FaceIndex = FaceIndex;
				Best.Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal : Result.m_collisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
				m_collisionObject = Result.m_collisionObject;
			}
			m_closestHitFraction = ReportLimit(Best.Fraction);
			return m_closestHitFraction;
		}

		FBestHit Best;

	private:
		const FCollisionWorldState& State;
		const FCollisionQueryFilter& Filter;
	};

	class FSweepCallback final : public btCollisionWorld::ConvexResultCallback
	{
	public:
		FSweepCallback(const FCollisionWorldState& InState, const FCollisionQueryFilter& InFilter)
			: State(InState)
			, Filter(InFilter)
		{
		}

		bool needsCollision(btBroadphaseProxy* Proxy) const override
		{
			return FCollisionWorldState::AdmitQuery(State.BodyOf(ObjectOf(Proxy)), Filter);
		}

		btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override
		{
			const FCollisionBody& Body = State.BodyOf(Result.m_hitCollisionObject);
			const int32 FaceIndex = MeshFaceIndex(Body, Result.m_localShapeInfo);
			if (Best.IsBeatenBy(Result.m_hitFraction, Body, FaceIndex))
			{
				Best.Body = &Body;
				Best.Fraction = Result.m_hitFraction;
				Best.FaceIndex = FaceIndex;
				Best.Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal : Result.m_hitCollisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
				// Bullet gives the contact point in world space here, whatever the member's name.
				Best.Point = Result.m_hitPointLocal;
			}
			m_closestHitFraction = ReportLimit(Best.Fraction);
			return m_closestHitFraction;
		}

		FBestHit Best;

	private:
		const FCollisionWorldState& State;
		const FCollisionQueryFilter& Filter;
	};

	/** The deepest penetration of a query object into blocking bodies; Fraction holds minus the depth, so deeper sorts first. */
	class FOverlapCallback final : public btCollisionWorld::ContactResultCallback
	{
	public:
		FOverlapCallback(const FCollisionWorldState& InState, const FCollisionQueryFilter& InFilter, const btCollisionObject& InQueryObject)
			: State(InState)
			, Filter(InFilter)
			, QueryObject(InQueryObject)
		{
		}

		bool needsCollision(btBroadphaseProxy* Proxy) const override
		{
			return FCollisionWorldState::AdmitQuery(State.BodyOf(ObjectOf(Proxy)), Filter);
		}

		btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrapper0, int Part0, int Index0, const btCollisionObjectWrapper* Wrapper1, int Part1, int Index1) override
		{
			const btScalar Depth = -Point.getDistance();
			if (Depth <= FCollisionWorld::InitialOverlapTolerance)
			{
				return 0.0;
			}
			// Bullet's normal points from object 1 to object 0, so out of the body when the query is object 0.
			const bool bQueryFirst = Wrapper0->getCollisionObject() == &QueryObject;
			const FCollisionBody& Body = State.BodyOf(bQueryFirst ? Wrapper1->getCollisionObject() : Wrapper0->getCollisionObject());
			const int32 FaceIndex = Body.Mesh ? FCollisionMeshData::FaceIndexOf(bQueryFirst ? Part1 : Part0, bQueryFirst ? Index1 : Index0) : INDEX_NONE;
			if (Best.IsBeatenBy(-Depth, Body, FaceIndex))
			{
				Best.Body = &Body;
				Best.Fraction = -Depth;
				Best.FaceIndex = FaceIndex;
				Best.Normal = bQueryFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB;
				Best.Point = bQueryFirst ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA();
			}
			return 0.0;
		}

		FBestHit Best;

	private:
		const FCollisionWorldState& State;
		const FCollisionQueryFilter& Filter;
		const btCollisionObject& QueryObject;
	};

	/** Boxes, spheres and capsules around a point: the earliest-created one holding it inside. */
	class FPointInsideCallback final : public btBroadphaseAabbCallback
	{
	public:
		FPointInsideCallback(const FCollisionWorldState& InState, const FCollisionQueryFilter& InFilter, const btVector3& InPoint)
			: State(InState)
			, Filter(InFilter)
			, Point(InPoint)
		{
		}

		bool process(const btBroadphaseProxy* Proxy) override
		{
			const btCollisionObject* Object = ObjectOf(Proxy);
			const FCollisionBody& Body = State.BodyOf(Object);
			if (Body.Mesh || !FCollisionWorldState::Blocks(Body, Filter) || (Found && Found->Serial < Body.Serial))
			{
				return true;
			}
			const btVector3 Local = Object->getWorldTransform().invXform(Point);
			if (IsInsideShape(Body.ScaledShape, Local.x(), Local.y(), Local.z()))
			{
				Found = &Body;
			}
			return true;
		}

		const FCollisionBody* Found = nullptr;

	private:
		const FCollisionWorldState& State;
		const FCollisionQueryFilter& Filter;
		const btVector3 Point;
	};

	/** A throw-away object of the query shape at a pose, for Bullet's contact test. */
	struct FQueryObject
	{
		FQueryObject(const FCollisionShape& QueryShape, const btTransform& Pose)
			: Shape(MakeBulletShape(ScaleCollisionShape(QueryShape, FVector::OneVector)))
		{
			Object.setCollisionShape(Shape.get());
			Object.setWorldTransform(Pose);
		}

		std::unique_ptr<btConvexShape> Shape;
		btCollisionObject Object;
	};

	void FillBody(FCollisionHit& OutHit, const FCollisionBody& Body, int32 FaceIndex)
	{
		OutHit.Body = FCollisionBodyHandle{Body.Object->getUserIndex(), Body.Generation};
		OutHit.OwnerId = Body.Settings.OwnerId;
		OutHit.ComponentId = Body.Settings.ComponentId;
		OutHit.ActorId = Body.Settings.ActorId;
		OutHit.FaceIndex = FaceIndex;
	}

	/** Flips Normal, if needed, so that it does not point along Direction. */
	btVector3 Facing(const btVector3& Normal, const btVector3& Direction)
	{
		return Normal.dot(Direction) > 0.0 ? -Normal : Normal;
	}

	btVector3 SafeNormal(const btVector3& V, const btVector3& Fallback)
	{
		const btScalar Length = V.length();
		return Length > SIMD_EPSILON ? V / Length : Fallback;
	}

	/** The start-penetrating hit of the deepest overlap at Pose, if deeper than the tolerance. */
	bool FindInitialOverlap(FCollisionWorldState& State, const FCollisionShape& Shape, const btTransform& Pose, const FCollisionQueryFilter& Filter, FBestHit& OutOverlap)
	{
		FQueryObject Query(Shape, Pose);
		FOverlapCallback Callback(State, Filter, Query.Object);
		// Bullet's contact test is not const, though it changes nothing it keeps.
		State.World.contactTest(&Query.Object, Callback);
		OutOverlap = Callback.Best;
		return OutOverlap.Body != nullptr;
	}
}

bool FCollisionWorld::LineTraceSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FCollisionQueryFilter& Filter) const
{
	if (Start.ContainsNaN() || End.ContainsNaN())
	{
		return false;
	}
	const btVector3 From = ToBullet(Start);
	const btVector3 Delta = ToBullet(End) - From;
	const btScalar Length = Delta.length();
	if (Length < MinQueryLength)
	{
		return false;
	}
	const btVector3 Direction = Delta / Length;

	FPointInsideCallback Inside(*State, Filter, From);
	State->Broadphase.aabbTest(From, From, Inside);
	if (Inside.Found)
	{
		OutHit = FCollisionHit();
		FillBody(OutHit, *Inside.Found, INDEX_NONE);
		OutHit.Time = 0.0f;
		OutHit.Location = Start;
		OutHit.ImpactPoint = Start;
		OutHit.Normal = ToVector(-Direction);
		OutHit.ImpactNormal = OutHit.Normal;
		OutHit.bStartPenetrating = true;
		return true;
	}

	// Bullet misses a triangle that a ray only touches at an end, so the ray reaches a little
	// beyond both ends and hits out there are clamped back.
	const btScalar Reach = TouchTolerance;
	const btVector3 RayFrom = From - Direction * Reach;
	const btVector3 RayTo = From + Delta + Direction * Reach;
	FRayCallback Callback(*State, Filter);
	State->World.rayTest(RayFrom, RayTo, Callback);
	const FBestHit& Best = Callback.Best;
	if (!Best.Body)
	{
		return false;
	}

	const btScalar Along = btClamped(Best.Fraction * (Length + 2.0 * Reach) - Reach, btScalar(0.0), Length);
	const btVector3 Point = From + Direction * Along;
	const btVector3 Normal = Facing(Best.Body->Mesh ? State->FaceNormal(*Best.Body, Best.FaceIndex) : SafeNormal(Best.Normal, -Direction), Direction);
	OutHit = FCollisionHit();
	FillBody(OutHit, *Best.Body, Best.FaceIndex);
	OutHit.Time = static_cast<float>(Along / Length);
	OutHit.Distance = static_cast<float>(Along);
	OutHit.Location = ToVector(Point);
	OutHit.ImpactPoint = OutHit.Location;
	OutHit.Normal = ToVector(Normal);
	OutHit.ImpactNormal = OutHit.Normal;
	return true;
}

bool FCollisionWorld::SweepSingle(FCollisionHit& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation, const FCollisionShape& Shape, const FCollisionQueryFilter& Filter) const
{
	if (Shape.IsLine())
	{
		return LineTraceSingle(OutHit, Start, End, Filter);
	}
	if (Start.ContainsNaN() || End.ContainsNaN())
	{
		return false;
	}
	const btVector3 From = ToBullet(Start);
	const btVector3 Delta = ToBullet(End) - From;
	const btScalar Length = Delta.length();
	const btTransform StartPose = ToBullet(Rotation, Start);

	FBestHit Overlap;
	if (FindInitialOverlap(*State, Shape, StartPose, Filter, Overlap))
	{
		OutHit = FCollisionHit();
		FillBody(OutHit, *Overlap.Body, Overlap.FaceIndex);
		OutHit.Time = 0.0f;
		OutHit.Location = Start;
		OutHit.ImpactPoint = ToVector(Overlap.Point);
		OutHit.Normal = ToVector(SafeNormal(Overlap.Normal, btVector3(0.0, 0.0, 1.0)));
		OutHit.ImpactNormal = OutHit.Normal;
		OutHit.bStartPenetrating = true;
		OutHit.PenetrationDepth = static_cast<float>(-Overlap.Fraction);
		return true;
	}
	if (Length < MinQueryLength)
	{
		return false;
	}

	const std::unique_ptr<btConvexShape> CastShape = MakeBulletShape(ScaleCollisionShape(Shape, FVector::OneVector));
	btTransform EndPose = StartPose;
	EndPose.setOrigin(From + Delta);
	FSweepCallback Callback(*State, Filter);
	State->World.convexSweepTest(CastShape.get(), StartPose, EndPose, Callback, 0.0);
	const FBestHit& Best = Callback.Best;
	if (!Best.Body)
	{
		return false;
	}

	const btVector3 Direction = Delta / Length;
	const btScalar Time = btClamped(Best.Fraction, btScalar(0.0), btScalar(1.0));
	const btVector3 Normal = Facing(SafeNormal(Best.Normal, -Direction), Direction);
	// A mesh's impact normal is its triangle's, on the side the shape came from.
	const btVector3 ImpactNormal = Best.Body->Mesh ? Facing(State->FaceNormal(*Best.Body, Best.FaceIndex), -Normal) : Normal;
	OutHit = FCollisionHit();
	FillBody(OutHit, *Best.Body, Best.FaceIndex);
	OutHit.Time = static_cast<float>(Time);
	OutHit.Distance = static_cast<float>(Time * Length);
	OutHit.Location = ToVector(From + Delta * Time);
	OutHit.ImpactPoint = ToVector(Best.Point);
	OutHit.Normal = ToVector(Normal);
	OutHit.ImpactNormal = ToVector(ImpactNormal);
	return true;
}

bool FCollisionWorld::OverlapTest(const FVector& Position, const FQuat& Rotation, const FCollisionShape& Shape, const FCollisionQueryFilter& Filter) const
{
	if (Shape.IsLine() || Position.ContainsNaN())
	{
		return false;
	}
	FBestHit Overlap;
	return FindInitialOverlap(*State, Shape, ToBullet(Rotation, Position), Filter, Overlap);
}
