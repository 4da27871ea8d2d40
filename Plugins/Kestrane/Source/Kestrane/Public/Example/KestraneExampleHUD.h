#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "KestraneExampleHUD.generated.h"

class APawn;
struct FKestraneExampleHUDFrame;

/**
 * The example game's on-screen guide, drawn every frame: a panel about the road under the player
 * (and the car's speed), one about the seeded network (or a note that the map is hand-laid), a
 * timed message banner, and a help area with the tutorial checklist, the showcases and the
 * controls. The rest of the example game tells the player things only through ShowMessage. While
 * drawing it notices a new network seed and announces it. Layout is in canvas pixels at scale
 * a = clamp(ClipY / 1080, 0.75, 2).
 */
UCLASS(config = Game)
class KESTRANE_API AKestraneExampleHUD : public AHUD
{
	GENERATED_BODY()

public:
	/** Draw the help area; otherwise only the "H  help" hint. H in the example game flips it. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	bool bShowHelp = true;

	/** Title of the help area; empty means "Kestrane". */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Kestrane|Example")
	FText MapTitle;

	/** Title of the current banner message. */
	FText MessageTitle;
	/** Body of the current banner message. */
	FText MessageText;
	/** World game time (s) the current message was set at; long ago at first. */
	double MessageTime = -100.0;
	/** Network seed seen by the last network check. */
	int32 LastSeed = 0;
	/** Network roads seen by the last network check; -1 until a network with roads was seen. */
	int32 LastRoadCount = -1;

	/** Seconds of game time a message stays: the last of them fading out. */
	static constexpr double MessageSeconds = 6.0;

	/** Replaces the banner's message at once; it is timed from the world's game time now (0 without a world). */
	void ShowMessage(const FText& Title, const FText& Text);
	/** The banner's title while it shows (less than MessageSeconds of game time old, with a world); otherwise empty. */
	FString GetMessageTitle() const;

	/** See AHUD::DrawHUD. Nothing without a canvas or the engine. */
	virtual void DrawHUD() override;

private:
	/** Bottom right: the car's speed, then the nearest road within 50 m; nothing without a pawn. */
	void DrawRoadPanel(const FKestraneExampleHUDFrame& Frame);
	/** Top right: the network's seed and size, or the hand-laid note; runs the network check. */
	void DrawNetworkPanel(const FKestraneExampleHUDFrame& Frame);
	/** Announces a seed that changed since the last check; the first network seen and a change of road count alone are recorded silently. */
	void CheckNetworkChange(int32 Seed, int32 RoadCount, int32 JunctionCount);
	/** Top centre: the message, full for 5 s, then fading out during the sixth. */
	void DrawMessage(const FKestraneExampleHUDFrame& Frame);
	/** Top left and bottom: title, checklist, showcases and controls, or only the hint. */
	void DrawHelp(const FKestraneExampleHUDFrame& Frame);
	void DrawChecklist(const FKestraneExampleHUDFrame& Frame);
	void DrawShowcaseList(const FKestraneExampleHUDFrame& Frame);
	void DrawControls(const FKestraneExampleHUDFrame& Frame);
	/** A panel of Lines: line 0 orange in the medium font at LineY(0), the others in the small font, white or grey. */
	void DrawPanelLines(const FKestraneExampleHUDFrame& Frame, const TArray<FString>& Lines, float X, const TFunction<float(int32)>& LineY, int32 FirstGreyLine);
};

/** The example HUD of Pawn's player: null without a pawn, a player controller or an example HUD. */
KESTRANE_API AKestraneExampleHUD* GetExampleHUD(const APawn* Pawn);
