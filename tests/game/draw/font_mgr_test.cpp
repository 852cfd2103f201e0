// The font manager: instance ids, slots, loading and refusing font files,
// the shared code tables, glyph lookup and pitches.
#include <gtest/gtest.h>

#include <memory>

#include "game/draw/font_mgr.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/font_test_files.h"

namespace {

using FontTest::glyph;
using FontTest::kHalf;

class FontMgrTest : public ::testing::Test {
protected:
    // Passing true also frees the code tables, which all managers share; otherwise a table loaded
    // in one test would still be there in the next.
    void TearDown() override { m_mgr.terminate(true); }

    FontTest::Files m_files;
    FontMgr m_mgr;
};

TEST_F(FontMgrTest, InitClampsSlotsAndTakesTheLowestFreeInstanceId) {
    // The last three arguments are the slot count, the number of cached text runs and the cell
    // size. A slot count of 0 is raised to 1.
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 0, 4, 0));
    EXPECT_EQ(m_mgr.getSlotCount(), 1);
    EXPECT_EQ(m_mgr.getCurrentFont(), -1);
    EXPECT_EQ(m_mgr.getUseClock(), 1u);
    const std::uint32_t first = m_mgr.getInstanceId();
    // Ids start at 1 because 0 marks a manager without an instance, as the check after
    // second.terminate shows.
    EXPECT_GE(first, 1u);
    FontMgr second;
    ASSERT_TRUE(second.init(nullptr, nullptr, 5000, 4, 48));
    // The request for 5000 slots is cut to the limit without failing, and the cell of 48 is
    // rounded up to 64.
    EXPECT_EQ(second.getSlotCount(), FontMgr::kMaxSlots);
    EXPECT_EQ(second.getInstanceId(), first + 1);
    EXPECT_EQ(second.getCellSize(), 64) << "raised to a power of two";
    second.terminate(false);
    EXPECT_EQ(second.getInstanceId(), 0u);
    FontMgr third;
    ASSERT_TRUE(third.init(nullptr, nullptr, 2, 4, 0));
    // The third manager gets the id that the second gave up, not first + 2, because the search
    // begins at the lowest id.
    EXPECT_EQ(third.getInstanceId(), first + 1) << "the released id is taken again";
    // A second init gives the first one's id and slots back first.
    ASSERT_TRUE(third.init(nullptr, nullptr, 3, 4, 0));
    // If init took a new id before giving back the old one, this would be first + 2.
    EXPECT_EQ(third.getInstanceId(), first + 1);
    EXPECT_EQ(third.getSlotCount(), 3);
}

TEST_F(FontMgrTest, TheInstanceAfterTheLastIdFailsWithALogLine) {
    ZizuzTest::RecordingSink log;
    std::vector<std::unique_ptr<FontMgr>> managers;
    bool failed = false;
    // One attempt more than the limit is enough to meet the failure. The loop stops at the first
    // one, so managers.back() is the manager that was refused.
    for (std::uint32_t n = 0; n < FontMgr::kMaxInstances + 1 && !failed; ++n) {
        managers.push_back(std::make_unique<FontMgr>());
        failed = !managers.back()->init(nullptr, nullptr, 1, 1, 0);
    }
    ASSERT_TRUE(failed);
    // A failed init leaves the manager as if it had never been started, and the same object can be
    // initialised later once an id is free.
    EXPECT_EQ(managers.back()->getInstanceId(), 0u);
    EXPECT_FALSE(managers.back()->isInitialized());
    EXPECT_TRUE(log.contains(2, "Instance count over!!\n"));
    managers.front()->terminate(false);
    EXPECT_TRUE(managers.back()->init(nullptr, nullptr, 1, 1, 0)) << "a freed id can be had again";
}

TEST_F(FontMgrTest, TheSameBaseNameIsLoadedOnceAndCounted) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 2, 4, 0));
    const std::string path = m_files.testFont("fonts/font_48.itf");
    EXPECT_EQ(m_mgr.loadFont(path.c_str()), 0);
    EXPECT_EQ(m_mgr.getSlot(0)->useCount, 1);
    // The slot keeps the file name without its folder and extension, and that is the key by which
    // a second load is recognised.
    EXPECT_STREQ(m_mgr.getSlot(0)->name, "font_48");
    // Another folder and capitals name the same font.
    EXPECT_EQ(m_mgr.loadFont("elsewhere\\FONT_48.ITF"), 0);
    // This test writes no file under that second path, so the load must have ended at the name
    // match, before opening anything, and only raised the count.
    EXPECT_EQ(m_mgr.getSlot(0)->useCount, 2);
    EXPECT_EQ(m_mgr.loadFont(m_files.testFont("second.itf").c_str()), 1);
    EXPECT_EQ(m_mgr.loadFont(m_files.testFont("third.itf").c_str()), -1) << "no free slot";
    // The cell size given to init was 0, so it is taken from the first font loaded. It stays 48
    // here, while the texture height is rounded up to 64.
    EXPECT_EQ(m_mgr.getCellSize(), 48);
    EXPECT_EQ(m_mgr.getCacheTextureWidth(), 1024);
    EXPECT_EQ(m_mgr.getCacheTextureHeight(), 64);
    EXPECT_EQ(m_mgr.getRunCacheCount(), 4);
}

TEST_F(FontMgrTest, UnusableFontFilesLeaveTheirSlotEmpty) {
    const ItfTool::Bytes good = ItfTool::writeItf(48, FontTest::testGlyphs());
    // The helper copies the good file and changes one byte, so each case has a single reason to be
    // refused and the cases cannot affect each other.
    const auto patched = [&](std::size_t at, std::uint8_t value) {
        ItfTool::Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The record offset is stored low byte first, and the shift binds tighter than the OR: bytes
    // 0x10 and 0x01 would give 0x0110 = 272. Byte 70 is the next higher byte of the same offset,
    // so 0x40 there adds 0x400000 and points far past the file. The width and height cases change
    // a high byte, which sets the sign bit.
    const std::uint32_t record = good[68] | good[69] << 8;  // glyph 0's record
    struct Case {
        const char* name;
        ItfTool::Bytes bytes;
        // A wrong format word is refused silently; damage found after that check writes a log
        // line.
        bool logged;
    };
    std::vector<Case> cases = {
        {"format word of 256", ItfTool::writeItf(48, FontTest::testGlyphs(), 256), false},
        {"format word of 0", patched(1, 0), false},
        {"glyph count past the file", patched(10, 1), true},
        {"record offset past the file", patched(70, 0x40), true},
        {"negative width", patched(record + 1, 0x80), true},
        {"negative height", patched(record + 3, 0xFF), true},
        {"coverage past the file", ItfTool::Bytes(good.begin(), good.end() - 1), true},
        {"header cut short", ItfTool::Bytes(good.begin(), good.begin() + 40), true},
        {"font size 0", patched(2, 0), true},
    };
    ZizuzTest::RecordingSink log;
    for (const Case& c : cases) {
        // Clearing the log in each round keeps a line from an earlier case from answering for this
        // one.
        log.clear();
        // The previous round ended with a good font in the only slot. Calling init again empties
        // it, and the load at the end of the round proves that the refused file did not keep it.
        ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 2, 0));
        const std::string path = m_files.write("bad.itf", c.bytes);
        EXPECT_EQ(m_mgr.loadFont(path.c_str()), -1) << c.name;
        EXPECT_EQ(m_mgr.getSlot(0)->image, nullptr) << c.name;
        EXPECT_EQ(m_mgr.selectFont(0), -1);
        EXPECT_EQ(m_mgr.getCurrentFont(), -1) << c.name;
        EXPECT_EQ(log.contains(1, "is refused"), c.logged) << c.name;
        EXPECT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0) << "the slot is free again after " << c.name;
    }
}

TEST_F(FontMgrTest, AFontTallerThanTheCacheCellIsRefused) {
    // The cell size is fixed at 32 here, so a font of 48 pixels cannot fit. It is refused before
    // the cache is built, which is why the run count is still 0.
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 2, 2, 32));
    EXPECT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), -1);
    EXPECT_EQ(m_mgr.getSlot(0)->image, nullptr);
    EXPECT_EQ(m_mgr.getRunCacheCount(), 0);
    // The first font that fits builds the cache, and its size follows the cell of 32, not the font
    // size of 24.
    EXPECT_EQ(m_mgr.loadFont(m_files.font("small.itf", 24, FontTest::testGlyphs()).c_str()), 0);
    EXPECT_EQ(m_mgr.getCacheTextureHeight(), 32);
    EXPECT_EQ(m_mgr.getCacheTextureWidth(), 512);
    EXPECT_EQ(m_mgr.loadFont(m_files.testFont("big.itf").c_str()), -1) << "the cache stays built for 32 pixels";
    EXPECT_EQ(m_mgr.getSlot(1)->image, nullptr);
    EXPECT_EQ(m_mgr.loadFont("/no/such/font.itf"), -1);
}

TEST_F(FontMgrTest, CacheTexturesGrowWithTheCellUpToTheirLimits) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 1, 0));
    // The height is the next power of two that holds the cell: 64 still fits 64, 65 needs 128 and
    // 200 needs 256. It stops at 1024, so cells of 600 and 3000 end with the same texture, 4096
    // wide.
    const struct {
        std::int32_t cell, width, height;
    } cases[] = {{48, 1024, 64}, {64, 1024, 64}, {65, 1024, 128}, {200, 2048, 256}, {600, 4096, 1024}, {3000, 4096, 1024}};
    for (const auto& c : cases) {
        // The cache can be built without a font, and each call replaces the one before.
        ASSERT_TRUE(m_mgr.createTextCache(1, c.cell));
        EXPECT_EQ(m_mgr.getCacheTextureWidth(), c.width) << c.cell;
        EXPECT_EQ(m_mgr.getCacheTextureHeight(), c.height) << c.cell;
        ASSERT_NE(m_mgr.getRunEntry(0), nullptr);
        // Minus one marks an unused entry; 0 would not do, since it is a valid font slot and a
        // valid glyph index.
        EXPECT_EQ(m_mgr.getRunEntry(0)->font, -1);
        EXPECT_EQ(m_mgr.getRunEntry(0)->glyphs[0], -1) << "a new entry holds no run";
    }
}

TEST_F(FontMgrTest, SelectFontReturnsThePreviousValidIndex) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 3, 2, 0));
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
    // The return value is the selection before the call, so the first call gives -1 and the second
    // gives 0.
    EXPECT_EQ(m_mgr.selectFont(0), -1);
    EXPECT_EQ(m_mgr.selectFont(0), 0);
    // Choosing an empty slot still returns the old index but leaves no font selected, which the
    // next two lines confirm.
    EXPECT_EQ(m_mgr.selectFont(1), 0) << "an empty slot";
    EXPECT_EQ(m_mgr.getCurrentFont(), -1);
    EXPECT_EQ(m_mgr.selectFont(0), -1);
    EXPECT_EQ(m_mgr.selectFont(7), 0) << "out of range";
    // The -1 shows that the out-of-range call before it also dropped the selection.
    EXPECT_EQ(m_mgr.selectFont(-1), -1);
}

TEST_F(FontMgrTest, FixedPitchIsScaledByEachSlotsFontSize) {
    // The cell of 64 leaves room for both fonts, so the same setting can be checked against sizes
    // 48 and 24.
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 2, 2, 64));
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
    ASSERT_EQ(m_mgr.loadFont(m_files.font("small.itf", 24, FontTest::testGlyphs()).c_str()), 1);
    // Pitches are percentages of the font size, cut to whole pixels: 79 gives 48 * 79 / 100 = 37
    // and 24 * 79 / 100 = 18. A positive value gives at least 1, so 1 percent of 24 is 1 and not
    // 0. Zero and negative full pitches give 0, while a half pitch of -1 stays -1.
    const struct {
        std::int32_t full, half;
        std::int32_t full48, half48, full24, half24;
    } cases[] = {{79, -1, 37, -1, 18, -1}, {79, 56, 37, 26, 18, 13}, {100, -1, 48, -1, 24, -1},
                 {100, 56, 48, 26, 24, 13}, {0, 56, 0, 26, 0, 13},   {1, -1, 1, -1, 1, -1},
                 {-5, -1, 0, -1, 0, -1}};
    for (const auto& c : cases) {
        // Each call works from the font size and not from the last pitch, so the cases may follow
        // in any order.
        m_mgr.setFixedPitch(c.full, c.half);
        EXPECT_EQ(m_mgr.getSlot(0)->fullPitch, c.full48) << c.full << "," << c.half;
        EXPECT_EQ(m_mgr.getSlot(0)->halfPitch, c.half48) << c.full << "," << c.half;
        EXPECT_EQ(m_mgr.getSlot(1)->fullPitch, c.full24) << c.full << "," << c.half;
        EXPECT_EQ(m_mgr.getSlot(1)->halfPitch, c.half24) << c.full << "," << c.half;
    }
}

TEST_F(FontMgrTest, MissingCodesFallBackToIdeographicSpaceThenToGlyphZero) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 2, 2, 0));
    EXPECT_EQ(m_mgr.findGlyph('A'), 0) << "no current font";
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
    // This font has no U+3000, so the second fallback can be seen. Its three glyphs form a search
    // tree: C in the middle is glyph 0, A on its left is 1 and E on its right is 2.
    ASSERT_EQ(m_mgr.loadFont(m_files.font("nospace.itf", 48, {glyph('A', 2, 2, 0, 0, 2, kHalf), glyph('C', 3, 2, 0, 0, 3),
                                                                 glyph('E', 4, 2, 0, 0, 4)})
                                 .c_str()),
              1);
    (void)m_mgr.selectFont(0);
    const FontSlot& slot = *m_mgr.getSlot(0);
    for (const ItfTool::Glyph& expected : FontTest::testGlyphs()) {
        const std::int32_t n = m_mgr.findGlyph(static_cast<std::int32_t>(expected.code));
        // The cast turns a negative index into a huge number, so this one comparison checks both
        // ends of the range.
        ASSERT_LT(static_cast<std::uint32_t>(n), FontMgr::glyphCountOf(slot));
        const FontGlyph found = FontMgr::glyphOf(slot, static_cast<std::uint32_t>(n));
        EXPECT_EQ(found.width, expected.width) << std::hex << expected.code;
        EXPECT_EQ(found.advance, expected.advance) << std::hex << expected.code;
        // A glyph without coverage, such as a space, has no bits to read. For the others the low
        // four bits of the first byte hold the first pixel.
        if (!expected.coverage.empty()) {
            EXPECT_EQ(found.bits[0] & 0xF, expected.coverage[0]) << std::hex << expected.code;
        }
    }
    // The font has no Z, so the lookup gives the glyph of U+3000, and a code beyond 16 bits takes
    // the same way.
    EXPECT_EQ(m_mgr.findGlyph('Z'), m_mgr.findGlyph(0x3000));
    EXPECT_EQ(FontMgr::glyphOf(slot, static_cast<std::uint32_t>(m_mgr.findGlyph(0x1F600))).advance, 48);
    (void)m_mgr.selectFont(1);
    // Here U+3000 is missing as well and the result is 0, the same index that C really has, so a
    // result of 0 does not tell whether the code was found.
    EXPECT_EQ(m_mgr.findGlyph('Z'), 0);
    EXPECT_EQ(m_mgr.findGlyph(0x3000), 0);
    EXPECT_EQ(m_mgr.findGlyph('E'), 2);
    EXPECT_EQ(m_mgr.findGlyph('C'), 0) << "the root of three";
    EXPECT_EQ(m_mgr.findGlyph('A'), 1);
}

TEST_F(FontMgrTest, ReadCharGivesTheWidthClassOfTheFirstCharacter) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 2, 0));
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
    (void)m_mgr.selectFont(0);
    // The class is 1 for a half-width glyph, 2 for a full-width one and 0 when no character can be
    // read. Decoding joins the low bits of each byte: E3 81 82 gives 0x3000 + 0x40 + 0x02 =
    // 0x3042, and C3 29 gives 0xC0 + 0x29 = 0xE9. The class comes from the glyph drawn, so Z,
    // which falls back to U+3000, is 2 although its code stays Z.
    const struct {
        const char* text;
        std::int32_t widthClass, code, length;
    } cases[] = {
        {"A", 1, 'A', 1},
        {"\xE3\x81\x82", 2, 0x3042, 3},
        {"\xEF\xBD\xA1", 1, 0xFF61, 3},
        {"Z", 2, 'Z', 1},                     // drawn as U+3000
        {"\xF0\x9F\x98\x80", 2, 0x1F600, 4},  // a four-byte sequence
        {"\xF8\x88\x80\x80\x80", 2, 0x200000, 5},
        {"", 0, -1, 0},
        {"\x80", 0, -1, 0},
        {"\xFE\x80", 0, -1, 0},
        {"\xE3\x81", 0, -1, 0},  // cut short by the end
        {"\xC3\x29", 2, 0xE9, 2},  // following bytes' top bits are not checked
    };
    for (const auto& c : cases) {
        // Both start at 7 so that the failing cases show that -1 and 0 are really written.
        std::int32_t code = 7;
        std::int32_t length = 7;
        EXPECT_EQ(m_mgr.readChar(c.text, &code, &length), c.widthClass) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    (void)m_mgr.selectFont(-1);
    std::int32_t code = 0;
    // Without a font the class is 0, but the character is still decoded, and the length pointer
    // may be null.
    EXPECT_EQ(m_mgr.readChar("A", &code, nullptr), 0);
    EXPECT_EQ(code, 'A');
}

TEST_F(FontMgrTest, CodeTablesAreSharedClampedToTheirFileAndFreedOnRequest) {
    // The file holds a four-byte count and then four bytes for each entry, so these 44 bytes have
    // room for 10. The count bytes 0x28 and 0x23 read as 0x2328 = 9000, and the table must be cut
    // to what the file holds.
    ItfTool::Bytes claimed(4 + 10 * 4, 0);
    claimed[0] = 0x28;  // 9000 entries claimed, 10 held
    claimed[1] = 0x23;
    ASSERT_TRUE(m_mgr.init(m_files.write("short.dat", claimed).c_str(), m_files.utf8Table().c_str(), 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 10);
    EXPECT_TRUE(FontMgr::hasUtf8ToSjisTable());
    // The tables belong to the class and not to one manager, so what this second manager loads
    // replaces what m_mgr loaded.
    FontMgr other;
    // A table that cannot be opened leaves the one held.
    ASSERT_TRUE(other.init("/no/such/table.dat", nullptr, 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 10);
    // A count of all one bits reads as -1. The file can be opened, so the old table is dropped,
    // and the count becomes 0 instead of staying at 10.
    ItfTool::Bytes negative(8, 0xFF);
    ASSERT_TRUE(other.init(m_files.write("negative.dat", negative).c_str(), nullptr, 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 0);
    // Two bytes are too short even for the count, which also gives an empty table.
    ASSERT_TRUE(other.init(m_files.write("tiny.dat", ItfTool::Bytes(2, 1)).c_str(), nullptr, 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 0);
    ASSERT_TRUE(other.init(m_files.sjisTable().c_str(), nullptr, 1, 1, 0));
    EXPECT_EQ(FontMgr::sjisTableCount(), 8648);
    // With false the tables stay for the other managers. With true they go at once, even though
    // m_mgr did not load the last one.
    other.terminate(false);
    EXPECT_EQ(FontMgr::sjisTableCount(), 8648);
    m_mgr.terminate(true);
    EXPECT_EQ(FontMgr::sjisTableCount(), 0);
    EXPECT_FALSE(FontMgr::hasUtf8ToSjisTable());
}

TEST_F(FontMgrTest, TerminateEmptiesTheFontsCacheEntries) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 2, 0));
    ASSERT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), 0);
    (void)m_mgr.selectFont(0);
    m_mgr.terminate(false);
    EXPECT_EQ(m_mgr.getCurrentFont(), -1);
    EXPECT_EQ(m_mgr.getRunCacheCount(), 0);
    EXPECT_FALSE(m_mgr.isInitialized());
    // Terminating removes the slots themselves, so a font cannot be loaded again until init has
    // been called.
    EXPECT_EQ(m_mgr.loadFont(m_files.testFont().c_str()), -1) << "no slots";
    // Measuring without a font returns 0, and the output pointers may be null.
    EXPECT_EQ(m_mgr.measureTextUtf8("A", 48.0f, nullptr, nullptr, nullptr, 1.0f), 0);
}

TEST_F(FontMgrTest, FillPatternsAreChosenById) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 1, 0));
    ASSERT_TRUE(m_mgr.addFillPattern(3, nullptr));
    ASSERT_TRUE(m_mgr.addFillPattern(5, nullptr));
    m_mgr.selectFillPattern(5);
    ASSERT_NE(m_mgr.getFillPattern(), nullptr);
    EXPECT_EQ(m_mgr.getFillPattern()->id, 5);
    // An id that is not in the list clears the choice; pattern 5 does not stay selected.
    m_mgr.selectFillPattern(4);
    EXPECT_EQ(m_mgr.getFillPattern(), nullptr);
    m_mgr.selectFillPattern(3);
    // Id 0 means no pattern, so it ends the choice just made.
    m_mgr.selectFillPattern(0);
    EXPECT_EQ(m_mgr.getFillPattern(), nullptr);
    // Two patterns are already in the list, so counting from 2 fills exactly the places that are
    // left, and the next add has to fail.
    for (std::uint32_t n = 2; n < FontMgr::kFillPatternCapacity; ++n) {
        ASSERT_TRUE(m_mgr.addFillPattern(static_cast<std::int32_t>(10 + n), nullptr));
    }
    EXPECT_FALSE(m_mgr.addFillPattern(99, nullptr));
}

TEST_F(FontMgrTest, FillPatternsKeepTheirRectangleUntilTheListIsEmptied) {
    ASSERT_TRUE(m_mgr.init(nullptr, nullptr, 1, 1, 0));
    const float rect[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(m_mgr.addFillPattern(1000, nullptr, rect));
    ASSERT_TRUE(m_mgr.addFillPattern(7, nullptr));
    // An id may be added twice. The later entry takes a place of its own, but lookups stop at the
    // first, so uv[0] stays 0.25 and not the 0 of a whole texture.
    ASSERT_TRUE(m_mgr.addFillPattern(1000, nullptr));
    const FontFillPattern* found = m_mgr.findFillPattern(1000);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->uv[0], 0.25f) << "the first of the id";
    EXPECT_EQ(found->uv[3], 1.0f);
    const FontFillPattern* whole = m_mgr.findFillPattern(7);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->uv[0], 0.0f);
    EXPECT_EQ(whole->uv[2], 1.0f) << "no rectangle: the whole texture";
    EXPECT_EQ(m_mgr.findFillPattern(8), nullptr);

    m_mgr.selectFillPattern(1000);
    // Selecting and finding give the same entry. After the clear below, the pointer found is not
    // read again.
    ASSERT_EQ(m_mgr.getFillPattern(), found);
    m_mgr.clearFillPatterns();
    EXPECT_EQ(m_mgr.getFillPatternCount(), 0u);
    EXPECT_EQ(m_mgr.getFillPattern(), nullptr) << "the choice goes with the list";
    EXPECT_EQ(m_mgr.findFillPattern(1000), nullptr);
    // The ids start at n + 1 because 0 stands for no pattern. Filling the list to its capacity
    // proves that no old entry still takes a place.
    for (std::uint32_t n = 0; n < FontMgr::kFillPatternCapacity; ++n) {
        ASSERT_TRUE(m_mgr.addFillPattern(static_cast<std::int32_t>(n + 1), nullptr)) << "the whole list is free again";
    }
}

}  // namespace
