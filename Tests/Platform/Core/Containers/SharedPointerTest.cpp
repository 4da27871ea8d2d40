/*
 * Tests shared ownership: strong references count owners and destroy the object once, weak ones
 * observe without owning, and casts keep sharing the same object. A static counter in the base
 * type shows when objects die, so the tests that read it zero it first.
 */
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

namespace
{
	struct FBase
	{
		static inline int32 Live = 0;
		int32 Value = 0;

		explicit FBase(int32 InValue = 0) : Value(InValue) { ++Live; }
		virtual ~FBase() { --Live; }
	};

	// Inherits the constructors, so derived objects are counted in Live as well.
	struct FDerived : FBase
	{
		using FBase::FBase;
	};

	struct FSelfAware : TSharedFromThis<FSelfAware>
	{
		int32 Value = 3;
	};
}

TEST(SharedPointerTest, CountsOwnersAndFreesOnce)
{
	FBase::Live = 0;
	{
		TSharedRef<FBase> Ref = MakeShared<FBase>(5);
		EXPECT_EQ(Ref->Value, 5);
		EXPECT_EQ(Ref.GetSharedReferenceCount(), 1);
		TSharedPtr<FBase> Ptr = Ref;
		TSharedPtr<FBase> Second = Ptr;
		// The owners are Ref, Ptr and Second.
		EXPECT_EQ(Ref.GetSharedReferenceCount(), 3);
		EXPECT_TRUE(Ptr == Second);
		Second.Reset();
		EXPECT_FALSE(Second.IsValid());
		EXPECT_TRUE(Second == nullptr);
		EXPECT_EQ(Ptr.GetSharedReferenceCount(), 2);
		EXPECT_EQ(FBase::Live, 1);

		TSharedPtr<FBase> Raw(new FBase(9));
		TSharedRef<FBase> Shareable = MakeShareable(new FBase(8));
		EXPECT_EQ(Raw->Value + Shareable->Value, 17);
		// The objects holding 5, 9 and 8 are alive, however many pointers share the first.
		EXPECT_EQ(FBase::Live, 3);
	}
	EXPECT_EQ(FBase::Live, 0);
}

TEST(SharedPointerTest, WeakPointersDoNotKeepObjectsAlive)
{
	FBase::Live = 0;
	TWeakPtr<FBase> Weak;
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	{
		TSharedPtr<FBase> Strong = MakeShared<FBase>(1);
		Weak = Strong;
		EXPECT_TRUE(Weak.IsValid());
		// Pin returns a temporary owner, which keeps the object alive for the length of this
		// expression.
		EXPECT_EQ(Weak.Pin()->Value, 1);
		EXPECT_TRUE(Weak.HasSameObject(Strong.Get()));
	}
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	EXPECT_EQ(FBase::Live, 0);
}

TEST(SharedPointerTest, ConversionsAndCasts)
{
	TSharedRef<FDerived> Derived = MakeShared<FDerived>(4);
	TSharedPtr<FBase> Base = Derived;
	TSharedPtr<FDerived> Back = StaticCastSharedPtr<FDerived>(Base);
	EXPECT_EQ(Back.Get(), &Derived.Get());
	TSharedRef<FBase> BaseRef = Base.ToSharedRef();
	EXPECT_EQ(StaticCastSharedRef<FDerived>(BaseRef)->Value, 4);
	// Adding const is implicit, while taking it away below needs an explicit cast.
	TSharedPtr<const FBase> Const = Base;
	EXPECT_EQ(ConstCastSharedPtr<FBase>(Const).Get(), Base.Get());

	TSharedPtr<FBase> Empty;
	EXPECT_DEATH(Empty.ToSharedRef(), "IsValid");
	EXPECT_DEATH((void)Empty->Value, "IsValid");
}

TEST(SharedPointerTest, SharedFromThisJoinsTheExistingCount)
{
	TSharedPtr<FSelfAware> Owner = MakeShared<FSelfAware>();
	// The object hands out a reference that joins Owner's count, giving 2. A separate count would
	// destroy the object twice.
	TSharedRef<FSelfAware> Self = Owner->AsShared();
	EXPECT_EQ(&Self.Get(), Owner.Get());
	EXPECT_EQ(Owner.GetSharedReferenceCount(), 2);
	EXPECT_TRUE(Owner->DoesSharedInstanceExist());

	// An object on the stack has no shared owner to join.
	const FSelfAware Unowned;
	EXPECT_FALSE(Unowned.DoesSharedInstanceExist());
}
