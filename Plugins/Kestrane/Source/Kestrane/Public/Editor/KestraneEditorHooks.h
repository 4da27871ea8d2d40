#pragma once

#include "CoreMinimal.h"

class AActor;
class AKestraneShaper;
class UWorld;

/**
 * The three process-wide hooks through which an editor module plugs landscape editing, baking and
 * editor ground heights into the plug-in. Each is empty until that module assigns it; the plug-in
 * never assigns them, calls each only when bound and reads nothing back. A bound callable lives
 * until the editor module replaces it or the process ends.
 */
struct KESTRANE_API FKestraneEditorHooks
{
	/** Runs an editor command ("ApplyGround", "Bake", ...) for an actor, or for none. */
	static TFunction<void(AActor* Actor, FName Command)> EditorCommandHook;

	/** Re-applies a shaper's ground after a rebuild in an editor world left it out of date. */
	static TFunction<void(AKestraneShaper* Shaper)> AutoApplyHook;

	/** Answers editor ground heights before any other source: marks as found only the points it answers, with heights in cm. */
	static TFunction<void(UWorld* World, const TArray<FVector2D>& Points, TArray<float>& Heights, TArray<bool>& Found)> GroundHeightHook;

	/** Passes Command, as an engine name, with Actor (or none) to EditorCommandHook; nothing when it is not bound. */
	static void SendCommand(AActor* Actor, const TCHAR* Command);
};
