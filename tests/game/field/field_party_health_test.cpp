// The party's health for the active voices: who is low, the weakest when
// nobody low lives, the front's average, and the low-health voice's filter;
// the preview set of the open menu.
#include <gtest/gtest.h>

#include <vector>

#include "game/camp/field_menus.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

class FieldPartyHealth : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", "Ops version=1\n  MapSetting\n"); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        enter("m0100", "DefaultEntry");
        // The ids double as indices into the hp array of each case, so they have to run from 0
        // without a gap.
        for (const std::uint16_t id : {0, 1, 2}) {
            ASSERT_TRUE(m_app.addPartyMember(id));
        }
    }
    // A failed assertion leaves only this helper, so the calling test would go on with the old
    // health.
    void health(std::uint16_t id, std::int32_t hp, std::int32_t maxHp) {
        KX3App::CharacterStatus* status = m_app.getCharacterStatus(id);
        ASSERT_NE(status, nullptr);
        status->hp = hp;
        status->maxHp = maxHp;
    }
    // The field fills the array and returns how many ids it wrote. That count must stay within 8,
    // or the vector would be built from beyond the list.
    std::vector<std::uint16_t> low() {
        std::uint16_t list[8] = {};
        const std::uint32_t count = m_field->collectLowHealthMembers(list, 8);
        return std::vector<std::uint16_t>(list, list + count);
    }
};

TEST_F(FieldPartyHealth, TheLowTheWeakestOrNobody) {
    struct Case {
        const char* what;
        std::int32_t hp[3];
        std::vector<std::uint16_t> expected;
    };
    // Maximum 100 each: a fifth is 20.
    const Case cases[] = {
        {"all healthy", {100, 90, 80}, {}},
        {"two at a fifth or below, one alive", {20, 0, 80}, {0, 1}},
        {"the low ones all down: the weakest living instead", {0, 0, 50}, {2}},
        {"nobody low but the front's average under 0.4", {30, 30, 40}, {0}},
        {"nobody low and the average fine", {30, 60, 90}, {}},
    };
    // In the fourth case nobody is at 20 or below, but (30 + 30 + 40) / 300 is about 0.33, so the
    // weakest is named; members 0 and 1 tie at 30 and the first wins. The fifth averages 180 / 300
    // = 0.6 and names nobody.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint16_t id = 0; id < 3; ++id) {
            health(id, c.hp[id], 100);
        }
        EXPECT_EQ(low(), c.expected);
    }
    // The voice's filter: a living speaker while someone is low.
    health(0, 10, 100);
    // The last case left member 2 at 90 of 100, so the speaker is healthy and the low one is
    // somebody else.
    const std::uint16_t speaker = 2;
    const std::uint16_t downed = 1;
    health(1, 0, 100);
    EXPECT_TRUE(m_field->lowHpVoiceFilter(&speaker));
    EXPECT_FALSE(m_field->lowHpVoiceFilter(&downed)) << "a member at 0 HP says nothing";
    // Members 0 and 1 both counted as low, so both are restored before the filter can refuse a
    // living speaker.
    health(0, 100, 100);
    health(1, 100, 100);
    EXPECT_FALSE(m_field->lowHpVoiceFilter(&speaker)) << "nobody low";
}

TEST_F(FieldPartyHealth, ThePreviewSetOfTheOpenMenu) {
    EXPECT_EQ(m_field->getMenuPreviewSet(), nullptr);
    ASSERT_NE(m_field->getHeapMembers().shopMenu, nullptr);
    m_field->getHeapMembers().shopMenu->open();
    EXPECT_EQ(m_field->getMenuPreviewSet(), &m_field->getHeapMembers().shopMenu->m_figures);
    ASSERT_NE(m_field->getHeapMembers().campMenu, nullptr);
    // The shop menu is still open here, which is what makes this a test of precedence between the
    // two.
    m_field->getHeapMembers().campMenu->open();
    EXPECT_EQ(m_field->getMenuPreviewSet(), &m_field->getHeapMembers().campMenu->m_figures) << "the camp menu first";
    m_field->getHeapMembers().campMenu->close();
    m_field->getHeapMembers().shopMenu->close();
}

}  // namespace
