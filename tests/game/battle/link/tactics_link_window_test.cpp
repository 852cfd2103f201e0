// The tactics link window: its rows white up to the pair's level and grey
// above, the abilities named up to the character's highest level, nothing
// drawn without a character, and the same character again changing
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/battle/link/tactics_link_window.h"
#include "game/field/char_work.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

// Gives character 3 one ability for each of the seven link levels and builds the window over them.
// The texts are judged from recorded draw calls, so no device or picture is needed.
class TacticsLink : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        m_abilities = std::make_unique<BattleTest::LinkAbilityTableSwap>(m_app);
        for (std::int16_t level = 1; level <= 7; ++level) {
            LinkAbilityTable::Ability row;
            row.chrId = 3;
            row.linkLevel = level;
            row.abilityId = 10 + level;
            (void)row.name.assign(("Ability" + std::to_string(level)).c_str());
            row.used = true;
            ASSERT_EQ(m_abilities->table.m_abilities.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // Built last, once the swapped table holds all its rows, so whatever the window looks up
        // comes from the test's abilities.
        m_window = std::make_unique<TacticsLinkWindow>(m_table.get(), &m_ui);
    }
    // The window goes before the ability table and the fixture's layout table and UI it was built
    // on.
    void TearDown() override {
        m_window.reset();
        m_abilities.reset();
        AtBarFixture::TearDown();
    }
    // Records a single render and returns its text calls. The recorder is a local object, so it
    // has to be unset before the function returns or later draws would use a dead pointer.
    std::vector<UIDraw::Call> texts() {
        UIDraw::Recorder recorder;
        UIDraw::setRecorder(&recorder);
        m_window->render();
        UIDraw::setRecorder(nullptr);
        return recorder.ofKind(UIDraw::Call::kText);
    }

    // The id 3 matches the chrId of the ability rows; with another id the names would not be
    // found.
    CharWork m_chara{3};
    std::unique_ptr<BattleTest::LinkAbilityTableSwap> m_abilities;
    std::unique_ptr<TacticsLinkWindow> m_window;
};

// Link level 3 and highest level 5 give three looks: rows 1-3 white and named, rows 4-5 grey and
// named, rows 6-7 grey with alpha 0. Seven texts are recorded in any case, as hidden names are
// still drawn, only fully transparent.
TEST_F(TacticsLink, RowsAreWhiteUpToTheLevelAndNamedUpToTheHighest) {
    EXPECT_TRUE(texts().empty()) << "no character, nothing drawn";
    m_window->setCharacter(&m_chara, 3, 5);
    (void)m_window->update(0.2f);
    const std::vector<UIDraw::Call> names = texts();
    ASSERT_EQ(names.size(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i].text, "Ability" + std::to_string(i + 1));
        EXPECT_NEAR(names[i].colour[0], i < 3 ? 1.0f : 0.5f, 0.01f) << "white up to level 3";
        EXPECT_FLOAT_EQ(names[i].colour[3], i < 5 ? 1.0f : 0.0f) << "named up to level 5";
        EXPECT_EQ(names[i].flags, 0xFF000000u) << "outlined in black";
    }
    ASSERT_NE(m_window->rowBars[3], nullptr);
    // rowBars counts from 0, so index 3 is the row of level 4, the first one past the pair's
    // level.
    EXPECT_NEAR(m_window->rowBars[3]->getWorldColor(false).getX(), 0.5f, 1e-4f);
    EXPECT_NEAR(m_window->rowBars[2]->getWorldColor(false).getX(), 1.0f, 1e-4f);
}

TEST_F(TacticsLink, TheSameCharacterAgainChangesNothingAndNoneClears) {
    m_window->setCharacter(&m_chara, 2, 2);
    (void)m_window->update(1.0f);
    // A fade of zero length puts the alpha at 0.3 at once. It serves as a marker: had the second
    // setCharacter started over, the value would have moved.
    m_window->fadeTo(0.3f, 0.0f, 0);
    m_window->setCharacter(&m_chara, 2, 2);
    EXPECT_FLOAT_EQ(m_window->getWorldAlpha(false), 0.3f) << "no new fade";
    m_window->setCharacter(nullptr, 0, 0);
    EXPECT_EQ(m_window->character, nullptr);
    EXPECT_TRUE(texts().empty());
    m_window->releasePortrait();
    // The second call finds the portrait already released and has to be harmless.
    m_window->releasePortrait();
}

}  // namespace
