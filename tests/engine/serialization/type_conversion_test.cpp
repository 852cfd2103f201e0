// Conversion of stored scalar values into the current scalar types.
#include "engine/serialization/type_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/type_default.h"

namespace {

using Zizuz::PQWord;
using Zizuz::PTypeDefault;
using namespace Zizuz::PSerialization;

// Converts the stored bytes of one S value (which need not be a valid S).
template <class S, class D>
D convertBytes(const void* stored) {
    // The raw bytes are copied in, not assigned as an S, so a bool byte of 2 reaches the
    // conversion as 2. The 16-byte alignment covers the largest scalar tested here, the two-half
    // PQWord.
    alignas(16) unsigned char value[sizeof(S)];
    std::memcpy(value, stored, sizeof(S));
    PTypeConversionFunction convert =
        findTypeConversion(PTypeDefault<S>::getInstance(), PTypeDefault<D>::getInstance());
    // An ASSERT would return without a value, which a function returning D does not allow. The
    // failed check is recorded instead and the call below is skipped, so the caller gets the 0xCD
    // fill back.
    EXPECT_NE(convert, nullptr);
    D result{};
    // The fill makes a partial write visible: a conversion that sets just the low half of a PQWord
    // would leave 0xCDCD... in the high half, where the tests expect 0.
    std::memset(&result, 0xCD, sizeof(result));
    PMemberCopyRequest request{1, sizeof(S), sizeof(D), 1, 0};
    PMemberPair pair{0, 0, 0};
    if (convert != nullptr) {
        convert(value, reinterpret_cast<unsigned char*>(&result), &request,
                &pair);
    }
    return result;
}

// For values that are valid objects of S. Stored bytes that no valid S can hold, such as a bool of
// 2, go to convertBytes directly.
template <class S, class D>
D convertOne(S value) {
    return convertBytes<S, D>(&value);
}

TEST(TypeConversion, IntegersWidenWithTheirSign) {
    EXPECT_EQ((convertOne<short, int>(-2)), -2);
    // The sign is extended to 32 bits before the result is read as unsigned: -2 is 0xFFFE as a
    // short, 0xFFFFFFFE after widening, which is 4294967294.
    EXPECT_EQ((convertOne<short, unsigned int>(-2)), 4294967294u);
    EXPECT_EQ((convertOne<unsigned short, int>(65535)), 65535);
    // A stored bool is read as a plain byte, so 2 stays 2 in an integer. Just the first byte of
    // the literal is copied, since the size of bool sets the length.
    EXPECT_EQ((convertBytes<bool, int>("\x02")), 2);
    // Narrowing keeps the low bits: the low 16 of 0x12345678 are 0x5678.
    EXPECT_EQ((convertOne<int, short>(0x12345678)), 0x5678);
    EXPECT_EQ((convertOne<int, unsigned int>(-1)), 0xFFFFFFFFu);
}

TEST(TypeConversion, BoolDestinationNormalises) {
    bool converted = convertBytes<bool, bool>("\x02");
    unsigned char byte;
    // Reading the byte itself is what proves the result is 1. Comparing two bools could hide a
    // leftover 2.
    std::memcpy(&byte, &converted, 1);
    EXPECT_EQ(byte, 1);
    // The test is "not equal to zero". NaN differs from zero and gives true, while -0.0 compares
    // equal to zero and gives false.
    EXPECT_TRUE((convertOne<double, bool>(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE((convertOne<double, bool>(-0.0)));
    EXPECT_TRUE((convertOne<float, bool>(0.5f)));
}

TEST(TypeConversion, FloatingPointTruncatesTowardZero) {
    // The value becomes a wider integer first and then loses its upper bits: 300 - 256 = 44.
    EXPECT_EQ((convertOne<float, unsigned char>(300.0f)), 44);
    EXPECT_EQ((convertOne<float, int>(-3.7f)), -3);
    // A value outside the range of int gives the smallest int. It is written as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ((convertOne<float, int>(1e10f)), -2147483647 - 1);
    // For unsigned int the value passes through a 64-bit integer and its low 32 bits are kept:
    // 10000000000 - 2 * 4294967296 = 1410065408. By the same path -1.0 becomes 4294967295.
    EXPECT_EQ((convertOne<float, unsigned int>(1e10f)), 1410065408u);
    EXPECT_EQ((convertOne<float, unsigned int>(-1.0f)), 4294967295u);
    EXPECT_EQ((convertOne<float, unsigned char>(3.7f)), 3);
    EXPECT_EQ((convertOne<double, int>(std::numeric_limits<double>::quiet_NaN())), -2147483647 - 1);
    EXPECT_EQ((convertOne<double, unsigned long long>(std::numeric_limits<double>::quiet_NaN())),
              0x8000000000000000ull);
    // 2 to the power 64 is one past the largest unsigned 64-bit value, and it gives the same
    // top-bit pattern as NaN.
    EXPECT_EQ((convertOne<double, unsigned long long>(18446744073709551616.0)), 0x8000000000000000ull);
    // 2^63 + 2^40 is too large for a signed 64-bit integer but fits an unsigned one, so the upper
    // half of the range has to convert exactly.
    EXPECT_EQ((convertOne<double, unsigned long long>(9223372036854775808.0 + 1099511627776.0)),
              0x8000010000000000ull);
    EXPECT_EQ((convertOne<double, unsigned long long>(-1.0)), 0xFFFFFFFFFFFFFFFFull);
    // The short is cut from a 32-bit result, not a 64-bit one. 1e10 overflows int to 0x80000000,
    // whose low 16 bits are 0; the low 16 bits of the 64-bit value would be 0xE400.
    EXPECT_EQ((convertOne<double, short>(1e10)), 0);
}

TEST(TypeConversion, WideValuesReachFloatingPoint) {
    // The source is read as unsigned, giving about 2^64. A signed reading would give -1.
    EXPECT_FLOAT_EQ((convertOne<unsigned long long, float>(0xFFFFFFFFFFFFFFFFull)), 1.8446744e19f);
    // A float has 24 significant bits, so 4294967295 rounds up to 4294967296.
    EXPECT_DOUBLE_EQ((convertOne<unsigned int, float>(4294967295u)), 4294967296.0f);
    EXPECT_DOUBLE_EQ((convertOne<float, double>(0.1f)), static_cast<double>(0.1f));
    EXPECT_FLOAT_EQ((convertOne<double, float>(0.1)), 0.1f);
    EXPECT_TRUE(std::isinf(convertOne<double, float>(1e300)));
}

TEST(TypeConversion, Words128UseTheirLowHalf) {
    // The sign fills the low 64 bits and stops there; the high half is zero even for a negative
    // source.
    PQWord minusOne = convertOne<char, PQWord>(static_cast<char>(-1));
    EXPECT_EQ(minusOne.m_low, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(minusOne.m_high, 0u);
    // With just the high half set, the word counts as false and as 0, because conversions to other
    // types read the low half alone.
    PQWord highOnly{0, 1};
    EXPECT_FALSE((convertOne<PQWord, bool>(highOnly)));
    EXPECT_EQ((convertOne<PQWord, int>(highOnly)), 0);
    PQWord signBit{0x8000000000000000ull, 0};
    // The low half is taken as signed, so its top bit gives -2^63 and not +2^63.
    EXPECT_FLOAT_EQ((convertOne<PQWord, float>(signBit)), -9.223372e18f);
    PQWord negative = convertOne<long long, PQWord>(-5);
    EXPECT_EQ(negative.m_low, static_cast<unsigned long long>(-5));
    EXPECT_EQ(negative.m_high, 0u);
    // Between two words both halves are copied, unlike in the mixed conversions above.
    PQWord copied = convertOne<PQWord, PQWord>(PQWord{7, 9});
    EXPECT_EQ(copied.m_high, 9u);
}

TEST(TypeConversion, StridedBlocksConvertEveryValue) {
    short stored[4] = {-1, 2, -3, 4};
    int current[4] = {};
    PTypeConversionFunction convert =
        findTypeConversion(PTypeDefault<short>::getInstance(), PTypeDefault<int>::getInstance());
    ASSERT_NE(convert, nullptr);
    // Four values, read 2 bytes apart and written 4 bytes apart. Mixing up the two strides would
    // put the later elements in the wrong place.
    PMemberCopyRequest request{4, sizeof(short), sizeof(int), 1, 0};
    PMemberPair pair{0, 0, 0};
    convert(reinterpret_cast<unsigned char*>(stored), reinterpret_cast<unsigned char*>(current), &request, &pair);
    EXPECT_EQ(current[0], -1);
    EXPECT_EQ(current[2], -3);
    EXPECT_EQ(current[3], 4);

    int untouched[2] = {11, 12};
    // A count of zero must leave the destination alone, so the conversion may not handle a first
    // value before it tests the count.
    request.m_count = 0;
    convert(reinterpret_cast<unsigned char*>(stored), reinterpret_cast<unsigned char*>(untouched), &request, &pair);
    EXPECT_EQ(untouched[0], 11);
}

TEST(TypeConversion, RegistryHoldsEveryScalarPairAndRefillsAfterClearing) {
    ensureTypeConversions();
    // 144 is 12 * 12, one entry for each ordered pair of twelve types, a type paired with itself
    // included.
    EXPECT_EQ(countTypeConversions(), 144u);
    EXPECT_EQ(findTypeConversion(PTypeDefault<int>::getInstance(), Zizuz::getPTypeType()), nullptr);
    clearTypeConversions();
    EXPECT_EQ(countTypeConversions(), 0u);
    // The lookup refills the emptied registry by itself, with no call to ensureTypeConversions in
    // between.
    EXPECT_NE(findTypeConversion(PTypeDefault<float>::getInstance(), PTypeDefault<double>::getInstance()), nullptr);
    EXPECT_EQ(countTypeConversions(), 144u);
}

TEST(TypeConversion, CopyMemberByteHonoursOffsetsAndDirection) {
    unsigned char source[6] = {1, 2, 3, 4, 5, 6};
    unsigned char destination[6] = {};
    PMemberCopyRequest request{3, 2, 2, 1, 0};
    // The first two numbers are the offsets of the two sides. In direction 1 the source starts at
    // offset 1 and the destination at 0, so with strides of 2 the bytes 2, 4 and 6 land at 0, 2
    // and 4.
    PMemberPair pair{1, 0, 1};
    copyMemberByte(source, destination, &request, &pair);
    EXPECT_EQ(destination[0], 2);
    EXPECT_EQ(destination[2], 4);
    EXPECT_EQ(destination[4], 6);
    // Direction 0 swaps the offsets: reading starts at 0 and writing at 1, so 1, 3 and 5 land at
    // 1, 3 and 5.
    request.m_direction = 0;
    unsigned char reverse[6] = {};
    copyMemberByte(source, reverse, &request, &pair);
    EXPECT_EQ(reverse[1], 1);
    EXPECT_EQ(reverse[5], 5);
}

}  // namespace
