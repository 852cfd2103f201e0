/*
 * Tests a builder that keeps a NUL-terminated text in a growable buffer. Its length counts the
 * terminator, so "ab" has length 3 and 0 means that no text was ever stored. When the buffer must
 * grow, the new capacity is the length plus the appended bytes plus 128, and the tests check that
 * figure to see when memory was allocated. An append that cannot get memory leaves the old text in
 * place.
 */
#include "engine/core/string_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PStringBuilder;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::ZE_RESULT_OUT_OF_MEMORY;

TEST(StringBuilder, StartsWithRoomBeyondItsText) {
    PStringBuilder builder("ab");
    // The two letters and the terminator take 3 bytes, and 128 more are set aside, so the next
    // append fits without growing.
    EXPECT_EQ(builder.capacity(), 131u);
    EXPECT_EQ(builder.length(), 3u);
    EXPECT_TRUE(builder.m_buffer.isOwned());
    ASSERT_EQ(builder.appendCString("cd"), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(builder.c_str(), "abcd");
    EXPECT_EQ(builder.length(), 5u);
    EXPECT_EQ(builder.capacity(), 131u);

    PStringBuilder empty;
    EXPECT_EQ(empty.length(), 0u);
    EXPECT_EQ(empty.capacity(), 0u);
    // There is no buffer yet, but c_str still gives an empty string and not null.
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(StringBuilder, TextEndsAtTheFirstAppendedNul) {
    PStringBuilder builder;
    ASSERT_EQ(builder.append("x\0y", 3), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(builder.c_str(), "x");
    // The length follows the text up to the first NUL, so it is 1 + 1 although three bytes were
    // handed over. The capacity was still sized for all three: 0 + 3 + 128 = 131.
    EXPECT_EQ(builder.length(), 2u);
    EXPECT_EQ(builder.capacity(), 131u);
    ASSERT_EQ(builder.appendCString("z"), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(builder.c_str(), "xz");
}

TEST(StringBuilder, AppendingNothingOnlyStartsAnEmptyText) {
    PStringBuilder builder;
    // The first empty append still allocates 0 + 0 + 128 bytes and stores a terminator. The second
    // one finds a text already there and leaves the buffer as it is.
    ASSERT_EQ(builder.append("", 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(builder.length(), 1u);
    EXPECT_EQ(builder.capacity(), 128u);
    char* buffer = builder.m_buffer.m_els;
    ASSERT_EQ(builder.append("", 0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(builder.length(), 1u);
    EXPECT_EQ(builder.m_buffer.m_els, buffer);
}

TEST(StringBuilder, AppendsNumbersRangesAndNullTexts) {
    PStringBuilder builder;
    const char* range = "[range]";
    // One action and the whole text expected after it. The steps share one builder, so their order
    // matters and each expected text includes the earlier ones.
    struct Step {
        Zizuz::PResult (*run)(PStringBuilder&, const char*);
        const char* expected;
    };
    // A null text is written out as words. The end of a range is exclusive, so 1 to 6 picks
    // "range" without its brackets; a reversed range, a null start and an empty range add nothing
    // and still succeed.
    const Step steps[] = {
        {[](PStringBuilder& b, const char*) { return b.appendCString(nullptr); }, "NULL Pointer"},
        {[](PStringBuilder& b, const char*) { return b.appendUnsigned(0); }, "NULL Pointer0"},
        {[](PStringBuilder& b, const char*) { return b.appendUnsigned(4294967295u); }, "NULL Pointer04294967295"},
        {[](PStringBuilder& b, const char* r) { return b.appendRange(r + 1, r + 6); }, "NULL Pointer04294967295range"},
        {[](PStringBuilder& b, const char* r) { return b.appendRange(r + 6, r + 1); }, "NULL Pointer04294967295range"},
        {[](PStringBuilder& b, const char* r) { return b.appendRange(nullptr, r); }, "NULL Pointer04294967295range"},
        {[](PStringBuilder& b, const char* r) { return b.appendRange(r, r); }, "NULL Pointer04294967295range"},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(step.run(builder, range), ZE_RESULT_NO_ERROR);
        EXPECT_STREQ(builder.c_str(), step.expected);
        EXPECT_EQ(builder.length(), std::strlen(step.expected) + 1);
    }
}

TEST(StringBuilder, GrowsToLengthPlusAppendedPlusSlack) {
    PStringBuilder builder("ab");
    std::string longText(200, 'q');
    ASSERT_EQ(builder.appendCString(longText.c_str()), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(builder.capacity(), 3u + 200u + 128u);
    EXPECT_EQ(builder.length(), 203u);
    EXPECT_EQ(std::string(builder.c_str()), "ab" + longText);
    // Its own text, from the buffer that the growth replaces.
    std::uint32_t length = builder.length() - 1;
    // Both self-appends force a growth: 203 + 202 = 405 is above 331, and then 405 + 404 = 809 is
    // above 533. The source lies in the old buffer, so that buffer must not be freed before its
    // text has been copied.
    ASSERT_EQ(builder.append(builder.c_str(), length), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(builder.append(builder.c_str(), builder.length() - 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(std::string(builder.c_str()), "ab" + longText + "ab" + longText + "ab" + longText + "ab" + longText);
}

TEST(StringBuilder, ABorrowedBufferIsCopiedWhenItMustGrow) {
    char outside[8] = "hi";
    PStringBuilder builder;
    // The top bit of the size marks the buffer as borrowed, and the rest is its size of 8. The
    // length is set by hand to cover "hi" and its terminator.
    builder.m_buffer.adopt(outside, 8 | 0x80000000u);
    builder.m_length = 3;
    ASSERT_EQ(builder.appendCString("!"), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(builder.m_buffer.m_els, outside) << "it still fits";
    // The length is 4 now, and ten more bytes do not fit in 8. The text moves to a buffer that the
    // builder owns, and the borrowed one is neither written nor released.
    ASSERT_EQ(builder.appendCString("0123456789"), ZE_RESULT_NO_ERROR);
    EXPECT_NE(builder.m_buffer.m_els, outside);
    EXPECT_TRUE(builder.m_buffer.isOwned());
    EXPECT_STREQ(builder.c_str(), "hi!0123456789");
    EXPECT_STREQ(outside, "hi!");
}

TEST(StringBuilder, ABufferThatCannotGrowKeepsItsText) {
    PStringBuilder builder("kept");
    std::string longText(300, 'w');
    {
        // Allocations fail until the end of this scope, so an append succeeds only if it fits in
        // the 133 bytes already held.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(builder.appendCString(longText.c_str()), ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_STREQ(builder.c_str(), "kept");
        EXPECT_EQ(builder.length(), 5u);
        // What still fits needs no memory.
        EXPECT_EQ(builder.appendCString(" and more"), ZE_RESULT_NO_ERROR);
        // A constructor has no result to return, so a failed allocation shows only as an empty
        // builder.
        PStringBuilder failed("start");
        EXPECT_EQ(failed.length(), 0u);
        EXPECT_STREQ(failed.c_str(), "");
    }
    EXPECT_STREQ(builder.c_str(), "kept and more");
    EXPECT_EQ(builder.capacity(), 133u);
}

}  // namespace
