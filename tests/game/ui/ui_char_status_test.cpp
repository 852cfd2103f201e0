// The character status panel in its four layouts and its level ring: the
// children each layout builds, the numbers filled from the status record,
// the ring's fill towards the next level, what a render draws, the
// colours by thresholds, and the comparisons of equipment on the sheet and
// on the table card.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/rules/character_rules.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Sets up a character whose record reaches several display rules at once: EP 20 of 200 is low, CP
// 150 is over a hundred, and the experience lies between two levels. Tests change the record or
// the panel's fields, then update, because an update is what carries them into the numbers,
// colours and ring.
class CharStatusTest : public PanelTest::PanelTest {
protected:
    // Character 3 at level 10 with a quarter of the way to level 11.
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        KX3App::CharacterStatus* status = m_app->getCharacterStatus(3);
        ASSERT_NE(status, nullptr);
        status->level = 10;
        const std::int32_t base = CharacterRules::expForLevel(10, 1.0f);
        const std::int32_t next = CharacterRules::expForLevel(11, 1.0f);
        // The quarter is an integer division, so the ring test below has to cut its expected value
        // the same way.
        status->exp = static_cast<std::uint32_t>(base + (next - base) / 4);
        status->hp = 800;
        status->maxHp = 1000;
        status->ep = 20;
        status->maxEp = 200;
        status->cp = 150;
        status->str = 123;
    }
    // The character is set before the first update, so that update already fills the numbers from
    // the record. The failure is only noted with EXPECT, because ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<UIItem_CharStatus> panel(std::int16_t layout, std::int16_t id = 3) {
        std::unique_ptr<UIItem_CharStatus> made(UIItem_CharStatus::create(nullptr, layout));
        made->charId = id;
        made->moveTo(100, 200, 0.0f, 0);
        EXPECT_TRUE(made->update(1.0f / 60.0f));
        return made;
    }
    static std::uint32_t numberCount(const UIItem_CharStatus& p) {
        std::uint32_t n = 0;
        // The array has fixed places and a layout leaves those it does not use null, so they must
        // be tested before use.
        for (const UIItem_Num* number : p.numbers) {
            n += number != nullptr ? 1 : 0;
        }
        return n;
    }
};

// Panels are made directly and never updated, so the positions are those the layout gives its
// children. The table card, layout 3, is the odd one: it has no ring, its numbers begin at place
// 0, and it alone has markers.
TEST_F(CharStatusTest, EachLayoutBuildsItsChildrenAndNumberPlaces) {
    const struct {
        std::int16_t layout;
        std::uint16_t optionBits;
        std::uint32_t numbers;
        bool ring;
        std::int32_t ringSize;
        float ringX, ringY;
        std::uint32_t firstNumber;
        float firstX, firstY, numberScale;
        bool thirdSprite;
        std::uint32_t markers;
    } cases[] = {
        {0, 10, 3, true, 0, 214, 19, 1, 202, 50, 1.0f, false, 0},
        {1, 2, 33, true, 1, 326, 72, 1, 252, 75, 0.5f, true, 0},
        {2, 0, 5, true, 0, 428, 22, 1, 390, 56, 0.4f, false, 0},
        {3, 117, 12, false, 0, 0, 0, 0, 568, -2, 0.5f, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        std::unique_ptr<UIItem_CharStatus> p(UIItem_CharStatus::create(nullptr, c.layout));
        EXPECT_EQ(p->optionBits, c.optionBits);
        EXPECT_EQ(numberCount(*p), c.numbers);
        EXPECT_NE(p->frame, nullptr);
        EXPECT_EQ(p->spriteC != nullptr, c.thirdSprite);
        // Has to be fatal: if a ring were expected but missing, the checks below would go through
        // a null pointer.
        ASSERT_EQ(p->levelRing != nullptr, c.ring);
        if (c.ring) {
            EXPECT_EQ(p->levelRing->sizeKind, c.ringSize);
            EXPECT_EQ(p->levelRing->getPosition().getX(), c.ringX);
            EXPECT_EQ(p->levelRing->getPosition().getY(), c.ringY);
        }
        const UIItem_Num* first = p->numbers[c.firstNumber];
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPosition().getX(), c.firstX);
        EXPECT_EQ(first->getPosition().getY(), c.firstY);
        EXPECT_FLOAT_EQ(first->numScale, c.numberScale);
        std::uint32_t markers = 0;
        for (const UIItem_WaveSprite* marker : p->markers) {
            markers += marker != nullptr ? 1 : 0;
        }
        EXPECT_EQ(markers, c.markers);
    }
}

// Each text is padded to its number's own width: five for HP, three for CP, and a slash ahead of
// the maximum.
TEST_F(CharStatusTest, TheNumbersComeFromTheStatusRecord) {
    std::unique_ptr<UIItem_CharStatus> wide = panel(2);
    EXPECT_STREQ(wide->numbers[1]->shownText, "  800");
    EXPECT_STREQ(wide->numbers[3]->shownText, "/ 1000");
    EXPECT_STREQ(wide->numbers[5]->shownText, "150");
    // EP at 10 % of its maximum is low.
    const UIItem::Vector4 ep = wide->numbers[2]->getColorValue().current;
    EXPECT_FLOAT_EQ(ep.getX(), 1.0f);
    EXPECT_FLOAT_EQ(ep.getY(), 0.0f);
    std::unique_ptr<UIItem_CharStatus> table = panel(3);
    EXPECT_STREQ(table->numbers[0]->shownText, " 10");
    EXPECT_STREQ(table->numbers[8]->shownText, " 123");
    // An id without a status record shows the default record.
    std::unique_ptr<UIItem_CharStatus> stranger = panel(2, 70);
    EXPECT_STREQ(stranger->numbers[1]->shownText, "    0");

    // HP is signed, and its fifth is taken in 64 bits: both are low.
    struct Case {
        std::int32_t hp, maxHp;
        const char* shown;
    };
    // A fifth of 2000000000 is 400000000, so 100000000 is low, but scaling such values to percent
    // would overflow 32 bits. The nine digits also show that the width of five is a minimum and
    // cuts nothing off.
    const Case lows[] = {{-5, 1000, "   -5"}, {100000000, 2000000000, "100000000"}};
    for (const Case& c : lows) {
        m_app->getCharacterStatus(3)->hp = c.hp;
        m_app->getCharacterStatus(3)->maxHp = c.maxHp;
        std::unique_ptr<UIItem_CharStatus> low = panel(2);
        EXPECT_STREQ(low->numbers[1]->shownText, c.shown);
        EXPECT_FLOAT_EQ(low->numbers[1]->getColorValue().current.getY(), 0.2f) << c.hp << " of " << c.maxHp;
    }
}

// The ring's maximum is the experience between the two levels and its value the part already
// gained. The target is checked because the shown value may still be moving towards it.
TEST_F(CharStatusTest, TheRingFillsTowardsTheNextLevelAndIsFullAtTheCap) {
    std::unique_ptr<UIItem_CharStatus> p = panel(2);
    const UIItem_CircleGauge* ring = p->levelRing->ring;
    const float span = static_cast<float>(CharacterRules::expForLevel(11, 1.0f) - CharacterRules::expForLevel(10, 1.0f));
    EXPECT_FLOAT_EQ(ring->maxValue, span);
    EXPECT_FLOAT_EQ(ring->value.target, static_cast<float>(static_cast<std::int32_t>(span) / 4));
    EXPECT_EQ(p->levelRing->value, 10);

    // A cap equal to the character's level leaves no next level, so the ring switches to a fixed
    // 100 of 100.
    m_app->setMaxLevel(10);
    ASSERT_TRUE(p->update(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(ring->maxValue, 100.0f);
    EXPECT_FLOAT_EQ(ring->value.target, 100.0f);

    // A character whose thresholds never grow (no experience rate): the
    // ring stays empty instead of dividing by nothing.
    m_app->setMaxLevel(99);
    auto* chars = new CharDataTable();
    CharDataTable::CharData row;
    row.id = 3;
    // With a rate of 0 the thresholds of levels 10 and 11 coincide and the span is 0.
    row.expRate = 0.0f;
    row.used = true;
    ASSERT_EQ(chars->m_chars.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    m_app->getTables().charData = chars;
    ASSERT_TRUE(p->update(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(ring->value.target, 0.0f);
    // A maximum above zero keeps value over maximum defined even when there is nothing to fill.
    EXPECT_GT(ring->maxValue, 0.0f);
}

// The two kinds of call tell the parts apart: digits are recorded as kTextureRect and the disc as
// kTexture. Size kind 0 draws digits 34 high and kind 1 draws them 44 high, while a value of -1
// leaves out the digits but not the disc.
TEST_F(CharStatusTest, TheRingsNumberIsDrawnAtItsSizeOrNotAtAll) {
    for (const std::int32_t size : {0, 1}) {
        UIItem_CharCircleGuage gauge;
        gauge.init(size);
        gauge.moveTo(500, 300, 0.0f, 0);
        gauge.value = 7;
        ASSERT_TRUE(gauge.update(1.0f / 60.0f));
        m_recorder.calls.clear();
        gauge.render();
        std::vector<UIDraw::Call> glyphs = calls(UIDraw::Call::kTextureRect);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_FLOAT_EQ(glyphs.back().bottom - glyphs.back().top, size == 1 ? 44.0f : 34.0f);
        EXPECT_EQ(calls(UIDraw::Call::kTexture).size(), 1u) << "the disc";
        gauge.value = -1;
        m_recorder.calls.clear();
        gauge.render();
        EXPECT_TRUE(calls(UIDraw::Call::kTextureRect).empty()) << "no number";
        EXPECT_EQ(calls(UIDraw::Call::kTexture).size(), 1u) << "the disc still";
    }
}

// Under a parent scaled by two the card itself grows to 2, but its numbers and ring must come out
// at 1, so their own scale has to cancel the inherited one.
TEST_F(CharStatusTest, TheCompactCardDrawsNoFrameAndKeepsItsNumbersUnscaled) {
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    root->scaleTo(2.0f, 2.0f, 0.0f, 0);
    std::unique_ptr<UIItem_CharStatus> p(UIItem_CharStatus::create(root.get(), 0));
    p->charId = 3;
    // The root is updated first, because the card works out its children from the scale its parent
    // has by then.
    ASSERT_TRUE(root->update(1.0f / 60.0f));
    ASSERT_TRUE(p->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    p->render();
    // The frame object exists in this layout too, so the test looks for its sprite among the calls
    // instead of for a null pointer.
    for (const UIDraw::Call& call : m_recorder.calls) {
        EXPECT_FALSE(call.kind == UIDraw::Call::kSprite && call.sprite == p->frame->sprite) << "the frame is drawn";
    }
    EXPECT_FLOAT_EQ(p->getWorldScale().getX(), 2.0f);
    for (const UIItem_Num* number : p->numbers) {
        if (number != nullptr) {
            EXPECT_FLOAT_EQ(number->getWorldScale().getX(), 1.0f);
        }
    }
    EXPECT_FLOAT_EQ(p->levelRing->getWorldScale().getX(), 1.0f);
}

// Three digits give 68, and each further digit adds 14: 1234 gives 82 and 12345 gives 96.
TEST_F(CharStatusTest, PlatesStandBehindTheChangeValuesSizedByTheirDigits) {
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(999), 68.0f);
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(1234), 82.0f);
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(12345), 96.0f);
    std::unique_ptr<UIItem_CharStatus> p = panel(1);
    p->numbers[20]->value = 1234;
    delete p->numbers[21];
    // The place must be nulled after the delete, or both the render and the panel's destructor
    // would meet a dangling pointer.
    p->numbers[21] = nullptr;
    m_recorder.calls.clear();
    p->render();
    EXPECT_TRUE(calls(UIDraw::Call::kThreeSlice).empty()) << "sub kind 0 draws no plate";
    p->subKind = 3;
    m_recorder.calls.clear();
    p->render();
    const std::vector<UIDraw::Call> plates = calls(UIDraw::Call::kThreeSlice);
    // Places 20 to 33 are fourteen numbers, and the one removed takes its plate with it.
    ASSERT_EQ(plates.size(), 13u) << "numbers 20-33 but the missing one";
    EXPECT_FLOAT_EQ(plates[0].right, 82.0f);
    const UIItem::Vector2 at = p->numbers[20]->getWorldPosition(true, true);
    // The plate begins four units left of its number, so the digits do not touch its edge.
    EXPECT_FLOAT_EQ(plates[0].x, at.getX() - 4.0f);
    EXPECT_FLOAT_EQ(plates[0].bottom, 36.0f);
}

UIItem::Vector4 colourOf(const UIItem* item) { return item->getColorValue().current; }

// Compares the colour reached so far, not the target, so it only passes once a change is complete.
// Alpha is left out and checked separately where it matters.
void expectColour(const UIItem* item, float r, float g, float b, const std::string& what) {
    const UIItem::Vector4 c = colourOf(item);
    EXPECT_NEAR(c.getX(), r, 1e-3f) << what;
    EXPECT_NEAR(c.getY(), g, 1e-3f) << what;
    EXPECT_NEAR(c.getZ(), b, 1e-3f) << what;
}

TEST_F(CharStatusTest, TheSheetShowsDashesAtTheLevelCapAndPlaceholdersWithoutACharacter) {
    std::unique_ptr<UIItem_CharStatus> sheet = panel(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "%10u", m_app->getCharacterStatus(3)->exp);
    EXPECT_STREQ(sheet->numbers[6]->shownText, exp) << "the EXP total, ten wide";
    // Shows that the dashes are not there below the cap, so finding them after setMaxLevel really
    // is due to the cap.
    EXPECT_STRNE(sheet->numbers[7]->shownText, "   ---");
    // The character is at level 10, so this puts it exactly at the cap.
    m_app->setMaxLevel(10);
    ASSERT_TRUE(sheet->update(1.0f / 60.0f));
    EXPECT_STREQ(sheet->numbers[7]->shownText, "   ---");
    EXPECT_FLOAT_EQ(sheet->levelRing->ring->value.target, 100.0f);
    EXPECT_FLOAT_EQ(sheet->levelRing->ring->maxValue, 100.0f);

    // Without a character the sheet shows dashes; the other layouts keep
    // what they showed.
    sheet->charId = -1;
    ASSERT_TRUE(sheet->update(1.0f / 60.0f));
    // Each dash keeps the width of the value it replaces. Places 20 and 33, the first and last of
    // the change values, become blanks instead of dashes.
    const struct {
        std::uint32_t number;
        const char* text;
    } placeholders[] = {{5, "  -"}, {8, "  -"}, {18, "  -"}, {1, "    -"}, {3, "/    -"}, {7, "     -"},
                        {14, " -"}, {19, " -"},  {20, "   "},  {33, "   "}};
    for (const auto& c : placeholders) {
        EXPECT_STREQ(sheet->numbers[c.number]->shownText, c.text) << c.number;
    }
    EXPECT_EQ(sheet->levelRing->value, -1) << "no level in the ring";
    expectColour(sheet->numbers[1], 1.0f, 0.9f, 0.0f, "HP without a character");
    expectColour(sheet->numbers[2], 0.0f, 1.0f, 1.0f, "EP without a character");
    for (const std::int16_t layout : {0, 2, 3}) {
        std::unique_ptr<UIItem_CharStatus> card = panel(layout);
        const UIItem_Num* shown = layout == 3 ? card->numbers[0] : card->numbers[1];
        // A copy is taken because the coming update could rewrite the number's own text.
        const std::string before = shown->shownText;
        card->charId = -1;
        ASSERT_TRUE(card->update(1.0f / 60.0f));
        EXPECT_EQ(before, shown->shownText) << "layout " << layout;
    }
}

// HP and EP turn low at a fifth of their maximum, with the limit included: 200 of 1000 is low and
// 201 is not. CP has no such fifth and turns red only at 0. The compact card adds a full colour,
// which CP reaches at 100, so 99 is still white there.
TEST_F(CharStatusTest, HpEpAndCpAreColouredByTheirThresholds) {
    const struct {
        std::int16_t layout;
        std::uint32_t hp, maxHp;
        std::uint16_t ep, maxEp, cp;
        float hpColour[3], epColour[3], cpColour[3];
    } cases[] = {
        // Exactly 20 % is low, one point above it is not.
        {2, 200, 1000, 40, 200, 50, {1, 0.2f, 0.2f}, {1, 0, 0}, {0, 1, 0}},
        {2, 201, 1000, 41, 200, 0, {1, 0.9f, 0}, {0, 1, 1}, {1, 0, 0}},
        {1, 1000, 1000, 200, 200, 200, {1, 0.9f, 0}, {0, 1, 1}, {0, 1, 0}},
        // The compact card: full in gold, low in red, otherwise white.
        {0, 1000, 1000, 200, 200, 100, {1, 0.9f, 0}, {1, 0.9f, 0}, {1, 0.9f, 0}},
        {0, 200, 1000, 40, 200, 0, {1, 0.2f, 0.2f}, {1, 0, 0}, {1, 0, 0}},
        {0, 201, 1000, 41, 200, 99, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        KX3App::CharacterStatus* status = m_app->getCharacterStatus(3);
        status->hp = c.hp;
        status->maxHp = c.maxHp;
        status->ep = c.ep;
        status->maxEp = c.maxEp;
        status->cp = c.cp;
        // A new panel for each case, so no colour from the case before can linger.
        std::unique_ptr<UIItem_CharStatus> p = panel(c.layout);
        const std::string at = "layout " + std::to_string(c.layout) + " hp " + std::to_string(c.hp);
        expectColour(p->numbers[1], c.hpColour[0], c.hpColour[1], c.hpColour[2], at + " HP");
        expectColour(p->numbers[2], c.epColour[0], c.epColour[1], c.epColour[2], at + " EP");
        expectColour(p->numbers[5], c.cpColour[0], c.cpColour[1], c.cpColour[2], at + " CP");
    }
}

// The first hundred fills the bar to its 145 units. The remaining 50 fill the second bar to 50 /
// 100 * 145 = 72.5.
TEST_F(CharStatusTest, CpAboveAHundredFillsItsBarAndAnOverflowBarOverIt) {
    // Character 3 has 150 CP.
    std::unique_ptr<UIItem_CharStatus> p = panel(0);
    m_recorder.calls.clear();
    // Called directly and not through render, so only the bars are recorded and no digits are
    // mixed in.
    p->drawGauges();
    std::vector<UIDraw::Call> cpRows;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        // Turns the texture coordinate back into a texel row of the 1024-high sheet. Rows 496 and
        // 512 pick out the two CP bars and leave out those of HP and EP.
        const float row = call.v0 * 1024.0f;
        if (call.texture == window5() && (std::abs(row - 496.0f) < 0.01f || std::abs(row - 512.0f) < 0.01f)) {
            cpRows.push_back(call);
        }
    }
    ASSERT_EQ(cpRows.size(), 2u);
    EXPECT_FLOAT_EQ(cpRows[0].right - cpRows[0].left, 145.0f) << "full";
    // The overflow bar comes second in the calls, which is what puts it on top of the full one.
    EXPECT_FLOAT_EQ(cpRows[1].right - cpRows[1].left, 72.5f) << "half of the overflow";
    EXPECT_FLOAT_EQ(cpRows[1].left, 100.0f + 67.0f) << "over the CP bar";
    EXPECT_FLOAT_EQ(cpRows[1].top, 200.0f + 116.0f);
}

// Equipment of character 3: weapons (slot 0) with their stats.
class CharStatusCompareTest : public CharStatusTest {
protected:
    void SetUp() override {
        CharStatusTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Builds one item row. The stats not named here are left out, so two weapons can differ
        // only in the four columns given.
        const auto weapon = [](std::int64_t id, std::int64_t owner, std::int64_t str, std::int64_t def,
                               std::int64_t dex, std::int64_t hp) {
            return TblTool::schemaRow("item", {{"id", id},
                                               {"ownerId", owner},
                                               {"category", std::int64_t{150}},
                                               {"stackMax", std::int64_t{99}},
                                               {"stat0", str},
                                               {"stat1", def},
                                               {"stat4", dex},
                                               {"stat8", hp}});
        };
        // Against 500, weapon 501 changes the four stats by +15, -5, +7 and +40. Weapon 502
        // belongs to character 5, and 503 has the same stats as 500 under another id, for a swap
        // that changes nothing.
        writeTable("t_item", {weapon(500, 3, 10, 20, 0, 0), weapon(501, 3, 25, 15, 7, 40), weapon(502, 5, 99, 0, 0, 0),
                              weapon(503, 3, 10, 20, 0, 0)});
        m_app->getTables().item = new ItemTable();
        m_app->getItemManager()->area().equipment[3][0] = 500;
        m_app->getCharacterStatus(3)->spd = 30;
    }
};

// The sheet takes candidate minus current for each stat and writes it to places 20 and up, with
// the sign first and the amount padded to three.
TEST_F(CharStatusCompareTest, TheSheetShowsSignedDifferencesOnlyWhereTheCandidateChangesSomething) {
    std::unique_ptr<UIItem_CharStatus> sheet = panel(1);
    sheet->subKind = 1;
    // With an empty current item and the slot left to the item, the panel must find slot 0 from
    // the weapon itself and then look up what character 3 wears there.
    sheet->setCompareItems(UIItem_CharStatus::kEmptyItem, 501, UIItem_CharStatus::kSlotFromItem);
    EXPECT_EQ(sheet->currentItem, 500) << "what slot 0 holds";
    EXPECT_EQ(sheet->compareSlot, 0);
    EXPECT_EQ(sheet->badgeKind, UIItem_CharStatus::kCanEquip);
    ASSERT_TRUE(sheet->update(1.0f / 60.0f));
    // Index n of d is number 20 + n, so d[0] to d[13] are the change values.
    UIItem_Num* const* d = sheet->numbers + 20;
    EXPECT_STREQ(d[0]->shownText, "+ 40") << "max HP";
    EXPECT_EQ(d[0]->value, 40);
    EXPECT_STREQ(d[2]->shownText, "+ 15") << "stat 1";
    expectColour(d[2], 0.557f, 0.996f, 0.557f, "a gain");
    EXPECT_STREQ(d[3]->shownText, "-  5") << "stat 2";
    expectColour(d[3], 0.976f, 0.514f, 0.514f, "a loss");
    EXPECT_FLOAT_EQ(d[2]->getColorValue().target.getW(), 1.0f);
    // Unchanged rows slide out; the stat5 row never shows, though the
    // candidate adds to it.
    for (const std::uint32_t n : {1u, 4u, 7u, 9u}) {
        // The targets are checked, since the row may still be fading and sliding after a single
        // update.
        EXPECT_FLOAT_EQ(d[n]->getColorValue().target.getW(), 0.0f) << n;
        EXPECT_FLOAT_EQ(d[n]->getOffsetValue().target.getX(), 30.0f) << n;
    }

    // Taking the weapon off (candidate 9999) and an ungiven item show none.
    for (const std::int32_t candidate : {UIItem_CharStatus::kEmptyItem, UIItem_CharStatus::kNotGiven}) {
        // Taking off 500 would cost 10 and 20, yet no row may show a difference when there is no
        // real candidate.
        sheet->setCompareItems(500, candidate, 0);
        ASSERT_TRUE(sheet->update(1.0f / 60.0f));
        for (std::uint32_t n = 0; n < 14; ++n) {
            EXPECT_FLOAT_EQ(d[n]->getColorValue().target.getW(), 0.0f) << candidate << " " << n;
        }
    }
    // Another layout's compare kind or a sheet of sub kind 0 writes none.
    sheet->subKind = 0;
    sheet->setCompareItems(500, 501, 0);
    // A marker text: if the update wrote to this number at all, the word would be gone.
    d[2]->setText("%s", "kept");
    ASSERT_TRUE(sheet->update(1.0f / 60.0f));
    EXPECT_STREQ(d[2]->shownText, "kept");
}

// Unlike the sheet, the card writes the resulting value and not the difference: 123 - 10 + 25 =
// 138 and 0 - 20 + 15 = -5. Marker n belongs to number n + 7, so markers 1 to 3 go with numbers 8
// to 10.
TEST_F(CharStatusCompareTest, TheTableCardComparesWithArrowsAndDimsWhatCannotBeWorn) {
    std::unique_ptr<UIItem_CharStatus> card = panel(3);
    // The card's own colour is what dims for an item that cannot be worn, so it starts from plain
    // white.
    card->colorTo(1, 1, 1, 1, 0.0f, 0);
    card->setCompareItems(UIItem_CharStatus::kEmptyItem, 501, 0);
    ASSERT_TRUE(card->update(1.0f / 60.0f));
    EXPECT_STREQ(card->numbers[8]->shownText, " 138") << "123 with the swap's +15";
    EXPECT_STREQ(card->numbers[9]->shownText, "  -5") << "the record's 0 after the swap's -5";
    expectColour(card->numbers[8], 0.557f, 0.996f, 0.557f, "up");
    expectColour(card->numbers[9], 0.976f, 0.514f, 0.514f, "down");
    expectColour(card->numbers[10], 1, 1, 1, "neither item changes it");
    EXPECT_FLOAT_EQ(card->markers[1]->getColorValue().target.getW(), 1.0f);
    EXPECT_FLOAT_EQ(card->markers[2]->getSprite()->m_uvOffset[1], 24.0f / 1024.0f) << "the down row";
    EXPECT_FLOAT_EQ(card->markers[3]->getColorValue().target.getW(), 0.0f);
    expectColour(card.get(), 1, 1, 1, "wearable: not dimmed");
    // The restarted arrows bob with the driver.
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(card->update(1.0f / 60.0f));
    }
    EXPECT_NE(card->markers[0]->waveOffsetY, 0.0f);
    // Marker 0 is the driver: the visible arrows take over its offset and so move in step, however
    // late each one appeared.
    EXPECT_FLOAT_EQ(card->markers[1]->waveOffsetY, card->markers[0]->waveOffsetY);
    EXPECT_FLOAT_EQ(card->markers[3]->waveOffsetY, 0.0f) << "a hidden arrow stays";

    // The same numbers on both: even, in the even colour with the third row.
    card->setCompareItems(500, 503, 0);
    ASSERT_TRUE(card->update(1.0f / 60.0f));
    // Both weapons give this stat 10, which counts as even. Number 10 stayed white above because
    // neither weapon touches its stat.
    expectColour(card->numbers[8], 0.992f, 0.945f, 0.608f, "even");
    EXPECT_FLOAT_EQ(card->markers[1]->getSprite()->m_uvOffset[1], 48.0f / 1024.0f);
    EXPECT_FLOAT_EQ(card->markers[1]->period, 0.0f) << "its blink reset";

    // Another character's weapon: dimmed, white numbers, no arrows.
    card->setCompareItems(UIItem_CharStatus::kEmptyItem, 502, 0);
    EXPECT_EQ(card->badgeKind, UIItem_CharStatus::kCannotEquip);
    ASSERT_TRUE(card->update(1.0f / 60.0f));
    expectColour(card.get(), 0.7f, 0.7f, 0.7f, "dimmed");
    for (const std::uint32_t n : {8u, 9u, 10u, 11u, 12u, 14u, 16u, 17u, 18u}) {
        expectColour(card->numbers[n], 1, 1, 1, "number " + std::to_string(n));
    }
    // Starts at 1 because marker 0 is the driver and not an arrow of a number.
    for (std::uint32_t n = 1; n < 10; ++n) {
        EXPECT_FLOAT_EQ(card->markers[n]->getColorValue().target.getW(), 0.0f) << n;
    }
    EXPECT_STREQ(card->numbers[8]->shownText, " 123") << "the numbers as they are";
    // The item in place is the candidate; no candidate at all.
    card->setCompareItems(500, 500, 0);
    EXPECT_EQ(card->badgeKind, UIItem_CharStatus::kSameItem);
    card->setCompareItems(500, 9000, 0);
    // Item 9000 is not in the table, so it counts as no candidate and not as one that cannot be
    // worn.
    EXPECT_EQ(card->badgeKind, UIItem_CharStatus::kNoCandidate);

    // A character in another battle style: the card reads the record of
    // style 0 without touching the live one.
    m_app->getItemManager()->area().battleStyle[3] = 1;
    // Copies the whole record, since a pointer would show any change on both sides of the
    // comparison.
    const KX3App::CharacterStatus before = *m_app->getCharacterStatus(3);
    ASSERT_TRUE(card->update(1.0f / 60.0f));
    // The style must read 1 again after the update, even though the card worked from style 0.
    EXPECT_EQ(m_app->getItemManager()->area().battleStyle[3], 1);
    EXPECT_EQ(m_app->getCharacterStatus(3)->hp, before.hp);
    EXPECT_EQ(m_app->getCharacterStatus(3)->str, before.str);
}

}  // namespace
