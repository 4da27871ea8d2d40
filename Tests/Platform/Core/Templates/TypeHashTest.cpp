#include "Templates/TypeHash.h"

#include <gtest/gtest.h>

namespace
{
	enum class ETestKind : uint8
	{
		First,
		Second = 7,
	};
}

TEST(TypeHashTest, HashCombineIsTheJenkinsMix)
{
	// Worked out by hand from the mix (golden ratio 0x9e3779b9 as the middle word).
	EXPECT_EQ(HashCombine(0u, 0u), 0xBD49D10Du);
	EXPECT_EQ(HashCombine(1u, 2u), 0x763E8277u);
	EXPECT_EQ(HashCombine(2u, 1u), 0x5323368Du);
	EXPECT_EQ(HashCombine(0xDEADBEEFu, 0x12345678u), 0x76CDB869u);
}

TEST(TypeHashTest, BuiltInTypes)
{
	EXPECT_EQ(GetTypeHash(int32(-1)), 0xFFFFFFFFu);
	EXPECT_EQ(GetTypeHash(uint8(200)), 200u);
	EXPECT_EQ(GetTypeHash(int8(-1)), 0xFFFFFFFFu);
	// 64-bit values fold the high word in as low + high * 23.
	EXPECT_EQ(GetTypeHash(uint64(0x0000000200000005ull)), 5u + 2u * 23u);
	EXPECT_EQ(GetTypeHash(int64(-1)), 0xFFFFFFFFu + 0xFFFFFFFFu * 23u);
	EXPECT_EQ(GetTypeHash(ETestKind::Second), 7u);

	EXPECT_EQ(GetTypeHash(1.0f), 0x3F800000u);
	EXPECT_EQ(GetTypeHash(-0.0f), GetTypeHash(0.0f));
	EXPECT_EQ(GetTypeHash(-0.0), GetTypeHash(0.0));
	EXPECT_NE(GetTypeHash(1.0), GetTypeHash(2.0));

	int32 Values[2] = {};
	EXPECT_EQ(GetTypeHash(&Values[0]), GetTypeHash(&Values[0]));
	EXPECT_EQ(GetTypeHash(static_cast<int32*>(nullptr)), PointerHash(nullptr));
}
