// The image code of a fighter's pictures: the kind letter and number of the
// model name, the costume rows' own names, codes and numbers, and the four
// battle picture names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/battle_char_work.h"
#include "game/field/char_work.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Checks how a fighter's picture code is derived from a model name and how the picture names put a
// prefix before it. The fixture writes small status, name and costume tables and hooks them into
// the application, where the lookup finds them by character id. This helper calls the lookup and
// returns its text; the buffer starts with other text, so an empty result proves that the call
// wrote a terminator. The tests then cover the parsing, the choice between table and model, the
// costume suffix and the buffer limits.
std::string code(const CharWork* chara, std::int32_t id, bool full, bool withCostume = false, bool useModel = false) {
    char out[32] = "untouched";
    getCharImageCode(nullptr, chara, id, out, sizeof out, full, withCostume, useModel);
    return out;
}

class CharImageCode : public TableTest::TableFixture {
protected:
    // The rows are written before the tables are created, so they are there for the tables to
    // load. Each character has a name from one source only: 12 and 13 from status, 20 from the
    // name table, 30 and 31 from costumes. An answer therefore shows which source was used.
    void SetUp() override {
        TableFixture::SetUp();
        writeRows("t_status", {TblTool::schemaRow("status_p", {{"chrId", N{12}}, {"text2", S("C_CHR012_01")}}),
                               TblTool::schemaRow("status_p", {{"chrId", N{13}}, {"text2", S("C_MON34_b")}})});
        writeRows("t_name", {TblTool::schemaRow("NameTableData", {{"id", N{20}}, {"model", S("O_E077")}})});
        // Costume rows of kind 1: character 30's numbered 3, character 31's
        // without a number but with a code of its own.
        writeRows("t_attach",
                  {TblTool::schemaRow("AttachTableData", {{"chrId", N{30}}, {"slotKind", N{5}}, {"itemId", N{500}},
                                                          {"flags", N{1}}, {"attachParam", N{3}},
                                                          {"textA", S("null")}, {"textB", S("C_CHR030_02")},
                                                          {"textC", S("")}}),
                   TblTool::schemaRow("AttachTableData", {{"chrId", N{31}}, {"slotKind", N{5}}, {"itemId", N{501}},
                                                          {"flags", N{1}}, {"attachParam", N{0xFFFFFFFF}}, {"textA", S("null")},
                                                          {"textB", S("C_CHR031")}, {"textC", S("X99")}})});
        m_status = std::make_unique<StatusTable>();
        m_names = std::make_unique<NameTable>();
        m_attach = std::make_unique<AttachEquipTable>();
        // The application holds plain pointers while the fixture keeps ownership.
        m_app.getTables().status = m_status.get();
        m_app.getTables().name = m_names.get();
        m_app.getTables().attachEquip = m_attach.get();
    }
    // Clears the application's pointers while the tables still exist; the fixture's members are
    // destroyed only after this, and the pointers would otherwise dangle.
    void TearDown() override {
        m_app.getTables().status = nullptr;
        m_app.getTables().name = nullptr;
        m_app.getTables().attachEquip = nullptr;
        TableFixture::TearDown();
    }
    std::unique_ptr<StatusTable> m_status;
    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<AttachEquipTable> m_attach;
};

// The number starts at the first digit. The short form takes at most three characters and cuts
// them at their last underscore: C_CHR012_01 gives 012, and C_MON34_b gives 34_ and then 34. The
// full form keeps everything from that digit on.
TEST_F(CharImageCode, KindLetterAndNumberOfTheModelName) {
    EXPECT_EQ(code(nullptr, 12, false), "C012") << "three characters from the first digit";
    EXPECT_EQ(code(nullptr, 12, true), "C012_01") << "full keeps the rest and is never cut";
    EXPECT_EQ(code(nullptr, 13, false), "M34") << "M34_ cut at its last '_'";
    EXPECT_EQ(code(nullptr, 13, true), "M34_b");
    EXPECT_EQ(code(nullptr, 20, false), "OE077") << "the name row when no status row names a model";
    EXPECT_EQ(code(nullptr, 99, false), "") << "no row at all";
    // The field character's own model name with useModel.
    const struct {
        const char* model;
        bool full;
        const char* expected;
    } cases[] = {
        {"C_NPC120", false, "N120"}, {"C_ROB5_1", false, "R5"}, {"XYZ45_6", false, "45"},
        {"XYZ45_6", true, "45_6"},  {"C_CHR", false, "C"},      {"C_MONabc", true, "M"},
        {"_1_2", true, "1_2"},      {"O_E_9", false, "OE9"},
    };
    // C_ROB5_1 gives the letter R and the characters 5_1, cut to 5. XYZ45_6 has no known prefix
    // and so no letter. Names without a digit, such as C_MONabc, leave the letter alone even in
    // full form.
    for (const auto& c : cases) {
        // Character 99 has no row in any table, so the code can come only from the model name.
        CharWork chara(99);
        chara.setModelName(c.model);
        EXPECT_EQ(code(&chara, -1, c.full, false, true), c.expected) << c.model;
    }
    // Without useModel the rows of the field character's id win over its model.
    CharWork twelve(12);
    // An id of -1 means the character's own id, here 12. Its status row names another model than
    // the one set here, which tells the two sources apart.
    twelve.setModelName("C_MON777");
    EXPECT_EQ(code(&twelve, -1, false), "C012");
    EXPECT_EQ(code(&twelve, -1, false, false, true), "M777");
}

// Row 30 stores C_CHR030_02 and number 3, so the full code with costume is C030_02 followed by _3.
// Row 31 stores 0xFFFFFFFF, which prints as the signed -1. Its own code X99 replaces the parsed
// name only when the costume is not asked for.
TEST_F(CharImageCode, CostumeRowsGiveNameNumberAndCode) {
    EXPECT_EQ(code(nullptr, 30, false), "C030") << "the kind-1 costume row names the picture";
    EXPECT_EQ(code(nullptr, 30, false, true), "C030_3") << "with the costume its number follows";
    EXPECT_EQ(code(nullptr, 30, true, true), "C030_02_3");
    EXPECT_EQ(code(nullptr, 31, false), "X99") << "a row's code string is the code";
    EXPECT_EQ(code(nullptr, 31, false, true), "C031_-1") << "with the costume the name is used, number none";
}

TEST_F(CharImageCode, PictureNamesAndBuffers) {
    CharWork chara(12);
    BattleCharWork fighter(nullptr);
    chara.setModelName("C_CHR012_01");
    // The fighter only points to the character, which is declared first and so outlives it.
    fighter.chara = &chara;
    char out[32];
    fighter.getStatusImageName(&chara, out, sizeof out, false, false);
    EXPECT_STREQ(out, "I_BTLSC012");
    makeBattlePictureName(&fighter, out, sizeof out);
    EXPECT_STREQ(out, "I_BTLCHC012_01") << "cut-ins use the full code";
    getLinkFaceImageName(&fighter, nullptr, out, sizeof out);
    EXPECT_STREQ(out, "I_BTLLFC012_01");
    // The id alone is enough here: with no fighter and no character, the status row of 12 supplies
    // the model.
    makeBattleFaceName(nullptr, nullptr, 12, out, sizeof out, false);
    EXPECT_STREQ(out, "I_BTLFC012");
    // An enemy of level -1 is pictured by its model.
    fighter.stateFlags = BattleCharWork::kEnemySide;
    // All bits set reads as level -1. The character's id is still 12, whose row would give C012,
    // so M055 below shows that the model now wins.
    fighter.statusRow.dwordsB[7] = 0xFFFFFFFFu;
    chara.setModelName("C_MON055");
    fighter.getStatusImageName(&chara, out, sizeof out, false, false);
    EXPECT_STREQ(out, "I_BTLSM055");
    // A zero-size buffer is left alone; a short one holds what fits.
    char small[6] = "xxxxx";
    getCharImageCode(nullptr, nullptr, 12, small, 0, true, false, false);
    EXPECT_STREQ(small, "xxxxx");
    makeBattleFaceName(nullptr, nullptr, 12, small, 0, false);
    EXPECT_STREQ(small, "xxxxx");
    // Size 4 leaves room for three characters and the terminator, so C012_01 is cut to C01.
    getCharImageCode(nullptr, nullptr, 12, small, 4, true, false, false);
    EXPECT_STREQ(small, "C01");
    // A null buffer must be left alone even with a nonzero size; there is no text to compare, so
    // returning at all is the check.
    getCharImageCode(nullptr, nullptr, 12, nullptr, 32, true, false, false);
}

}  // namespace
