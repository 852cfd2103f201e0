/*
 * Checks the engine's string fields, which hold either an owned heap copy or a borrowed text.
 * Assigning or releasing frees an owned text and leaves a borrowed one alone. HeapAnchor counts
 * live blocks to prove the frees, and HeapExhaustion makes copies fail.
 */
#include "engine/core/engine_string.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/core/heap_anchor.h"
#include "engine/core/memory_base.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/borrowed_text.h"

namespace {

using ZizuzTest::borrowed;

using Zizuz::PString;

// The alignment keeps the lowest address bit 0, the same bit that the duplicate test requires to
// be 0 in owned copies.
alignas(2) const char kLiteral[] = "borrowed text";

// Null stays null, while the empty text still gets a block of its own, which must be freed like
// the others.
TEST(StringDuplicate, CopiesWithTheTerminatorAtAnEvenAddress) {
    EXPECT_EQ(Zizuz::stringDuplicate(nullptr), nullptr);
    for (const char* text : {"", "a", "PMapPair", "a longer text of some forty-odd characters"}) {
        char* copy = Zizuz::stringDuplicate(text);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, text);
        EXPECT_STREQ(copy, text);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copy) & 1, 0u);
        EXPECT_TRUE(PString::isOwned(copy));
        Zizuz::PMemoryBase::operator delete(copy);
    }
}

TEST(StringDuplicate, GivesNullWhenTheHeapIsExhausted) {
    ZizuzTest::HeapExhaustion exhausted;
    EXPECT_EQ(Zizuz::stringDuplicate("text"), nullptr);
}

TEST(EngineString, AssignReplacesAnOwnedTextAndFreesTheOld) {
    ZizuzTest::HeapAnchor heap;
    char* field = nullptr;
    ASSERT_EQ(PString::assign(field, "first"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(field, "first");
    ASSERT_EQ(PString::assign(field, "second"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(field, "second");
    // Two assignments but one live block: the first text was freed when the second replaced it.
    EXPECT_EQ(heap.liveBlocks(), 1);
    // Its own text: the copy is made before the old text goes.
    ASSERT_EQ(PString::assign(field, field), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(field, "second");
    ASSERT_EQ(PString::assign(field, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(heap.liveBlocks(), 0);
}

TEST(EngineString, AssignNeverFreesABorrowedText) {
    char* field = borrowed(kLiteral);
    EXPECT_FALSE(PString::isOwned(field));
    EXPECT_STREQ(PString::textOf(field), "borrowed text");
    ASSERT_EQ(PString::assign(field, "own"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(PString::isOwned(field));
    EXPECT_STREQ(PString::textOf(field), "own");
    PString::release(field);
    EXPECT_EQ(field, nullptr);

    field = borrowed(kLiteral);
    PString::release(field);
    EXPECT_EQ(field, nullptr);
    // The literal must read the same after the release, which may only clear the field.
    EXPECT_STREQ(kLiteral, "borrowed text");
}

TEST(EngineString, FailedCopyLeavesTheFieldAsItWas) {
    // Made before the heap is exhausted, so that the assignment of a new text is the one that
    // fails.
    char* field = Zizuz::stringDuplicate("kept");
    {
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(PString::assign(field, "new text"), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_STREQ(field, "kept");
        // A null text needs no copy, so it still succeeds.
        EXPECT_EQ(PString::assign(field, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(field, nullptr);
    }
}

}  // namespace
