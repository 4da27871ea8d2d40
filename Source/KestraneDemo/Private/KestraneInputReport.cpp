/*
 * Turns the outcomes of input checks into report text: a line per check, a closing verdict line
 * and a file with CRLF line ends, plus helpers for yaw differences and short vector text.
 */
#include "KestraneInputReport.h"

#include "Misc/FileHelper.h"

FString MakeInputReportLine(bool bPass, const FString& CheckName, const FString& Detail)
{
	return FString::Printf(TEXT("%s  %s  %s"), bPass ? TEXT("PASS") : TEXT("FAIL"), *CheckName, *Detail);
}

// A run without a single check fails too: 0 passed and 0 failed gives false.
bool IsInputTestPassed(int32 Passed, int32 Failed)
{
	return Failed == 0 && Passed >= 1;
}

FString MakeInputResultLine(int32 Passed, int32 Failed)
{
	return FString::Printf(TEXT("KESTRANE_INPUT_RESULT=%s passed=%d failed=%d"), IsInputTestPassed(Passed, Failed) ? TEXT("PASS") : TEXT("FAIL"), Passed, Failed);
}

FString JoinInputReport(const TArray<FString>& Lines)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		Text += Line;
		Text += TEXT("\r\n");
	}
	return Text;
}

bool SaveInputReport(const TArray<FString>& Lines, const FString& Path)
{
	return FFileHelper::SaveStringToFile(JoinInputReport(Lines), *Path, FFileHelper::EEncodingOptions::AutoDetect);
}

// Undoes one turn at most, so Change must lie within -540 to 540 to end inside -180 to 180: 350
// becomes -10, while exactly 180 or -180 stays.
float WrapYawChange(float Change)
{
	if (Change > 180.0f)
	{
		return Change - 360.0f;
	}
	if (Change < -180.0f)
	{
		return Change + 360.0f;
	}
	return Change;
}

FString CompactVectorText(const FVector& Vector)
{
	if (Vector.IsNearlyZero(0.0001f))
	{
		return TEXT("V(0)");
	}
	// Components this small print as nothing at all, as the engine's compact text does.
	constexpr float Shown = 0.00000001f;
	// Each component is judged alone from here, so (120, 0, 0.00005) gives V(X=120.00, Z=0.00).
	TArray<FString> Parts;
	if (FMath::Abs(Vector.X) > Shown)
	{
		Parts.Add(FString::Printf(TEXT("X=%.2f"), Vector.X));
	}
	if (FMath::Abs(Vector.Y) > Shown)
	{
		Parts.Add(FString::Printf(TEXT("Y=%.2f"), Vector.Y));
	}
	if (FMath::Abs(Vector.Z) > Shown)
	{
		Parts.Add(FString::Printf(TEXT("Z=%.2f"), Vector.Z));
	}
	return TEXT("V(") + FString::Join(Parts, TEXT(", ")) + TEXT(")");
}
