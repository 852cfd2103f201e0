// The like levels on rows of the test's own: levels by points under each
// row's highest level, stages by their flags, rows found by their slot (one
// past the 32 slots refused), pending points counted over frame by frame
// with each new level flashing once, and the point indicator's fades.
#include "game/battle/link/like_lv_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/battle/link/link_data_services.h"

namespace {

// Levels 1-5 need 100, 200, 300, 400, 500 points.
class LikeFacts : public LinkDataServices {
public:
    bool checkFlag(std::uint32_t flag) const override { return flags.count(flag) != 0; }
    std::int32_t getWork(std::uint32_t n) const override { return n == 10 ? 7 : 0; }
    std::uint32_t getLikeCharaCount() const override { return static_cast<std::uint32_t>(rows.size()); }
    // Refuses an index past the end and leaves out untouched, so a caller must test the result
    // before it reads the row.
    bool getLikeChara(std::uint32_t index, LikeCharaRow& out) const override {
        if (index >= rows.size()) {
            return false;
        }
        out = rows[index];
        return true;
    }
    // These are the costs of single levels, not running totals. The totals the tests expect are
    // their sums: 100, 300, 600, 1000 and 1500 for levels 1 to 5. A level outside 1-5 costs 0.
    std::int32_t getLikeLevelPoints(std::uint8_t level) const override {
        return level >= 1 && level <= 5 ? 100 * level : 0;
    }
    void playSe(std::uint16_t id) override { sounds.push_back(id); }
    bool isConfirmPressed() override { return confirm; }
    float getMessageWindowBottom() const override { return 900.0f; }
    // The pieces drawn: their x and y and first texel (or the icon).
    struct Drawn {
        float x, y, u;
        std::uint32_t icon;
    };
    // Pieces and icons share one list in the order they are drawn. A piece is stored with icon 0
    // and an icon with texel 0, which lets one expectation check both kinds and their order.
    void drawLikePiece(float x, float y, float, float, float u0, float, float, float, float, float) override {
        drawn.push_back({x, y, u0, 0});
    }
    void drawLikeIcon(std::uint32_t icon, float x, float y, float) override { drawn.push_back({x, y, 0.0f, icon}); }
    std::vector<Drawn> drawn;

    std::set<std::uint32_t> flags;
    std::vector<LikeCharaRow> rows;
    std::vector<std::uint16_t> sounds;
    bool confirm = false;
};

// Leaves activeFlag at the row's own default; the stage test sets that one by hand.
LikeCharaRow row(std::uint16_t slot, std::int16_t chrId, std::uint8_t maxLevel, std::int16_t stage1 = 0,
                 std::int16_t stage2 = 0) {
    LikeCharaRow r;
    r.slot = slot;
    r.chrId = chrId;
    r.maxLevel = maxLevel;
    r.stage1Flag = stage1;
    r.stage2Flag = stage2;
    return r;
}

class LikeLevels : public ::testing::Test {
protected:
    void SetUp() override {
        // Table order differs from slot order: rows are found by their slot.
        m_facts.rows = {row(3, 10, 5, 700, 701), row(0, 11, 3), row(40, 12, 5)};
        // The services are reached through a global pointer, so the fixture must take it back in
        // TearDown, before m_facts is destroyed.
        setLinkDataServices(&m_facts);
    }
    void TearDown() override { setLinkDataServices(nullptr); }
    std::uint32_t count(std::uint16_t sound) const {
        std::uint32_t n = 0;
        for (const std::uint16_t s : m_facts.sounds) {
            n += s == sound ? 1 : 0;
        }
        return n;
    }

    LikeFacts m_facts;
    LikeLvMgr m_likes;
};

TEST_F(LikeLevels, LevelsFollowThePointsUnderTheHighestLevel) {
    struct Case {
        std::uint16_t chrId;
        std::uint32_t points;
        std::uint8_t level;
        std::uint32_t toMax;
    };
    // Character 11 at 550 has passed 300 (level 2) but not 600 (level 3), and lacks 50 to its
    // highest level. Character 10 may rise to level 5, so at 299 it is still level 1 and lacks
    // 1500 - 299 = 1201.
    const Case cases[] = {
        {10, 0, 0, 1500}, {10, 99, 0, 1401}, {10, 100, 1, 1400}, {10, 299, 1, 1201},
        {10, 300, 2, 1200}, {10, 5000, 5, 0}, {11, 5000, 3, 0}, {11, 550, 2, 50},
    };
    for (const Case& c : cases) {
        m_likes.setLikePoints(c.chrId, c.points);
        EXPECT_EQ(m_likes.getLikeLevel(c.chrId), c.level) << c.chrId << " at " << c.points;
        EXPECT_EQ(m_likes.getPointsToMax(c.chrId), c.toMax) << c.chrId << " at " << c.points;
    }
    m_likes.setLikePoints(11, 42);
    EXPECT_EQ(m_likes.getSlotPoints(0), 42u) << "character 11's row serves slot 0";
    // Level 9 is held to the row's highest level 3, and the points become that level's total: 100
    // + 200 + 300 = 600.
    m_likes.setLikeLevel(11, 9);
    EXPECT_EQ(m_likes.getLikePoints(11), 600u) << "above the highest level: its points";
    m_likes.addPendingLevels(11, 1);
    EXPECT_EQ(m_likes.getPendingLikePoints(11), 0u) << "nothing at the highest level";
    m_likes.setLikeLevel(10, 1);
    m_likes.addPendingLevels(10, 2);
    EXPECT_EQ(m_likes.getPendingLikePoints(10), 500u) << "from 100 to the 600 of level 3";
    EXPECT_EQ(m_likes.getLikeLevel(99), 0) << "no row";
    EXPECT_EQ(m_likes.getMaxLikeLevel(99), 0);
}

// Character 12 has a row with highest level 5, but its slot 40 lies beyond the 32 kept. The setter
// must drop the points, the getters answer 0 as for a character without a row, and the loop checks
// that the write did not land in some other slot.
TEST_F(LikeLevels, ARowPastTheSlotsIsRefused) {
    m_likes.setLikePoints(12, 100);
    EXPECT_EQ(m_likes.getLikePoints(12), 0u);
    EXPECT_EQ(m_likes.getMaxLikeLevel(12), 0);
    for (std::uint32_t slot = 0; slot < LikeLvMgr::kSlots; ++slot) {
        EXPECT_EQ(m_likes.getSlotPoints(slot), 0u) << slot;
    }
}

TEST_F(LikeLevels, StagesFollowTheirFlags) {
    // Having stages depends on the flag numbers in the row, not on whether those flags are set: no
    // flag is set yet and character 10 already answers true.
    EXPECT_TRUE(m_likes.hasLikeStages(10));
    EXPECT_FALSE(m_likes.hasLikeStages(11));
    EXPECT_EQ(m_likes.getLikeStage(10), 0u);
    m_facts.flags.insert(701);
    EXPECT_EQ(m_likes.getLikeStage(10), 0u) << "the second stage alone is nothing";
    m_facts.flags.insert(700);
    EXPECT_EQ(m_likes.getLikeStage(10), 2u);
    m_facts.flags.erase(701);
    EXPECT_EQ(m_likes.getLikeStage(10), 1u);
    EXPECT_EQ(m_likes.findActiveCharacter(), LikeLvMgr::kNoCharacter);
    // Row 1 is character 11. The row changes after the services were installed and the manager
    // still finds it, so this lookup must not work from rows copied earlier.
    m_facts.rows[1].activeFlag = 702;
    m_facts.flags.insert(702);
    EXPECT_EQ(m_likes.findActiveCharacter(), 11);
}

TEST_F(LikeLevels, PendingPointsAreCountedOverAndEachNewLevelFlashesOnce) {
    m_likes.setPendingLikePoints(11, 50);
    // With its pending points already given, character 11 is raised to its highest level 3, which
    // holds 600 points. Those 50 can bring no new level, so openWindow adds them without showing
    // them and opens for character 10 instead.
    m_likes.setLikeLevel(11, 3);
    m_likes.setPendingLikePoints(10, 350);
    ASSERT_TRUE(m_likes.openWindow(false));
    EXPECT_EQ(m_likes.getLikePoints(11), 650u) << "at its highest level: added at once";
    EXPECT_EQ(m_likes.getPendingLikePoints(11), 0u);
    EXPECT_EQ(m_likes.window->row.chrId, 10);
    const float frame = 1.0f / 60.0f;
    // The loop ends as soon as the window leaves state 1; the limit of 30 frames turns a stuck
    // fade into a failed assertion rather than an endless test.
    for (int n = 0; n < 30 && m_likes.window->state == 1; ++n) {
        m_likes.update(frame);
    }
    ASSERT_EQ(m_likes.window->state, 2u);
    m_likes.update(frame);
    EXPECT_EQ(m_likes.getLikePoints(10), 17u) << "round(16.67) a frame";
    EXPECT_EQ(m_likes.getPendingLikePoints(10), 333u);
    std::vector<std::uint32_t> flashedAt;
    // At 17 points a frame the total passes 100 at 102 and 300 at 306, reaches 340, and the last
    // step moves only the remaining 10. That takes 20 updates after the first, well inside the
    // limit of 40.
    for (int n = 0; n < 40 && m_likes.getPendingLikePoints(10) != 0; ++n) {
        const std::uint32_t before = count(35753);
        m_likes.update(frame);
        if (count(35753) != before) {
            // Keeps the points at the moment of the sound. A level's sound must come in the very
            // frame that crosses its threshold, so the first value lies below 100 + 17.
            flashedAt.push_back(m_likes.getLikePoints(10));
        }
    }
    EXPECT_EQ(m_likes.getLikePoints(10), 350u) << "the last step moves what is left";
    ASSERT_EQ(flashedAt.size(), 2u) << "levels 1 and 2, each once";
    EXPECT_GE(flashedAt[0], 100u);
    EXPECT_LT(flashedAt[0], 117u);
    EXPECT_GE(flashedAt[1], 300u);
    EXPECT_GT(m_likes.window->pipFlash[0], 0.0f);
    // The flash of level n is kept at index n - 1, and -1 means it has not flashed. 350 points
    // stay below level 3's 600, so index 2 is untouched.
    EXPECT_EQ(m_likes.window->pipFlash[2], -1.0f);
    for (int n = 0; n < 5; ++n) {
        m_likes.update(frame);
    }
    EXPECT_EQ(m_likes.window->state, 2u) << "it waits for the confirmation";
    m_facts.confirm = true;
    m_likes.update(frame);
    m_facts.confirm = false;
    EXPECT_EQ(m_likes.window->state, 4u) << "no message window here: it fades out";
    for (int n = 0; n < 30 && m_likes.isWindowActive(); ++n) {
        m_likes.update(frame);
    }
    EXPECT_FALSE(m_likes.isWindowActive()) << "nobody else is pending";
    // Counted again after the window has closed: waiting, confirming and fading out must not
    // repeat a level's sound.
    EXPECT_EQ(count(35753), 2u);
}

// The indicator's count 12 and 11 as two digits each, around the arrows,
// and the stage icons of stage mode 2 only while the first stage is open.
TEST_F(LikeLevels, TheIndicatorDrawsTheCountDownAndTheStageChange) {
    m_facts.flags = {700};
    m_likes.showPointInfo(10, 2, 0);
    // Overwrites the count that showPointInfo filled in, so that the digits drawn are known.
    m_likes.pointInfo->count = 12;
    for (int n = 0; n < 20; ++n) {
        m_likes.update(0.02f);
    }
    m_likes.renderPointInfo();
    // The y values are compared relative to the indicator's own, which keeps this test free of
    // where the indicator is placed.
    const float y = m_likes.pointInfo->y;
    std::vector<std::vector<float>> got;
    for (const LikeFacts::Drawn& d : m_facts.drawn) {
        got.push_back({d.x, d.y - y, d.u, static_cast<float>(d.icon)});
    }
    // Digit d is cut from texel 24 x d and digits stand 16 apart: 12 gives texels 24 and 48, 11
    // gives 24 twice. Texel 635 is the arrow, drawn once between the counts and once between icons
    // 347 and 348.
    const std::vector<std::vector<float>> expected = {
        {840, 0, 352, 0},  {897, 15, 24, 0},  {913, 15, 48, 0}, {950, 15, 635, 0}, {982, 15, 24, 0},
        {998, 15, 24, 0},  {1053, 0, 0, 347}, {1106, 15, 635, 0}, {1141, 0, 0, 348},
    };
    EXPECT_EQ(got, expected);
    // Rendering asks for the flag again each time, without an update in between. The two icons and
    // the arrow between them go, leaving 9 - 3 = 6 pieces.
    m_facts.flags.clear();
    m_facts.drawn.clear();
    m_likes.renderPointInfo();
    EXPECT_EQ(m_facts.drawn.size(), 6u) << "without the first stage no stage icons";
    m_likes.hidePointInfo(true);
    m_facts.drawn.clear();
    m_likes.renderPointInfo();
    EXPECT_TRUE(m_facts.drawn.empty());
}

TEST_F(LikeLevels, TheIndicatorFadesInBelowTheMessageAndOut) {
    // Without a character there is no row, yet the indicator still opens and shows the count it
    // reads from the services.
    m_likes.showPointInfo(LikeLvMgr::kNoCharacter, 0, 1);
    EXPECT_EQ(m_likes.pointInfo->count, 7) << "work value 10";
    EXPECT_FALSE(m_likes.pointInfo->hasRow);
    for (int n = 0; n < 20; ++n) {
        m_likes.update(0.02f);
    }
    EXPECT_EQ(m_likes.pointInfo->state, 2u);
    EXPECT_FLOAT_EQ(m_likes.pointInfo->y, 818.0f);
    // With false the indicator stays active until its fade has run, which takes further updates;
    // with true, as at the end of this test, it is gone at once.
    m_likes.hidePointInfo(false);
    EXPECT_TRUE(m_likes.isPointInfoActive());
    for (int n = 0; n < 20; ++n) {
        m_likes.update(0.02f);
    }
    EXPECT_FALSE(m_likes.isPointInfoActive());
    m_likes.showPointInfo(10, 1, 0);
    EXPECT_TRUE(m_likes.pointInfo->hasRow);
    m_likes.hidePointInfo(true);
    EXPECT_FALSE(m_likes.isPointInfoActive());
}

}  // namespace
