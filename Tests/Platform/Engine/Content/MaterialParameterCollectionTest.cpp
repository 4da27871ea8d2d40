/*
 * Checks a material parameter collection on two levels: the loaded asset, which holds the
 * parameter names and defaults, and the instance a world keeps for it, which holds the current
 * values. Writes go in through the Kismet library, which finds the world from a context object, or
 * straight into the instance; reads then compare this world, a second world and the asset. The
 * tests share one weather asset, whose scalars start at Puddles 0.2 and Wetness 0.
 */
#include "Materials/MaterialParameterCollection.h"

#include "ContentTestFixture.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Materials/MaterialParameterCollectionInstance.h"
#include "UObject/UObjectGlobals.h"

class MaterialParameterCollectionTest : public FContentWorldTest
{
protected:
	UMaterialParameterCollection* LoadWeather()
	{
		return LoadObject<UMaterialParameterCollection>(nullptr, TEXT("/Game/Materials/MPC_Test_Weather.MPC_Test_Weather"));
	}
};

TEST_F(MaterialParameterCollectionTest, LoadsParametersWithDefaults)
{
	UMaterialParameterCollection* Weather = LoadWeather();
	ASSERT_NE(Weather, nullptr);
	ASSERT_EQ(Weather->ScalarParameters.Num(), 2);
	// Names are FName values, which compare without regard to case, so puddles finds Puddles.
	ASSERT_NE(Weather->GetScalarParameterByName(TEXT("puddles")), nullptr);
	EXPECT_NEAR(Weather->GetScalarParameterByName(TEXT("Puddles"))->DefaultValue, 0.2f, 1e-6f);
	EXPECT_NEAR(Weather->GetScalarParameterByName(TEXT("Wetness"))->DefaultValue, 0.0f, 1e-6f);
	EXPECT_EQ(Weather->GetScalarParameterByName(TEXT("Snow")), nullptr);
	ASSERT_NE(Weather->GetVectorParameterByName(TEXT("RainTint")), nullptr);
	EXPECT_NEAR(Weather->GetVectorParameterByName(TEXT("RainTint"))->DefaultValue.B, 0.6f, 1e-6f);
}

TEST_F(MaterialParameterCollectionTest, EachWorldHasItsOwnValues)
{
	UMaterialParameterCollection* Weather = LoadWeather();
	ASSERT_NE(Weather, nullptr);
	AActor* Context = Spawn<AActor>();
	UWorld* Other = UWorld::CreateWorld(EWorldType::Game, false);
	AActor* OtherContext = Other->SpawnActor<AActor>();

	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(Context, Weather, TEXT("Puddles")), 0.2f, 1e-6f);
	UKismetMaterialLibrary::SetScalarParameterValue(Context, Weather, TEXT("Wetness"), 0.75f);
	UKismetMaterialLibrary::SetScalarParameterValue(Context, Weather, TEXT("Puddles"), 0.6f);
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(Context, Weather, TEXT("Wetness")), 0.75f, 1e-6f);
	// Read through the world itself instead of the actor, the value is the same 0.6, as both
	// contexts lead to one instance.
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(World, Weather, TEXT("Puddles")), 0.6f, 1e-6f);
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(OtherContext, Weather, TEXT("Wetness")), 0.0f, 1e-6f);
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(OtherContext, Weather, TEXT("Puddles")), 0.2f, 1e-6f);
	// The asset's defaults are untouched.
	EXPECT_NEAR(Weather->GetScalarParameterByName(TEXT("Puddles"))->DefaultValue, 0.2f, 1e-6f);
	// Repeated lookups give the same instance; a fresh one each time would lose the 0.75 and 0.6
	// set above.
	EXPECT_EQ(World->GetParameterCollectionInstance(Weather), World->GetParameterCollectionInstance(Weather));
	EXPECT_NE(World->GetParameterCollectionInstance(Weather), Other->GetParameterCollectionInstance(Weather));
	EXPECT_EQ(World->GetParameterCollectionInstance(nullptr), nullptr);

	FLinearColor Tint;
	UMaterialParameterCollectionInstance* Instance = World->GetParameterCollectionInstance(Weather);
	EXPECT_TRUE(Instance->SetVectorParameterValue(TEXT("RainTint"), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)));
	ASSERT_TRUE(Instance->GetVectorParameterValue(TEXT("RainTint"), Tint));
	EXPECT_NEAR(Tint.R, 1.0f, 1e-6f);
	// Tint still holds the red read from the first world, so R becomes 0.5 only if this call
	// overwrites it with the other world's default.
	ASSERT_TRUE(Other->GetParameterCollectionInstance(Weather)->GetVectorParameterValue(TEXT("RainTint"), Tint));
	EXPECT_NEAR(Tint.R, 0.5f, 1e-6f);
	// The test created this second world itself, so it also tears it down.
	Other->DestroyWorld(false);
}

TEST_F(MaterialParameterCollectionTest, UnknownNamesAndMissingWorldsChangeNothing)
{
	UMaterialParameterCollection* Weather = LoadWeather();
	ASSERT_NE(Weather, nullptr);
	UMaterialParameterCollectionInstance* Instance = World->GetParameterCollectionInstance(Weather);
	EXPECT_FALSE(Instance->SetScalarParameterValue(TEXT("Snow"), 1.0f));
	// Starts at a value the getter would not produce here, which shows that a failed read leaves
	// the output alone.
	float Value = -1.0f;
	EXPECT_FALSE(Instance->GetScalarParameterValue(TEXT("Snow"), Value));
	EXPECT_NEAR(Value, -1.0f, 1e-6f);
	// The library getter returns no success flag; an unknown name reads as 0.
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(World, Weather, TEXT("Snow")), 0.0f, 1e-6f);
	UKismetMaterialLibrary::SetScalarParameterValue(nullptr, Weather, TEXT("Wetness"), 1.0f);
	UKismetMaterialLibrary::SetScalarParameterValue(World, nullptr, TEXT("Wetness"), 1.0f);
	// An object outside any world has no values to set.
	UKismetMaterialLibrary::SetScalarParameterValue(Weather, Weather, TEXT("Wetness"), 1.0f);
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(World, Weather, TEXT("Wetness")), 0.0f, 1e-6f);
	EXPECT_NEAR(UKismetMaterialLibrary::GetScalarParameterValue(nullptr, Weather, TEXT("Wetness")), 0.0f, 1e-6f);
}
