// The character status panel in its four layouts and its level ring: the
// children each layout builds, the numbers filled from the status record,
// the ring's fill towards the next level, and what a render draws.
#include <gtest/gtest.h>

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/rules/character_rules.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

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
        status->exp = static_cast<std::uint32_t>(base + (next - base) / 4);
        status->hp = 800;
        status->maxHp = 1000;
        status->ep = 20;
        status->maxEp = 200;
        status->cp = 150;
        status->str = 123;
    }
    std::unique_ptr<UIItem_CharStatus> panel(std::int16_t layout, std::int16_t id = 3) {
        std::unique_ptr<UIItem_CharStatus> made(UIItem_CharStatus::create(nullptr, layout));
        made->charId = id;
        made->moveTo(100, 200, 0.0f, 0);
        EXPECT_TRUE(made->update(1.0f / 60.0f));
        return made;
    }
    static std::uint32_t numberCount(const UIItem_CharStatus& p) {
        std::uint32_t n = 0;
        for (const UIItem_Num* number : p.numbers) {
            n += number != nullptr ? 1 : 0;
        }
        return n;
    }
};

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
    // An id without a status record: a card without numbers.
    std::unique_ptr<UIItem_CharStatus> stranger = panel(2, 70);
    EXPECT_STREQ(stranger->numbers[1]->shownText, "");

    // HP is signed, and its fifth is taken in 64 bits: both are low.
    struct Case {
        std::int32_t hp, maxHp;
        const char* shown;
    };
    const Case lows[] = {{-5, 1000, "   -5"}, {100000000, 2000000000, "100000000"}};
    for (const Case& c : lows) {
        m_app->getCharacterStatus(3)->hp = c.hp;
        m_app->getCharacterStatus(3)->maxHp = c.maxHp;
        std::unique_ptr<UIItem_CharStatus> low = panel(2);
        EXPECT_STREQ(low->numbers[1]->shownText, c.shown);
        EXPECT_FLOAT_EQ(low->numbers[1]->getColorValue().current.getY(), 0.2f) << c.hp << " of " << c.maxHp;
    }
}

TEST_F(CharStatusTest, TheRingFillsTowardsTheNextLevelAndIsFullAtTheCap) {
    std::unique_ptr<UIItem_CharStatus> p = panel(2);
    const UIItem_CircleGauge* ring = p->levelRing->ring;
    const float span = static_cast<float>(CharacterRules::expForLevel(11, 1.0f) - CharacterRules::expForLevel(10, 1.0f));
    EXPECT_FLOAT_EQ(ring->maxValue, span);
    EXPECT_FLOAT_EQ(ring->value.target, static_cast<float>(static_cast<std::int32_t>(span) / 4));
    EXPECT_EQ(p->levelRing->value, 10);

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
    row.expRate = 0.0f;
    row.used = true;
    ASSERT_EQ(chars->m_chars.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    m_app->getTables().charData = chars;
    ASSERT_TRUE(p->update(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(ring->value.target, 0.0f);
    EXPECT_GT(ring->maxValue, 0.0f);
}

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

TEST_F(CharStatusTest, TheCompactCardDrawsNoFrameAndKeepsItsNumbersUnscaled) {
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    root->scaleTo(2.0f, 2.0f, 0.0f, 0);
    std::unique_ptr<UIItem_CharStatus> p(UIItem_CharStatus::create(root.get(), 0));
    p->charId = 3;
    ASSERT_TRUE(root->update(1.0f / 60.0f));
    ASSERT_TRUE(p->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    p->render();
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

TEST_F(CharStatusTest, PlatesStandBehindTheChangeValuesSizedByTheirDigits) {
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(999), 68.0f);
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(1234), 82.0f);
    EXPECT_FLOAT_EQ(UIItem_CharStatus::plateWidth(12345), 96.0f);
    std::unique_ptr<UIItem_CharStatus> p = panel(1);
    p->numbers[20]->value = 1234;
    delete p->numbers[21];
    p->numbers[21] = nullptr;
    m_recorder.calls.clear();
    p->render();
    EXPECT_TRUE(calls(UIDraw::Call::kThreeSlice).empty()) << "sub kind 0 draws no plate";
    p->subKind = 3;
    m_recorder.calls.clear();
    p->render();
    const std::vector<UIDraw::Call> plates = calls(UIDraw::Call::kThreeSlice);
    ASSERT_EQ(plates.size(), 13u) << "numbers 20-33 but the missing one";
    EXPECT_FLOAT_EQ(plates[0].right, 82.0f);
    const UIItem::Vector2 at = p->numbers[20]->getWorldPosition(true, true);
    EXPECT_FLOAT_EQ(plates[0].x, at.getX() - 4.0f);
    EXPECT_FLOAT_EQ(plates[0].bottom, 36.0f);
}

}  // namespace
