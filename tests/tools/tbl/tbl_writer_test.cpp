/*
 * Covers the table tool from source text to file and back to a readable listing. Source lines are
 * parsed into a Table of rows, writeTable turns it into bytes, and dumpTable prints those bytes,
 * enciphered or plain. Overrides in the source and helpers that cut or damage a file produce
 * tables whose counts and lengths are wrong on purpose. The last test takes the same path through
 * the command line tool.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/tables/data_key.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_dump.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using TblTool::Bytes;

TEST(TblSource, TypedFieldsAndOverrides) {
    TblTool::Table table;
    std::string error;
    // The comment and the empty line give no rows, so three remain. The doubled backslashes leave
    // the escapes to the parser, and hex takes both groups, 0102 and ff, as three bytes.
    ASSERT_TRUE(TblTool::parseSource("# a comment\n"
                                     "item u8 3 i16 -1 f32 1.5 s \"a\\x82\\xa0\\\"\" hex 0102 ff\n"
                                     "\n"
                                     "other u32 0x10 len 9\n"
                                     "item i32 -2\n",
                                     table, &error))
        << error;
    ASSERT_EQ(table.rows.size(), 3u);
    const Bytes expected = TblTool::RowBuilder().u8(3).i16(-1).f32(1.5f).str("a\x82\xa0\"").hex({1, 2, 0xFF}).bytes();
    EXPECT_EQ(table.rows[0].payload, expected);
    // len changes only the length that is written. The payload is still the 4 bytes of the u32.
    EXPECT_EQ(table.rows[1].lengthOverride, 9);
    // Kinds are listed in the order they first appear, and rows of one kind are counted together
    // even when another kind stands between them.
    const auto kinds = TblTool::countKinds(table.rows);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0].name, "item");
    EXPECT_EQ(kinds[0].count, 2);
    EXPECT_EQ(kinds[1].count, 1);

    const Bytes file = TblTool::writeTable(table);
    // rows 3, kinds 2, then "item\0" 2 and "other\0" 1
    const Bytes header = {3, 0, 2, 0, 0, 0, 'i', 't', 'e', 'm', 0, 2, 0, 0, 0, 'o', 't', 'h', 'e', 'r', 0, 1, 0, 0, 0};
    // std::equal reads as many bytes from the file as the header has, so the size must be known to
    // suffice first.
    ASSERT_GE(file.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
    // "other" row: name, length 9 as written, 4 payload bytes.
    const std::size_t otherAt = header.size() + 5 + 2 + expected.size();
    EXPECT_EQ(file[otherAt + 6], 9);
    EXPECT_EQ(file[otherAt + 7], 0);
}

TEST(TblSource, KindAndRowOverrides) {
    TblTool::Table table;
    // The source has one row, yet the file must state 7 rows and the two listed kinds, one of them
    // without any row. Passing nullptr means that no message is wanted.
    ASSERT_TRUE(TblTool::parseSource("@kinds item 5 item_q 0\n@rows 7\nitem u8 1\n", table, nullptr));
    const Bytes file = TblTool::writeTable(table);
    EXPECT_EQ(file[0], 7);
    EXPECT_EQ(file[2], 2);
    // The first count stands after the 6 header bytes and the 5 of "item" with its NUL.
    EXPECT_EQ(file[11], 5);

    TblTool::Table empty;
    // @kinds with nothing after it means an empty list, which differs from leaving it out. The
    // first row then starts right behind the header, at byte 6.
    ASSERT_TRUE(TblTool::parseSource("@kinds\nitem u8 1\n", empty, nullptr));
    const Bytes noKinds = TblTool::writeTable(empty);
    EXPECT_EQ(noKinds[2], 0);
    EXPECT_EQ(noKinds[6], 'i');
}

TEST(TblSource, ErrorsNameTheLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    // The second case has a good first line, so its message shows that the number follows the
    // faulty line. The last case fixes only the line number, not the wording.
    const Case cases[] = {
        {"item u8\n", "line 1: field \"u8\" has no value"},
        {"ok u8 1\nitem q7 1\n", "line 2: unknown field type \"q7\""},
        {"item s \"open\n", "line 1: unterminated string"},
        {"item u8 x\n", "line 1:"},
    };
    for (const Case& c : cases) {
        TblTool::Table table;
        std::string error;
        EXPECT_FALSE(TblTool::parseSource(c.source, table, &error)) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(TblSchema, RowsByFieldName) {
    // The fields are given in the wrong order on purpose. The schema decides the layout, so id
    // comes first as FE FF (-2) and the text follows with its NUL.
    const TblTool::Row text = TblTool::schemaRow("TextTableData", {{"text", std::string("hi")}, {"id", std::int64_t{-2}}});
    EXPECT_EQ(text.payload, (Bytes{0xFE, 0xFF, 'h', 'i', 0}));
    EXPECT_THROW(TblTool::schemaRow("NoSuchKind", {}), std::invalid_argument);
    EXPECT_THROW(TblTool::schemaRow("TextTableData", {{"nope", std::int64_t{1}}}), std::invalid_argument);
    for (const TblTool::Schema& schema : TblTool::allSchemas()) {
        // Compares addresses, so findSchema must return the very entry of the list. A kind listed
        // twice would fail, since both lookups would give the same entry.
        EXPECT_EQ(TblTool::findSchema(schema.kind), &schema);
    }
}

TEST(TblDump, ShowsHeaderKindsAndRows) {
    TblTool::Table table;
    table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{5}}, {"text", std::string("caf\xc3\xa9")}}));
    // No schema knows this kind, so the dump shows its bytes in hex. The -1 leaves the length to
    // the payload, 2 here.
    table.rows.push_back({"mystery", {0xAB, 0xCD}, -1});
    const std::string plain = TblTool::dumpTable(TblTool::writeTable(table));
    EXPECT_NE(plain.find("container: plain"), std::string::npos) << plain;
    EXPECT_NE(plain.find("header: rows 2, kinds 2"), std::string::npos) << plain;
    EXPECT_NE(plain.find("kind 1: \"mystery\" 1"), std::string::npos) << plain;
    // The length is 2 for the id, 5 for the text and 1 for the NUL. Bytes outside ASCII are
    // printed as escapes.
    EXPECT_NE(plain.find("row 0: \"TextTableData\" len 8: id=5 text=\"caf\\xc3\\xa9\""), std::string::npos) << plain;
    EXPECT_NE(plain.find("row 1: \"mystery\" len 2: [ab cd]"), std::string::npos) << plain;

    Bytes container = TblTool::encipherContainer(TblTool::writeTable(table));
    const std::string enciphered = TblTool::dumpTable(container);
    EXPECT_NE(enciphered.find("container: enciphered"), std::string::npos) << enciphered;
    EXPECT_NE(enciphered.find("text=\"caf\\xc3\\xa9\""), std::string::npos) << enciphered;

    // With a wrong length field the container is no longer accepted as one, and the dump says that
    // it reads the bytes as plain.
    TblTool::writeWrongLengthField(container);
    EXPECT_NE(TblTool::dumpTable(container).find("read as plain"), std::string::npos);

    Bytes cut = TblTool::writeTable(table);
    // One byte less leaves the header and row 0 whole and breaks only row 1. The next cut, to 4
    // bytes, goes into the 6-byte header itself.
    TblTool::cutFile(cut, cut.size() - 1);
    EXPECT_NE(TblTool::dumpTable(cut).find("row 1 runs past the end of the file."), std::string::npos);
    TblTool::cutFile(cut, 4);
    EXPECT_NE(TblTool::dumpTable(cut).find("the file is shorter than its header."), std::string::npos);

    TblTool::Table shortRow;
    // The row's length is true, but one byte cannot hold the 2-byte id. The fault lies in the
    // fields and not at the end of the file.
    shortRow.rows.push_back({"TextTableData", {0x05}, -1});
    EXPECT_NE(TblTool::dumpTable(TblTool::writeTable(shortRow)).find("is shorter than its fields"), std::string::npos);
}

TEST(TblCommand, WritesAndDumps) {
    const std::filesystem::path folder = TestSupport::testFolder("tbl");
    std::filesystem::create_directories(folder);
    {
        // The block closes the stream, so the source is written out before the tool opens it.
        std::ofstream source(folder / "t.src");
        source << "TextTableData i16 9 s \"from the command\"\n";
    }
    const std::string tool = KORVANE_TBL_TOOL;
    const std::string src = (folder / "t.src").string();
    const std::string out = (folder / "t.tbl").string();
    const std::string listing = (folder / "t.txt").string();
    ASSERT_EQ(std::system((tool + " write " + src + " " + out + " --encipher --key command-key").c_str()), 0);
    Bytes bytes;
    ASSERT_TRUE(TblTool::readFileBytes(out, bytes));
    EXPECT_EQ(bytes[0], 0x41);
    const std::string key = "command-key";
    // The dump needs the key the file was written with, here by pointer and below as an option of
    // the command.
    EXPECT_NE(TblTool::dumpTable(bytes, &key).find("text=\"from the command\""), std::string::npos);
    ASSERT_EQ(std::system((tool + " dump " + out + " --key command-key > " + listing).c_str()), 0);
    std::ifstream in(listing);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("id=9 text=\"from the command\""), std::string::npos) << text;

    // Writes over the enciphered file from before, so a size of 3 also shows that nothing of the
    // old one remains.
    ASSERT_EQ(std::system((tool + " write " + src + " " + out + " --cut 3").c_str()), 0);
    ASSERT_TRUE(TblTool::readFileBytes(out, bytes));
    EXPECT_EQ(bytes.size(), 3u);
    // This line has a key but no --encipher, and the command must fail.
    EXPECT_NE(std::system((tool + " write " + src + " " + out + " --key abc 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
