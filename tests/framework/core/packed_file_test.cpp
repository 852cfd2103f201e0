/*
 * Builds small archives with the package writer, mounts them and checks what comes back out. An
 * archive can be mounted from a path or from an image in memory; extraction then finds an entry by
 * name, bounds-checks its row, decodes it and hands over a new buffer. Many tests patch bytes of
 * the finished image before mounting, so they depend on the layout of the table. The fixture tests
 * add the global list of mounted archives, and the last tests cover concurrent extraction and
 * streaming.
 */
#include "framework/core/packed_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory_base.h"
#include "framework/core/file_system.h"
#include "framework/core/name_hash.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/core/archive_fixture.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using FrameworkTest::bytesOf;
using PkgTool::Bytes;
using PkgTool::Method;

struct Extracted {
    // Starts at a value that neither success (0) nor refusal (9) uses.
    int result = -1;
    std::string text;
};

Extracted extractFrom(FPackedFile& archive, const char* name) {
    Extracted out;
    std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    out.result = archive.extract(&buffer, &size, name);
    // The buffer belongs to the caller only on success and has to go back through the same
    // allocator. The text is built from the size, since entries may hold NUL bytes.
    if (out.result == 0) {
        out.text.assign(reinterpret_cast<char*>(buffer), size);
        Zizuz::PMemoryBase::operator delete(buffer);
    }
    return out;
}

bool logHasLine(ZizuzTest::RecordingSink& sink, const std::string& part) {
    for (const std::string& line : sink.lines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Mounts a copy of bytes in image mode.
int mountCopy(FPackedFile& archive, const Bytes& bytes, const char* name = "test.pkg") {
    // The archive reads from its own copy, so callers may pass a temporary. Empty input still gets
    // one byte, which avoids a zero-size allocation. The helper keeps no pointer to the copy and
    // does not free it.
    auto* image = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(bytes.empty() ? 1 : bytes.size(), 16));
    std::memcpy(image, bytes.data(), bytes.size());
    return archive.mountImage(name, image, static_cast<std::uint32_t>(bytes.size()), nullptr);
}

TEST(PackedFile, ReadsTheHandWrittenArchive) {
    ZizuzTest::RecordingSink sink;
    FrameworkTest::ScratchFolder folder;
    FPackedFile archive;
    ASSERT_EQ(archive.mount(FrameworkTest::dataPath("three_entries.pkg").c_str(), 0), 0);
    ASSERT_EQ(archive.entryCount(), 3u);
    EXPECT_EQ(extractFrom(archive, "a.txt").text, "hello");
    EXPECT_EQ(extractFrom(archive, "B.TXT").text, "world");
    EXPECT_EQ(extractFrom(archive, "c.txt").text, "abcabc");
    EXPECT_FALSE(logHasLine(sink, "do not match"));
    archive.close();
}

TEST(PackedFile, EveryEntryKindRoundTripsInBothModes) {
    ZizuzTest::RecordingSink sink;
    // Declared before the archives, so it is destroyed after them.
    FrameworkTest::ScratchFolder folder;
    const Bytes big = FrameworkTest::sampleBytes(200000);
    // One entry per storage method, all with the same content, so a difference points at the
    // method. The empty entry covers a size of 0.
    const std::vector<PkgTool::Entry> entries = {
        {"stored.bin", big, Method::Stored},      {"hashed.bin", big, Method::StoredWithHash},
        {"lz.bin", big, Method::MarkerLz},        {"lzhash.bin", big, Method::MarkerLzWithHash},
        {"lz4.bin", big, Method::Lz4},            {"zstd.bin", big, Method::Zstd},
        {"unsized.bin", big, Method::ZstdUnsized}, {"empty.bin", Bytes{}, Method::Stored},
    };
    const Bytes image = PkgTool::writePackage(entries);
    const std::string path = folder.write("all.pkg", image);
    FPackedFile fileMode;
    ASSERT_EQ(fileMode.mount(path.c_str(), 0), 0);
    FPackedFile imageMode;
    ASSERT_EQ(mountCopy(imageMode, image), 0);
    for (FPackedFile* archive : {&fileMode, &imageMode}) {
        for (const PkgTool::Entry& entry : entries) {
            const Extracted got = extractFrom(*archive, entry.name.c_str());
            ASSERT_EQ(got.result, 0) << entry.name;
            EXPECT_EQ(got.text, std::string(entry.data.begin(), entry.data.end())) << entry.name;
        }
    }
    // Intact archives log nothing at all; a hash warning on a good entry would show here.
    EXPECT_TRUE(sink.lines().empty());
    fileMode.close();
}

TEST(PackedFile, FlagsOnePlusFourDecodeAsMarkerLz) {
    Bytes image = PkgTool::writePackage({{"x.bin", bytesOf("abcabcabcabc"), Method::MarkerLz}});
    // The first table row starts at byte 8 and its flags lie 76 bytes into it. Setting 4 on top of
    // the marker LZ flag must not change which decoder runs.
    image[8 + 76] |= 4;
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, image), 0);
    EXPECT_EQ(extractFrom(archive, "x.bin").text, "abcabcabcabc");
}

TEST(PackedFile, FirstSameNamedEntryWins) {
    const Bytes image = PkgTool::writePackage({{"same.txt", bytesOf("first"), Method::Stored},
                                               {"SAME.txt", bytesOf("second"), Method::Stored}});
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, image), 0);
    // Lookup ignores case, so both names match this third spelling and the order in the table
    // decides.
    EXPECT_EQ(extractFrom(archive, "same.TXT").text, "first");
}

TEST(PackedFile, HashMismatchStillExtractsWithTheMessage) {
    ZizuzTest::RecordingSink sink;
    Bytes image = PkgTool::writePackage({{"h.txt", bytesOf("payload"), Method::StoredWithHash}});
    ASSERT_TRUE(PkgTool::damagePackage(image, PkgTool::Damage::FlipHashByte, 0));
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, image), 0);
    const Extracted got = extractFrom(archive, "h.txt");
    // A wrong hash is reported but does not withhold the data, so callers cannot read success as
    // proof of intact content.
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.text.size(), 7u);
    EXPECT_TRUE(logHasLine(sink, "hash values do not match"));
}

// Every damage is refused with 9 (or at mount) and a log line, never read out of range.
TEST(PackedFile, DamagedArchivesAreRefused) {
    struct Case {
        PkgTool::Damage damage;
        Method method;
        bool mountFails;
        const char* message;
        const char* entry;
    };
    // Faults in the count or the table are found at mount; faults in a single row show only when
    // that entry is extracted. Truncation cuts the end of the archive, so those rows ask for the
    // last entry, two.bin, while the other row damage hits one.bin.
    const Case cases[] = {
        {PkgTool::Damage::CountZero, Method::Stored, true, "empty pkg", "one.bin"},
        {PkgTool::Damage::TablePastEnd, Method::Stored, true, "past the end", "one.bin"},
        {PkgTool::Damage::CountOverflow, Method::Stored, true, "past the end", "one.bin"},
        {PkgTool::Damage::Truncate, Method::Stored, false, "past the end", "two.bin"},
        {PkgTool::Damage::OffsetPastEnd, Method::Stored, false, "past the end", "one.bin"},
        {PkgTool::Damage::WrongUnpackedSize, Method::MarkerLz, false, "invalid decoded size", "one.bin"},
        {PkgTool::Damage::WrongUnpackedSize, Method::Lz4, false, "invalid decoded size", "one.bin"},
        {PkgTool::Damage::WrongUnpackedSize, Method::Zstd, false, "cannot decode to", "one.bin"},
        {PkgTool::Damage::WrongUnpackedSize, Method::ZstdUnsized, false, "invalid decoded size", "one.bin"},
        {PkgTool::Damage::Truncate, Method::Zstd, false, "past the end", "two.bin"},
    };
    const Bytes payload = FrameworkTest::sampleBytes(4000);
    for (const Case& c : cases) {
        ZizuzTest::RecordingSink sink;
        Bytes image = PkgTool::writePackage({{"one.bin", payload, c.method}, {"two.bin", payload, c.method}});
        ASSERT_TRUE(PkgTool::damagePackage(image, c.damage, 0));
        FPackedFile archive;
        const int mounted = mountCopy(archive, image);
        // A failed mount leaves no table to search, so extraction is tried only after a successful
        // one.
        if (c.mountFails) {
            EXPECT_EQ(mounted, 9) << c.message;
        } else {
            ASSERT_EQ(mounted, 0) << c.message;
            EXPECT_EQ(extractFrom(archive, c.entry).result, 9) << c.message;
        }
        EXPECT_TRUE(logHasLine(sink, c.message)) << c.message;
    }
}

// A claimed size the packed bytes cannot reach is refused before anything
// that large is allocated.
TEST(PackedFile, ASizeBeyondWhatTheCodecCanGiveIsRefusedUnallocated) {
    for (Method method : {Method::MarkerLz, Method::Lz4, Method::Zstd, Method::ZstdUnsized}) {
        ZizuzTest::RecordingSink sink;
        Bytes image = PkgTool::writePackage({{"c.bin", FrameworkTest::sampleBytes(3000), method}});
        // The first row's unpacked size: 2 GiB less a little.
        const std::uint32_t claimed = 0x7FFFFFF0u;
        for (int i = 0; i < 4; ++i) {
            // The unpacked size sits 64 bytes into the row, low byte first: F0 FF FF 7F.
            image[8 + 64 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
        }
        FPackedFile archive;
        ASSERT_EQ(mountCopy(archive, image), 0);
        EXPECT_EQ(extractFrom(archive, "c.bin").result, 9) << static_cast<int>(method);
        // The full text pins the reason for the refusal: the claimed size was judged against the
        // packed data. Result 9 alone would also fit a failed allocation or a failed decode.
        EXPECT_TRUE(logHasLine(sink, "cannot decode to 2147483632: c.bin")) << static_cast<int>(method);
        EXPECT_FALSE(logHasLine(sink, "failed to allocate")) << static_cast<int>(method);
    }
}

TEST(PackedFile, CorruptCodecDataFailsWithoutAHandOut) {
    for (Method method : {Method::MarkerLz, Method::Lz4, Method::Zstd}) {
        ZizuzTest::RecordingSink sink;
        Bytes image = PkgTool::writePackage({{"c.bin", FrameworkTest::sampleBytes(5000), method}});
        // The data offset lies 72 bytes into the row. Its two low bytes are enough, because only a
        // one-row table precedes the data.
        const std::uint32_t offset = image[8 + 72] | (image[8 + 73] << 8);
        // Scramble the codec bytes after the marker LZ header / zstd magic.
        for (std::size_t index = offset + 12; index < image.size(); index += 3) {
            // This changes each byte it touches: the difference 30 * x + 7 is odd and so never 0
            // modulo 256. For example, 0 becomes 7.
            image[index] = static_cast<std::uint8_t>(image[index] * 31 + 7);
        }
        FPackedFile archive;
        ASSERT_EQ(mountCopy(archive, image), 0);
        EXPECT_EQ(extractFrom(archive, "c.bin").result, 9);
        // The codecs word their failures differently, so any line will do.
        EXPECT_FALSE(sink.lines().empty());
    }
}

TEST(PackedFile, MissingEntryAnswers9) {
    ZizuzTest::RecordingSink sink;
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, PkgTool::writePackage({{"a", bytesOf("x"), Method::Stored}}), "arc.pkg"), 0);
    EXPECT_EQ(extractFrom(archive, "b").result, 9);
    EXPECT_TRUE(logHasLine(sink, "'b' not found in 'arc.pkg'"));
}

TEST(PackedFile, MissingFileDoesNotMount) {
    ZizuzTest::RecordingSink sink;
    FPackedFile archive;
    EXPECT_EQ(archive.mount("no/such/archive.pkg", 0), 9);
    EXPECT_TRUE(logHasLine(sink, "failed to mount pkg: no/such/archive.pkg"));
}

class MountedArchives : public ::testing::Test {
protected:
    // Mounting by path and FFile both work on this global state, so it is set up and torn down for
    // each test. The scratch folder outlives the teardown, since members are destroyed after it.
    void SetUp() override { ASSERT_EQ(initFileSystem(), 0); }
    void TearDown() override { termFileSystem(); }
    FrameworkTest::ScratchFolder m_folder;
};

TEST_F(MountedArchives, HeadArchiveWinsAndRemountsReturnTheFirst) {
    const std::string tail = m_folder.write("tail.pkg", PkgTool::writePackage({{"n.txt", bytesOf("tail")}}));
    const std::string head = m_folder.write("head.pkg", PkgTool::writePackage({{"n.txt", bytesOf("head")}}));
    FPackedFile* tailArchive = mountPackedFile(tail.c_str(), 0, false, false);
    ASSERT_NE(tailArchive, nullptr);
    // True as the third argument puts the archive at the head of the search order; the first mount
    // went to the tail.
    ASSERT_NE(mountPackedFile(head.c_str(), 0, true, false), nullptr);
    // Mounting a mounted path again returns the existing archive and does not move it, even though
    // the head is asked for: the read below still gives "head".
    EXPECT_EQ(mountPackedFile(tail.c_str(), 0, true, false), tailArchive);
    FFile file;
    // The folders in the path do not take part in the lookup, only the file name does.
    ASSERT_TRUE(file.open("any/folder/n.txt", 0));
    // Zero-filled, so the four bytes read are terminated for the string comparison.
    char text[8] = {};
    EXPECT_EQ(file.read(text, sizeof text), 4u);
    EXPECT_STREQ(text, "head");
    file.close();
    EXPECT_EQ(findMountedPackage(head.c_str()), findMountedPackageFor("N.TXT"));
}

TEST_F(MountedArchives, ArchiveInsideAnArchiveMountsThroughFFile) {
    const Bytes inner = PkgTool::writePackage({{"deep.txt", bytesOf("inside"), Method::Zstd}});
    const std::string outer = m_folder.write("outer.pkg", PkgTool::writePackage({{"inner.pkg", inner, Method::Lz4}}));
    ASSERT_NE(mountPackedFile(outer.c_str(), 0, true, false), nullptr);
    FPackedFile archive;
    // The path does not exist on disk. Opening it finds inner.pkg in the mounted outer archive,
    // which unpacks LZ4 first; the entry inside is then decoded with Zstd.
    ASSERT_EQ(archive.mount("data/inner.pkg", 0), 0);
    EXPECT_EQ(extractFrom(archive, "deep.txt").text, "inside");
    archive.close();
}

TEST(PackedFile, TwoThreadsExtractFromOneImage) {
    std::vector<PkgTool::Entry> entries;
    for (int index = 0; index < 8; ++index) {
        // Sizes run from 3000 to 6500 bytes, so a result mixed up between threads differs in
        // length as well as in content.
        entries.push_back({"e" + std::to_string(index), FrameworkTest::sampleBytes(3000 + index * 500),
                           index % 2 == 0 ? Method::Lz4 : Method::Stored});
    }
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, PkgTool::writePackage(entries)), 0);
    auto worker = [&](int offset, int* failures) {
        for (int round = 0; round < 200; ++round) {
            // The threads start 0 and 3 entries in. The odd distance means that in equal rounds
            // one asks for an LZ4 entry and the other for a stored one.
            const PkgTool::Entry& entry = entries[(round + offset) % entries.size()];
            const Extracted got = extractFrom(archive, entry.name.c_str());
            if (got.result != 0 || got.text != std::string(entry.data.begin(), entry.data.end())) {
                ++*failures;
            }
        }
    };
    // Each thread counts into its own variable, and the sum is taken after both joins.
    int failuresA = 0;
    int failuresB = 0;
    std::thread a(worker, 0, &failuresA);
    std::thread b(worker, 3, &failuresB);
    a.join();
    b.join();
    EXPECT_EQ(failuresA + failuresB, 0);
}

TEST(PackedFile, StoredHashEntryStreamsItsFileBytesOnly) {
    const Bytes image = PkgTool::writePackage({{"s.bin", bytesOf("0123456789"), Method::StoredWithHash}});
    FPackedFile archive;
    ASSERT_EQ(mountCopy(archive, image), 0);
    PStreamReaderFPackedFile stream(&archive, archive.findEntry("s.bin"));
    // The hash stored with the entry is not part of the stream: only the 10 file bytes count.
    EXPECT_EQ(stream.m_streamSize, 10u);
    char text[16] = {};
    EXPECT_EQ(Zizuz::PSerialization::readCount(stream, text, 4), 4u);
    EXPECT_EQ(Zizuz::PSerialization::skipCount(stream, 2), 2u);
    // Four bytes are read and two skipped, so four remain of the 16 asked for. A short count marks
    // the end; it is not an error. The text is "0123" followed by "6789".
    EXPECT_EQ(Zizuz::PSerialization::readCount(stream, text + 4, 16), 4u);
    EXPECT_STREQ(text, "01236789");
    EXPECT_EQ(stream.read(text, 1), 0u);
    EXPECT_EQ(stream.skip(1), 0u);
    // Returns to the entry's first byte after the end was reached, so the next read gives "01"
    // again.
    ASSERT_TRUE(stream.reopen());
    EXPECT_EQ(Zizuz::PSerialization::readCount(stream, text, 2), 2u);
    EXPECT_EQ(std::string(text, 2), "01");
    // The cluster reader asks for an empty payload with no buffer: nothing
    // is copied and nothing moves.
    EXPECT_EQ(Zizuz::PSerialization::readExact(stream, nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(archive.read(nullptr, 0), 0u);
    // Reading "23" directly after "01" shows that the empty reads left the position alone.
    EXPECT_EQ(Zizuz::PSerialization::readCount(stream, text, 2), 2u);
    EXPECT_EQ(std::string(text, 2), "23");
}

}  // namespace
