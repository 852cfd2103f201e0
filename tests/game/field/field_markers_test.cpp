// Minimap markers on a running field: duplicates, one character's markers in
// falling priority, removal, the shown test and the table's rows.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// The tests add minimap markers to the running field and check the list's order, lookups and
// removal, or ask a marker for its visibility, icon and rank. A marker added with chara 0xFFFF
// keeps the point it is given, while one added for a present character takes that character's
// position and joins its other markers in the list. The add helper covers the plain case; tests
// that need flags or an entry box call addMinimapMarker directly.
class FieldMarkers : public FieldTest::FieldOnMaps {
protected:
    // The map is released through m_field, so this has to come before the base teardown.
    void TearDown() override {
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    MinimapMarker* add(std::int32_t placement, std::uint16_t id, std::uint16_t icon, std::uint16_t chara,
                       const Vector3& at = Vector3(0.0f, 0.0f, 0.0f)) {
        // The three zeros are the flag arguments and the final null means that no entry box is
        // named, so the position comes from the point or the character.
        return m_field->addMinimapMarker(placement, id, icon, 0, 0, 0, chara, at, nullptr);
    }
};

TEST_F(FieldMarkers, TheSameMarkerAtTheSamePointIsAddedOnce) {
    EXPECT_NE(add(2, 1, 4, 0xFFFF, Vector3(1, 0, 1)), nullptr);
    EXPECT_EQ(add(2, 1, 4, 0xFFFF, Vector3(1, 0, 1)), nullptr);
    EXPECT_NE(add(2, 1, 4, 0xFFFF, Vector3(2, 0, 1)), nullptr) << "another point";
    EXPECT_EQ(m_field->getMarkerCount(), 2u);
    EXPECT_EQ(m_field->addMinimapMarker(3, 9, 4, 0, 0, 0, 0xFFFF, Vector3(0, 0, 0), "EN_none"), nullptr)
        << "a missing entry box adds nothing";
}

TEST_F(FieldMarkers, ACharactersMarkersStandInFallingPriorityAndKeepTheirPlace) {
    CharWork* guide = m_field->addCharacter(30);
    ASSERT_NE(guide, nullptr);
    guide->setPosition(Vector3(4.0f, 0.0f, 2.0f));
    // Icon 130 ranks 1 in the minimap's drawing order, 396 ranks 8.
    MinimapMarker* low = add(1, 1, 130, 30);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->position[0], 4.0f);
    guide->setPosition(Vector3(9.0f, 0.0f, 2.0f));
    EXPECT_EQ(low->position[0], 4.0f) << "the position of the time of adding";
    // This marker belongs to no character and has another placement, so it must survive the
    // removal at the end.
    EXPECT_NE(add(2, 5, 1, 0xFFFF), nullptr);
    MinimapMarker* high = add(1, 2, 396, 30);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(m_field->getMarker(0), high) << "the higher priority goes before the character's first marker";
    EXPECT_EQ(m_field->getMarker(1), low);
    // Cleared so that the line looked for below can only come from the next add.
    m_sink.clear();
    EXPECT_EQ(add(1, 2, 9, 30), nullptr) << "only the character's first marker's id is compared";
    EXPECT_TRUE(m_sink.contains(0, "キャラID[30]　には既に同じミニマップマーカー[2]が登録されています。\n"));
    // Icon 0 matches whichever marker of the character comes first, while a nonzero icon picks out
    // that one.
    EXPECT_EQ(m_field->findMarker(30, 0), high);
    EXPECT_EQ(m_field->findMarker(30, 130), low);
    // The list does hold a marker with 0xFFFF, yet the lookup does not return it.
    EXPECT_EQ(m_field->findMarker(0xFFFF, 0), nullptr);
    m_field->removeMarkers(1, 30);
    EXPECT_EQ(m_field->getMarkerCount(), 1u) << "both adjacent markers go";
    EXPECT_EQ(m_field->getMarker(0)->placement, 2);
}

TEST_F(FieldMarkers, MarkersShowByTheirFlags) {
    MinimapMarker* marker = m_field->addMinimapMarker(2, 1, 4, 700, 701, 702, 0xFFFF, Vector3(0, 0, 0), nullptr);
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->isShown(&m_app, nullptr)) << "its show flag is clear";
    m_app.setFlag(700);
    EXPECT_TRUE(marker->isShown(&m_app, nullptr));
    m_app.setFlag(702);
    EXPECT_FALSE(marker->isShown(&m_app, nullptr)) << "a hide flag";
    MinimapMarker* quest = m_field->addMinimapMarker(5, 2, 4, 12, 0, 0, 40, Vector3(0, 0, 0), nullptr);
    ASSERT_NE(quest, nullptr);
    auto state1 = [](std::uint16_t) -> std::int32_t { return 1; };
    auto state2 = [](std::uint16_t) -> std::int32_t { return 2; };
    // Flag 12 is not set in this test, yet the marker shows: with placement 5 the state function
    // decides.
    EXPECT_TRUE(quest->isShown(&m_app, state1));
    EXPECT_FALSE(quest->isShown(&m_app, state2)) << "a quest in state 2";
    m_field->clearMarkers();
    EXPECT_EQ(m_field->getMarkerCount(), 0u);
}

TEST_F(FieldMarkers, EachKindHasItsIconAndRank) {
    // The icon can depend on placement while the rank follows the kind: 154 has icon 28 at
    // placement 2 and icon 30 at placement 5, but rank 7 in both.
    const struct {
        std::uint16_t kind;
        std::int32_t placement;
        std::uint8_t icon;
        std::uint8_t rank;
    } cases[] = {
        {129, 2, 36, 3}, {145, 2, 37, 2}, {146, 1, 38, 6}, {396, 2, 39, 8}, {130, 5, 24, 1}, {154, 2, 28, 7},
        {154, 5, 30, 7}, {155, 2, 29, 5}, {155, 5, 30, 5}, {156, 2, 30, 4}, {4, 5, 30, 0},   {4, 2, 255, 0},
    };
    std::uint16_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " placement " + std::to_string(c.placement));
        // All markers stand at the origin, so a fresh id for each row keeps an add from being
        // refused as a duplicate.
        MinimapMarker* marker = add(c.placement, id++, c.kind, 0xFFFF);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->getIconIndex(), c.icon);
        EXPECT_EQ(marker->kindIndex, c.rank);
    }
}

}  // namespace
