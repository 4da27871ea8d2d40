#pragma once

// The input test's report: its lines, its summary and its file.

#include "CoreMinimal.h"

/** "PASS  name  detail" or "FAIL  name  detail" (two blanks between the fields, also before an empty detail). */
KESTRANEDEMO_API FString MakeInputReportLine(bool bPass, const FString& CheckName, const FString& Detail);

/** PASS when nothing failed and at least one check passed. */
KESTRANEDEMO_API bool IsInputTestPassed(int32 Passed, int32 Failed);

/** "KESTRANE_INPUT_RESULT=PASS passed=%d failed=%d", FAIL unless IsInputTestPassed. */
KESTRANEDEMO_API FString MakeInputResultLine(int32 Passed, int32 Failed);

/** Every line followed by CR LF, the last one too. */
KESTRANEDEMO_API FString JoinInputReport(const TArray<FString>& Lines);

/** JoinInputReport written to Path: one byte a character when all are below 128, else UTF-16 LE with a byte-order mark. False when it cannot be written. */
KESTRANEDEMO_API bool SaveInputReport(const TArray<FString>& Lines, const FString& Path);

/** A yaw change, degrees, brought back into [-180, 180]: above 180 loses 360, below -180 gains 360. */
KESTRANEDEMO_API float WrapYawChange(float Change);

/** "V(0)" when every component is at most 0.0001 in size, else "V(X=%.2f, Y=%.2f, Z=%.2f)" of the components above 0.00000001 in size. */
KESTRANEDEMO_API FString CompactVectorText(const FVector& Vector);
