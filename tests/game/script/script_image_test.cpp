/*
 * Writes script images into the data folder, loads them through Script::Load and checks what the
 * script object keeps, finds or refuses. The images come from stored sample files or from script
 * text assembled on the spot, so a test can damage one field by adding a directive. A refused load
 * returns null and leaves the object empty, and the log text tells a broken image from an absent
 * or unreadable file. The lookups then work on the bytes that the load kept, by name or by index.
 */
#include <cstring>

#include "game/script/script_image.h"
#include "game/tables/table_cipher.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;
using ScriptTool::Bytes;

// The assembled size must not be a multiple of 8, or the container test below has no partial block
// and stops at its own assertion.
const char* kTwoFunctions = R"(
.script "two"
.function Main
.function Other
Main:
  end
Other:
  end
)";

// These four fields have to be reset together, so that a script which held an image before a
// refused load cannot go on with the old bytes, name or size.
bool isEmpty(const KX3Script& script) {
    return script.m_image == nullptr && script.m_name[0] == '\0' && script.m_kindId == 0 && script.m_imageSize == 0;
}

class ScriptImageTest : public ScriptFixture {};

TEST_F(ScriptImageTest, HandWrittenImageLoadsAndMatchesTheAssembler) {
    Bytes fixture;
    ASSERT_TRUE(TblTool::readFileBytes(ScriptTest::dataPath("script_minimal.dat"), fixture));
    writeFile("data/scripts/scena/dat/mini.dat", fixture);
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/mini.dat", 3, true), nullptr);
    EXPECT_STREQ(script.m_name, "mini");
    EXPECT_EQ(script.m_kindId, 3);
    // The code of Main starts at byte 48, and the lookup answers with a pointer into the script's
    // own image.
    EXPECT_EQ(script.findFunction("Main"), script.m_image + 48);
    // The assembler has to reproduce the stored file byte for byte, which ties the images
    // assembled in the other tests to one that did not come from the assembler.
    EXPECT_EQ(assembled(".script mini\n.function Main\nMain:\n  end\n"), fixture);

    ASSERT_TRUE(TblTool::readFileBytes(ScriptTest::dataPath("script_bad_header.dat"), fixture));
    writeFile("data/scripts/scena/dat/bad.dat", fixture);
    // The script still holds mini here, so the empty check that follows proves that a refused load
    // also drops the earlier image.
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/bad.dat", 3, true), nullptr);
    EXPECT_TRUE(isEmpty(script));
    EXPECT_TRUE(logged(3, "Script::load: data/scripts/scena/dat/bad.datがスクリプトファイルではないか壊れています。\n"));
}

TEST_F(ScriptImageTest, ContainerDeciphersOnlyWithTheExactLength) {
    const Bytes plain = assembled(kTwoFunctions);
    // With a size divisible by 8 the tail would be 0 bytes long, and the comparison below would
    // pass on an empty range.
    ASSERT_NE(plain.size() % 8, 0u) << "the tail case needs a partial block";
    Bytes container = assembled(std::string(kTwoFunctions) + ".encipher\n");
    // The container puts 8 bytes in front of the body, which is why its first block is compared at
    // bytes 8 to 16 with plain bytes 0 to 8.
    ASSERT_EQ(container.size(), plain.size() + 8);
    // Only whole blocks are enciphered: the tail is stored as it stands.
    const std::size_t tail = plain.size() % 8;
    EXPECT_TRUE(std::equal(plain.end() - tail, plain.end(), container.end() - tail));
    EXPECT_NE(Bytes(container.begin() + 8, container.begin() + 16), Bytes(plain.begin(), plain.begin() + 8));

    writeFile("data/scripts/scena/dat/c.dat", container);
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/c.dat", 2, true), nullptr);
    // The script keeps the size of the deciphered image, without the 8 bytes of the container.
    EXPECT_EQ(script.m_imageSize, plain.size());
    EXPECT_EQ(Bytes(script.m_image, script.m_image + plain.size()), plain);

    // A length one short is no container: the bare bytes fail the header check.
    Bytes wrong = assembled(std::string(kTwoFunctions) + ".container_length " + std::to_string(plain.size() - 1) + "\n");
    writeFile("data/scripts/scena/dat/w.dat", wrong);
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/w.dat", 2, true), nullptr);
    EXPECT_TRUE(isEmpty(script));
    EXPECT_TRUE(logged(3, "がスクリプトファイルではないか壊れています。"));
}

TEST_F(ScriptImageTest, LanguageTwoRedirectsOnlyScriptsPaths) {
    m_app.setLanguage(2);
    // Each file carries its own script name, so m_name tells which of the two folders was read.
    writeFile("data/scripts/talk/dat/tk_a.dat", assembled(".script base\n"));
    writeFile("data/scripts_ko/talk/dat/tk_a.dat", assembled(".script korean\n"));
    writeFile("data/scripts/talk/dat/tk_b.dat", assembled(".script only_base\n"));
    writeFile("scripts/scena/dat/m.dat", assembled(".script relative\n"));
    writeFile("scripts_ko/scena/dat/m.dat", assembled(".script relative_ko\n"));
    KX3Script script;
    ASSERT_NE(Script::Load(&script, "data/scripts/talk/dat/tk_a.dat", -1, true), nullptr);
    EXPECT_STREQ(script.m_name, "korean");
    // tk_b has no file under scripts_ko, so the load falls back to the base folder instead of
    // failing.
    ASSERT_NE(Script::Load(&script, "data/scripts/talk/dat/tk_b.dat", -1, true), nullptr);
    EXPECT_STREQ(script.m_name, "only_base");
    // A scripts_ko file exists for this path too, but without the leading data/ the path is not
    // redirected.
    ASSERT_NE(Script::Load(&script, "scripts/scena/dat/m.dat", -1, true), nullptr);
    EXPECT_STREQ(script.m_name, "relative");
    m_app.setLanguage(1);
    ASSERT_NE(Script::Load(&script, "data/scripts/talk/dat/tk_a.dat", -1, true), nullptr);
    EXPECT_STREQ(script.m_name, "base");
}

TEST_F(ScriptImageTest, ShortPathsAndMissingFilesLeaveTheScriptEmpty) {
    ScriptScn script;
    // A good image is loaded first, as the empty check after the short path would prove nothing on
    // a fresh script.
    ASSERT_TRUE(loadSource(script, kTwoFunctions));
    m_log.clear();
    EXPECT_EQ(Script::Load(&script, "ab", 2, true), nullptr);
    EXPECT_TRUE(isEmpty(script));
    EXPECT_TRUE(m_log.lines().empty());

    // The last argument decides whether a missing file is reported: false stays silent, true logs
    // the path. Both return null.
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/none.dat", 2, false), nullptr);
    EXPECT_TRUE(m_log.lines().empty());
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/none.dat", 2, true), nullptr);
    EXPECT_TRUE(logged(1, "Script::load: data/scripts/scena/dat/none.dat がありません。"));
}

TEST_F(ScriptImageTest, PrintOptionReportsEveryLoad) {
    m_app.setPrintOn(true);
    ScriptScn script;
    script.m_disabled = 1;
    // The file is missing and the last argument is false, yet the print option still logs the
    // call, with the m_disabled value set before it.
    Script::Load(&script, "data/scripts/scena/dat/none.dat", 2, false);
    EXPECT_TRUE(logged(2, "Script::Load( data/scripts/scena/dat/none.dat ) isDisable=1\n"));
}

TEST_F(ScriptImageTest, LookupsByNameAndIndex) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.script "this_name_is_longer_than_thirty_one_characters"
.function Dup @a
.function Dup @b
.function NoCode 0
a:
  end
b:
  end
)"));
    // The name is cut to 31 characters.
    EXPECT_STREQ(script.m_name, "this_name_is_longer_than_thirty");
    const char* found = nullptr;
    // Two entries share this name and the first one wins. The match needs the whole name in the
    // same case, so "dup" and "Du" both give -1.
    EXPECT_EQ(findFunctionIndex(script.m_image, "Dup", &found), 0);
    EXPECT_STREQ(found, "Dup");
    EXPECT_EQ(findFunctionIndex(script.m_image, "dup"), -1);
    EXPECT_EQ(findFunctionIndex(script.m_image, "Du"), -1);
    EXPECT_EQ(findFunctionIndex(nullptr, "Dup"), -1);
    // An entry with code 0 exists but has no code, so a null from findFunction alone does not mean
    // that the name is unknown.
    EXPECT_TRUE(script.hasFunction("NoCode"));
    EXPECT_EQ(script.findFunction("NoCode"), nullptr);
    EXPECT_EQ(script.findFunction("Missing"), nullptr);

    // Index 2 is the last entry; 3 lies past the table.
    EXPECT_EQ(GetFunctionByIndex(FunctionLookup{}, script.m_image, 2), 0u);
    // The entry without code gives 0 silently, while an index past the table gives 0 and a
    // message.
    EXPECT_TRUE(m_log.lines().empty());
    EXPECT_EQ(GetFunctionByIndex(FunctionLookup{nullptr, "Far"}, script.m_image, 3), 0u);
    EXPECT_TRUE(logged(6, "GetFunctionByIndex: function(3)[Far] is none\n"));
    EXPECT_EQ(GetFunctionByIndex(FunctionLookup{}, script.m_image, 3), 0u);
    EXPECT_TRUE(logged(6, "GetFunctionByIndex: function(3)[null] is none\n"));
    ScriptScnThread thread;
    thread.init();
    thread.attachScript(&script);
    thread.m_chrId = 7;
    // With a thread in the lookup the message changes: it names the thread's script and character
    // instead of the index.
    EXPECT_EQ(GetFunctionByIndex(FunctionLookup{&thread, "Far"}, script.m_image, 3), 0u);
    EXPECT_TRUE(logged(1, "ScriptScnThread: function( Far ) is none. this_name_is_longer_than_thirty chrId=7\n"));
    EXPECT_NE(GetFunctionByIndex(FunctionLookup{}, script.m_image, 1), 0u);
}

// A named entry read as data ends where the image places the next thing:
// another entry's bytes, the function table, or (with the table moved
// before the code) the end of the image.
TEST_F(ScriptImageTest, DataEntriesEndWhereTheNextThingStarts) {
    ScriptScn script;
    ASSERT_TRUE(loadSource(script, R"(
.script "data"
.function First
.function Second
.function NoCode 0
First:
  .bytes 0102030405
Second:
  .bytes 0607
)"));
    // Starts at a value that no call here should return, so a length left unwritten shows up.
    std::uint32_t length = 99;
    const std::uint8_t* first = script.findDataEntry("First", &length);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(length, 5u) << "up to the next entry";
    EXPECT_EQ(first[4], 5);
    const std::uint8_t* second = script.findDataEntry("Second", &length);
    // No padding lies between the two entries, so the 5 bytes of First end exactly where Second
    // begins.
    ASSERT_EQ(second, first + 5);
    const std::uint32_t secondAt = static_cast<std::uint32_t>(second - script.m_image);
    // Only bounds are checked here: the 2 bytes written must be covered and the end of the image
    // not passed.
    EXPECT_GE(length, 2u);
    EXPECT_LE(secondAt + length, script.m_imageSize);
    EXPECT_EQ(ScriptImage::entryLength(script.m_image, script.m_imageSize, secondAt), length);
    EXPECT_EQ(script.findDataEntry("NoCode", &length), nullptr);
    // A failed lookup also sets the length to 0, so the caller cannot use the one left from
    // Second.
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(script.findDataEntry("Missing", nullptr), nullptr);
    EXPECT_EQ(ScriptImage::entryLength(script.m_image, script.m_imageSize, script.m_imageSize), 0u);
    EXPECT_EQ(ScriptImage::entryLength(nullptr, 10, 0), 0u);
    EXPECT_EQ(ScriptImage::entryLength(script.m_image, script.m_imageSize, script.m_imageSize - 1), 1u)
        << "the last byte of the image";
}

// Every table and text is checked against the image size before a script keeps it.
TEST_F(ScriptImageTest, DamagedImagesAreRefused) {
    // Each case adds one directive to an otherwise valid source. A table size of 6 fits into the
    // image but is no whole number of entries, while 4000 runs past the end.
    const struct Case {
        const char* what;
        std::string directives;
    } cases[] = {
        {"header size", ".header_size 33"},
        {"name offset past the end", ".name_offset 100000"},
        {"function table past the end", ".function_table_offset 100000"},
        {"function table size past the end", ".function_table_size 4000"},
        {"function table size not whole entries", ".function_table_size 6"},
        {"name table past the end", ".name_table_offset 100000"},
        {"name count past the end", ".name_count 5000"},
        {"name entry past the end", ".name_entry 1 60000"},
        {"code offset past the end", ".function_entry 0 100000"},
        {"cut inside the names", ".cut 44"},
        {"cut inside the header", ".cut 20"},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, or the message of an earlier case would satisfy the
        // check below.
        m_log.clear();
        ScriptScn script;
        writeFile("data/scripts/scena/dat/d.dat", assembled(std::string(kTwoFunctions) + c.directives + "\n"));
        EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/d.dat", 2, true), nullptr) << c.what;
        EXPECT_TRUE(isEmpty(script)) << c.what;
        EXPECT_TRUE(logged(3, "がスクリプトファイルではないか壊れています。")) << c.what;
    }
    // A name whose NUL would lie past the end: the last name runs into the cut.
    const Bytes whole = assembled(".script s\n.function LongName 0\n");
    writeFile("data/scripts/scena/dat/n.dat", Bytes(whole.begin(), whole.end() - 1));
    ScriptScn script;
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/n.dat", 2, true), nullptr);
    // An empty file is reported as a read error, not as a broken script.
    writeFile("data/scripts/scena/dat/e.dat", Bytes{});
    EXPECT_EQ(Script::Load(&script, "data/scripts/scena/dat/e.dat", 2, true), nullptr);
    EXPECT_TRUE(logged(3, "Script::load: data/scripts/scena/dat/e.datが読み込みエラー\n"));
}

}  // namespace
