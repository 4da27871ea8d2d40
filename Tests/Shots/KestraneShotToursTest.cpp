#include "Camera/CameraComponent.h"
#include "CoreMinimal.h"
#include "Example/KestraneExampleCar.h"
#include "Example/KestraneExampleCharacter.h"
#include "Example/KestraneExampleHUD.h"
#include "Example/KestraneExampleShowcase.h"
#include "GameFramework/Character.h"
#include "GameFramework/HUD.h"
#include "KestraneShotSubsystem.h"
#include "Misc/Paths.h"
#include "Rendering/WorldView.h"
#include "ShotGameWorld.h"
#include "UnrealClient.h"

#include <gtest/gtest.h>

namespace
{
	constexpr float Frame = 1.0f / 60.0f;
	/** A phase ends on the first frame past its time and the next starts from 0: each may end up to a frame late. */
	constexpr float PhasesTolerance(int32 Phases)
	{
		return (Phases + 1) * Frame;
	}

	/** A screenshot the mode asked for, with the player's state on that frame. */
	struct FShot
	{
		FString Name;
		bool bShowUI = false;
		float Time = 0.0f;
		FVector PawnLocation = FVector::ZeroVector;
		FRotator ControlRotation = FRotator::ZeroRotator;
		float FieldOfView = 0.0f;
	};

	/** The demo game with the shot mode's switches, always with a player; each screenshot asked for is taken at the end of its frame. */
	class KestraneShotToursTest : public FShotGameWorld
	{
	protected:
		KestraneShotToursTest()
			: FShotGameWorld(TEXT("TourTest"))
		{
		}

		/** Switches as the program's command line, the game instance, then play, the pawn class replaced by PawnClass when given. */
		void StartGame(const TCHAR* Switches, UClass* PawnClass = nullptr)
		{
			ASSERT_NO_FATAL_FAILURE(StartGameInstance(Switches));
			StartPlay(PawnClass);
		}

		AKestraneExampleShowcase* SpawnShowcase(const FVector& Location, float Yaw, int32 Order, bool bFly, bool bDriveHere = false)
		{
			AKestraneExampleShowcase* const Showcase = Spawn<AKestraneExampleShowcase>(Location, FRotator(-20.0f, Yaw, 0.0f));
			Showcase->Order = Order;
			Showcase->bFly = bFly;
			Showcase->bDriveHere = bDriveHere;
			return Showcase;
		}

		/** The player's example character; with bWithoutCar it has no car class, so it never drives. */
		AKestraneExampleCharacter* Character(bool bWithoutCar = false) const
		{
			AKestraneExampleCharacter* const Pawn = Player->GetPawn<AKestraneExampleCharacter>();
			if (Pawn && bWithoutCar)
			{
				Pawn->CarClass = nullptr;
			}
			return Pawn;
		}

		/** Runs frames until the mode quits or MaxSeconds pass; the time it quit at (negative when it did not). */
		float RunUntilQuit(float MaxSeconds = 60.0f)
		{
			for (float Time = Frame; Time <= MaxSeconds; Time += Frame)
			{
				RunFrame(Frame);
				TakeShot(Time);
				if (IsEngineExitRequested())
				{
					return Time;
				}
			}
			return -1.0f;
		}

		void TakeShot(float Time)
		{
			if (!FScreenshotRequest::IsScreenshotRequested())
			{
				return;
			}
			FShot& Shot = Taken.AddDefaulted_GetRef();
			const FString Folder = FPaths::ScreenShotDir();
			Shot.Name = FScreenshotRequest::GetFilename();
			Shot.Name = Shot.Name.StartsWith(Folder) ? Shot.Name.RightChop(Folder.Len()) : Shot.Name;
			Shot.bShowUI = FScreenshotRequest::ShouldShowUI();
			Shot.Time = Time;
			if (const APawn* const Pawn = Player->GetPawn())
			{
				Shot.PawnLocation = Pawn->GetActorLocation();
			}
			Shot.ControlRotation = Player->GetControlRotation();
			Shot.FieldOfView = Player->GetPlayerViewPoint().FOV;
			FScreenshotRequest::Reset();
		}

		TArray<FString> TakenNames() const
		{
			TArray<FString> Names;
			for (const FShot& Shot : Taken)
			{
				Names.Add(Shot.Name);
			}
			return Names;
		}

		TArray<FShot> Taken;
	};

	void ExpectRotationNear(const FRotator& Actual, const FRotator& Expected, float Tolerance)
	{
		EXPECT_NEAR(Actual.Pitch, Expected.Pitch, Tolerance);
		EXPECT_NEAR(Actual.Yaw, Expected.Yaw, Tolerance);
		EXPECT_NEAR(Actual.Roll, Expected.Roll, Tolerance);
	}
}

TEST_F(KestraneShotToursTest, TwoViewsAreShotFromTheirCamerasAndTheModeQuits)
{
	// The player stands at (0, 0): "+500" there is measured from the floor, not from its capsule.
	StartGame(TEXT("-KestraneShots -KestranePrefix=run1/ -KestraneViews=0,0,+500,1000,0,+0;100,100,800,0,0,0,60"));
	const float QuitTime = RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("run1/view_01.png"), TEXT("run1/view_02.png")}));

	// Start 6 s, then for each view 0.5 s to place it and 3 s to shoot it, then 0.5 s to quit.
	EXPECT_NEAR(Taken[0].Time, 9.5f, PhasesTolerance(2));
	EXPECT_NEAR(Taken[1].Time, 13.0f, PhasesTolerance(4));
	EXPECT_NEAR(QuitTime, 13.5f, PhasesTolerance(5));
	EXPECT_TRUE(Taken[0].bShowUI);

	EXPECT_NEAR(FVector::Dist(Taken[0].PawnLocation, FVector(0.0f, 0.0f, FloorZ + 500.0f)), 0.0f, 1.0f);
	ExpectRotationNear(Taken[0].ControlRotation, FVector(1000.0f, 0.0f, -500.0f).Rotation(), 0.01f);
	EXPECT_NEAR(Taken[0].FieldOfView, 90.0f, 1e-3f);
	EXPECT_NEAR(FVector::Dist(Taken[1].PawnLocation, FVector(100.0f, 100.0f, 800.0f)), 0.0f, 1.0f);
	ExpectRotationNear(Taken[1].ControlRotation, FVector(-100.0f, -100.0f, -800.0f).Rotation(), 0.01f);
	EXPECT_NEAR(Taken[1].FieldOfView, 60.0f, 1e-3f);
	EXPECT_TRUE(Player->GetPawn<AKestraneExampleCharacter>()->IsFlying());
}

TEST_F(KestraneShotToursTest, AnEmptyViewsValueQuitsHalfASecondAfterTheStartWithoutAShot)
{
	StartGame(TEXT("-KestraneShots -KestraneViews="));
	EXPECT_NEAR(RunUntilQuit(), 6.5f, PhasesTolerance(1));
	EXPECT_TRUE(Taken.IsEmpty());
	EXPECT_TRUE(Shots()->bShotsStarted);
}

TEST_F(KestraneShotToursTest, AViewOfFiveFieldsIsShotFromWhereTheCameraWas)
{
	// Empty views and fields are dropped, so the second view is the full one.
	StartGame(TEXT("-KestraneShots -KestraneViews=;1,2,,3,4,5;;0,0,+500,1000,0,+0;"));
	RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("view_01.png"), TEXT("view_02.png")}));
	EXPECT_NEAR(Taken[0].PawnLocation.X, StartLocation.X, 1.0f);
	EXPECT_NEAR(Taken[0].PawnLocation.Y, StartLocation.Y, 1.0f);
	EXPECT_NEAR(Taken[0].FieldOfView, 85.0f, 1e-3f);
	EXPECT_NEAR(FVector::Dist(Taken[1].PawnLocation, FVector(0.0f, 0.0f, FloorZ + 500.0f)), 0.0f, 1.0f);
}

TEST_F(KestraneShotToursTest, FieldsOfViewOutsideWhatAViewProjectsAreClampedForTheShot)
{
	StartGame(TEXT("-KestraneShots -KestraneViews=0,0,500,1000,0,0,0;0,0,500,1000,0,0,180;0,0,500,1000,0,0,-5;0,0,500,1000,0,0,wide"));
	const float QuitTime = RunUntilQuit();
	ASSERT_EQ(Taken.Num(), 4);
	EXPECT_GT(QuitTime, 0.0f);
	for (const FShot& Shot : Taken)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Shot.Name));
		EXPECT_GT(Shot.FieldOfView, 0.0f);
	}
	// The renderer's view of the last one: a view it can project.
	const float RenderedFieldOfView = FWorldView::Compute(World).FOV;
	EXPECT_GT(RenderedFieldOfView, 0.0f);
	EXPECT_LT(RenderedFieldOfView, 180.0f);
}

TEST_F(KestraneShotToursTest, ViewHeightsAreNumbersOrHeightsAboveTheGround)
{
	StartGame(TEXT("-KestraneShots -KestraneViews="));
	const UKestraneShotSubsystem* const Subsystem = Shots();
	struct FCase
	{
		const TCHAR* Field;
		float X;
		float Expected;
	};
	const FCase Cases[] = {
		{TEXT("120"), 0.0f, 120.0f},
		{TEXT("-40.5"), 0.0f, -40.5f},
		{TEXT("high"), 0.0f, 0.0f},
		{TEXT("+500"), 0.0f, FloorZ + 500.0f},
		{TEXT("+0"), 1000.0f, FloorZ},
		{TEXT("+"), 1000.0f, FloorZ},
		{TEXT("+-50"), 1000.0f, FloorZ - 50.0f},
		{TEXT("+300"), 2.0f * FloorHalfSize, 300.0f}, // no ground beyond the floor: N alone
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Field));
		EXPECT_NEAR(Subsystem->ParseViewHeight(Case.Field, Case.X, 0.0f), Case.Expected, 0.01f);
	}
}

TEST_F(KestraneShotToursTest, MarketingHidesTheHUDAndItsHelpAndShootsWithoutUI)
{
	StartGame(TEXT("-KestraneMarketing -KestraneViews=0,0,+500,1000,0,+0"));
	RunUntilQuit();
	ASSERT_EQ(Taken.Num(), 1);
	EXPECT_FALSE(Taken[0].bShowUI);
	EXPECT_FALSE(Player->GetHUD()->bShowHUD);
	ASSERT_NE(Cast<AKestraneExampleHUD>(Player->GetHUD()), nullptr);
	EXPECT_FALSE(Cast<AKestraneExampleHUD>(Player->GetHUD())->bShowHelp);
}

TEST_F(KestraneShotToursTest, WithoutMarketingTheHUDAndItsHelpStayAndShotsHaveUI)
{
	StartGame(TEXT("-KestraneShots -KestraneViews=0,0,+500,1000,0,+0"));
	RunUntilQuit();
	ASSERT_EQ(Taken.Num(), 1);
	EXPECT_TRUE(Taken[0].bShowUI);
	EXPECT_TRUE(Player->GetHUD()->bShowHUD);
	ASSERT_NE(Cast<AKestraneExampleHUD>(Player->GetHUD()), nullptr);
	EXPECT_TRUE(Cast<AKestraneExampleHUD>(Player->GetHUD())->bShowHelp);
}

TEST_F(KestraneShotToursTest, ViewsWithAnotherPawnQuitAtTheFirstPhase)
{
	StartGame(TEXT("-KestraneShots -KestraneViews=0,0,+500,1000,0,+0"), ACharacter::StaticClass());
	EXPECT_NEAR(RunUntilQuit(), 6.5f, PhasesTolerance(1));
	EXPECT_TRUE(Taken.IsEmpty());
}

TEST_F(KestraneShotToursTest, NothingStartsBeforeSixSecondsOfPlayWithAPawn)
{
	StartGame(TEXT("-KestraneShots -KestraneViews="));
	APawn* const Pawn = Player->GetPawn();
	Player->UnPossess();
	EXPECT_LT(RunUntilQuit(10.0f), 0.0f);
	EXPECT_FALSE(Shots()->bShotsStarted);
	Player->Possess(Pawn);
	// Six seconds have long passed: the start is this frame and the quit half a second later.
	EXPECT_NEAR(RunUntilQuit(), 0.5f, PhasesTolerance(1));
}

TEST_F(KestraneShotToursTest, ATourOfAMapWithoutShowcasesShootsOnlyTheDriveFromTheLastPlayerStart)
{
	const FVector LastStart(3000.0f, -2000.0f, FloorZ + 100.0f);
	Spawn<APlayerStart>(LastStart);
	StartGame(TEXT("-KestraneShots -KestranePrefix=ci_"));
	ASSERT_NE(Character(true), nullptr);
	const float QuitTime = RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("ci_TourTest_drive.png")}));
	// Start 6 s, 0.5 s to the player start, 3.5 s to the shot, 0.5 s to quit.
	EXPECT_NEAR(Taken[0].Time, 10.0f, PhasesTolerance(2));
	EXPECT_NEAR(QuitTime, 10.5f, PhasesTolerance(3));
	EXPECT_NEAR(Taken[0].PawnLocation.X, LastStart.X, 1.0f);
	EXPECT_NEAR(Taken[0].PawnLocation.Y, LastStart.Y, 1.0f);
}

TEST_F(KestraneShotToursTest, ATourShootsEveryShowcaseInShowcaseOrderThenTheDrive)
{
	// Sketch (top view, X to the right): start S at 0, showcases with Order 5, 1, 3 at 1000, 2000, 3000.
	SpawnShowcase(FVector(1000.0f, 0.0f, 900.0f), 0.0f, 5, true);
	SpawnShowcase(FVector(2000.0f, 0.0f, 900.0f), 90.0f, 1, true);
	SpawnShowcase(FVector(3000.0f, 0.0f, 900.0f), 180.0f, 3, true);
	StartGame(TEXT("-KestraneShots"));
	ASSERT_NE(Character(true), nullptr);
	const float QuitTime = RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("TourTest_01.png"), TEXT("TourTest_02.png"), TEXT("TourTest_03.png"), TEXT("TourTest_drive.png")}));
	struct FExpected
	{
		float X;
		float Yaw;
	};
	const FExpected Expected[] = {{2000.0f, 90.0f}, {3000.0f, 180.0f}, {1000.0f, 0.0f}};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Index);
		// Start 6 s, then per showcase 0.5 s to jump and 3.5 s to shoot.
		EXPECT_NEAR(Taken[Index].Time, 10.0f + 4.0f * Index, PhasesTolerance(2 + 2 * Index));
		EXPECT_NEAR(FVector::Dist(Taken[Index].PawnLocation, FVector(Expected[Index].X, 0.0f, 900.0f)), 0.0f, 1.0f);
		EXPECT_NEAR(FRotator::NormalizeAxis(Taken[Index].ControlRotation.Yaw - Expected[Index].Yaw), 0.0f, 0.01f);
	}
	EXPECT_NEAR(Taken[3].Time, 22.0f, PhasesTolerance(8));
	EXPECT_NEAR(Taken[3].PawnLocation.X, StartLocation.X, 1.0f);
	EXPECT_NEAR(QuitTime, 22.5f, PhasesTolerance(9));
}

TEST_F(KestraneShotToursTest, ATourWithAnotherPawnShootsEveryShowcaseWithoutJumping)
{
	SpawnShowcase(FVector(1000.0f, 0.0f, 900.0f), 0.0f, 1, true);
	SpawnShowcase(FVector(2000.0f, 0.0f, 900.0f), 0.0f, 2, true);
	StartGame(TEXT("-KestraneShots"), ACharacter::StaticClass());
	const FVector PawnStart = Player->GetPawn()->GetActorLocation();
	RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("TourTest_01.png"), TEXT("TourTest_02.png"), TEXT("TourTest_drive.png")}));
	for (const FShot& Shot : Taken)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Shot.Name));
		EXPECT_NEAR(FVector::Dist2D(Shot.PawnLocation, PawnStart), 0.0f, 1.0f);
	}
}

TEST_F(KestraneShotToursTest, TheDriveShotIsTakenFromTheCarTheCharacterDrivesFromThePlayerStart)
{
	StartGame(TEXT("-KestraneShots"));
	AKestraneExampleCharacter* const Visitor = Character();
	ASSERT_NE(Visitor, nullptr);
	RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("TourTest_drive.png")}));
	const AKestraneExampleCar* const Car = Player->GetPawn<AKestraneExampleCar>();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Car->Driver, Visitor);
	// No road here: the new car stands 400 cm ahead of the start.
	EXPECT_NEAR(FVector::Dist2D(Taken[0].PawnLocation, StartLocation), 400.0f, 5.0f);
}

TEST_F(KestraneShotToursTest, AShowcaseThatArrivesByCarLeavesTheLaterJumpsAndTheDriveToTheCharacterOnFoot)
{
	// 1 arrives by car; the visitor gets out for 2, and again for the drive from the start.
	const FVector DriveHere(6000.0f, 6000.0f, FloorZ + 100.0f);
	const FVector Above(-4000.0f, 3000.0f, 1500.0f);
	SpawnShowcase(DriveHere, 0.0f, 1, false, true);
	SpawnShowcase(Above, 45.0f, 2, true);
	StartGame(TEXT("-KestraneShots"));
	AKestraneExampleCharacter* const Visitor = Character();
	ASSERT_NE(Visitor, nullptr);
	RunUntilQuit();
	ASSERT_EQ(TakenNames(), TArray<FString>({TEXT("TourTest_01.png"), TEXT("TourTest_02.png"), TEXT("TourTest_drive.png")}));
	EXPECT_NEAR(FVector::Dist2D(Taken[0].PawnLocation, DriveHere), 0.0f, 600.0f); // in the car beside the showcase
	EXPECT_NEAR(FVector::Dist(Taken[1].PawnLocation, Above), 0.0f, 1.0f);
	EXPECT_NEAR(FRotator::NormalizeAxis(Taken[1].ControlRotation.Yaw - 45.0f), 0.0f, 0.01f);
	EXPECT_NEAR(FVector::Dist2D(Taken[2].PawnLocation, StartLocation), 400.0f, 5.0f);
	const AKestraneExampleCar* const Car = Player->GetPawn<AKestraneExampleCar>();
	ASSERT_NE(Car, nullptr);
	EXPECT_EQ(Car->Driver, Visitor);
}
