/*
 * Builds small object graphs, runs the collector and checks which objects survive. Make records
 * each object in Watched by name and weak pointer, so the fixture can list survivors without
 * keeping anything alive itself. Tests keep objects by rooting one and linking others to it, or
 * through FTestReferencer, which reports a plain pointer to the collector. TearDown unroots the
 * watched objects that are left and collects again, so that they do not reach the next test.
 */
#include "TestObject.h"
#include "TestOwner.h"
#include "TestTarget.h"
#include "UObject/GarbageCollection.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <gtest/gtest.h>

namespace
{
	/** Objects made by one test, watched weakly so the collector is free to take them. */
	class GarbageCollectionTest : public ::testing::Test
	{
	protected:
		UTestObject* Make(const TCHAR* Name, UObject* Outer = nullptr)
		{
			UTestObject* Object = NewObject<UTestObject>(Outer ? Outer : static_cast<UObject*>(GetTransientPackage()), FName(Name));
			Watched.Add(TPair<FString, FWeakObjectPtr>(Object->GetName(), FWeakObjectPtr(Object)));
			return Object;
		}

		/** Collects and gives back the names of the watched objects still alive. */
		TArray<FString> CollectAndListAlive()
		{
			CollectGarbage();
			TArray<FString> Alive;
			for (const TPair<FString, FWeakObjectPtr>& Entry : Watched)
			{
				// Passing true also returns objects marked pending kill that have not been freed,
				// so the list shows what still exists and not just what is valid.
				if (Entry.Value.Get(true) != nullptr)
				{
					Alive.Add(Entry.Key);
				}
			}
			return Alive;
		}

		virtual void TearDown() override
		{
			for (const TPair<FString, FWeakObjectPtr>& Entry : Watched)
			{
				if (UObject* Object = Entry.Value.Get(true))
				{
					if (Object->IsRooted())
					{
						Object->RemoveFromRoot();
					}
				}
			}
			CollectGarbage();
		}

		TArray<TPair<FString, FWeakObjectPtr>> Watched;
	};

	class FTestReferencer : public FGCObject
	{
	public:
		UObject* Held = nullptr;
		// Held is passed by reference, which lets the collector set it to null when the object is
		// pending kill.
		virtual void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
	};
}

TEST_F(GarbageCollectionTest, UnreachableObjectsAreFreedAndReferencedOnesKept)
{
	UTestObject* Root = Make(TEXT("GcRoot"));
	Root->AddToRoot();
	Root->Other = Make(TEXT("GcByPointer"));
	Root->Children.Add(Make(TEXT("GcByArray")));
	Root->Named.Add(TEXT("Key"), Make(TEXT("GcByMapValue")));
	Root->Members.Add(Make(TEXT("GcBySet")));
	Root->Edits.AddDefaulted();
	Root->Edits.Last().Objects.Add(Make(TEXT("GcByStructInArray")));
	Root->Edit.Objects.Add(Make(TEXT("GcByStruct")));
	Root->NativeReference = Make(TEXT("GcByNativeReference"));
	UTestTargetObject* Target = NewObject<UTestTargetObject>(GetTransientPackage(), TEXT("GcByInterface"));
	// Made without Make, so it has to be added to the watch list by hand, at the position where
	// the expected list has it.
	Watched.Add(TPair<FString, FWeakObjectPtr>(Target->GetName(), FWeakObjectPtr(Target)));
	Root->Target = Target;
	Root->Other->Other = Make(TEXT("GcTwoSteps"));
	Root->Weak = Make(TEXT("GcOnlyWeak"));
	Root->Soft = Make(TEXT("GcOnlySoft"));
	Make(TEXT("GcUnreferenced"));
	UTestObject* Inner = Make(TEXT("GcInnerOfRoot"), Root);

	const TArray<FString> Alive = CollectAndListAlive();
	EXPECT_EQ(Alive, (TArray<FString>{TEXT("GcRoot"), TEXT("GcByPointer"), TEXT("GcByArray"), TEXT("GcByMapValue"), TEXT("GcBySet"), TEXT("GcByStructInArray"),
		TEXT("GcByStruct"), TEXT("GcByNativeReference"), TEXT("GcByInterface"), TEXT("GcTwoSteps")}));
	EXPECT_FALSE(Root->Weak.IsValid());
	// The soft reference still holds its path, but no object answers to it any more, hence
	// pending.
	EXPECT_TRUE(Root->Soft.IsPending());
	// The inner went: an outer does not keep its inners.
	EXPECT_TRUE(UTestObject::Destroyed().Contains(FString(TEXT("GcInnerOfRoot"))));
	(void)Inner;
}

TEST_F(GarbageCollectionTest, PendingKillObjectsAreFreedAndReferencesToThemCleared)
{
	UTestObject* Root = Make(TEXT("PkRoot"));
	Root->AddToRoot();
	UTestObject* Doomed = Make(TEXT("PkDoomed"));
	Root->Other = Doomed;
	Root->Children = {Doomed, Make(TEXT("PkKept"))};
	Root->Named.Add(TEXT("Key"), Doomed);
	Root->Members.Add(Doomed);
	Root->Edit.Objects.Add(Doomed);
	Root->NativeReference = Doomed;
	UTestTargetObject* DoomedTarget = NewObject<UTestTargetObject>();
	Root->Target = DoomedTarget;
	DoomedTarget->MarkPendingKill();
	Doomed->MarkPendingKill();

	// Being referenced from a rooted object does not help a pending-kill object: the references
	// are cleared and it is freed. Arrays keep their length with null in the slot, while the set
	// loses the element.
	const TArray<FString> Alive = CollectAndListAlive();
	EXPECT_EQ(Alive, (TArray<FString>{TEXT("PkRoot"), TEXT("PkKept")}));
	EXPECT_EQ(Root->Other, nullptr);
	ASSERT_EQ(Root->Children.Num(), 2);
	EXPECT_EQ(Root->Children[0], nullptr);
	EXPECT_EQ(Root->Named.FindRef(TEXT("Key")), nullptr);
	EXPECT_EQ(Root->Members.Num(), 0);
	EXPECT_EQ(Root->Edit.Objects[0], nullptr);
	EXPECT_EQ(Root->NativeReference, nullptr);
	EXPECT_EQ(Root->Target.GetObject(), nullptr);
	EXPECT_EQ(Root->Target.GetInterface(), nullptr);
}

TEST_F(GarbageCollectionTest, InnersKeepTheirOuterAlive)
{
	UTestObject* Outer = Make(TEXT("OuterKept"));
	UTestObject* Inner = Make(TEXT("InnerRooted"), Outer);
	Inner->AddToRoot();
	// Even pending kill does not free the outer here, because a rooted inner object still needs
	// it.
	Outer->MarkPendingKill();
	EXPECT_EQ(CollectAndListAlive(), (TArray<FString>{TEXT("OuterKept"), TEXT("InnerRooted")}));
	EXPECT_EQ(Inner->GetOuter(), Outer);
}

TEST_F(GarbageCollectionTest, SubobjectsLiveThroughTheirOwnersProperties)
{
	UTestOwner* Owner = NewObject<UTestOwner>(GetTransientPackage(), TEXT("GcOwner"));
	// Owner and Main are not in Watched, so local weak pointers follow them. The test roots only
	// the owner; Main survives through the owner's property and goes when the owner goes.
	FWeakObjectPtr WeakOwner(Owner);
	FWeakObjectPtr Main(Owner->Main);
	Owner->AddToRoot();
	CollectGarbage();
	EXPECT_TRUE(Main.IsValid());
	Owner->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakOwner.IsValid());
	EXPECT_FALSE(Main.IsValid());
}

TEST_F(GarbageCollectionTest, DestructionRunsBeginDestroyOnceAndFreesOnce)
{
	UTestObject* A = Make(TEXT("DestroyA"));
	A->Other = Make(TEXT("DestroyB"));
	const int32 Live = GUObjectArray.GetObjectArrayNumMinusAvailable();
	// Destroyed may already hold names from earlier collections, so only the difference counts.
	const int32 Before = UTestObject::Destroyed().Num();
	EXPECT_TRUE(CollectAndListAlive().IsEmpty());
	EXPECT_EQ(UTestObject::Destroyed().Num() - Before, 2);
	// At most, not equal, since the same collection may free other unreferenced objects as well.
	EXPECT_LE(GUObjectArray.GetObjectArrayNumMinusAvailable(), Live - 2);
	CollectGarbage();
	EXPECT_EQ(UTestObject::Destroyed().Num() - Before, 2);
}

TEST_F(GarbageCollectionTest, RootProvidersAndKeepFlags)
{
	FTestReferencer Referencer;
	Referencer.Held = Make(TEXT("HeldByReferencer"));
	UTestObject* Standalone = Make(TEXT("Standalone"));
	Standalone->SetFlags(RF_Standalone);
	// RF_Standalone is a keep flag only for this call. The next collection runs without it and
	// takes Standalone, leaving the object reported by the referencer.
	CollectGarbage(RF_Standalone);
	EXPECT_EQ(CollectAndListAlive(), (TArray<FString>{TEXT("HeldByReferencer")}));
	Referencer.Held->MarkPendingKill();
	EXPECT_TRUE(CollectAndListAlive().IsEmpty());
	EXPECT_EQ(Referencer.Held, nullptr);
}

TEST_F(GarbageCollectionTest, ClassesAndDefaultObjectsStay)
{
	// The test adds no strong reference of its own to either; the weak pointers would turn invalid
	// had the collector taken them.
	FWeakObjectPtr Default(GetDefault<UTestObject>());
	FWeakObjectPtr Class(UTestObject::StaticClass());
	CollectGarbage();
	EXPECT_TRUE(Default.IsValid());
	EXPECT_TRUE(Class.IsValid());
	EXPECT_NE(UTestObject::StaticClass()->FindFunctionByName(TEXT("AddEdit")), nullptr);
}
