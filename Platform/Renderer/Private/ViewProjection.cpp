/*
 * Turns a view's rotation, field of view and clip planes into one camera-relative matrix for clip
 * space. It validates the view first, so a rejected view leaves the matrix untouched.
 */
#include "ViewProjection.h"

#include "Math/RotationMatrix.h"
#include "Math/UnrealMathUtility.h"

bool FViewProjection::Build(const FRendererView& View, int32 Width, int32 Height, FString& OutError)
{
	// Written as a negated condition so that NaN is rejected as well.
	if (!(View.FOV > 0.0f && View.FOV < 180.0f))
	{
		OutError = FString::Printf(TEXT("View FOV is %g degrees, valid above 0 and below 180"), View.FOV);
		return false;
	}
	if (!(View.NearClipPlane > 0.0f))
	{
		OutError = FString::Printf(TEXT("View NearClipPlane is %g cm, must be above 0"), View.NearClipPlane);
		return false;
	}
	const bool bInfinite = View.FarClipPlane == 0.0f;
	if (!bInfinite && !(View.FarClipPlane > View.NearClipPlane))
	{
		OutError = FString::Printf(TEXT("View FarClipPlane is %g cm, must be 0 (none) or above NearClipPlane (%g cm)"), View.FarClipPlane, View.NearClipPlane);
		return false;
	}

	const FRotationMatrix Axes(View.Rotation);
	const FVector Forward = Axes.GetScaledAxis(EAxis::X);
	const FVector Right = Axes.GetScaledAxis(EAxis::Y);
	const FVector Up = Axes.GetScaledAxis(EAxis::Z);

	// FOV is the horizontal angle: 90 degrees gives a half width of 1 and XScale 1, and a 1920 x
	// 1080 image then has YScale 1.78.
	const float HalfWidth = FMath::Tan(FMath::DegreesToRadians(View.FOV) * 0.5f);
	const float XScale = 1.0f / HalfWidth;
	const float YScale = XScale * static_cast<float>(Width) / static_cast<float>(Height);

	// Reversed depth: depth = DepthScale + DepthOffset / Distance along the view axis, so 1 at the
	// near plane and 0 at the far plane (or as the distance goes to infinity).
	const float Near = View.NearClipPlane;
	// With near 10 and far 1000, the scale is -0.0101 and the offset 10.101, giving depth 1 at
	// distance 10 and 0 at 1000.
	const float DepthScale = bInfinite ? 0.0f : -Near / (View.FarClipPlane - Near);
	const float DepthOffset = bInfinite ? Near : Near * View.FarClipPlane / (View.FarClipPlane - Near);

	// The last row yields the distance along the view axis as w, which the perspective division
	// uses.
	const FVector Rows[4] = {Right * XScale, Up * YScale, Forward * DepthScale, Forward};
	for (int32 Row = 0; Row < 4; ++Row)
	{
		CameraToClip[Row][0] = Rows[Row].X;
		CameraToClip[Row][1] = Rows[Row].Y;
		CameraToClip[Row][2] = Rows[Row].Z;
		CameraToClip[Row][3] = 0.0f;
	}
	CameraToClip[2][3] = DepthOffset;
	return true;
}
