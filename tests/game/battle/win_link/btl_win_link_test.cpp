// The victory link pair on a real field with model-kit characters on a
// Bullet ground: "t_btlwin" written by the table tool and read back (and
// damaged), pair rows found in either order with their conditions run on
// the field's victory talk script, the talker chosen by the row, and both
// layouts placing the two characters.
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/app/victory_talk_base.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/battle/win_link/victory_talk.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;
using S = std::string;

constexpr float kPi = 3.14159265f;

// The order gives the numbers: entry n leaves n + 1 in work 200, so BtlWinLink_Ivo_Neda is 1 and
// BtlWinLink_Neda_Ivo is 11. The script is generated from this list and talkThatRan reads it back,
// so the two cannot drift apart.
const std::vector<const char*> kTalkFunctions = {
    "BtlWinLink_Ivo_Neda", "BtlWinLink_Neda_Ivo_X", "BtlWinLink_A_B",      "BtlWinLink_B_A",
    "BtlWinLink_TALK_11",  "BtlWinLink_REPLY_12",   "BtlWinLink_TALK_21",  "BtlWinLink_REPLY_34",
    "BtlWinLink_TALK_4",   "BtlWinLink_Ivo_Neda_X", "BtlWinLink_Neda_Ivo"};

// Work 200 as the talk functions leave it: the name of the one that ran.
const char* talkThatRan(std::int32_t work) {
    // 0 means that no talk function ran, as runTalk clears the work first. It gives an empty name,
    // like any number beyond the list.
    return work >= 1 && static_cast<std::size_t>(work) <= kTalkFunctions.size()
               ? kTalkFunctions[static_cast<std::size_t>(work - 1)]
               : "";
}

// One lettered talk of a character: motion, voice and face when it speaks first, then the same
// three when it answers.
struct Generic {
    N talkMotion, talkVoice, talkFace, answerMotion, answerVoice, answerFace;
};

TblTool::Row chrRow(N id, const char* name, N stance0, N stance1, N stance2, std::vector<Generic> generics = {}) {
    TblTool::NamedValues values = {{"charId", id}, {"name", S{name}}, {"stance0", stance0},
                                   {"stance1", stance1}, {"stance2", stance2}};
    // A row has four generic talks, A to D at places 0 to 3. Missing ones are filled with zeros,
    // and more than four would be dropped.
    generics.resize(4, Generic{0, 0, 0, 0, 0, 0});
    for (int n = 0; n < 4; ++n) {
        const S i = std::to_string(n);
        const Generic& g = generics[static_cast<std::size_t>(n)];
        values.insert(values.end(), {{"talkMotion" + i, g.talkMotion}, {"talkVoice" + i, g.talkVoice},
                                     {"talkFace" + i, g.talkFace}, {"answerMotion" + i, g.answerMotion},
                                     {"answerVoice" + i, g.answerVoice}, {"answerFace" + i, g.answerFace}});
    }
    return TblTool::schemaRow("BtlWinLinkChr", values);
}

// A test names only the fields it cares about. Designated initialisers must follow the order of
// declaration, so moving a field here breaks the calls that name it. A "-" stands for no suffix
// and no condition.
struct PairValues {
    N pairId = 1;
    N member1 = 0;
    N member2 = 0;
    N talker = 0;
    N answerer = 0;
    double layoutAngle = 0.0;
    N talkerStance = 0;
    N answererStance = 0;
    double side = 0.0;
    double depth = 0.0;
    double talkerAngle = 0.0;
    double answererAngle = 0.0;
    S condition = "-";
    N talkMode = 0;
    N answerLetter = 0;
    S suffix = "-";
    N values[5] = {0, 0, 0, 0, 0};  // script values 0, 1, 4, 5 and the second one
};

TblTool::Row pairRow(const PairValues& p) {
    // The script values 2 and 3 have no column of that name: the two stances take their places,
    // which is why values[2] and values[3] go to scriptValue4 and scriptValue5.
    return TblTool::schemaRow(
        "BtlWinLinkPair",
        {{"pairId", p.pairId}, {"reserved", N{0}}, {"member1", p.member1}, {"member2", p.member2},
         {"talkerId", p.talker}, {"answererId", p.answerer}, {"layoutAngle", p.layoutAngle},
         {"scriptValue0", p.values[0]}, {"scriptValue1", p.values[1]}, {"talkerStance", p.talkerStance},
         {"answererStance", p.answererStance}, {"scriptValue4", p.values[2]}, {"scriptValue5", p.values[3]},
         {"sideOffset", p.side}, {"depthOffset", p.depth}, {"talkerAngle", p.talkerAngle},
         {"answererAngle", p.answererAngle}, {"secondScriptValue", p.values[4]}, {"talkMode", p.talkMode},
         {"answerLetter", p.answerLetter}, {"suffix", p.suffix}, {"condition", p.condition}});
}

TblTool::Row onlyPairRow(N pairId, N talkMotion, N talkVoice, N talkFace, N answerMotion, N answerVoice,
                         N answerFace) {
    return TblTool::schemaRow("BtlWinLinkOnlyPairOf",
                              {{"pairId", pairId}, {"reserved0", N{0}}, {"reserved1", N{0}},
                               {"talkMotion", talkMotion}, {"talkVoice", talkVoice}, {"talkFace", talkFace},
                               {"answerMotion", answerMotion}, {"answerVoice", answerVoice},
                               {"answerFace", answerFace}});
}

class BtlWinLinkOnField : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        // The victory talk script: one condition that holds, one that does not.
        // The victory talk script: one condition that holds, one that does
        // not, and talk functions that each leave their number in work 200
        // (the host function counts its runs in work 201).
        std::string text = ".script btlwin\n.function \"CondYes\" @yes\n.function \"CondNo\" @no\n";
        // The function list and the bodies grow in two strings, so that all .function lines stand
        // ahead of the code when they are joined. A condition gives its answer in work 246: 1
        // holds, 0 does not.
        std::string bodies = "yes:\n  set_work 246 [ 1 ]\n  return\nno:\n  set_work 246 [ 0 ]\n  return\n";
        for (std::size_t n = 0; n < kTalkFunctions.size(); ++n) {
            text += ".function \"" + S{kTalkFunctions[n]} + "\" @talk" + std::to_string(n) + "\n";
            bodies += "talk" + std::to_string(n) + ":\n  set_work 200 [ " + std::to_string(n + 1) + " ]\n  return\n";
        }
        text += ".function \"Host\" @host\n";
        bodies += "host:\n  set_work 201 [ work:201 1 + ]\n  return\n";
        writeScript("scripts/battle/dat/btlwin.dat", text + bodies);
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        // The two stand far from the spots that the layouts give, so a character that was not
        // moved is easy to tell. Their ids 3 and 5 are the ones the pair rows name.
        m_talker = character(3, Vector3(5, 0, 5));
        m_partner = character(5, Vector3(-5, 0, -5));
    }
    CharWork* character(std::uint16_t id, const Vector3& at) {
        CharWork* made = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                              1.6f, 0, 1, 3, 8, true, 0, false);
        // An ASSERT needs a function that returns void, so this only reports, and a null pointer
        // still reaches the caller.
        EXPECT_NE(made, nullptr);
        return made;
    }
    void writeBtlWin(const TblTool::Table& table) {
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        // Built from iterators, not from a C string, because the table holds zero bytes that would
        // end the text early.
        writeText("data/text/dat/t_btlwin.tbl", S(bytes.begin(), bytes.end()));
    }
    void writeBtlWin(const std::vector<TblTool::Row>& rows) {
        // The row counts in the header are left to the table writer. The test of damaged files
        // fills a Table itself to state a count of its own.
        TblTool::Table table;
        table.rows = rows;
        writeBtlWin(table);
    }
    static void expectAt(const CharWork* c, float x, float z, float yawDegrees, const char* who) {
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->getPosition().getX(), x, 1e-4f) << who;
        EXPECT_NEAR(c->getPosition().getZ(), z, 1e-4f) << who;
        // The yaw is given in degrees and brought into the range of normalizeAngle, so that a sum
        // such as 10 + 260 degrees compares equal to the rotation the character holds.
        EXPECT_NEAR(c->getRotation().getY(), normalizeAngle(yawDegrees * kPi / 180.0f), 1e-4f) << who;
    }
    // The conditions and the talk functions live in this script, and the talk's voice and face are
    // passed through its variables.
    KX3Script& talkScript() { return m_field->getScript(FieldMap::kBattleWindowScript); }
    // Ivo (3) talks, Neda (5) answers; their generic talks B and C.
    std::vector<TblTool::Row> talkers() {
        // Ivo has only talk B, at place 1, and Neda only talk C, at place 2. All numbers differ,
        // so a value taken from the wrong letter, speaker or role shows up at once.
        return {chrRow(3, "Ivo", 0, 0, 0, {{0, 0, 0, 0, 0, 0}, {21, 2100, 22, 23, 2300, 24}}),
                chrRow(5, "Neda", 0, 0, 0, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {31, 3100, 32, 34, 3400, 35}})};
    }
    // The function the character's talk started, run to its end.
    std::string runTalk(CharWork* c) {
        // Cleared first, so that the number of an earlier talk is not taken for this one.
        m_app.setWork(200, 0);
        // Four frames are more than these short functions need; the limit keeps a talk that does
        // not end from hanging the test.
        for (int frame = 0; frame < 4 && c->getLinkTalkThread().isRunning(); ++frame) {
            c->updateScriptThreads(1.0f / 30.0f);
        }
        return talkThatRan(m_app.getWork(200));
    }
    CharWork* m_talker = nullptr;
    CharWork* m_partner = nullptr;
};

TEST_F(BtlWinLinkOnField, TheTableKeepsItsRowsInOrderAndReportsGenericsWithoutVoiceOrFace) {
    // Ivo's talk C has motion 4 and face 2 but voice 0, and Neda's answer A has motion 2 and voice
    // 20 but face 0. Each lacks one thing, so each must give one line and not the other.
    writeBtlWin({chrRow(3, "Ivo", 1, 2, 9, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {4, 0, 2, 0, 0, 0}}),
                 TblTool::Row{"SomethingElse", TblTool::RowBuilder().u32(5).bytes(), -1},
                 chrRow(5, "Neda", 0, 3, 7, {{1, 10, 1, 2, 20, 0}}),
                 pairRow({.pairId = 7, .member1 = 5, .member2 = 3, .talker = 3, .answerer = 5}),
                 TblTool::schemaRow("BtlWinLinkOnlyPairOf",
                                    {{"pairId", N{7}}, {"reserved0", N{0}}, {"reserved1", N{0}}, {"talkMotion", N{11}},
                                     {"talkVoice", N{1234}}, {"talkFace", N{3}}, {"answerMotion", N{12}},
                                     {"answerVoice", N{5678}}, {"answerFace", N{4}}})});
    // The table reports while it is being read, so the log is emptied just before it is built.
    m_sink.clear();
    BtlWinTbl table;
    ASSERT_EQ(table.chrs.count(), 2u);
    EXPECT_EQ(table.chrs[0].charId, 3);
    EXPECT_STREQ(table.chrs[1].name.text(), "Neda") << "past a row of another kind";
    EXPECT_EQ(table.chrs[1].stanceTypes[2], 7);
    EXPECT_EQ(table.chrs[1].generic[0].answerVoice, 20);
    ASSERT_NE(table.findOnlyPairOf(7), nullptr);
    EXPECT_EQ(table.findOnlyPairOf(7)->answerVoice, 5678) << "the 18 bytes in their places";
    EXPECT_EQ(table.findOnlyPairOf(7)->answerFace, 4);
    EXPECT_TRUE(m_sink.contains(1, "t_btlwin:リンク勝利：汎用声かけ演技(C)のボイスが入力されていません。(Ivo)\n"));
    EXPECT_FALSE(m_sink.contains(1, "t_btlwin:リンク勝利：汎用声かけ演技(C)の表情が入力されていません。(Ivo)\n"));
    EXPECT_TRUE(m_sink.contains(1, "t_btlwin:リンク勝利：汎用返答演技(A)の表情が入力されていません。(Neda)\n"));
    EXPECT_FALSE(m_sink.contains(1, "t_btlwin:リンク勝利：汎用返答演技(A)のボイスが入力されていません。(Neda)\n"));

    const BtlWinLinkPair* pair = table.findPair(3, 5);
    ASSERT_NE(pair, nullptr) << "a row of (5, 3) serves (3, 5)";
    EXPECT_EQ(pair->pairId, 7);
    // Member 3 matches but 4 does not: one matching member is not enough.
    EXPECT_EQ(table.findPair(3, 4), nullptr);
}

// Rows laid out byte by byte: the pair's 46 packed bytes with its two
// strings, and the 18 bytes of a pair's own talk, as the writer's schema
// must write them and the table must read them.
TEST_F(BtlWinLinkOnField, HandWrittenRowsReadFieldByField) {
    TblTool::RowBuilder pair;
    pair.i16(12).i16(-7).i16(3).i16(5).i16(5).i16(3).f32(15.0f).u16(101).u16(102).u8(2).u8(1).u16(104).u16(105);
    pair.f32(0.75f).f32(-0.25f).f32(10.0f).f32(-1500.0f).u16(201).u8(3).u8(4).str("_X").str("CondYes");
    // The fixed part adds up to 46: six i16 make 12, the angle 16, two u16 20, two u8 22, two u16
    // 26, four floats 42, one u16 44 and two u8 46. The strings with their closing zeros add 3 and
    // 8.
    ASSERT_EQ(pair.bytes().size(), BtlWinTbl::kPairFixedSize + 3 + 8);
    TblTool::RowBuilder only;
    only.i16(12).i16(0).i16(0).u8(7).i32(70001).u8(8).u8(9).i32(-90001).u8(10);
    // Three i16, then u8, i32, two u8, i32 and u8: 6 + 1 + 4 + 2 + 4 + 1 = 18. The voices start at
    // the odd offsets 7 and 13, so a structure with natural alignment would not match these bytes.
    ASSERT_EQ(only.bytes().size(), BtlWinTbl::kOnlyPairOfSize);
    const TblTool::Row written = TblTool::schemaRow(
        "BtlWinLinkPair",
        {{"pairId", N{12}}, {"reserved", N{-7}}, {"member1", N{3}}, {"member2", N{5}}, {"talkerId", N{5}},
         {"answererId", N{3}}, {"layoutAngle", 15.0}, {"scriptValue0", N{101}}, {"scriptValue1", N{102}},
         {"talkerStance", N{2}}, {"answererStance", N{1}}, {"scriptValue4", N{104}}, {"scriptValue5", N{105}},
         {"sideOffset", 0.75}, {"depthOffset", -0.25}, {"talkerAngle", 10.0}, {"answererAngle", -1500.0},
         {"secondScriptValue", N{201}}, {"talkMode", N{3}}, {"answerLetter", N{4}}, {"suffix", S{"_X"}},
         {"condition", S{"CondYes"}}});
    EXPECT_EQ(written.payload, pair.bytes()) << "the schema writes the layout";
    // The bytes written by hand go into the file, so the reading below is tested without relying
    // on the schema.
    writeBtlWin({TblTool::Row{"BtlWinLinkPair", pair.bytes(), -1}, TblTool::Row{"BtlWinLinkOnlyPairOf", only.bytes(), -1}});
    BtlWinTbl table;
    const BtlWinLinkPair* r = table.findPair(5, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pairId, 12);
    EXPECT_EQ(r->reserved, -7);
    EXPECT_EQ(r->talkerId, 5);
    EXPECT_EQ(r->answererId, 3);
    EXPECT_FLOAT_EQ(r->layoutAngle, 15.0f);
    EXPECT_EQ(r->scriptValue1, 102);
    EXPECT_EQ(r->talkerStance, 2);
    EXPECT_EQ(r->answererStance, 1);
    EXPECT_EQ(r->scriptValue5, 105);
    EXPECT_FLOAT_EQ(r->sideOffset, 0.75f);
    EXPECT_FLOAT_EQ(r->depthOffset, -0.25f);
    EXPECT_FLOAT_EQ(r->answererAngle, -1500.0f);
    EXPECT_EQ(r->secondScriptValue, 201);
    EXPECT_EQ(r->talkMode, 3);
    EXPECT_EQ(r->answerLetter, 4);
    EXPECT_STREQ(r->suffix.text(), "_X");
    EXPECT_STREQ(r->condition.text(), "CondYes") << "and the condition held";
    const BtlWinLinkOnlyPairOf* o = table.findOnlyPairOf(12);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->talkMotion, 7);
    EXPECT_EQ(o->talkVoice, 70001);
    EXPECT_EQ(o->talkFace, 8);
    EXPECT_EQ(o->answerMotion, 9);
    EXPECT_EQ(o->answerVoice, -90001);
    EXPECT_EQ(o->answerFace, 10);
}

// Damaged files: a row cut short is passed over, rows beyond the header's
// count are not stored (with the over-count line), a string running past
// its row leaves the row out.
TEST_F(BtlWinLinkOnField, DamagedRowsAreSkippedWithinTheirRowsAndTheCount) {
    TblTool::Table table;
    TblTool::Row cut = pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5});
    // 30 bytes end inside the 46 fixed ones, so the row has no complete record.
    cut.payload.resize(30);
    TblTool::Row noNul = pairRow({.pairId = 2, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5});
    // The condition is the last column, so its closing zero is the last byte. Without it the text
    // would run on into whatever follows the row.
    noNul.payload.pop_back();
    table.rows = {cut, noNul, pairRow({.pairId = 3, .member1 = 3, .member2 = 5, .talker = 5, .answerer = 3}),
                  pairRow({.pairId = 4, .member1 = 3, .member2 = 5, .talker = 5, .answerer = 3})};
    table.computedKinds = false;
    // The header promises one pair row although four follow. The two damaged ones must not use up
    // that one place: pair 3 gets it and pair 4 is one too many.
    table.kinds = {{"BtlWinLinkPair", 1}};
    writeBtlWin(table);
    m_sink.clear();
    BtlWinTbl read;
    ASSERT_EQ(read.pairs.count(), 1u) << "sized by the header's count";
    const BtlWinLinkPair* found = read.findPair(5, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pairId, 3) << "the cut rows take no record";
    EXPECT_TRUE(m_sink.contains(1, "BtlWinTbl():構造体件数をオーバーした。\n")) << "row 4 beyond the count of 1";
}

TEST_F(BtlWinLinkOnField, TheFirstPairWhoseConditionHoldsWinsAndTheRowChoosesTheTalker) {
    // Row 2 names the members in reverse order and row 3 would fit as well, so the result of 2
    // shows both that the order does not matter and that the search stops at the first row that
    // holds.
    writeBtlWin({pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .condition = "CondNo"}),
                 pairRow({.pairId = 2, .member1 = 5, .member2 = 3, .talker = 5, .answerer = 3}),
                 pairRow({.pairId = 3, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5})});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    ASSERT_NE(link.getPair(), nullptr);
    EXPECT_EQ(link.getPair()->pairId, 2) << "the failing condition yields to the next row";
    // m_partner was passed second but has id 5, the talker of row 2, so index 0 goes by the row
    // and not by the arguments.
    EXPECT_EQ(link.getCharacter(0), m_partner) << "the row's talker speaks first";
    EXPECT_EQ(link.getCharacter(1), m_talker);

    writeBtlWin({pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .condition = "CondYes"}),
                 pairRow({.pairId = 2, .member1 = 5, .member2 = 3, .talker = 5, .answerer = 3})});
    BtlWinLink holding;
    holding.selectPair(m_partner, m_talker);
    ASSERT_NE(holding.getPair(), nullptr);
    EXPECT_EQ(holding.getPair()->pairId, 1);
    EXPECT_EQ(holding.getCharacter(0), m_talker) << "(B, A) with A the row's talker";
    // The call must return before it clears anything, or the pair chosen above would be lost.
    holding.selectPair(nullptr, m_talker);
    EXPECT_EQ(holding.getPair()->pairId, 1) << "a missing character changes nothing";
}

TEST_F(BtlWinLinkOnField, WithoutAPairTheDummyPairStandsInAndWithoutThatNothingMoves) {
    // A row with -1 for both members is the dummy. Its talker and answerer columns still count: 5
    // talks, so m_partner comes first although it was passed second.
    writeBtlWin({pairRow({.pairId = 99, .member1 = -1, .member2 = -1, .talker = 5, .answerer = 3, .side = 1.0})});
    m_sink.clear();
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    EXPECT_TRUE(m_sink.contains(1, "fallback to dummy BtlWinLinkPair.\n"));
    ASSERT_NE(link.getPair(), nullptr);
    EXPECT_EQ(link.getPair()->pairId, 99);
    EXPECT_EQ(link.getCharacter(0), m_partner);

    // The type is spelled out because plain braces could mean either overload, a Table or a list
    // of rows.
    writeBtlWin(std::vector<TblTool::Row>{});
    BtlWinLink empty;
    empty.selectPair(m_talker, m_partner);
    EXPECT_EQ(empty.getPair(), nullptr);
    // With no pair there are no offsets to read, so the call has to return early and leave the
    // characters at their starting places.
    empty.placeCharacters(BtlWinLink::kExplicitLayout, Vector3(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(m_talker->getPosition().getX(), 5.0f) << "no pair places no one";
}

TEST_F(BtlWinLinkOnField, TheStanceLayoutSetsWidthsAndDepthsByStanceType) {
    // The expected spots are relative to a base at the origin. For 7/3 the answerer stands 1.0
    // further back than the talker, -1.325 against -0.325, and for 5/1 the two depths change
    // places.
    struct Case {
        N talkerType, answererType;
        double layoutAngle;
        float talkerX, talkerZ, answererX, answererZ, turn;
    } cases[] = {
        {2, 9, 0.0, -0.8f, -0.5f, 1.0f, -2.0f, 0.0f},     // both deep: the wider answerer 1.5 further back
        {7, 3, 0.0, -0.65f, -0.325f, 0.65f, -1.325f, 0.0f},
        {5, 1, 0.0, -0.65f, -1.325f, 0.65f, -0.325f, 0.0f},
        {1, 9, 0.0, -0.65f, -0.5f, 1.0f, -2.5f, 0.0f},
        {8, 8, 0.0, -0.8f, -0.4f, 0.0f, -1.9f, 0.0f},      // an answerer of type 8 has no width
        {2, 9, 30.0, -0.65f, 0.0f, 0.65f, 0.0f, 30.0f},  // a fixed angle: both on the base line, turned
    };
    for (const Case& c : cases) {
        // The type under test sits in column 0 for the talker and in column 1 for the answerer, as
        // the pair's stances select. The other columns are 0, so reading the wrong one gives other
        // spots.
        writeBtlWin({chrRow(3, "T", c.talkerType, 0, 0), chrRow(5, "A", 0, c.answererType, 0),
                     pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .layoutAngle = c.layoutAngle,
                              .talkerStance = 0, .answererStance = 1})});
        BtlWinLink link;
        link.selectPair(m_talker, m_partner);
        link.placeCharacters(BtlWinLink::kStanceLayout, Vector3(0, 0, 0), 0.0f);
        const S label = std::to_string(c.talkerType) + "/" + std::to_string(c.answererType);
        expectAt(m_talker, c.talkerX, c.talkerZ, c.turn, ("talker " + label).c_str());
        // The two turn by opposite angles: with a layout angle of 30 the talker has 30 and the
        // answerer -30.
        expectAt(m_partner, c.answererX, c.answererZ, -c.turn, ("answerer " + label).c_str());
        EXPECT_NEAR(m_talker->getPosition().getY(), 0.0f, 0.05f) << "on the ground";
    }
}

TEST_F(BtlWinLinkOnField, TheExplicitLayoutPutsTheDepthOnOneSideAndBothAtOneHeight) {
    for (const double depth : {0.8, -0.8}) {
        // An answerer angle of -2000 is not an angle: it asks for the talker's angle with the sign
        // changed, so 20 gives -20.
        writeBtlWin({pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .side = 0.5, .depth = depth,
                              .talkerAngle = 20.0, .answererAngle = -2000.0})});
        BtlWinLink link;
        link.selectPair(m_talker, m_partner);
        link.placeCharacters(BtlWinLink::kExplicitLayout, Vector3(0, 0, 0), 0.0f);
        // The depth counts double and moves one of the two: 0.8 puts the talker at -1.6 and leaves
        // the answerer at 0, while -0.8 puts the answerer at -1.6.
        const float talkerZ = depth > 0 ? -1.6f : 0.0f;
        expectAt(m_talker, -0.5f, talkerZ, 20.0f, "talker");
        expectAt(m_partner, 0.5f, depth > 0 ? 0.0f : -1.6f, -20.0f, "the negated talker angle");
        EXPECT_NE(m_talker->getCharFlags() & 0x200u, 0u);
        EXPECT_FLOAT_EQ(m_talker->getPosition().getY(), m_partner->getPosition().getY());
    }
}

// The pose mini-game 13 asks for: a base point off the origin and a facing
// of 260 degrees turn both offsets about the base.
TEST_F(BtlWinLinkOnField, TheBaseAngleTurnsTheOffsetsAboutTheBasePoint) {
    writeBtlWin({pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .side = 0.6, .depth = 0.0,
                          .talkerAngle = 0.0, .answererAngle = 0.0})});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    const Vector3 base(4.0f, 0.0f, -2.0f);
    const float facing = 4.537856f;
    link.placeCharacters(BtlWinLink::kExplicitLayout, base, facing);
    // The talker's place before the turn is the side offset to the left. It is turned with the
    // same helper and then moved to the base, as turning after the move would swing it around the
    // origin.
    Vector3 offset(-0.6f, 0.0f, 0.0f);
    (void)rotateAroundY(offset, facing);
    expectAt(m_talker, 4.0f + offset.getX(), -2.0f + offset.getZ(), facing * 180.0f / kPi, "talker");
    const float apart = std::hypot(m_talker->getPosition().getX() - m_partner->getPosition().getX(),
                                   m_talker->getPosition().getZ() - m_partner->getPosition().getZ());
    EXPECT_NEAR(apart, 1.2f, 1e-4f) << "twice the side offset apart";
    // The base is the midpoint of the two, so their x values add up to 2 x 4 = 8 at any facing.
    EXPECT_NEAR(m_talker->getPosition().getX() + m_partner->getPosition().getX(), 8.0f, 1e-4f) << "about the base";
}

// The victory scene places the pair at its script's point -21: in battle
// the stage's centre, turned by the stage's facing; outside a battle there
// is no stage and the pair stands around the origin.
TEST_F(BtlWinLinkOnField, AtTheStageThePairStandsAroundTheBattleCentreTurnedByItsFacing) {
    writeBtlWin({pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .side = 0.6, .depth = 0.0,
                          .talkerAngle = 10.0, .answererAngle = 0.0})});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    ScriptScnThread caller;
    caller.attachScript(&m_field->getScript(FieldMap::kMapScript));
    BattleProcBase* battle = m_app.getBattleProc();
    ASSERT_NE(battle, nullptr);
    // The stage is filled in before the first call, so that call also shows that its values are
    // ignored while the battle's phase is 0.
    battle->stageOrigin[0] = 4.0f;
    battle->stageOrigin[2] = -2.0f;
    battle->stageFacing = 4.537856f;

    link.placeAtStage(&caller, BtlWinLink::kExplicitLayout);
    expectAt(m_talker, -0.6f, 0.0f, 10.0f, "no battle: around the origin");
    expectAt(m_partner, 0.6f, 0.0f, 0.0f, "no battle: around the origin");

    // A phase of 1 makes the battle count as running. It is set just for the call and put back at
    // once, so the rest of the test does not run inside a battle.
    battle->phase = 1;
    link.placeAtStage(&caller, BtlWinLink::kExplicitLayout);
    battle->phase = 0;
    Vector3 talker(-0.6f, 0.0f, 0.0f);
    Vector3 partner(0.6f, 0.0f, 0.0f);
    (void)rotateAroundY(talker, 4.537856f);
    (void)rotateAroundY(partner, 4.537856f);
    // The row's own 10 degrees are added to the stage's 260, so the talker faces 270 degrees.
    expectAt(m_talker, 4.0f + talker.getX(), -2.0f + talker.getZ(), 10.0f + 4.537856f * 180.0f / kPi, "talker");
    expectAt(m_partner, 4.0f + partner.getX(), -2.0f + partner.getZ(), 4.537856f * 180.0f / kPi, "answerer");

    battle->phase = 1;
    link.placeAtStage(&caller, BtlWinLink::kStanceLayout);
    battle->phase = 0;
    // A turn about the centre does not change the distance to it, so sqrt(0.65 x 0.65 + 0.325 x
    // 0.325), about 0.727, can be compared without working out the turned spot.
    EXPECT_NEAR(std::hypot(m_talker->getPosition().getX() - 4.0f, m_talker->getPosition().getZ() + 2.0f),
                std::hypot(0.65f, 0.325f), 1e-4f)
        << "the stance layout about the same point";
}

// Each talk mode names its function and hands voice and face to the talk
// script's variables 6-9; the talk runs on the character's own thread.
TEST_F(BtlWinLinkOnField, ThePairsTalkModeChoosesTheFunctionVoiceAndFace) {
    // The number in a TALK or REPLY name is a motion: 11 and 12 from the pair's own row, 21 from
    // Ivo's talk B, 34 from Neda's answer C. In mode 3 the talker takes letter B, and answer
    // letter 4 means C. Talks use variables 6 and 8, answers 7 and 9.
    struct Case {
        const char* label;
        N talkMode, answerLetter;
        const char* suffix;
        bool withOwnRow;
        std::int32_t index;
        const char* function;  // "" when nothing plays
        std::int32_t voiceVar, voice, faceVar, face;
    } cases[] = {
        {"own talk, no suffix", 0, 0, "-", true, 0, "BtlWinLink_Ivo_Neda", 6, 1111, 8, 3},
        {"own answer with suffix", 0, 0, "_X", true, 1, "BtlWinLink_Neda_Ivo_X", 7, 2222, 9, 4},
        {"own talk without its row", 0, 0, "-", false, 0, "BtlWinLink_A_B", 6, 0, 8, 0},
        {"pair-only talk", 1, 0, "-", true, 0, "BtlWinLink_TALK_11", 6, 1111, 8, 3},
        {"pair-only answer", 1, 0, "-", true, 1, "BtlWinLink_REPLY_12", 7, 2222, 9, 4},
        {"pair-only without its row", 1, 0, "-", false, 0, "", 6, 0, 8, 0},
        {"generic talk B", 3, 4, "-", true, 0, "BtlWinLink_TALK_21", 6, 2100, 8, 22},
        {"generic answer C", 3, 4, "-", true, 1, "BtlWinLink_REPLY_34", 7, 3400, 9, 35},
        {"fixed answer", 255, 0, "-", true, 1, "BtlWinLink_B_A", 7, 0, 9, 0},
        {"unknown mode", 9, 0, "-", true, 0, "", 6, 0, 8, 0},
    };
    for (const Case& c : cases) {
        std::vector<TblTool::Row> rows = talkers();
        rows.push_back(pairRow({.pairId = 7, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5,
                                .talkMode = c.talkMode, .answerLetter = c.answerLetter, .suffix = c.suffix}));
        if (c.withOwnRow) {
            rows.push_back(onlyPairRow(7, 11, 1111, 3, 12, 2222, 4));
        }
        writeBtlWin(rows);
        BtlWinLink link;
        // Passed in reverse on purpose: index 0 must still be Ivo, the talker of the row.
        link.selectPair(m_partner, m_talker);
        // The script outlives a case, so a voice or face left by the case before could pass for
        // the present one.
        for (std::uint32_t v = 6; v <= 9; ++v) {
            talkScript().setVar(v, 0);
        }
        m_sink.clear();
        link.playPairTalk(c.index);
        CharWork* speaker = link.getCharacter(c.index);
        // Asked before the thread has run a frame: the talk counts as going on from the moment it
        // is started.
        EXPECT_EQ(link.isTalking(c.index), c.function[0] != '\0') << c.label;
        if (c.function[0] != '\0') {
            EXPECT_EQ(speaker->getLinkTalkThread().getChrId(), speaker->getId()) << c.label << ": acts for the speaker";
        }
        EXPECT_EQ(runTalk(speaker), S{c.function}) << c.label;
        EXPECT_FALSE(link.isTalking(c.index)) << c.label << ": the talk has ended";
        EXPECT_EQ(talkScript().getVar(static_cast<std::uint32_t>(c.voiceVar)), c.voice) << c.label;
        EXPECT_EQ(talkScript().getVar(static_cast<std::uint32_t>(c.faceVar)), c.face) << c.label;
        // The function name is logged at level 0 for the pair-only mode alone, and only when a
        // function was found; the other modes must stay silent there.
        EXPECT_EQ(m_sink.contains(0, S{c.function} + "\n"), c.talkMode == 1 && c.function[0] != '\0') << c.label;
    }
}

// Names come from the table: one too long for a function name calls
// nothing (with a line) instead of being cut to another function's name.
TEST_F(BtlWinLinkOnField, AnOwnTalkNameTooLongCallsNothing) {
    // With "BtlWinLink_Ivo_" in front, the function name would be 15 + 40 = 55 characters long.
    const S longName(40, 'N');
    writeBtlWin({chrRow(3, "Ivo", 0, 0, 0), chrRow(5, longName.c_str(), 0, 0, 0),
                 pairRow({.pairId = 7, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5}),
                 onlyPairRow(7, 11, 1111, 3, 12, 2222, 4)});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    m_sink.clear();
    link.playPairTalk(0);
    EXPECT_FALSE(link.isTalking(0));
    EXPECT_TRUE(m_sink.contains(1, "BtlWinLink: talk name of Ivo and " + longName + " too long.\n"));

    // The pair row alone is enough to select the two, but the names come from the character rows,
    // which are missing here, so no function name can be built.
    writeBtlWin({pairRow({.pairId = 7, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5}),
                 onlyPairRow(7, 11, 1111, 3, 12, 2222, 4)});
    BtlWinLink unlisted;
    unlisted.selectPair(m_talker, m_partner);
    unlisted.playPairTalk(0);
    EXPECT_FALSE(unlisted.isTalking(0)) << "characters without rows talk not";
}

TEST_F(BtlWinLinkOnField, ScriptValuesOfThePairGoToTheCallersVariables) {
    writeBtlWin({pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .talkerStance = 2,
                          .answererStance = 1, .values = {101, 102, 104, 105, 201}})});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    KX3Script& caller = m_field->getScript(FieldMap::kMapScript);
    ScriptScnThread thread;
    thread.attachScript(&caller);
    // Variant 1 fills the variables 0 to 5 in order, with the two stances, 2 and 1, between the
    // script values.
    link.setScriptValues(&thread, 1);
    const std::int32_t expected[6] = {101, 102, 2, 1, 104, 105};
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(caller.getVar(n), expected[n]) << "variable " << n;
    }
    // The same thread is used again, so variable 1 still holds 102 from the first variant, which
    // shows that it was not written.
    link.setScriptValues(&thread, 2);
    EXPECT_EQ(caller.getVar(0), 201);
    EXPECT_EQ(caller.getVar(1), 102) << "the second variant sets variable 0 only";
}

// A generic talk is a call from the caller's thread: the talk function
// runs on it and returns into the caller's own function.
TEST_F(BtlWinLinkOnField, AGenericTalkIsCalledFromTheCallerAndReturnsToIt) {
    // Letter code 3 is B and 4 is C, and 6 has no talk. A voice of -1 takes the one from the
    // table, -2 leaves the variable as it is, and another number such as 777 is passed on
    // unchanged.
    struct Case {
        std::int32_t index, letterCode, voice;
        const char* function;
        std::int32_t voiceVar, expectedVoice, faceVar, face;
    } cases[] = {
        {0, 3, -1, "BtlWinLink_TALK_21", 6, 2100, 8, 22},  // the table's voice
        {1, 4, 777, "BtlWinLink_REPLY_34", 7, 777, 9, 35},  // a voice of the caller's choice
        {0, 3, -2, "BtlWinLink_TALK_21", 6, -5, 8, 22},    // the voice left alone
        {0, 6, -1, "", 6, -5, 8, -5},                       // no such letter
    };
    std::vector<TblTool::Row> rows = talkers();
    rows.push_back(pairRow({.pairId = 7, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5}));
    writeBtlWin(rows);
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    for (const Case& c : cases) {
        // -5 is a value that no row holds, so it tells a variable that was left alone from one
        // that was set to 0.
        talkScript().setVar(static_cast<std::uint32_t>(c.voiceVar), -5);
        talkScript().setVar(static_cast<std::uint32_t>(c.faceVar), -5);
        m_app.setWork(200, 0);
        m_app.setWork(201, 0);
        ScriptScnThread caller;
        ASSERT_TRUE(startScriptFunction(&talkScript(), &caller, "Host", false, true, false, false));
        // The caller's present code offset is handed over as the place to return to, so Host goes
        // on from there once the talk function has ended.
        link.playGenericTalk(&caller, caller.m_codeOffset, c.index, c.letterCode, c.voice);
        EXPECT_EQ(talkScript().getVar(static_cast<std::uint32_t>(c.voiceVar)), c.expectedVoice) << c.function;
        EXPECT_EQ(talkScript().getVar(static_cast<std::uint32_t>(c.faceVar)), c.face) << c.function;
        for (int frame = 0; frame < 4 && caller.isRunning(); ++frame) {
            caller.update(1.0f / 30.0f);
        }
        EXPECT_EQ(S{talkThatRan(m_app.getWork(200))}, S{c.function});
        // Exactly 1: Host is neither lost nor run twice. This also holds for the unknown letter,
        // where no call is made and Host simply runs on.
        EXPECT_EQ(m_app.getWork(201), 1) << c.function << ": the caller's function goes on after the talk";
        EXPECT_FALSE(caller.isRunning());
    }
}

// The scene scripts reach the talk through command 210: the party's first
// two members are paired (the row makes the second the talker), and the
// pair's lines start on the talkers' own threads, the command waiting
// while a line plays.
TEST_F(BtlWinLinkOnField, CommandTwoHundredTenPairsThePartysFirstTwoAndPlaysTheirLines) {
    // Mode 255 uses the fixed functions, A_B for the talker and B_A for the answerer, so no row
    // with the pair's own talk is needed.
    std::vector<TblTool::Row> rows = talkers();
    rows.push_back(pairRow({.pairId = 7, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .talkMode = 255}));
    writeBtlWin(rows);
    installVictoryTalk();
    CharacterList party;
    // Neda joins first and Ivo second, the reverse of who talks, so the order of the party cannot
    // be what makes Ivo the talker.
    ASSERT_TRUE(party.add(5));
    ASSERT_TRUE(party.add(3));
    m_app.setPartyList(party);
    m_app.setWork(200, 0);
    // Subcommand 0 pairs the two, 5 starts the talker's line and 6, further down, the answerer's.
    run("  btl_win_link 0 0\n  btl_win_link 0 5");
    EXPECT_EQ(runTalk(m_talker), "BtlWinLink_A_B") << "Ivo talks first, as the pair's row says";
    run("  btl_win_link 0 6");
    // The answer is started but not run to its end, because the wait below needs it to be still
    // going on.
    EXPECT_TRUE(m_partner->getLinkTalkThread().isRunning());
    // While Neda answers, the wait holds its thread.
    writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function Main\nMain:\n  btl_win_link 0 8\n  end\n");
    ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
    m_thread.init();
    // Started here without the run helper, so the thread can be looked at while subcommand 8 holds
    // it.
    ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
    EXPECT_TRUE(m_thread.isRunning()) << "waiting for the answer";
    EXPECT_EQ(runTalk(m_partner), "BtlWinLink_B_A");
    // One frame is enough: the answer has ended, so the wait lets go and the script reaches its
    // end.
    m_thread.update(1.0f / 30.0f);
    EXPECT_FALSE(m_thread.isRunning()) << "the answer is over";
    // The maker was installed for the whole program and not for this fixture, so it is taken out
    // again before other tests run.
    setVictoryTalkMaker(nullptr);
}

}  // namespace
