// The support swap on a real field (battle_setup_fixture.h): which fallen
// front members make room for which reserve members, where the newcomers
// stand on the Bullet ground, and what they take over: AT places, status
// windows, list places, the controlled character and the links; the banner
// shown and released, the turns going on.
#include "tests/game/battle/battle_setup_fixture.h"

#include <cmath>
#include <vector>

#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"

namespace {

using BattleTest::member;
using Zizuz::Math::Vector3;

// Step handed to each update; the default limit of 300 frames in runSwap is ten seconds of battle
// time.
constexpr float kFrame = 1.0f / 30.0f;
// Id the effect manager is asked for. It finds the banner after the first frame of the swap and
// nothing once the swap is over.
constexpr std::uint32_t kBanner = 2087;

// Adds members 3 and 4 to the party of the base fixture, which makes five. A test names which of
// them wait in reserve, puts fighters down by hand and drives phase 11 frame by frame.
class SupportSwap : public BattleTest::BattleSetup {
protected:
    // The base files come first; the status table is then written again with the two added rows,
    // and a sample effect takes the place of the banner.
    void writeFiles() override {
        BattleSetup::writeFiles();
        m_partyRows.push_back(member(3, "scout"));
        m_partyRows.push_back(member(4, "guard"));
        writeTable("t_status", m_partyRows);
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
        // Built from a pair of iterators, so zero bytes inside the effect do not cut the string
        // short.
        writeText("data/effects/battle_sys/btsupport.eff", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        BattleSetup::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so this one has to stop by
        // itself before it touches the field.
        if (HasFatalFailure()) {
            return;
        }
        for (const std::uint16_t id : {3, 4}) {
            CharWork* figure = fieldCharacter(id, static_cast<float>(id));
            ASSERT_NE(figure, nullptr);
            // Member 3 stands at x 1 and member 4 at x 2, both at z 4, so the two do not overlap.
            figure->setPosition(Vector3(-2.0f + static_cast<float>(id), 0.0f, 4.0f));
            ASSERT_TRUE(m_app.addPartyMember(id));
            m_app.getCharacterStatus(id)->hp = 100;
            m_app.getCharacterStatus(id)->maxHp = 100;
        }
    }
    // The battle of set 0 with the members listed as the reserve.
    void start(std::initializer_list<std::uint16_t> reserve) {
        CharacterList list;
        for (const std::uint16_t id : reserve) {
            (void)list.add(id);
        }
        // The reserve is named before the encounter is set up, because the setup divides the party
        // into front and reserve.
        m_app.setReserveList(list);
        encounter({0});
        m_battle->setupBattle(0, 0);
        // The sum stays five however the party is divided: reserve {4} leaves four in front,
        // reserve {3, 4} leaves three. Active index 3 therefore exists just in the first
        // arrangement.
        ASSERT_EQ(m_battle->activeParty.count() + m_battle->reserveParty.count(), 5u);
    }
    // Reads the live list. After a swap the same index gives another fighter, so tests keep the
    // pointers they need beforehand.
    BattleCharWork* front(std::uint32_t n) const { return m_battle->activeParty[n]; }
    BattleCharWork* back(std::uint32_t n) const { return m_battle->reserveParty[n]; }
    // Puts a fighter down without any attack: hp 0 and the death condition together. It returns
    // void because ASSERT_TRUE needs that.
    static void fell(BattleCharWork* c) {
        c->status.hp = 0;
        ASSERT_TRUE(c->magicWork->addCondition(COND_DEATH, false, 0, 0, 100));
    }
    // Frames of the swap until the turns go on (at most n), entered first
    // unless it runs.
    void runSwap(int n = 300) {
        // A test may have entered phase 11 itself to look at the first frame; the swap then
        // continues from there.
        if (m_battle->phase != 11) {
            m_battle->enterState(11);
        }
        // Ends as soon as the phase changes or the frames run out. The check after the loop tells
        // the two apart, since a swap that hangs is still in phase 11.
        for (int k = 0; k < n && m_battle->phase == 11; ++k) {
            ASSERT_EQ(m_battle->update(kFrame), 1);
            // Effects and screen fades are advanced by hand beside the battle, so that anything in
            // the swap that waits for them can move on.
            m_app.getEffectMgr().update(kFrame);
            // No frame is drawn here: the cross-fade's picture counts as taken.
            m_app.clearSceneCaptureRequest(KX3App::kCaptureFieldView | KX3App::kCaptureWithDepthOfField);
            m_app.updateScreenFades(kFrame);
        }
        ASSERT_EQ(m_battle->phase, 2) << "the swap ends in the turn cycle, not at step " << m_battle->phaseStep;
        EXPECT_EQ(m_battle->phaseStep, 0);
    }
    std::uint32_t bannersPlaying() {
        const KX3EffectData* data = m_app.getEffectMgr().findEffectById(kBanner);
        std::uint32_t count = 0;
        for (const EffectPlayWork& work : m_app.getEffectMgr().playWorks()) {
            // With the banner not loaded, data is null and would equal a work that has no effect;
            // the null test keeps such a work out of the count.
            count += data != nullptr && work.effect == data && work.isPlaying(false) ? 1 : 0;
        }
        return count;
    }
};

// As many pairs are made as both sides allow. When more have fallen than can be replaced, the last
// ones by active index go out, and the pairs stay in rising order.
TEST_F(SupportSwap, TheLastFallenMakeRoomForTheFirstReserveMembersThatCanFight) {
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> reserve;
        std::vector<std::uint32_t> fallen;     // active indexes down
        std::vector<std::uint32_t> asideBack;  // reserve indexes under 0x80
        std::vector<std::uint32_t> downBack;   // reserve indexes down
        // Pairs of (active index, reserve index).
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    };
    // In the fourth row three are down but reserve index 0 stands aside, so one newcomer is left:
    // the last fallen, active index 2, is paired with reserve index 1.
    const Case cases[] = {
        {"the four of the front down, one reserve: only the last", {4}, {0, 1, 2, 3}, {}, {}, {{3, 0}}},
        {"one down, two reserves: only the first comes", {3, 4}, {1}, {}, {}, {{1, 0}}},
        {"two down, two reserves: in order", {3, 4}, {0, 2}, {}, {}, {{0, 0}, {2, 1}}},
        {"a reserve member standing aside or down is passed over", {3, 4}, {0, 1, 2}, {0}, {}, {{2, 1}}},
        {"no reserve member can fight: no pair", {3, 4}, {0, 1, 2}, {}, {0, 1}, {}},
        {"nobody down: no pair", {3, 4}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.reserve);
        for (const std::uint32_t i : c.fallen) {
            fell(front(i));
        }
        for (const std::uint32_t i : c.downBack) {
            fell(back(i));
        }
        for (const std::uint32_t i : c.asideBack) {
            ASSERT_TRUE(back(i)->magicWork->addCondition(COND_PETRIFY, false, 3, 0, 100));
        }
        // Called directly, without entering phase 11: nobody has changed places yet, so front and
        // back still name the fighters the pairs should hold.
        m_battle->buildSupportSwapList();
        // Asserted rather than expected, because the loop below indexes the list up to this count.
        ASSERT_EQ(m_battle->swapList.count(), c.pairs.size());
        for (std::uint32_t k = 0; k < c.pairs.size(); ++k) {
            EXPECT_EQ(m_battle->swapList[k].outgoing, front(c.pairs[k].first)) << k;
            EXPECT_EQ(m_battle->swapList[k].incoming, back(c.pairs[k].second)) << k;
        }
        m_battle->finishBattle();
    }
    // An active member standing aside (0x80) is handed over like a fallen one.
    start({3, 4});
    ASSERT_TRUE(front(1)->magicWork->addCondition(COND_PETRIFY, false, 3, 0, 100));
    m_battle->buildSupportSwapList();
    // Two reserve members could come, but one place is free, so there is one pair.
    ASSERT_EQ(m_battle->swapList.count(), 1u);
    EXPECT_EQ(m_battle->swapList[0].outgoing, front(1));
}

TEST_F(SupportSwap, TheNewcomersStandBySideAtTheStandPointStepBackAndFaceTheCentre) {
    // Entry i beside the point: x +-floor((i + 1) / 2), the first a step
    // ahead only when three come.
    struct Offset {
        std::uint32_t i;
        std::uint32_t entries;
        float x;
        float z;
    };
    // Odd entries go to negative x, even ones to positive: entry 3 gives floor(4 / 2) = 2, so -2,
    // and entry 2 gives floor(3 / 2) = 1, so +1.
    for (const Offset& o : {Offset{0, 1, 0, 0}, Offset{0, 2, 0, 0}, Offset{1, 2, -1, 0}, Offset{0, 3, 0, -1},
                            Offset{1, 3, -1, 0}, Offset{2, 3, 1, 0}, Offset{3, 4, -2, 0}}) {
        const Vector3 v = BattleProc::supportSwapOffset(o.i, o.entries);
        EXPECT_FLOAT_EQ(v.getX(), o.x) << o.i << " of " << o.entries;
        EXPECT_FLOAT_EQ(v.getZ(), o.z) << o.i << " of " << o.entries;
    }

    start({3, 4});
    fell(front(0));
    fell(front(2));
    BattleCharWork* first = back(0);
    BattleCharWork* second = back(1);
    // The stand point the swap will find: the fallen still stand where they fell.
    Vector3 point(0.0f, 0.0f, 8.0f);
    ASSERT_TRUE(m_battle->battleMap.findFreeSpot(point));
    const Vector3 centre(m_battle->battleMap.centre.getX(), 0.0f, m_battle->battleMap.centre.getZ());
    const float facing = m_battle->battleMap.facing;
    runSwap();
    for (std::uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        BattleCharWork* c = i == 0 ? first : second;
        Vector3 offset = BattleProc::supportSwapOffset(i, 2);
        (void)rotateAroundY(offset, facing);
        // The offset is laid out for an unturned ground, so it is turned by the ground's facing
        // before it is added to the point.
        const Vector3 placed = point + offset;
        // Two units further from the centre than the place found.
        const float dx = placed.getX() - centre.getX();
        const float dz = placed.getZ() - centre.getZ();
        const float length = std::sqrt(dx * dx + dz * dz);
        // The length divides below; a place almost on the centre would give no usable direction.
        ASSERT_GT(length, 0.5f);
        const Vector3 at = c->getPosition();
        // With the centre at the origin and a place at (0, 0, 8), the length is 8 and the newcomer
        // ends at z 8 + 2 * 8 / 8 = 10.
        EXPECT_NEAR(at.getX(), placed.getX() + 2.0f * dx / length, 0.05f);
        EXPECT_NEAR(at.getZ(), placed.getZ() + 2.0f * dz / length, 0.05f);
        EXPECT_NEAR(at.getY(), 0.0f, 0.05f) << "on the ground box";
        EXPECT_NEAR(c->homePos.getX(), placed.getX(), 0.05f) << "its move target where it was put";
        // The remainder folds the difference into half a turn either way, so angles a full turn
        // apart count as equal.
        EXPECT_NEAR(std::remainder(c->facing - std::atan2(-dx, -dz), 6.2831853f), 0.0f, 0.01f) << "the centre";
        EXPECT_FLOAT_EQ(c->tint.current.getW(), 1.0f);
    }
}

TEST_F(SupportSwap, TheNewcomersTakeTheFallensPlacesWindowsAndControlAndLinkEachOtherFirst) {
    // Links are open in the story.
    m_app.setFlag(1024);
    start({3, 4});
    BattleCharWork* leader = front(0);
    BattleCharWork* other = front(2);
    BattleCharWork* standing = front(1);
    BattleCharWork* first = back(0);
    BattleCharWork* second = back(1);
    m_field->setPlayerChr(leader->getCharId());
    fell(leader);
    fell(other);
    // Links made so far are dropped, so the partners found at the end come from the swap.
    m_battle->linkMgr->releaseLinks();
    // Two different places, 40 and 70, show which newcomer inherited from which fallen member.
    m_battle->atManager->moveIcon(leader, 40, false, true);
    m_battle->atManager->moveIcon(other, 70, false, true);
    BattleStatusManager* windows = m_battle->statusManager;
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(m_battle->atManager->getDelay(leader, false), 40);
    ASSERT_NE(m_battle->atManager->findIcon(back(0), false), nullptr);
    // Kept to compare by address: the newcomer must get this very window and not another one like
    // it.
    const BattleStatusManager::StatusWindow* leaderWindow = windows->findStatusWindow(leader);
    ASSERT_NE(leaderWindow, nullptr);

    m_battle->enterState(11);
    // One frame by hand shows the start of the swap; runSwap below then finds phase 11 running and
    // finishes it.
    ASSERT_EQ(m_battle->update(kFrame), 1);
    EXPECT_NE(m_app.getEffectMgr().findEffectById(kBanner), nullptr) << "the banner is loaded";
    EXPECT_EQ(bannersPlaying(), 1u);
    for (const EffectPlayWork& work : m_app.getEffectMgr().playWorks()) {
        if (work.effect == m_app.getEffectMgr().findEffectById(kBanner) && work.isPlaying(false)) {
            const Vector3 at = KX3EffectMgr::pixelToScreen(960.0f, 216.0f);
            EXPECT_FLOAT_EQ(work.position.getX(), at.getX()) << "the banner over the top third";
            EXPECT_FLOAT_EQ(work.position.getY(), at.getY());
        }
    }
    EXPECT_EQ(m_battle->atManager->getDelay(leader, false), -1) << "the fallen leave the bar";
    // The target of the fade is checked, not the current tint, which has had one frame to change.
    EXPECT_LT(leader->tint.target.getW(), 0.01f) << "and fade out";
    runSwap();

    EXPECT_EQ(front(0), first) << "each newcomer takes the list place of the one it replaced";
    EXPECT_EQ(front(2), second);
    EXPECT_EQ(front(1), standing);
    EXPECT_EQ(back(0), leader);
    EXPECT_EQ(back(1), other);
    EXPECT_EQ(m_battle->atManager->getDelay(first, false), 40) << "and its AT place";
    EXPECT_EQ(m_battle->atManager->getDelay(second, false), 70);
    EXPECT_EQ(windows->findStatusWindow(first), leaderWindow) << "and its status window";
    EXPECT_EQ(m_field->getPlayerChrId(), first->getCharId()) << "the controlled character passes on";
    EXPECT_TRUE(leader->isParked());
    EXPECT_TRUE(other->isParked());
    EXPECT_EQ(m_battle->linkMgr->getLinkPartner(first, true), second) << "the two newcomers link first";
    // Three stand in front and two of them are linked, so the third has no partner.
    EXPECT_EQ(m_battle->linkMgr->getLinkPartner(standing, true), nullptr) << "no one is left to link with";
    for (BattleCharWork* c : {first, second}) {
        EXPECT_EQ(c->taskId, BattleCharWork::kNoTask) << "the entrance ran";
        EXPECT_EQ(c->chara->getCharFlags() & 0x220u, 0u);
    }
    // The lookup by id fails, so the effect data itself is gone, not merely stopped.
    EXPECT_EQ(m_app.getEffectMgr().findEffectById(kBanner), nullptr) << "the banner is released";
    EXPECT_EQ(m_battle->checkResult(), 1) << "the battle goes on";
}

TEST_F(SupportSwap, OneReserveForFourDownLeavesTheOthersOnTheFieldForTheNextCheck) {
    start({4});
    for (std::uint32_t i = 0; i < 4; ++i) {
        fell(front(i));
    }
    // Result 15 is given while the whole front is down and a reserve member can still fight.
    ASSERT_EQ(m_battle->checkResult(), 15);
    BattleCharWork* last = front(3);
    BattleCharWork* newcomer = back(0);
    runSwap();
    EXPECT_EQ(front(3), newcomer);
    EXPECT_EQ(back(0), last);
    // Members who were not replaced keep their place in the front list and are not parked, unlike
    // those handed over.
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(front(i)->isParked()) << i << " stays down on the field";
    }
    EXPECT_EQ(m_battle->checkResult(), 1) << "with the newcomer standing the battle goes on";
    // The reserve now holds just the fighter who fell earlier, so the answer is 3 and not 15.
    fell(newcomer);
    EXPECT_EQ(m_battle->checkResult(), 3) << "no one is left in the reserve: defeat";
}

}  // namespace

namespace {

// The swap is run to its end first, so the restoring has something to undo: the list places, the
// faded tint and the flags on the model.
TEST_F(SupportSwap, ARetryBringsTheFadedMembersBackAsTheyWere) {
    start({3, 4});
    BattleCharWork* fallen = front(1);
    fell(fallen);
    runSwap();
    ASSERT_EQ(back(0), fallen);
    EXPECT_FLOAT_EQ(fallen->tint.current.getW(), 0.0f) << "faded out";
    EXPECT_NE(fallen->chara->getCharFlags() & BattleProc::kSupportSwapModelFlags, 0u);
    m_battle->restorePartyLists();
    EXPECT_EQ(front(1), fallen) << "the lists as the battle began";
    EXPECT_FLOAT_EQ(fallen->tint.current.getW(), 1.0f) << "seen again";
    EXPECT_EQ(fallen->chara->getCharFlags() & BattleProc::kSupportSwapModelFlags, 0u);
}

}  // namespace
