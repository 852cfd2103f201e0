/*
 * Checks the layer beneath the game tables: finding a .tbl file, deciphering it, reading its
 * header and kind list, and walking its rows by their payload lengths. Flag letters and the cipher
 * are tested directly; the other tests mostly write a file, intact or damaged on purpose, and
 * build a TextTable or the bare PlainTable over it. The language, the cipher key and the log sink
 * take effect while a table loads, so they are set before it is constructed. The key and the sink
 * are put back by the tests that change them.
 */
#include <cstring>

#include "framework/app/debug_console.h"
#include "game/tables/data_key.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_cipher.h"
#include "game/tables/text_tables.h"
#include "platform/os/diagnostics.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using TblTool::Bytes;

// The base alone, for header and kind-list tests.
class PlainTable : public DataTableBase {
public:
    // The constructor loads at once and keeps the result, so a test can tell a failed load from a
    // table without rows. The name comes without folder or extension: "t_only" becomes
    // data/text/dat/t_only.tbl.
    explicit PlainTable(const char* name) { m_loaded = LoadTableData(name); }
    bool m_loaded = false;
    bool holdsBuffer() const { return m_buffer != nullptr && m_cursor != nullptr; }
};

// The kind list is left for the writer to count, so the header agrees with the rows unless a test
// changes the table afterwards.
TblTool::Table textRows(std::initializer_list<std::pair<int, std::string>> texts) {
    TblTool::Table table;
    for (const auto& [id, text] : texts) {
        table.rows.push_back(row("TextTableData", {{"id", std::int64_t{id}}, {"text", text}}));
    }
    return table;
}

TEST(FlagLetters, LettersMapToTheirBits) {
    struct Case {
        const char* text;
        std::uint32_t mask;
    };
    // Each known character has one bit and the bits are ORed: "PA3" is 0x1 for P, 0x40 for A and
    // 0x10000000 for 3. Repeats add nothing, and lower case letters, spaces and other digits count
    // for nothing. The string of 29 different characters fills the low 29 bits.
    const Case cases[] = {
        {"PA3", 0x10000041}, {"pa", 0}, {"", 0}, {"PPP", 0x1}, {"Q", 0x400}, {"F", 0x2000000},
        {"12", 0x0C000000}, {"PEMRBCAIDNQTZVLSKHOXUYWGJF123", 0x1FFFFFFF}, {"4 9-x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseFlagLetters(c.text), c.mask) << c.text;
    }
    EXPECT_EQ(parseFlagLetters(nullptr), 0u);
}

// Schneier's published vectors pin the block order and the byte order of the halves.
TEST(TableCipher, PublishedBlowfishVectors) {
    std::uint8_t zeros[8] = {};
    const std::uint8_t zeroKey[8] = {};
    // The cipher works in place, so the buffer that went in is the one compared afterwards.
    ASSERT_TRUE(TableCipher::encipherWithKey(zeros, 8, zeroKey, 8));
    const std::uint8_t expected0[8] = {0x4E, 0xF9, 0x97, 0x45, 0x61, 0x98, 0xDD, 0x78};
    EXPECT_EQ(std::memcmp(zeros, expected0, 8), 0);

    std::uint8_t text[8] = {'B', 'L', 'O', 'W', 'F', 'I', 'S', 'H'};
    const char* key = "abcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(TableCipher::encipherWithKey(text, 8, reinterpret_cast<const std::uint8_t*>(key), 26));
    const std::uint8_t expected1[8] = {0x32, 0x4E, 0xD0, 0xFE, 0xF4, 0x13, 0xA2, 0x03};
    EXPECT_EQ(std::memcmp(text, expected1, 8), 0);
    // The same buffer goes back through the other direction, which shows that the two undo each
    // other.
    ASSERT_TRUE(TableCipher::decipherWithKey(text, 8, reinterpret_cast<const std::uint8_t*>(key), 26));
    EXPECT_EQ(std::memcmp(text, "BLOWFISH", 8), 0);
}

TEST(TableCipher, TailShorterThanABlockStaysAsStored) {
    std::uint8_t data[13];
    for (std::uint8_t i = 0; i < 13; ++i) {
        data[i] = i;
    }
    // 13 bytes are one block of 8 and a tail of 5. Bytes 0 to 7 are enciphered, and bytes 8 to 12
    // keep their values.
    ASSERT_TRUE(TableCipher::encipher(data, 13));
    EXPECT_NE(data[0], 0);
    for (std::uint8_t i = 8; i < 13; ++i) {
        EXPECT_EQ(data[i], i);
    }
}

TEST_F(TableFixture, DataKeyIsASettingWithALengthCheck) {
    EXPECT_EQ(std::strlen(DataKey::defaultKey()), 13u);
    EXPECT_TRUE(DataKey::set("four"));
    EXPECT_EQ(DataKey::length(), 4u);
    // A refused key does not leave the previous one in force: the default of 13 characters comes
    // back, so the length goes from 4 to 13 and not back to 4.
    EXPECT_FALSE(DataKey::set("abc"));
    EXPECT_EQ(DataKey::length(), 13u);
    EXPECT_EQ(std::memcmp(DataKey::bytes(), DataKey::defaultKey(), 13), 0);
    EXPECT_FALSE(DataKey::set(std::string(57, 'k').c_str()));
    // Reported once a process: a repeat of the test (--gtest_repeat) hears nothing.
    static bool firstRun = true;
    // Two keys are refused above, one of 3 and one of 57 characters, yet the log gets a single
    // line for both.
    int reports = 0;
    for (const auto& line : m_log.lines()) {
        reports += line.find("outside 4-56") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, firstRun ? 1 : 0);
    firstRun = false;

    // A table written under another key reads only under that key.
    ASSERT_TRUE(DataKey::set("another-key-of-ours"));
    // The container is enciphered with the key in force at this moment, so the key has to be set
    // before the file is written.
    writeFile("t_text", TblTool::encipherContainer(TblTool::writeTable(textRows({{1, "keyed text"}}))));
    {
        TextTable table;
        ASSERT_NE(table.find(1), nullptr);
        EXPECT_STREQ(table.find(1), "keyed text");
    }
    // The file on disk stays as it is and only the key changes, so the text can no longer be
    // found.
    DataKey::set(nullptr);
    TextTable wrongKey;
    EXPECT_EQ(wrongKey.find(1), nullptr);
    // The key outlives this test, so it is set back for the tests that run after it.
    DataKey::set(DataKey::defaultKey());
}

TEST_F(TableFixture, LanguageFolderIsUsedOnlyForItsLanguage) {
    writeTable("t_text", textRows({{1, "base"}}));
    writeTable("t_text", textRows({{1, "tc"}}), "text_tc");
    writeTable("t_only", textRows({{1, "only base"}}));
    // Only language 1 has its own folder here; 0, 2 and 7 read the base file. Since t_only has no
    // copy in text_tc, language 1 also shows the fallback to the base folder.
    for (int language : {0, 1, 2, 7}) {
        m_app.setLanguage(language);
        TextTable table;
        ASSERT_NE(table.find(1), nullptr) << language;
        EXPECT_STREQ(table.find(1), language == 1 ? "tc" : "base") << language;
        PlainTable baseOnly("t_only");
        EXPECT_TRUE(baseOnly.m_loaded) << language;
    }
    EXPECT_TRUE(logged(2, "LoadTableData( data/text/dat/t_only.tbl )"));
}

TEST_F(TableFixture, ContainerIsDecipheredOnlyWithTheRightLength) {
    // 2 + 4 + "TextTableData\0" + 4 + rows: not a multiple of 8, so a tail stays plain.
    const Bytes plain = TblTool::writeTable(textRows({{5, "enciphered"}, {6, "tail!"}}));
    // The tail check below needs this: with a length divisible by 8 there would be no tail, and
    // the comparison would pass on an empty range.
    ASSERT_NE(plain.size() % 8, 0u);
    Bytes container = TblTool::encipherContainer(plain);
    EXPECT_EQ(container[0], 0x41);
    EXPECT_EQ(container[3], 0x40);
    // The tail is the plain file's own last bytes.
    EXPECT_TRUE(std::equal(plain.end() - static_cast<long>(plain.size() % 8), plain.end(),
                           container.end() - static_cast<long>(plain.size() % 8)));
    writeFile("t_text", container);
    {
        TextTable table;
        EXPECT_STREQ(table.find(5), "enciphered");
        EXPECT_STREQ(table.find(6), "tail!");
        EXPECT_EQ(table.rowCount(), 2);
    }

    // Magic with a wrong length: read as a plain file, whose header then holds the magic.
    TblTool::writeWrongLengthField(container);
    writeFile("t_text", container);
    {
        TextTable table;
        EXPECT_EQ(table.find(5), nullptr);
        // Read as a plain file, bytes 2 to 5 are the kind count. They hold the last two bytes of
        // the magic, 10 40, and then the low half of the length field, which is now one more than
        // the real size.
        const std::uint32_t kinds = 0x4010u | ((static_cast<std::uint32_t>(plain.size()) + 1u) << 16);
        EXPECT_TRUE(logged(1, "the kind count " + std::to_string(static_cast<std::int32_t>(kinds)) + " does not fit"));
    }

    // A plain file that starts with the magic but holds another length field.
    const Bytes magicPlain = {0x41, 0x42, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    writeFile("t_text", magicPlain);
    // The length field is 0 and the file has 10 bytes, so it is not taken as a container. Its kind
    // count is then 0x4010, or 16400. The load still succeeds and the count is only logged.
    PlainTable magicTable("t_text");
    EXPECT_TRUE(magicTable.m_loaded);
    EXPECT_TRUE(logged(1, "the kind count 16400 does not fit"));
}

TEST_F(TableFixture, KindListCountsAreExactWhileRowsMatchBySubstring) {
    TblTool::Table table;
    table.rows.push_back({"TextTableDataX", TblTool::RowBuilder().i16(3).str("by substring").bytes()});
    writeTable("t_text", table);
    TextTable text;
    // The row is accepted because its kind contains "TextTableData", whereas getStructCount below
    // compares the whole name, case included. A count taken from the kind list may therefore
    // differ from the rows a table reads.
    EXPECT_STREQ(text.find(3), "by substring");
    EXPECT_EQ(text.getStructCount("TextTableData"), 0);
    EXPECT_EQ(text.getStructCount("TextTableDataX"), 1);
    EXPECT_EQ(text.getStructCount("textTableDataX"), 0);
    EXPECT_EQ(text.getStructCount(nullptr), 0);
    ASSERT_EQ(text.kindList().count(), 1u);
    EXPECT_STREQ(text.kindList()[0].m_name.c_str(), "TextTableDataX");
}

TEST_F(TableFixture, KindCountZeroGivesAnEmptyKindList) {
    TblTool::Table table = textRows({{1, "a"}});
    // With this off and no list given, the header announces no kinds at all.
    table.computedKinds = false;
    writeTable("t_text", table);
    TextTable text;
    EXPECT_EQ(text.kindCount(), 0);
    EXPECT_EQ(text.kindList().count(), 0u);
    EXPECT_EQ(text.getStructCount("TextTableData"), 0);
    // Per-row tables still read their rows.
    EXPECT_STREQ(text.find(1), "a");
}

TEST_F(TableFixture, UnknownRowWithEmptyPayloadIsSkippedByItsHeader) {
    TblTool::Table table = textRows({{1, "first"}});
    // The row consists of its kind and a length of 0, so the reader has nothing but the row header
    // to step over. The -1 leaves the length to the writer, which stores the payload's real size.
    table.rows.push_back({"Other", {}, -1});
    table.rows.push_back(row("TextTableData", {{"id", std::int64_t{2}}, {"text", std::string("second")}}));
    // An unknown row with a payload, skipped by its length.
    table.rows.push_back({"Other", {1, 2, 3, 0, 5}, -1});
    table.rows.push_back(row("TextTableData", {{"id", std::int64_t{3}}, {"text", std::string("third")}}));
    writeTable("t_text", table);
    TextTable text;
    EXPECT_STREQ(text.find(1), "first");
    EXPECT_STREQ(text.find(2), "second");
    EXPECT_STREQ(text.find(3), "third");
    // Records are sized by the rows of the file and not by the rows accepted, so an unknown row
    // keeps its place and is marked unused. Code that walks the records has to check that mark.
    ASSERT_EQ(text.m_records.count(), 5u);
    EXPECT_FALSE(text.m_records[1].m_used);
}

TEST_F(TableFixture, MissingFileLogsAndLeavesTheTableEmpty) {
    PlainTable base("t_missing");
    EXPECT_FALSE(base.m_loaded);
    // A missing file is logged under 3, while the damaged files in these tests are logged under 1.
    EXPECT_TRUE(logged(3, "LoadTableData( data/text/dat/t_missing.tbl ):ファイルが存在しません。\n"));
    TextTable text;
    EXPECT_EQ(text.find(0), nullptr);
    EXPECT_EQ(text.m_records.count(), 0u);
}

// Under the game's own log sink the missing file's error shows its box and
// the table still ends up empty: the program goes on.
TEST_F(TableFixture, AMissingFileUnderTheGamesSinkShowsItsBoxAndGoesOn) {
    // Takes the place of the message box: it collects the text and answers at once, so nothing
    // waits for a user. The context pointer leads to this local object, so the handler has to be
    // removed before the test ends.
    struct Boxes {
        static int answer(void* context, const char* text, const char*, std::uint32_t) {
            static_cast<Boxes*>(context)->texts += text;
            return Platform::kAnswerOk;
        }
        std::string texts;
    } boxes;
    Platform::setMessageBoxHandler(Boxes::answer, &boxes);
    FTTYCallback sink;
    // The call hands back the sink it replaces. That one is restored right after the table is
    // built, because the new sink is a local object.
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&sink);
    TextTable text;
    (void)Zizuz::setTTYCallback(previous);
    Platform::setMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(text.m_records.count(), 0u);
    EXPECT_EQ(text.find(1), nullptr);
    EXPECT_NE(boxes.texts.find("ファイルが存在しません"), std::string::npos) << boxes.texts;
}

TEST_F(TableFixture, BufferIsHeldAfterLoadingAndReleasedByTheTables) {
    writeTable("t_text", textRows({{1, "x"}}));
    PlainTable base("t_text");
    EXPECT_TRUE(base.holdsBuffer());
    // Releasing drops the file's bytes but not what was taken from the header: the row count and
    // the kind counts still answer.
    base.releaseBuffer();
    EXPECT_FALSE(base.holdsBuffer());
    EXPECT_EQ(base.rowCount(), 1);
    EXPECT_EQ(base.getStructCount("TextTableData"), 1);
}

// The payload length decides where the next row starts, whatever a row's fields read.
TEST_F(TableFixture, PayloadLengthBoundsEveryRow) {
    TblTool::Table table;
    // Longer than its fields: the extra bytes are passed over.
    table.rows.push_back({"TextTableData", TblTool::RowBuilder().i16(1).str("long").u32(0xDEADBEEF).bytes(), -1});
    // Shorter than its fields: the text has no NUL within the length.
    Bytes cut = TblTool::RowBuilder().i16(2).str("cut").bytes();
    table.rows.push_back({"TextTableData", cut, 4});
    // The bytes are cut to the same 4 as the length given above, which leaves the id and "cu". If
    // the two disagreed, the next row would not start where the length says.
    table.rows.back().payload.resize(4);
    // The id alone is cut: its default is 0.
    table.rows.push_back({"TextTableData", {0x07}, -1});
    table.rows.push_back(row("TextTableData", {{"id", std::int64_t{4}}, {"text", std::string("after")}}));
    writeTable("t_text", table);
    TextTable text;
    EXPECT_STREQ(text.find(1), "long");
    // A row cut inside its text is kept with an empty text and not dropped, so find gives "" and
    // not null.
    ASSERT_NE(text.find(2), nullptr);
    EXPECT_STREQ(text.find(2), "");
    EXPECT_STREQ(text.find(4), "after");
    EXPECT_TRUE(text.m_records[2].m_used);
    // One byte is too little for a 16-bit id, so the 0x07 is not used.
    EXPECT_EQ(text.m_records[2].m_id, 0);
    EXPECT_TRUE(logged(1, "TextTable: row 1 (\"TextTableData\") is shorter than its fields"));
    EXPECT_TRUE(logged(1, "TextTable: row 2 (\"TextTableData\") is shorter than its fields"));
}

TEST_F(TableFixture, DamagedFilesNeverReadPastTheBuffer) {
    const Bytes whole = TblTool::writeTable(textRows({{1, "one"}, {2, "two"}, {3, "three"}}));
    // Every cut of the file: the rows read whole stay, nothing past the end is read.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(size));
        writeFile("t_text", bytes);
        TextTable text;
        // The last byte of the file is the NUL of "three", so losing even one byte makes row 3
        // unreadable. Row 1 may be missing after a cut, but when it is found its text is complete.
        const bool all = size == whole.size();
        if (all) {
            EXPECT_STREQ(text.find(3), "three");
        } else {
            EXPECT_EQ(text.find(3), nullptr) << size;
        }
        if (text.find(1) != nullptr) {
            EXPECT_STREQ(text.find(1), "one");
        }
    }
    // The sweep ends in each stage of reading in turn, first inside the 6-byte header, then in the
    // kind list, then in a row, and each stage has its own message.
    EXPECT_TRUE(logged(1, "LoadTableData( data/text/dat/t_text.tbl ): the file is shorter than its header."));
    EXPECT_TRUE(logged(1, "LoadTableData( data/text/dat/t_text.tbl ): the kind list runs past the file."));
    EXPECT_TRUE(logged(1, "TextTable: row 2 runs past the end of the file."));

    // Counts beyond the data.
    TblTool::Table table = textRows({{1, "one"}});
    table.rowCountOverride = 60000;
    writeTable("t_text", table);
    {
        TextTable text;
        // The file has 46 bytes: 6 of header, 18 for the kind entry, 16 for the row's kind and
        // length, and 6 of payload. Even all of them would hold no more than 15 rows of 3 bytes.
        EXPECT_STREQ(text.find(1), "one");
        // Sized by the rows the file can hold (a row takes 3 bytes at least), not by the header.
        EXPECT_LT(text.m_records.count(), 20u);
        EXPECT_TRUE(logged(1, "the row count 60000 does not fit the file"));
    }
    TblTool::Table kinds = textRows({{1, "one"}});
    kinds.computedKinds = false;
    kinds.kinds = {{"TextTableData", 1}, {"Ghost", 2}};
    Bytes absurd = TblTool::writeTable(kinds);
    const std::int32_t huge = 0x7FFFFFF0;
    // The kind count follows the 2-byte row count. It is patched in the finished file, because the
    // writer would need that many kinds to produce it; 0x7FFFFFF0 is the 2147483632 of the
    // message.
    std::memcpy(absurd.data() + 2, &huge, 4);
    writeFile("t_text", absurd);
    TextTable text;
    // The rows lie behind the kind list, and with such a count the end of the list cannot be
    // found, so no row is read.
    EXPECT_EQ(text.find(1), nullptr);
    EXPECT_TRUE(logged(1, "the kind count 2147483632 does not fit the file."));
}

// A text table written byte by byte, so the writer and reader cannot share one mistake.
TEST_F(TableFixture, HandWrittenTextTable) {
    const Bytes bytes = {
        0x02, 0x00,                                                        // 2 rows
        0x01, 0x00, 0x00, 0x00,                                            // 1 kind
        'T', 'e', 'x', 't', 'T', 'a', 'b', 'l', 'e', 'D', 'a', 't', 'a', 0, 0x02, 0x00, 0x00, 0x00,
        'T', 'e', 'x', 't', 'T', 'a', 'b', 'l', 'e', 'D', 'a', 't', 'a', 0, 0x05, 0x00,  // L = 5
        0xFF, 0xFF, 'h', 'i', 0,                                           // id -1, "hi"
        'T', 'e', 'x', 't', 'T', 'a', 'b', 'l', 'e', 'D', 'a', 't', 'a', 0, 0x04, 0x00,
        0x10, 0x27, 0x82, 0x00,                                            // id 10000, one Shift-JIS lead byte
    };
    writeFile("t_text", bytes);
    TextTable text;
    // The id is a signed 16-bit number, so FF FF is -1. Asking for 0xFFFF finds the same row,
    // because the two agree in their low 16 bits.
    EXPECT_STREQ(text.find(-1), "hi");
    EXPECT_STREQ(text.find(0xFFFF), "hi");
    // 10000 is 0x2710 and is stored as 10 27. The NUL behind the lone lead byte must end the text
    // and not be taken as the second half of a character.
    EXPECT_STREQ(text.find(10000), "\x82");
    // The writer has to give these very bytes, so a change to the format on either side shows up
    // here.
    TblTool::Table same;
    same.rows.push_back({"TextTableData", TblTool::RowBuilder().i16(-1).str("hi").bytes(), -1});
    same.rows.push_back({"TextTableData", TblTool::RowBuilder().i16(10000).str("\x82").bytes(), -1});
    EXPECT_EQ(TblTool::writeTable(same), bytes);
}

}  // namespace
