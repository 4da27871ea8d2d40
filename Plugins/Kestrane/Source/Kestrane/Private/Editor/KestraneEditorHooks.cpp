/*
 * Holds process-wide callbacks that start empty, and forwards named commands through one.
 */
#include "Editor/KestraneEditorHooks.h"

TFunction<void(AActor*, FName)> FKestraneEditorHooks::EditorCommandHook;
TFunction<void(AKestraneShaper*)> FKestraneEditorHooks::AutoApplyHook;
TFunction<void(UWorld*, const TArray<FVector2D>&, TArray<float>&, TArray<bool>&)> FKestraneEditorHooks::GroundHeightHook;

void FKestraneEditorHooks::SendCommand(AActor* Actor, const TCHAR* Command)
{
	// An unbound TFunction must not be called, so the command is dropped.
	if (EditorCommandHook)
	{
		EditorCommandHook(Actor, FName(Command));
	}
}
