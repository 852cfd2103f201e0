/*
 * Runs PArray through its life with each kind of element it treats differently: plain values,
 * strings, entries that start with a string, and objects with constructors. The main concern is
 * ownership: which buffers and texts an array may free, which it must copy first, and what is left
 * when an allocation fails. The tests that allocate share a fixture whose heap anchor counts live
 * blocks, so a leak in any of them shows up at teardown even where the body checks only values.
 */
#include "engine/core/array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/memory_base.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/borrowed_text.h"

namespace {

using ZizuzTest::borrowed;

using Zizuz::PArray;
using Zizuz::PString;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::ZE_RESULT_OUT_OF_MEMORY;

// Bit 31 of the count word marks a borrowed buffer; the low 31 bits hold the count. 3 | kNotOwned
// is 0x80000003, which count() reports as 3.
constexpr std::uint32_t kNotOwned = 0x80000000;

class ArrayTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so the local arrays are already destroyed and must
    // have given back their blocks.
    void TearDown() override { EXPECT_EQ(m_heap.liveBlocks(), 0) << "blocks leaked or freed twice"; }

    ZizuzTest::HeapAnchor m_heap;
};

// Whether a string is owned is read from its buffer pointer, see PString::isOwned. The even
// address keeps the lowest bit of that pointer clear.
alignas(2) const char kBorrowedText[] = "borrowed";

struct alignas(4) FourFloats {
    float m_x, m_y, m_z, m_w;
};

// An element with one string to duplicate and plain fields to carry along. It takes 32 bytes
// without padding: 8 for the base with its string, 4 + 4 for the id and flags, 8 + 8 for the rest.
struct NamedEntry : Zizuz::PArrayStringEntry {
    std::uint32_t m_id;
    std::uint32_t m_flags;
    std::uint64_t m_first;
    std::uint64_t m_second;
};

// An object kind: counts its constructions and destructions.
struct Tracked {
    static inline int s_live = 0;
    static inline int s_copies = 0;
    // The value -1 tells an element the array constructed itself from one that was handed in.
    Tracked() : m_value(-1) { ++s_live; }
    explicit Tracked(int value) : m_value(value) { ++s_live; }
    // Declaring this constructor leaves the class without a move constructor, so moving an element
    // to another buffer also lands here and raises s_copies.
    Tracked(const Tracked& other) : m_value(other.m_value) {
        ++s_live;
        ++s_copies;
    }
    ~Tracked() { --s_live; }
    int m_value;
};

TEST(ArrayLayout, CountWordThenElementPointer) {
    // 4 bytes of count, 4 of padding and an 8-byte pointer.
    EXPECT_EQ(sizeof(PArray<void*>), 16u);
    EXPECT_EQ(offsetof(PArray<std::uint8_t>, m_count), 0u);
    EXPECT_EQ(offsetof(PArray<std::uint8_t>, m_els), 8u);
    EXPECT_EQ(sizeof(NamedEntry), 32u);
}

TEST_F(ArrayTest, BuffersKeepTheElementAlignment) {
    PArray<void*> pointers;
    PArray<std::uint16_t> shorts;
    PArray<FourFloats> vectors;
    // The second template argument raises the alignment above that of the element, here bytes on a
    // 4-byte and a 64-byte boundary.
    PArray<std::uint8_t, 4> dataBlock;
    PArray<std::uint8_t, 64> wide;
    ASSERT_EQ(pointers.resize(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(shorts.resize(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(vectors.resize(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(dataBlock.resize(7), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(wide.resize(7), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointers.m_els) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shorts.m_els) % 2, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vectors.m_els) % 4, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(dataBlock.m_els) % 4, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.m_els) % 64, 0u);
}

TEST_F(ArrayTest, ResetOfABufferThatIsNotOwnedFreesNothing) {
    void* outside[3] = {&outside, nullptr, &outside};
    PArray<void*> array;
    array.adopt(outside, 3 | kNotOwned);
    EXPECT_EQ(array.count(), 3u);
    EXPECT_FALSE(array.isOwned());
    EXPECT_EQ(array.reset(), ZE_RESULT_NO_ERROR);
    // The whole word is compared: the ownership bit has to go along with the count.
    EXPECT_EQ(array.m_count, 0u);
    EXPECT_EQ(array.m_els, nullptr);
    EXPECT_EQ(outside[0], &outside);
}

TEST_F(ArrayTest, ResizeReplacesTheBufferUnlessTheCountWordMatches) {
    PArray<void*> array;
    ASSERT_EQ(array.resize(4), ZE_RESULT_NO_ERROR);
    void** first = array.m_els;
    // A mark in the buffer: a replaced buffer comes back zeroed, so finding the mark after the
    // second resize shows that the contents were kept too.
    array[1] = &array;
    EXPECT_EQ(array.resize(4), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(array.m_els, first) << "the same count keeps the buffer";
    EXPECT_EQ(array[1], &array);

    // The same element count with bit 31 set is another count word: a fresh,
    // zeroed, owned buffer replaces the borrowed one, which is left alone.
    void* outside[2] = {&array, &array};
    array.adopt(outside, 2 | kNotOwned);
    ASSERT_EQ(array.resize(2), ZE_RESULT_NO_ERROR);
    EXPECT_NE(static_cast<void*>(array.m_els), static_cast<void*>(outside));
    EXPECT_EQ(array.m_count, 2u);
    EXPECT_EQ(array[0], nullptr);
    EXPECT_EQ(array[1], nullptr);
    EXPECT_EQ(outside[0], &array);

    EXPECT_EQ(array.resize(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(array.m_els, nullptr);
    EXPECT_EQ(array.m_count, 0u);
    EXPECT_EQ(array.resize(0x80000000u), ZE_RESULT_OUT_OF_MEMORY) << "bit 31 cannot be a count";
}

TEST_F(ArrayTest, PushBackOntoABorrowedBufferCopiesIntoAnOwnedOne) {
    std::uint32_t outside[2] = {10, 20};
    PArray<std::uint32_t> array;
    array.adopt(outside, 2 | kNotOwned);
    ASSERT_EQ(array.pushBack(30), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(array.isOwned());
    ASSERT_EQ(array.count(), 3u);
    EXPECT_EQ(array[0], 10u);
    EXPECT_EQ(array[1], 20u);
    EXPECT_EQ(array[2], 30u);
    EXPECT_EQ(outside[0], 10u);
    EXPECT_EQ(outside[1], 20u);
    // An element of the array itself can be pushed.
    ASSERT_EQ(array.pushBack(array[0]), ZE_RESULT_NO_ERROR);
    // array[0] lies in the buffer that the push may replace, so its value, 10, has to be taken
    // before that buffer is released.
    EXPECT_EQ(array[3], 10u);
}

TEST_F(ArrayTest, AdoptFreesAnOwnedOldBufferButNotTheSameOne) {
    PArray<std::uint16_t> array;
    ASSERT_EQ(array.resize(3), ZE_RESULT_NO_ERROR);
    std::uint16_t* own = array.m_els;
    // Handing the array its own buffer only changes the count word. Freeing the old buffer here
    // would leave m_els dangling.
    array.adopt(own, 2);
    EXPECT_EQ(array.m_els, own);
    EXPECT_EQ(array.m_count, 2u);
    std::uint16_t outside[1] = {7};
    // Now the pointer differs and the old buffer is owned, so adopt has to free it; nothing else
    // still refers to it.
    array.adopt(outside, 1 | kNotOwned);
    EXPECT_EQ(array[0], 7u);
    array.reset();
}

TEST_F(ArrayTest, AssignCopiesIntoAnOwnedBuffer) {
    std::uint8_t outside[3] = {1, 2, 3};
    PArray<std::uint8_t> source;
    source.adopt(outside, 3 | kNotOwned);
    PArray<std::uint8_t> copy;
    // Gives the target a buffer of another size, so assign has an old one to dispose of.
    ASSERT_EQ(copy.resize(9), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(copy.assign(source), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy.m_count, 3u) << "the copy owns its buffer";
    EXPECT_NE(copy.m_els, outside);
    EXPECT_EQ(copy[2], 3u);
    // Source and target share one buffer here; releasing the target's before copying would destroy
    // the data.
    ASSERT_EQ(copy.assign(copy), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy[0], 1u);

    PArray<std::uint8_t> empty;
    ASSERT_EQ(copy.assign(empty), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy.m_els, nullptr);
    EXPECT_EQ(copy.m_count, 0u);
}

TEST_F(ArrayTest, ContainsFindsEqualPointers) {
    int a = 0, b = 0, c = 0;
    PArray<int*> array;
    ASSERT_EQ(array.pushBack(&a), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(array.pushBack(&b), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(array.contains(&a));
    EXPECT_TRUE(array.contains(&b));
    EXPECT_FALSE(array.contains(&c));
    // An empty array has a null m_els, which must not be mistaken for a null element.
    EXPECT_FALSE(PArray<int*>().contains(nullptr));
}

TEST_F(ArrayTest, StringsArePushedAsOwnedCopies) {
    PArray<PString> names;
    // The text lives on the stack, so the array must not keep or free this pointer; pushing has to
    // duplicate it.
    char local[] = "first";
    ASSERT_EQ(names.pushBack(PString{local}), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(names.pushBack(PString{borrowed(kBorrowedText)}), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(names.pushBack(PString{}), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(names.count(), 3u);
    EXPECT_NE(names[0].m_buffer, local);
    EXPECT_STREQ(names[0].m_buffer, "first");
    EXPECT_TRUE(PString::isOwned(names[1].m_buffer)) << "a borrowed text is copied from its real address";
    EXPECT_STREQ(names[1].m_buffer, "borrowed");
    // A null string stays null and takes no block, so the three pushes leave two texts and one
    // buffer, 3 blocks in all.
    EXPECT_EQ(names[2].m_buffer, nullptr);
    // Three strings and one buffer, the old buffers' copies freed on each push.
    EXPECT_EQ(m_heap.liveBlocks(), 3);
}

TEST_F(ArrayTest, ResetFreesOnlyOwnedStrings) {
    // Allocated from the engine's heap because the array is going to own the buffer and free it on
    // reset.
    auto* buffer = static_cast<PString*>(Zizuz::memAlignedAlloc(3 * sizeof(PString), 8));
    buffer[0].m_buffer = Zizuz::stringDuplicate("owned");
    buffer[1].m_buffer = borrowed(kBorrowedText);
    buffer[2].m_buffer = nullptr;
    PArray<PString> names;
    names.adopt(buffer, 3);
    // One block for the buffer and one for the text "owned". The borrowed and the null string have
    // none, and reset has to pass over both.
    EXPECT_EQ(m_heap.liveBlocks(), 2);
    names.reset();
    EXPECT_STREQ(kBorrowedText, "borrowed");
}

TEST_F(ArrayTest, AssignGivesStringsAndEntriesTheirOwnCopies) {
    PArray<PString> names;
    ASSERT_EQ(names.pushBack(PString{borrowed(kBorrowedText)}), ZE_RESULT_NO_ERROR);
    PArray<PString> copy;
    ASSERT_EQ(copy.assign(names), ZE_RESULT_NO_ERROR);
    EXPECT_NE(copy[0].m_buffer, names[0].m_buffer);
    EXPECT_STREQ(copy[0].m_buffer, "borrowed");

    PArray<NamedEntry> entries;
    NamedEntry entry{};
    char name[] = "entry";
    entry.m_string.m_buffer = name;
    entry.m_id = 7;
    // Set in the last field, so a copy that stops short of the end of the entry is noticed.
    entry.m_second = 0x1122334455667788ull;
    ASSERT_EQ(entries.pushBack(entry), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entries.pushBack(entries[0]), ZE_RESULT_NO_ERROR);
    PArray<NamedEntry> entriesCopy;
    ASSERT_EQ(entriesCopy.assign(entries), ZE_RESULT_NO_ERROR);
    for (const PArray<NamedEntry>* array : {&entries, &entriesCopy}) {
        for (const NamedEntry& e : *array) {
            EXPECT_NE(e.m_string.m_buffer, name);
            EXPECT_STREQ(e.m_string.m_buffer, "entry");
            EXPECT_EQ(e.m_id, 7u);
            EXPECT_EQ(e.m_second, 0x1122334455667788ull);
        }
    }
    // Each entry needs a text of its own. Two entries sharing one would free it twice when the
    // arrays are destroyed.
    EXPECT_NE(entries[0].m_string.m_buffer, entries[1].m_string.m_buffer);
    EXPECT_NE(entries[0].m_string.m_buffer, entriesCopy[0].m_string.m_buffer);
}

TEST_F(ArrayTest, ObjectsAreConstructedCopiedAndDestroyed) {
    {
        PArray<Tracked> objects;
        ASSERT_EQ(objects.resize(2), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(Tracked::s_live, 2);
        EXPECT_EQ(objects[0].m_value, -1);
        // The temporary is gone by the end of this statement, so only the array's elements count:
        // the 2 from before and the copy of the new one. Old elements left undestroyed after a
        // change of buffer would push the number above 3.
        ASSERT_EQ(objects.pushBack(Tracked(5)), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(Tracked::s_live, 3);
        EXPECT_EQ(objects[2].m_value, 5);
        PArray<Tracked> copy;
        ASSERT_EQ(copy.assign(objects), ZE_RESULT_NO_ERROR);
        // 3 originals and 3 copies. Resetting the first array leaves the copies alone, and the end
        // of the block brings the number to 0.
        EXPECT_EQ(Tracked::s_live, 6);
        objects.reset();
        EXPECT_EQ(Tracked::s_live, 3);
    }
    EXPECT_EQ(Tracked::s_live, 0);

    Tracked outside[2] = {Tracked(1), Tracked(2)};
    {
        PArray<Tracked> borrowedObjects;
        borrowedObjects.adopt(outside, 2 | kNotOwned);
        ASSERT_EQ(borrowedObjects.pushBack(Tracked(3)), ZE_RESULT_NO_ERROR);
        // The 2 originals are still live beside 3 elements in the array's new buffer. When the
        // array goes, only its own 3 are destroyed and 2 remain.
        EXPECT_EQ(Tracked::s_live, 5) << "the borrowed originals are copied, not destroyed";
    }
    EXPECT_EQ(Tracked::s_live, 2);
}

TEST_F(ArrayTest, FailedAllocationLeavesEveryKindUnchanged) {
    PArray<std::uint32_t> values;
    PArray<PString> names;
    ASSERT_EQ(values.pushBack(1), ZE_RESULT_NO_ERROR);
    // A full buffer, so the push below needs a new one.
    while (Zizuz::PArrayBlock::capacityOf(values.m_els, sizeof(std::uint32_t)) > values.count()) {
        ASSERT_EQ(values.pushBack(1), ZE_RESULT_NO_ERROR);
    }
    // The raw word is kept, not count(), so the later comparison covers the ownership bit as well.
    const std::uint32_t filled = values.m_count;
    ASSERT_EQ(names.pushBack(PString{borrowed(kBorrowedText)}), ZE_RESULT_NO_ERROR);
    while (Zizuz::PArrayBlock::capacityOf(names.m_els, sizeof(PString)) > names.count()) {
        ASSERT_EQ(names.pushBack(PString{}), ZE_RESULT_NO_ERROR);
    }
    const std::uint32_t named = names.m_count;
    // A push that fails must not have released the old buffer yet, so these pointers have to be
    // the same afterwards.
    std::uint32_t* valueBuffer = values.m_els;
    PString* nameBuffer = names.m_els;
    PArray<PString> copy;
    {
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(values.pushBack(2), ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_EQ(values.resize(5), ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_EQ(names.pushBack(PString{}), ZE_RESULT_OUT_OF_MEMORY);
        // The target starts out empty and must stay so, with no count set for elements that were
        // never copied.
        EXPECT_EQ(copy.assign(names), ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(values.m_els, valueBuffer);
    EXPECT_EQ(values.m_count, filled);
    EXPECT_EQ(names.m_els, nameBuffer);
    EXPECT_EQ(names.m_count, named);
    EXPECT_STREQ(names[0].m_buffer, "borrowed");
    EXPECT_EQ(copy.m_count, 0u);
}

// A borrowed buffer's strings are copied into the owned one a push makes.
TEST_F(ArrayTest, StringCopiesFailingHalfwayAreUndone) {
    PString outside[2] = {PString{borrowed(kBorrowedText)}, PString{borrowed(kBorrowedText)}};
    PArray<PString> names;
    names.adopt(outside, 2 | kNotOwned);
    PString* buffer = names.m_els;
    // Kept with its borrowed mark, so the comparison after the failed push also shows that the
    // original string was not swapped for a copy.
    char* first = names[0].m_buffer;
    {
        // Room for the new buffer of three strings and one copy of a text:
        // the second copy fails.
        ZizuzTest::HeapExhaustion exhausted(136);
        // Read while the heap is already restricted, so that whatever the restriction itself holds
        // is in both figures and only the push can make them differ.
        std::uint64_t inUse = Zizuz::getHeapStatistics().m_bytesInUse;
        // The push would need three texts: the two already in the array and the new one. After the
        // failure the array still refers to the outside buffer with its count of 2.
        EXPECT_EQ(names.pushBack(PString{borrowed(kBorrowedText)}), ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_EQ(Zizuz::getHeapStatistics().m_bytesInUse, inUse) << "the buffer and the first copy are given back";
        EXPECT_EQ(names.m_els, buffer);
        EXPECT_EQ(names[0].m_buffer, first);
    }
    EXPECT_EQ(names.count(), 2u);
}

// A run of appends moves each buffer to one half as large again, so the
// elements are moved a bounded number of times in all and strings and
// objects are carried over, never copied.
TEST_F(ArrayTest, AppendsGrowTheBufferGeometrically) {
    constexpr std::uint32_t kValues = 100000;
    PArray<std::uint32_t> values;
    int buffers = 0;
    const std::uint32_t* last = nullptr;
    for (std::uint32_t n = 0; n < kValues; ++n) {
        ASSERT_EQ(values.pushBack(n), ZE_RESULT_NO_ERROR);
        // A changed pointer means that the elements moved. The pointer starts as null, so the
        // first buffer counts too.
        if (values.m_els != last) {
            ++buffers;
            last = values.m_els;
        }
    }
    // Growing by half takes about 28 steps to get from 1 to 100,000, since 1.5 to the power 28.4
    // is roughly that number. The bound leaves room for small first buffers but fails at once if a
    // buffer grows by a fixed amount.
    EXPECT_LE(buffers, 40) << "one buffer per growth by half";
    ASSERT_EQ(values.count(), kValues);
    for (std::uint32_t n = 0; n < kValues; ++n) {
        // Each value equals its index, so an element lost or misplaced in any of the moves is
        // found here.
        ASSERT_EQ(values[n], n);
    }

    PArray<PString> names;
    ASSERT_EQ(names.pushBack(PString{borrowed(kBorrowedText)}), ZE_RESULT_NO_ERROR);
    // Remembers the address of the text, not its contents: a growth that duplicated the strings
    // would pass a comparison of the text but not this one.
    const char* firstText = names[0].m_buffer;
    for (int n = 1; n < 3000; ++n) {
        // The string dies at the end of each pass, so the array can only still hold the names if
        // it made its own copies.
        std::string name = "name" + std::to_string(n);
        ASSERT_EQ(names.pushBack(PString{name.data()}), ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(names[0].m_buffer, firstText) << "growth carries the strings over";
    EXPECT_STREQ(names[2999].m_buffer, "name2999");
    // The second buffer is that of values, which is still alive here, so it may be reset only
    // after this check.
    EXPECT_EQ(m_heap.liveBlocks(), 3000 + 2) << "one copy per text, one buffer each";
    values.reset();
    names.reset();

    // The counter is static and keeps what earlier tests added, so it has to start from 0 for the
    // bound below.
    Tracked::s_copies = 0;
    {
        PArray<Tracked> objects;
        for (int n = 0; n < 3000; ++n) {
            ASSERT_EQ(objects.pushBack(Tracked(n)), ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(Tracked::s_live, 3000);
        EXPECT_EQ(objects[1234].m_value, 1234);
        // One copy in, and moves that sum to at most three times the count.
        EXPECT_LE(Tracked::s_copies, 4 * 3000) << "each object moved a bounded number of times";
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

}  // namespace
