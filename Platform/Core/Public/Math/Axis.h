#pragma once

// The three axes of a frame, for asking a matrix or transform for one of them.

namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}
