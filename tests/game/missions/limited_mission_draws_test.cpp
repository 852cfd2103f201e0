// The random draws of the limited missions on a table set the test fills:
// the weighted draw and its balancing, the plan's mix of kinds, and a
// refresh's slots. Each property holds whatever the random numbers give, so
// the draws are repeated.
#include "game/missions/mission_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "tests/engine/core/recording_sink.h"

namespace {

using Limited = MissionMgr::LimitedMission;
using State = MissionMgr::LimitedMissionState;

// What the game answers the table set: works, flags, the characters' menu
// flags, levels and learned crafts.
struct Game {
    std::int32_t works[512] = {};
    std::set<std::uint32_t> flags;
    std::set<std::uint32_t> available;
    std::int32_t levels[64] = {};
    std::set<std::pair<std::uint32_t, std::uint32_t>> crafts;

    MissionMgr::WorkAccess access() {
        MissionMgr::WorkAccess a;
        a.owner = this;
        a.get = [](void* g, std::uint32_t n) { return n < 512 ? static_cast<Game*>(g)->works[n] : 0; };
        a.set = [](void* g, std::uint32_t n, std::int32_t v) {
            if (n < 512) {
                static_cast<Game*>(g)->works[n] = v;
            }
        };
        a.flag = [](void* g, std::uint32_t n) { return static_cast<Game*>(g)->flags.count(n) != 0; };
        a.menuFlags = [](void* g, std::uint32_t chr, std::uint32_t bits) {
            return (bits & 0x20000000u) != 0 && static_cast<Game*>(g)->available.count(chr) != 0;
        };
        a.level = [](void* g, std::uint32_t chr) { return chr < 64 ? static_cast<Game*>(g)->levels[chr] : 0; };
        a.craftLearned = [](void* g, std::uint32_t chr, std::uint32_t craft) {
            return static_cast<Game*>(g)->crafts.count({chr, craft}) != 0;
        };
        return a;
    }
};

Limited mission(std::int16_t id, std::int16_t kind, std::uint16_t code = 0) {
    Limited m;
    m.id = id;
    m.kind = kind;
    m.drawable = 1;
    m.code = code;
    for (std::uint16_t& count : m.counts) {
        count = 3;
    }
    return m;
}

class LimitedDraws : public ::testing::Test {
protected:
    void SetUp() override {
        m_set = std::make_unique<MissionMgr>();
        m_set->attachWorks(m_game.access());
        m_game.works[MissionMgr::kSlotLimitWork] = 10;
        // Twelve characters, each with two solo missions of its own.
        for (std::int16_t chr = 0; chr < 12; ++chr) {
            MissionMgr::CharPersonal row;
            row.chr = chr;
            row.missions[0] = static_cast<std::int16_t>(10 + 2 * chr);
            row.missions[1] = static_cast<std::int16_t>(11 + 2 * chr);
            row.enabled = 1;
            m_set->tables().addCharPersonal(row);
            m_set->tables().addLimitedMission(mission(row.missions[0], 0));
            m_set->tables().addLimitedMission(mission(row.missions[1], 0));
            m_game.available.insert(static_cast<std::uint32_t>(chr));
            m_game.levels[chr] = 10 + chr;
        }
        for (std::int16_t id = 40; id < 46; ++id) {
            m_set->tables().addLimitedMission(mission(id, 1));
        }
        for (std::int16_t id = 50; id < 54; ++id) {
            m_set->tables().addLimitedMission(mission(id, 2));
        }
        for (std::int16_t id = 60; id < 68; ++id) {
            m_set->tables().addLimitedMission(mission(id, 3, id == 60 ? 1025 : 0));
        }
        // Two groups, the first with its first mission pending.
        for (std::int16_t g = 0; g < 2; ++g) {
            MissionMgr::CharGroup group;
            group.id = g;
            group.memberCount = 3;
            for (std::int16_t n = 0; n < 3; ++n) {
                group.members[n] = static_cast<std::int16_t>(3 * g + n);
            }
            group.missions[0] = static_cast<std::int16_t>(50 + 2 * g);
            group.missions[1] = static_cast<std::int16_t>(51 + 2 * g);
            if (g == 0) {
                group.firstMission = 52;
                group.firstLevel = 1;
                group.firstFlag = 700;
            }
            m_set->tables().addCharGroup(group);
        }
        MissionMgr::ArtsPermission arts;
        arts.arts = 300;
        m_set->tables().addArtsPermission(arts);
    }
    std::uint32_t used() const {
        std::uint32_t n = 0;
        for (std::uint32_t slot = 0; slot < MissionMgr::kLimitedSlots; ++slot) {
            n += m_set->getLimitedSlot(slot).id != -1 ? 1 : 0;
        }
        return n;
    }
    std::int16_t kindOf(const State& s) const {
        const Limited* m = m_set->tables().findLimitedMission(s.id);
        return m != nullptr ? m->kind : -1;
    }

    Game m_game;
    std::unique_ptr<MissionMgr> m_set;
};

// Ids {3, 7} with adjustments -4 and 4 weigh 1 and 9: the chosen one loses
// one, then everything listed moves by the truncated midpoint of the range.
TEST_F(LimitedDraws, TheWeightedDrawBalancesWhatItPicked) {
    const std::uint16_t ids[2] = {3, 7};
    std::int8_t adjust[8] = {};
    adjust[3] = -4;
    adjust[7] = 4;
    const std::uint16_t chosen = m_set->randomChoice2(ids, 5, 2, adjust, 8, 1, -4, 4);
    ASSERT_TRUE(chosen == 3 || chosen == 7) << chosen;
    if (chosen == 7) {
        EXPECT_EQ(adjust[3], -4);
        EXPECT_EQ(adjust[7], 3) << "(-4 + 3) / 2 truncates to 0";
    } else {
        EXPECT_EQ(adjust[3], -4) << "held at the lowest";
        EXPECT_EQ(adjust[7], 4);
    }
    // Four ids drawn again and again come up about as often, the
    // adjustments held in their range.
    const std::uint16_t four[4] = {0, 1, 2, 3};
    std::int8_t weights[4] = {};
    std::uint32_t seen[4] = {};
    for (int n = 0; n < 400; ++n) {
        ++seen[m_set->randomChoice2(four, 5, 4, weights, 4, 1, -4, 4)];
        for (const std::int8_t w : weights) {
            ASSERT_GE(w, -4);
            ASSERT_LE(w, 4);
        }
    }
    for (const std::uint32_t count : seen) {
        EXPECT_GT(count, 70u);
        EXPECT_LT(count, 130u);
    }
    // Weights all below 1 give a uniform pick and change nothing; an id
    // beyond the table has no adjustment.
    std::int8_t none[2] = {-9, -9};
    const std::uint16_t low[2] = {0, 1};
    const std::uint16_t pick = m_set->randomChoice2(low, 5, 2, none, 2, 1, -4, 4);
    EXPECT_TRUE(pick == 0 || pick == 1);
    EXPECT_EQ(none[0], -9);
    EXPECT_EQ(none[1], -9);
}

TEST_F(LimitedDraws, AListOverItsSizeGivesItsFirstId) {
    ZizuzTest::RecordingSink log;
    std::uint16_t ids[512];
    for (std::uint16_t n = 0; n < 512; ++n) {
        ids[n] = static_cast<std::uint16_t>(900 + n);
    }
    EXPECT_EQ(m_set->randomChoice2(ids, 5, 512, nullptr, 0, 1, -4, 4), 900);
    EXPECT_TRUE(log.contains(6, "RandomChoice2: ListSize over!!\n"));
}

TEST_F(LimitedDraws, CharactersAreAvailableByTheirFlags) {
    m_game.flags = {29275, 29274, 907};
    EXPECT_TRUE(m_set->isMissionCharAvailable(52));
    EXPECT_FALSE(m_set->isMissionCharAvailable(53)) << "flag 907 holds it back";
    EXPECT_FALSE(m_set->isMissionCharAvailable(-1));
    EXPECT_TRUE(m_set->isMissionCharAvailable(4)) << "its menu flag bit 29";
    m_game.available.erase(4);
    EXPECT_FALSE(m_set->isMissionCharAvailable(4));
}

// With ten places and every kind: at most one group mission, 4 to 6
// general ones, solo ones from 3 (4 less the group) on and duo ones for the
// rest; with two places no group mission.
TEST_F(LimitedDraws, ThePlanKeepsAMixOfKinds) {
    for (int round = 0; round < 50; ++round) {
        std::int32_t planned[4] = {};
        m_set->planLimitedDraw(planned);
        EXPECT_EQ(planned[2], 1) << "a group with its first mission pending";
        EXPECT_GE(planned[3], 4);
        EXPECT_LE(planned[3], 6);
        EXPECT_GE(planned[0], 3);
        EXPECT_EQ(planned[0] + planned[1] + planned[2] + planned[3], 10);
    }
    m_game.works[MissionMgr::kSlotLimitWork] = 2;
    std::int32_t planned[4] = {};
    m_set->planLimitedDraw(planned);
    EXPECT_EQ(planned[2], 0);
    EXPECT_EQ(planned[0] + planned[1] + planned[2] + planned[3], 2);
    // A kind whose header flag is clear is not enabled.
    m_set->tables().setLimitedKindFlag(2, 701);
    EXPECT_FALSE(m_set->tables().isLimitedKindEnabled(2));
    m_game.flags.insert(701);
    EXPECT_TRUE(m_set->tables().isLimitedKindEnabled(2));
    m_set->tables().setLimitedKindFlag(2, -1);
    EXPECT_FALSE(m_set->tables().isLimitedKindEnabled(2));
}

// A refresh fills every place with a mission of its kind's rules: a solo
// mission of the character's own list, a duo of two different characters
// whose pair holds no other mission in progress, a group on the board once,
// a general arts mission with a permitted arts; the first filled slot has
// the highest creation number.
TEST_F(LimitedDraws, ARefreshFillsEveryPlaceByItsKindsRules) {
    for (int round = 0; round < 20; ++round) {
        m_set->refreshLimitedMissions(true, false);
        ASSERT_EQ(used(), 10u) << round;
        std::set<std::int16_t> groups;
        std::set<std::pair<std::int32_t, std::int16_t>> pairMissions;
        std::set<std::uint16_t> orders;
        std::uint16_t previousOrder = 0xFFFF;
        for (std::uint32_t slot = 0; slot < MissionMgr::kLimitedSlots; ++slot) {
            const State s = m_set->getLimitedSlot(slot);
            EXPECT_EQ(s.state, 1);
            EXPECT_NE(s.flags & 0x1, 0);
            EXPECT_LT(s.level, 5);
            EXPECT_LT(s.createOrder, previousOrder) << "the first filled slot numbered highest";
            previousOrder = s.createOrder;
            orders.insert(s.createOrder);
            switch (kindOf(s)) {
            case 0:
                EXPECT_TRUE(s.id == 10 + 2 * s.chr1 || s.id == 11 + 2 * s.chr1) << s.id << " of " << s.chr1;
                break;
            case 1:
                EXPECT_NE(s.chr1, s.chr2);
                EXPECT_NE(s.chr2, -1);
                EXPECT_TRUE(pairMissions.insert({std::min(s.chr1, s.chr2) * 100 + std::max(s.chr1, s.chr2), s.id}).second)
                    << "a pair holds a mission once";
                break;
            case 2:
                EXPECT_TRUE(groups.insert(s.group).second) << "a group once";
                if (s.group == 0) {
                    EXPECT_EQ(s.id, 52) << "its pending first mission";
                    EXPECT_EQ(s.level, 1);
                    EXPECT_NE(s.flags & 0x2, 0);
                }
                break;
            case 3:
                if (s.id == 60) {
                    EXPECT_EQ(s.arts, 300);
                }
                break;
            default: ADD_FAILURE() << "slot " << slot << " has no mission of a kind";
            }
        }
        EXPECT_EQ(orders.size(), 10u);
        EXPECT_EQ(*orders.rbegin(), 10) << "renumbered from 1";
    }
}

// The limit counts every used slot, also one above it: with the limit 3
// and slots 0 and 5 in use only slot 1 is filled.
TEST_F(LimitedDraws, AUsedSlotAboveTheLimitCounts) {
    m_game.works[MissionMgr::kSlotLimitWork] = 10;
    State s;
    s.id = 61;
    s.state = 1;
    m_set->setLimitedSlot(0, s);
    m_set->setLimitedSlot(5, s);
    m_game.works[MissionMgr::kSlotLimitWork] = 3;
    m_set->refreshLimitedMissions(false, false);
    EXPECT_NE(m_set->getLimitedSlot(1).id, -1);
    EXPECT_EQ(m_set->getLimitedSlot(2).id, -1);
    EXPECT_EQ(used(), 3u);
}

// A duo never pairs a character with itself, and a pair never gets the
// mission it already holds in progress; with only two characters and one
// duo mission the second duo draw finds nothing.
TEST_F(LimitedDraws, ADuoPairHoldsOneMissionAtATime) {
    auto set = std::make_unique<MissionMgr>();
    set->attachWorks(m_game.access());
    m_game.works[MissionMgr::kSlotLimitWork] = 2;
    for (std::int16_t chr = 0; chr < 2; ++chr) {
        MissionMgr::CharPersonal row;
        row.chr = chr;
        row.enabled = 1;
        set->tables().addCharPersonal(row);
    }
    set->tables().addLimitedMission(mission(40, 1));
    set->refreshLimitedMissions(true, false);
    const State first = set->getLimitedSlot(0);
    EXPECT_EQ(first.id, 40);
    EXPECT_NE(first.chr1, first.chr2);
    EXPECT_EQ(set->getLimitedSlot(1).id, -1) << "the pair already holds the only duo mission";
}

}  // namespace
