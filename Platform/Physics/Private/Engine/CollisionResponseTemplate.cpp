/*
 * Holds a small table of named collision profiles, built on the first lookup, and finds them by
 * name.
 */
#include "Engine/CollisionResponseTemplate.h"

namespace
{
	FCollisionResponseTemplate MakeProfile(const TCHAR* Name, ECollisionEnabled::Type CollisionEnabled, ECollisionChannel ObjectType, ECollisionResponse Default)
	{
		FCollisionResponseTemplate Profile;
		Profile.Name = FName(Name);
		Profile.CollisionEnabled = CollisionEnabled;
		Profile.ObjectType = ObjectType;
		Profile.ResponseToChannels.SetAllChannels(Default);
		return Profile;
	}

	const TArray<FCollisionResponseTemplate>& BuiltInProfiles()
	{
		// A function-local static is initialised once and then lives until the program ends, so
		// the pointers FindProfile returns into it stay valid.
		static const TArray<FCollisionResponseTemplate> Profiles = []
		{
			TArray<FCollisionResponseTemplate> Result;
			Result.Add(MakeProfile(TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore));
			Result.Add(MakeProfile(TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block));
			Result.Add(MakeProfile(TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block));
			FCollisionResponseTemplate Pawn = MakeProfile(TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block);
			// Must follow MakeProfile, which fills all channels with the default. Visibility
			// queries then pass through pawns while the other channels stay at Block.
			Pawn.ResponseToChannels.SetResponse(ECC_Visibility, ECR_Ignore);
			Result.Add(Pawn);
			return Result;
		}();
		return Profiles;
	}
}

// Returns null when no profile has that name, so callers must test the result.
const FCollisionResponseTemplate* FCollisionResponseTemplate::FindProfile(FName ProfileName)
{
	return BuiltInProfiles().FindByPredicate([ProfileName](const FCollisionResponseTemplate& Profile) { return Profile.Name == ProfileName; });
}
