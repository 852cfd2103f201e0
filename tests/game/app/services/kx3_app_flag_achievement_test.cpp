// Setting a story flag with a field map runs the field's count of the story
// flags, which unlocks achievement 6 past 202 even flags.
#include <gtest/gtest.h>

#include "game/field/field_map.h"
#include "tests/game/app/services/store_fixture.h"

namespace {

TEST(KX3AppFlagAchievement, SetFlagRunsTheFieldsCountOfTheStoryFlags) {
    GameAppTest::StoreFixture store;
    GameAppTest::TestApp app;
    FieldMap field(0, &app);
    app.m_currentScene = &field;
    for (std::uint32_t n = 0; n < 202; ++n) {
        app.setFlag(static_cast<std::uint16_t>(5120 + 2 * n));
    }
    app.setFlag(5121);
    EXPECT_FALSE(app.isTrophyReported(6)) << "202 even flags are not enough";
    app.setFlag(6062);
    EXPECT_TRUE(app.isTrophyReported(6)) << "the 203rd, with no explicit check";
    app.m_currentScene = nullptr;
}

}  // namespace
