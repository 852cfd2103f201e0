/*
 * Checks how bytes leave a stream, through single reads, views and skips and through the functions
 * that read all the rest into an array or a new block. Two sources drive the tests: a memory block
 * of known size and a reader that gives a few bytes per call with its size unknown, so both ways
 * of reading everything are taken. The bytes and the stream's m_position are checked together,
 * since later calls continue from there. Generated text without zero bytes lets a terminator be
 * checked by reading the result as a C string.
 */
#include "engine/serialization/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/serialization/memory_stream.h"

namespace {

using Zizuz::PArray;
using Zizuz::PSerialization::PStreamReader;
using Zizuz::PSerialization::PStreamReaderMemory;

// A source that does not know its size and hands out a few bytes per read.
class TricklingReader : public PStreamReader {
public:
    TricklingReader(std::string data, std::uint64_t perRead) : m_data(std::move(data)), m_perRead(perRead) {}
    bool close() override { return true; }
    bool isOpen() override { return true; }
    bool open(const char*) override { return false; }
    bool reopen() override { return false; }
    // Gives the smallest of what is asked for, what one call may deliver and what is left, so a
    // short read does not mean the end; only 0 does. m_position is not touched here, although the
    // readAll test finds it at 5000: keeping it is the work of the code that calls read.
    std::uint64_t read(void* buffer, std::uint64_t n) override {
        ++m_reads;
        std::uint64_t count = std::min({n, m_perRead, m_data.size() - m_offset});
        std::memcpy(buffer, m_data.data() + m_offset, count);
        m_offset += count;
        return count;
    }
    std::uint64_t skip(std::uint64_t) override { return 0; }

    std::string m_data;
    std::uint64_t m_perRead;
    std::uint64_t m_offset = 0;
    int m_reads = 0;
};

std::string patternText(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The period of 26 does not divide the piece sizes used below. 2048 % 26 is 20, so a
        // second piece starts with 'u', and pieces joined in the wrong order change the text.
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

TEST(MemoryStream, ReadsWhatRemainsAndReportsShortReads) {
    const char data[] = "0123456789";
    PStreamReaderMemory stream(data, 10);
    EXPECT_EQ(stream.m_streamSize, 10u);
    EXPECT_EQ(stream.m_fileName, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(Zizuz::PSerialization::readExact(stream, buffer, 4), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream.m_position, 4u);
    // Six bytes are left. The short read gives an error result, yet the six are delivered and the
    // position moves to 10, so the error does not mean that nothing changed.
    EXPECT_EQ(Zizuz::PSerialization::readExact(stream, buffer, 8), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(stream.m_position, 10u);
    EXPECT_EQ(Zizuz::PSerialization::readCount(stream, buffer, 1), 0u);
}

TEST(MemoryStream, ViewsHandOutTheCallersBytesInPlace) {
    const char data[] = "0123456789";
    PStreamReaderMemory stream(data, 10);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    EXPECT_EQ(stream.view(10), bytes) << "the whole block";
    EXPECT_EQ(stream.m_position, 0u) << "a view alone moves nothing";
    EXPECT_EQ(Zizuz::PSerialization::viewExact(stream, 3), bytes);
    EXPECT_EQ(stream.m_position, 3u);
    EXPECT_EQ(Zizuz::PSerialization::viewExact(stream, 7), bytes + 3) << "exactly what remains";
    EXPECT_EQ(stream.m_position, 10u);
    // An empty view at the end is a real pointer, one past the last byte. Null therefore stands
    // for refusal and not for a length of 0.
    EXPECT_EQ(stream.view(0), bytes + 10);
    EXPECT_EQ(Zizuz::PSerialization::viewExact(stream, 1), nullptr) << "past the end";
    EXPECT_EQ(stream.m_position, 10u);
    // Set by hand: size minus position is now 10 - 12, which unsigned arithmetic would turn into a
    // huge remainder.
    stream.m_position = 12;
    EXPECT_EQ(stream.view(0), nullptr) << "a position already past the end";
    // Takes the position from 12 back to 0, so the next null is due to the length alone.
    EXPECT_TRUE(stream.reopen());
    EXPECT_EQ(stream.view(UINT64_MAX), nullptr) << "a length that would wrap";
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(stream.view(0), nullptr) << "a closed stream";

    // Streams that copy their bytes have none to hand out; the consumer reads.
    TricklingReader trickling("abc", 1);
    EXPECT_EQ(Zizuz::PSerialization::viewExact(trickling, 1), nullptr);
    EXPECT_EQ(trickling.m_position, 0u);
}

TEST(MemoryStream, SkipPastTheEndMovesNothing) {
    const char data[] = "0123456789";
    PStreamReaderMemory stream(data, 10);
    EXPECT_EQ(Zizuz::PSerialization::skipCount(stream, 6), 6u);
    EXPECT_EQ(stream.m_position, 6u);
    // Only four bytes are left. Unlike a read, a skip is all or nothing.
    EXPECT_EQ(Zizuz::PSerialization::skipCount(stream, 5), 0u);
    EXPECT_EQ(stream.m_position, 6u);
    EXPECT_EQ(Zizuz::PSerialization::skipCount(stream, 4), 4u);
    // A skip of 0 also answers 0, so a caller has to compare the result with what it asked for.
    EXPECT_EQ(Zizuz::PSerialization::skipCount(stream, 0), 0u);
    EXPECT_TRUE(stream.reopen());
    EXPECT_EQ(stream.m_position, 0u);
    EXPECT_FALSE(stream.open("name"));
    EXPECT_TRUE(stream.isOpen());
    EXPECT_TRUE(stream.close());
    EXPECT_FALSE(stream.isOpen());
    char byte;
    EXPECT_EQ(stream.read(&byte, 1), 0u);
}

TEST(ReadAll, KnownSizeReadsTheRestWithTerminator) {
    const std::string text = patternText(100);
    PStreamReaderMemory stream(text.data(), text.size());
    Zizuz::PSerialization::skipCount(stream, 10);
    PArray<std::uint8_t> array;
    ASSERT_EQ(Zizuz::PSerialization::readAll(stream, array, true), Zizuz::ZE_RESULT_NO_ERROR);
    // 100 - 10 leaves 90 bytes, and the terminator counts as one more element.
    ASSERT_EQ(array.count(), 91u);
    EXPECT_TRUE(array.isOwned());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(array.m_els)), text.substr(10));
    EXPECT_EQ(stream.m_position, 100u);
}

TEST(ReadAll, KnownSizeShortReadEndsWithTerminatorAfterWhatArrived) {
    // The source claims 100 bytes but holds 40.
    const std::string text = patternText(40);
    PStreamReaderMemory stream(text.data(), text.size());
    // Only the claimed size changes. The early end counts as success here, unlike in readExact,
    // and the result is sized by the 40 bytes that arrive.
    stream.m_streamSize = 100;
    PArray<std::uint8_t> array;
    ASSERT_EQ(Zizuz::PSerialization::readAll(stream, array, true), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(array.count(), 41u);
    EXPECT_EQ(array.m_els[40], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(array.m_els)), text);
}

TEST(ReadAll, UnknownSizeCollectsChunksInOrder) {
    const std::string text = patternText(5000);
    for (bool addNul : {false, true}) {
        TricklingReader stream(text, 2048);
        PArray<std::uint8_t> array;
        ASSERT_EQ(Zizuz::PSerialization::readAll(stream, array, addNul), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(array.count(), 5000u + (addNul ? 1 : 0));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(array.m_els), 5000), text);
        if (addNul) {
            EXPECT_EQ(array.m_els[5000], 0);
        }
        EXPECT_EQ(stream.m_position, 5000u);
        // 2048 + 2048 + 904, then the read that returns 0.
        EXPECT_EQ(stream.m_reads, 4);
    }
}

TEST(ReadAll, LargerArrayKeepsItsBufferAndOwnershipMark) {
    const std::string text = patternText(10);
    std::vector<std::uint8_t> outside(64, 0xEE);
    PStreamReaderMemory stream(text.data(), text.size());
    PArray<std::uint8_t> array;
    // The ownership mark travels in the same word as the size: 64 elements in memory that the
    // array must not free, because the vector does.
    array.adopt(outside.data(), 64 | PArray<std::uint8_t>::kNotOwned);
    ASSERT_EQ(Zizuz::PSerialization::readAll(stream, array, false), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(array.m_els, outside.data());
    EXPECT_EQ(array.count(), 10u);
    EXPECT_FALSE(array.isOwned());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(outside.data()), 10), text);
    EXPECT_EQ(outside[10], 0xEE);
}

TEST(ReadAll, EmptySourceLeavesOwnedArrayEmpty) {
    PStreamReaderMemory stream("", 0);
    PArray<std::uint8_t> array;
    // Gives the array a buffer to lose. Reading nothing has to leave null and not 8 stale
    // elements.
    ASSERT_EQ(array.resize(8), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PSerialization::readAll(stream, array, false), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.m_els, nullptr);
}

TEST(ReadAllAlloc, BothBranchesGiveTheSameBlock) {
    const std::string text = patternText(3000);
    PStreamReaderMemory known(text.data(), text.size());
    // 3000 bytes in pieces of 700 arrive as four full reads and one of 200, so this block is put
    // together from five parts.
    TricklingReader unknown(text, 700);
    std::uint64_t knownLength = 0;
    std::uint64_t unknownLength = 0;
    std::uint8_t* a = Zizuz::PSerialization::readAllAlloc(known, &knownLength, true);
    std::uint8_t* b = Zizuz::PSerialization::readAllAlloc(unknown, &unknownLength, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(knownLength, 3001u);
    EXPECT_EQ(unknownLength, 3001u);
    EXPECT_EQ(std::memcmp(a, b, 3001), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a)), text);
    // The blocks belong to the caller and go back through the operator delete of PMemoryBase, not
    // through free or the global delete.
    Zizuz::PMemoryBase::operator delete(a);
    Zizuz::PMemoryBase::operator delete(b);
}

}  // namespace
