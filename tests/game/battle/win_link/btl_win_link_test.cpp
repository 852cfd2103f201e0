// The victory link pair on a real field with model-kit characters on a
// Bullet ground: "t_btlwin" written by the table tool and read back (and
// damaged), pair rows found in either order with their conditions run on
// the field's victory talk script, the talker chosen by the row, and both
// layouts placing the two characters.
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/win_link/btl_win_link.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;
using S = std::string;

constexpr float kPi = 3.14159265f;

struct Generic {
    N talkMotion, talkVoice, talkFace, answerMotion, answerVoice, answerFace;
};

TblTool::Row chrRow(N id, const char* name, N stance0, N stance1, N stance2, std::vector<Generic> generics = {}) {
    TblTool::NamedValues values = {{"charId", id}, {"name", S{name}}, {"stance0", stance0},
                                   {"stance1", stance1}, {"stance2", stance2}};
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
};

TblTool::Row pairRow(const PairValues& p) {
    return TblTool::schemaRow(
        "BtlWinLinkPair",
        {{"pairId", p.pairId}, {"reserved", N{0}}, {"member1", p.member1}, {"member2", p.member2},
         {"talkerId", p.talker}, {"answererId", p.answerer}, {"layoutAngle", p.layoutAngle},
         {"scriptValue0", N{0}}, {"scriptValue1", N{0}}, {"talkerStance", p.talkerStance},
         {"answererStance", p.answererStance}, {"scriptValue4", N{0}}, {"scriptValue5", N{0}},
         {"sideOffset", p.side}, {"depthOffset", p.depth}, {"talkerAngle", p.talkerAngle},
         {"answererAngle", p.answererAngle}, {"secondScriptValue", N{0}}, {"talkMode", N{0}},
         {"answerLetter", N{0}}, {"suffix", S{"-"}}, {"condition", p.condition}});
}

class BtlWinLinkOnField : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        // The victory talk script: one condition that holds, one that does not.
        writeScript("scripts/battle/dat/btlwin.dat",
                    ".script btlwin\n.function \"CondYes\" @yes\n.function \"CondNo\" @no\n"
                    "yes:\n  set_work 246 [ 1 ]\n  return\nno:\n  set_work 246 [ 0 ]\n  return\n");
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_talker = character(3, Vector3(5, 0, 5));
        m_partner = character(5, Vector3(-5, 0, -5));
    }
    CharWork* character(std::uint16_t id, const Vector3& at) {
        CharWork* made = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                              1.6f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(made, nullptr);
        return made;
    }
    void writeBtlWin(const TblTool::Table& table) {
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/t_btlwin.tbl", S(bytes.begin(), bytes.end()));
    }
    void writeBtlWin(const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        writeBtlWin(table);
    }
    static void expectAt(const CharWork* c, float x, float z, float yawDegrees, const char* who) {
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->getPosition().getX(), x, 1e-4f) << who;
        EXPECT_NEAR(c->getPosition().getZ(), z, 1e-4f) << who;
        EXPECT_NEAR(c->getRotation().getY(), normalizeAngle(yawDegrees * kPi / 180.0f), 1e-4f) << who;
    }
    CharWork* m_talker = nullptr;
    CharWork* m_partner = nullptr;
};

TEST_F(BtlWinLinkOnField, TheTableKeepsItsRowsInOrderAndReportsGenericsWithoutVoiceOrFace) {
    writeBtlWin({chrRow(3, "Ivo", 1, 2, 9, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {4, 0, 2, 0, 0, 0}}),
                 TblTool::Row{"SomethingElse", TblTool::RowBuilder().u32(5).bytes(), -1},
                 chrRow(5, "Neda", 0, 3, 7, {{1, 10, 1, 2, 20, 0}}),
                 pairRow({.pairId = 7, .member1 = 5, .member2 = 3, .talker = 3, .answerer = 5}),
                 TblTool::schemaRow("BtlWinLinkOnlyPairOf",
                                    {{"pairId", N{7}}, {"reserved0", N{0}}, {"reserved1", N{0}}, {"talkMotion", N{11}},
                                     {"talkVoice", N{1234}}, {"talkFace", N{3}}, {"answerMotion", N{12}},
                                     {"answerVoice", N{5678}}, {"answerFace", N{4}}})});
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
    EXPECT_EQ(table.findPair(3, 4), nullptr);
}

// Damaged files: a row cut short is passed over, rows beyond the header's
// count are not stored (with the over-count line), a string running past
// its row leaves the row out.
TEST_F(BtlWinLinkOnField, DamagedRowsAreSkippedWithinTheirRowsAndTheCount) {
    TblTool::Table table;
    TblTool::Row cut = pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5});
    cut.payload.resize(30);
    TblTool::Row noNul = pairRow({.pairId = 2, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5});
    noNul.payload.pop_back();
    table.rows = {cut, noNul, pairRow({.pairId = 3, .member1 = 3, .member2 = 5, .talker = 5, .answerer = 3}),
                  pairRow({.pairId = 4, .member1 = 3, .member2 = 5, .talker = 5, .answerer = 3})};
    table.computedKinds = false;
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
    writeBtlWin({pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .condition = "CondNo"}),
                 pairRow({.pairId = 2, .member1 = 5, .member2 = 3, .talker = 5, .answerer = 3}),
                 pairRow({.pairId = 3, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5})});
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    ASSERT_NE(link.getPair(), nullptr);
    EXPECT_EQ(link.getPair()->pairId, 2) << "the failing condition yields to the next row";
    EXPECT_EQ(link.getCharacter(0), m_partner) << "the row's talker speaks first";
    EXPECT_EQ(link.getCharacter(1), m_talker);

    writeBtlWin({pairRow({.pairId = 1, .member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .condition = "CondYes"}),
                 pairRow({.pairId = 2, .member1 = 5, .member2 = 3, .talker = 5, .answerer = 3})});
    BtlWinLink holding;
    holding.selectPair(m_partner, m_talker);
    ASSERT_NE(holding.getPair(), nullptr);
    EXPECT_EQ(holding.getPair()->pairId, 1);
    EXPECT_EQ(holding.getCharacter(0), m_talker) << "(B, A) with A the row's talker";
    holding.selectPair(nullptr, m_talker);
    EXPECT_EQ(holding.getPair()->pairId, 1) << "a missing character changes nothing";
}

TEST_F(BtlWinLinkOnField, WithoutAPairTheDummyPairStandsInAndWithoutThatNothingMoves) {
    writeBtlWin({pairRow({.pairId = 99, .member1 = -1, .member2 = -1, .talker = 5, .answerer = 3, .side = 1.0})});
    m_sink.clear();
    BtlWinLink link;
    link.selectPair(m_talker, m_partner);
    EXPECT_TRUE(m_sink.contains(1, "fallback to dummy BtlWinLinkPair.\n"));
    ASSERT_NE(link.getPair(), nullptr);
    EXPECT_EQ(link.getPair()->pairId, 99);
    EXPECT_EQ(link.getCharacter(0), m_partner);

    writeBtlWin(std::vector<TblTool::Row>{});
    BtlWinLink empty;
    empty.selectPair(m_talker, m_partner);
    EXPECT_EQ(empty.getPair(), nullptr);
    empty.placeCharacters(BtlWinLink::kExplicitLayout, Vector3(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(m_talker->getPosition().getX(), 5.0f) << "no pair places no one";
}

TEST_F(BtlWinLinkOnField, TheStanceLayoutSetsWidthsAndDepthsByStanceType) {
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
        writeBtlWin({chrRow(3, "T", c.talkerType, 0, 0), chrRow(5, "A", 0, c.answererType, 0),
                     pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .layoutAngle = c.layoutAngle,
                              .talkerStance = 0, .answererStance = 1})});
        BtlWinLink link;
        link.selectPair(m_talker, m_partner);
        link.placeCharacters(BtlWinLink::kStanceLayout, Vector3(0, 0, 0), 0.0f);
        const S label = std::to_string(c.talkerType) + "/" + std::to_string(c.answererType);
        expectAt(m_talker, c.talkerX, c.talkerZ, c.turn, ("talker " + label).c_str());
        expectAt(m_partner, c.answererX, c.answererZ, -c.turn, ("answerer " + label).c_str());
        EXPECT_NEAR(m_talker->getPosition().getY(), 0.0f, 0.05f) << "on the ground";
    }
}

TEST_F(BtlWinLinkOnField, TheExplicitLayoutPutsTheDepthOnOneSideAndBothAtOneHeight) {
    for (const double depth : {0.8, -0.8}) {
        writeBtlWin({pairRow({.member1 = 3, .member2 = 5, .talker = 3, .answerer = 5, .side = 0.5, .depth = depth,
                              .talkerAngle = 20.0, .answererAngle = -2000.0})});
        BtlWinLink link;
        link.selectPair(m_talker, m_partner);
        link.placeCharacters(BtlWinLink::kExplicitLayout, Vector3(0, 0, 0), 0.0f);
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
    Vector3 offset(-0.6f, 0.0f, 0.0f);
    (void)rotateAroundY(offset, facing);
    expectAt(m_talker, 4.0f + offset.getX(), -2.0f + offset.getZ(), facing * 180.0f / kPi, "talker");
    const float apart = std::hypot(m_talker->getPosition().getX() - m_partner->getPosition().getX(),
                                   m_talker->getPosition().getZ() - m_partner->getPosition().getZ());
    EXPECT_NEAR(apart, 1.2f, 1e-4f) << "twice the side offset apart";
    EXPECT_NEAR(m_talker->getPosition().getX() + m_partner->getPosition().getX(), 8.0f, 1e-4f) << "about the base";
}

}  // namespace
