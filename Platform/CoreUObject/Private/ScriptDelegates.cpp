/*
 * Holds pairs of weak object pointer and function name, and broadcasts by looking up each name on
 * its object and calling it through ProcessEvent. A binding does not keep its object alive;
 * entries whose object has died stay in the list until the end of the next broadcast.
 */
#include "UObject/ScriptDelegates.h"
#include "UObject/Class.h"
#include "ObjectInternals.h"

bool FMulticastScriptDelegate::IsBound() const
{
	return InvocationList.ContainsByPredicate([](const FBinding& Binding) { return Binding.Object.IsValid(); });
}

bool FMulticastScriptDelegate::Contains(const UObject* Object, FName FunctionName) const
{
	return InvocationList.Contains(FBinding{FWeakObjectPtr(Object), FunctionName});
}

void FMulticastScriptDelegate::Add(const UObject* Object, FName FunctionName)
{
	checkf(Object != nullptr, "a dynamic delegate cannot be bound to a null object");
	if (Object->FindFunction(FunctionName) == nullptr)
	{
		UE_LOG(LogUObject, Fatal, TEXT("cannot bind a dynamic delegate to %s: %s has no UFUNCTION of that name"), *FunctionName.ToString(), *Object->GetClass()->GetName());
	}
	// Duplicates are allowed here: a pair added twice is called twice. AddUnique tests first.
	InvocationList.Add(FBinding{FWeakObjectPtr(Object), FunctionName});
}

void FMulticastScriptDelegate::AddUnique(const UObject* Object, FName FunctionName)
{
	if (!Contains(Object, FunctionName))
	{
		Add(Object, FunctionName);
	}
}

void FMulticastScriptDelegate::Remove(const UObject* Object, FName FunctionName)
{
	InvocationList.Remove(FBinding{FWeakObjectPtr(Object), FunctionName});
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	const FWeakObjectPtr Target(Object);
	// Compares the object alone, so its bindings go whatever their function name.
	InvocationList.RemoveAll([&Target](const FBinding& Binding) { return Binding.Object == Target; });
}

void FMulticastScriptDelegate::Clear()
{
	InvocationList.Empty();
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parms) const
{
	// A copy is walked because called functions may change InvocationList. A binding added during
	// the broadcast is first called by the next one.
	const TArray<FBinding> Snapshot = InvocationList;
	for (const FBinding& Binding : Snapshot)
	{
		// Bindings removed by an earlier call of this broadcast are skipped.
		if (!InvocationList.Contains(Binding))
		{
			continue;
		}
		UObject* Object = Binding.Object.Get();
		if (Object == nullptr)
		{
			continue;
		}
		if (UFunction* Function = Object->FindFunction(Binding.FunctionName))
		{
			Object->ProcessEvent(Function, Parms);
		}
	}
	// Pruned after the calls, so objects destroyed by them go too. A nested broadcast may prune as
	// well, which leaves the outer walk over its own copy intact.
	InvocationList.RemoveAll([](const FBinding& Binding) { return Binding.Object.IsStale(); });
}

bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const
{
	return InvocationList == Other.InvocationList;
}

namespace Kestrane::Private
{
	// Reduces the text of a member pointer to the bare function name. "&AFoo::OnHit" is cut after
	// the last "::" to give "OnHit"; " &OnHit" has no scope, so it is trimmed and loses its
	// ampersand.
	FName GetFunctionNameFromMember(const TCHAR* MemberText)
	{
		FString Text(MemberText);
		const int32 Separator = Text.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Separator != INDEX_NONE)
		{
			Text = Text.RightChop(Separator + 2);
		}
		Text = Text.TrimStartAndEnd();
		if (Text.StartsWith(TEXT("&")))
		{
			Text = Text.RightChop(1).TrimStartAndEnd();
		}
		return FName(Text);
	}
}
