// The battle's statistics counters with their achievements, the party's pinch
// with its hysteresis, and the battle music switching to the pinch music and
// back on the real sound layer in lock step.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/tables/sound_tables.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Each case starts one count below a point of interest, counts once, and compares both the counter
// and the whole set of reported trophies, so a trophy too many fails as well as a missing one.
TEST(BattleRecords, CountersStopAt999999AndUnlockAtTheirThresholds) {
    struct Case {
        std::uint32_t index;
        std::uint32_t before;
        std::uint32_t after;
        std::set<std::uint32_t> trophies;
    };
    // Thresholds are reached or passed, not matched: counter 1 at 500 reports 18 and 19 together.
    // A counter already at 999999 stays there but still reports its trophy, and one beyond the
    // limit, 1000000, is left as it is and not pulled down.
    const Case cases[] = {
        {1, 98, 99, {}},           {1, 99, 100, {18}},      {1, 499, 500, {18, 19}}, {1, 1499, 1500, {18, 19, 20}},
        {10, 99, 100, {22}},       {11, 799, 800, {25}},    {12, 499, 500, {27}},    {13, 99, 100, {28}},
        {14, 49, 50, {29}},        {15, 99, 100, {30}},     {17, 99, 100, {31}},     {18, 49, 50, {33}},
        {19, 99, 100, {32}},       {20, 99, 100, {34}},     {16, 99, 100, {}},       {21, 5000, 5001, {}},
        {19, 999999, 999999, {32}}, {0, 1000000, 1000000, {}},
    };
    for (const Case& c : cases) {
        // The store and the app are made anew for each case, as a trophy reported in one case
        // would otherwise show up in the next.
        GameAppTest::StoreFixture store;
        KX3App app;
        BattleProc battle(nullptr);
        battle.battleRecords[c.index] = c.before;
        battle.countBattleRecord(c.index);
        EXPECT_EQ(battle.getBattleRecord(c.index), c.after) << c.index << " from " << c.before;
        std::set<std::uint32_t> unlocked;
        for (std::uint32_t n = 0; n < KX3App::kTrophyCount; ++n) {
            if (app.isTrophyReported(n)) {
                unlocked.insert(n);
            }
        }
        EXPECT_EQ(unlocked, c.trophies) << c.index << " from " << c.before;
    }
    BattleProc battle(nullptr);
    battle.battleRecords[5] = 7;
    // Valid indexes run from 0 to 23. 24 is the first one past them and 0xFFFFFFFF is -1 as
    // unsigned, and reading an index outside the range gives 0.
    battle.countBattleRecord(24);
    battle.countBattleRecord(0xFFFFFFFFu);
    EXPECT_EQ(battle.getBattleRecord(24), 0u);
    EXPECT_EQ(battle.getBattleRecord(5), 7u) << "an index of 24 or more changes nothing";
}

// The wins needed for a reward depend on the stage: ten at stage 3, five at stage 4 and one from
// stage 5 on. Reaching the number sets flag 29270 and puts work 90 back to 0, so the next cycle
// starts from nothing.
TEST(BattleRecords, BattlesWonAdvanceTheRewardCycle) {
    struct Case {
        std::int32_t stage;  // work value 124
        int wins;
        bool rewarded;
        std::int32_t count;  // work value 90 afterwards
    };
    // Nine wins at stage 0 and four at stage 4 stop one short of the reward and leave the count
    // standing, which shows that it is kept between battles in the work value.
    const Case cases[] = {{0, 9, false, 9}, {3, 10, true, 0}, {4, 4, false, 4},
                          {4, 5, true, 0},  {5, 1, true, 0},  {9, 1, true, 0}};
    for (const Case& c : cases) {
        KX3App app;
        app.setWork(124, c.stage);
        BattleProc battle(nullptr);
        // The wins are counted one at a time because the reward is checked at each count.
        for (int n = 0; n < c.wins; ++n) {
            battle.countBattleRecord(1);
        }
        EXPECT_EQ(app.checkFlag(29270), c.rewarded) << c.stage << " after " << c.wins;
        EXPECT_EQ(app.getWork(90), c.count) << c.stage << " after " << c.wins;
    }
    KX3App app;
    BattleProc battle(nullptr);
    battle.countBattleRecord(2);
    EXPECT_EQ(app.getWork(90), 0) << "only counter 1 counts towards the reward";
}

// A front party of three and an enemy, their HP set by a case.
class BattlePinch : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        for (std::uint16_t id = 1; id <= 3; ++id) {
            BattleCharWork* member = fighter(id, 10, false, false);
            // Only these three go into activeParty. The enemy made below stays out of it.
            ASSERT_TRUE(m_battle.activeParty.append(member));
            m_members.push_back(member);
        }
        m_enemy = fighter(9, 10, true, false);
        // The results object belongs to the fixture and the battle only points to it, so TearDown
        // clears the pointer before the base takes the battle down.
        m_battle.resultManager = &m_results;
    }
    void TearDown() override {
        m_battle.resultManager = nullptr;
        AtBarFixture::TearDown();
    }
    // Takes one value for each member, in the order they joined. It writes the HP only and adds no
    // condition, so down in these cases means 0 HP.
    void setHp(std::vector<std::int32_t> hp) {
        for (std::size_t n = 0; n < m_members.size(); ++n) {
            m_members[n]->status.hp = hp[n];
        }
    }
    bool inPinch() const { return (m_battle.battleFlags & BattleProc::kPinch) != 0; }

    std::vector<BattleCharWork*> m_members;
    BattleCharWork* m_enemy = nullptr;
    BattleResultManager m_results;
};

// The steps run on the same battle and each starts from the pinch state of the one before, so
// their order matters. A pinch begins at low limits but ends only at higher ones, which keeps it
// from flickering when the HP hovers around one value.
TEST_F(BattlePinch, EnteringAndLeavingWithHysteresis) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> hp;  // of a maximum of 100
        bool pinch;
    };
    // With a summed maximum of 300, 0/50/100 is 50% and keeps a pinch, while 0/100/100 is about
    // 67% and ends it. The values 21/21/15 come to 57, or 19%, and start one although two members
    // are above 20%. The values 25/25/25 do not, as neither rule is met.
    const Case steps[] = {
        {"one member low, nobody down", {15, 50, 100}, false},
        {"two of three down", {0, 0, 100}, true},
        {"one down, one at 50%: the summed HP still at or below 60%", {0, 50, 100}, true},
        {"one down, the sum above 60%", {0, 100, 100}, false},
        {"all three at or below 20%", {10, 10, 10}, true},
        {"two healed only to 50%", {50, 50, 10}, true},
        {"two healed above 60%, nobody down", {100, 100, 10}, false},
        {"each above 20%", {25, 25, 25}, false},
        {"the summed HP at or below 20% of the summed maximum", {21, 21, 15}, true},
        {"all healed above 60%", {70, 70, 70}, false},
    };
    for (const Case& c : steps) {
        setHp(c.hp);
        m_battle.updatePinch();
        EXPECT_EQ(inPinch(), c.pinch) << c.what;
    }
}

TEST_F(BattlePinch, TheBonusOfKindSevenIsCountedOnceOutsideAPinch) {
    setHp({100, 100, 100});
    m_battle.updatePinch();
    // The second update finds the bonus already held, so the progress stays at 1.
    m_battle.updatePinch();
    const BattleResultTacticalBonus::BonusRecord* bonus = m_results.tacticalBonusPanel->getBonus(7);
    EXPECT_EQ(bonus->progress, 1) << "counted once while held";
    EXPECT_EQ(bonus->held, 1);
    EXPECT_EQ(bonus->awards, 0) << "counted without being awarded";
    // Clearing the held mark is what lets the bonus count again: once the party is healed, the
    // next update takes the progress from 1 to 2.
    setHp({0, 0, 100});
    m_battle.updatePinch();
    EXPECT_EQ(bonus->held, 0) << "a pinch clears the held mark";
    setHp({100, 100, 100});
    m_battle.updatePinch();
    EXPECT_EQ(bonus->progress, 2);
}

// The sound layer with a playback position the test sets.
class PositionSound : public FSound {
public:
    // The answer is the same whatever is asked for, so a test decides by hand whether the music
    // seems to move on.
    std::uint32_t getBgmPosition(std::uint32_t) override { return position; }
    std::uint32_t position = 0;
};

class BattleMusic : public BattlePinch {
protected:
    // The table rows and the sound files are written before the table and the sound layer that use
    // them are set up. The battle then starts with normal music 40, pinch music 41 and bgmState 1,
    // which stands for the normal music; 2 stands for the pinch music.
    void SetUp() override {
        BattlePinch::SetUp();
        soundMixSettings().reset();
        writeRows("t_bgm", {TableTest::row("bgm", {{"id", N{40}}, {"fileName", S("battle")}, {"volumeScale", 1.0}}),
                            TableTest::row("bgm", {{"id", N{41}}, {"fileName", S("pinch")}, {"volumeScale", 1.0}})});
        for (const char* name : {"battle", "pinch"}) {
            const std::string path = std::string("data/bgm/wav/") + name + ".wav";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            SoundTool::WavSpec spec;
            spec.channels = 2;
            spec.rate = 48000;
            spec.samples = SoundTool::tone(220.0, 48000, 4800, 2, 0.3);
            ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
        }
        m_app.getTables().bgm = new BgmTable();
        // In lock step the commands wait in the queue until the test advances the sound layer, so
        // played() can read them first. It has to be chosen before init.
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        m_app.getLogConsole().forwardTo(&m_log);
        m_battle.normalBgm = 40;
        m_battle.pinchBgm = 41;
        m_battle.bgmState = 1;
        setHp({100, 100, 100});
        // The enemy needs HP as well, since a battle that is already won switches no music.
        m_enemy->status.hp = 100;
    }
    void TearDown() override {
        // The app lets go of the sound layer before it is terminated, so nothing reaches it
        // through the app afterwards.
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().destroy();
        soundMixSettings().reset();
        BattlePinch::TearDown();
    }
    struct Played {
        std::string name;  // "" none
        double start = 0.0;
        double fadeIn = 0.0;
    };
    // The last play command queued since the last look.
    Played played() {
        // Keeps the last of several play commands and returns an empty name when there was none.
        // The start position comes from value 0 and the fade-in from value 3.
        Played last;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlayBgm)) {
            last = {command.name, command.values[0], command.values[3]};
        }
        // Advancing one frame takes the commands off the queue, so the next look sees only what
        // was queued after this one. A test calls played() even for a result it does not need, to
        // clear the queue.
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return last;
    }
    PositionSound m_sound;
};

// updateBgmState returns 2 for a switch to the pinch music, 1 for one back to the normal music and
// 0 for none. A pinch alone is not enough to switch; the call also has to carry a request.
TEST_F(BattleMusic, APinchBringsThePinchMusicAndAHealTheNormalMusicBackWhereItWas) {
    EXPECT_EQ(m_battle.updateBgmState(true, false), 0) << "no pinch";
    setHp({0, 0, 100});
    EXPECT_EQ(m_battle.updateBgmState(false, false), 0) << "a pinch without a request";
    m_sound.position = 4321;
    // With the second argument set the call only tells what it would do: it returns 2, but the
    // state stays 1 and nothing is queued.
    EXPECT_EQ(m_battle.updateBgmState(true, true), 2) << "the test alone";
    EXPECT_EQ(m_battle.bgmState, 1);
    EXPECT_EQ(played().name, "");
    EXPECT_EQ(m_battle.updateBgmState(true, false), 2);
    EXPECT_EQ(m_battle.bgmState, 2);
    const Played pinch = played();
    EXPECT_EQ(pinch.name, "data/bgm/wav/pinch.wav");
    EXPECT_EQ(pinch.start, 0.0) << "from the start";
    EXPECT_EQ(pinch.fadeIn, 0.0) << "without a fade";
    // The position of the normal music is noted at the switch, because the pinch music then moves
    // the playback position on.
    EXPECT_EQ(m_battle.savedBgmPosition, 4321);
    EXPECT_TRUE(logged(0, "BGM:PINCH"));
    // Armed: the next switch waits for 21 changes of the playback position.
    setHp({100, 100, 100});
    for (int n = 1; n <= 20; ++n) {
        // The positions 101 to 120 each differ from the one before, which makes 20 changes. The
        // repeated call in each round sees the same position and adds none.
        m_sound.position = 100 + n;
        m_battle.hpRaised = 1;
        ASSERT_EQ(m_battle.updateBgmState(false, false), 0) << n << " changes";
        m_sound.position = 100 + n;
        ASSERT_EQ(m_battle.updateBgmState(false, false), 0) << "an unchanged position counts nothing";
    }
    EXPECT_EQ(m_battle.bgmChangeCount, 20);
    // This is the 21st change, so the wait is over and this update switches back.
    m_sound.position = 999;
    m_battle.hpRaised = 1;
    EXPECT_EQ(m_battle.updateBgmState(false, false), 1);
    EXPECT_TRUE(logged(0, "BGM:CHECK_A"));
    EXPECT_TRUE(logged(0, "BGM:NORMAL"));
    EXPECT_EQ(m_battle.bgmState, 1);
    const auto normal = played();
    EXPECT_EQ(normal.name, "data/bgm/wav/battle.wav");
    // The start is the saved 4321 and not the current 999, which belongs to the pinch music.
    EXPECT_EQ(normal.start, 4321.0) << "resumed where it was";
    EXPECT_FLOAT_EQ(static_cast<float>(normal.fadeIn), 0.5f);
}

TEST_F(BattleMusic, WithoutMusicTheCheckWaits10001Updates) {
    setHp({0, 0, 100});
    ASSERT_EQ(m_battle.updateBgmState(true, false), 2);
    (void)played();
    // A position that stays at 0 gives no changes to count, so the wait would never end by them.
    // The updates themselves are counted instead: 10000 calls return 0 and the next one switches.
    m_sound.position = 0;
    setHp({100, 100, 100});
    for (int n = 1; n < 10001; ++n) {
        m_battle.hpRaised = 1;
        ASSERT_EQ(m_battle.updateBgmState(false, false), 0) << n;
    }
    m_battle.hpRaised = 1;
    EXPECT_EQ(m_battle.updateBgmState(true, false), 1);
    EXPECT_TRUE(logged(0, "BGM:CHECK_B"));
    EXPECT_EQ(m_battle.bgmState, 1);
    // The way back was silent only because this call carried a request. The same switch without
    // one queues the normal music, as the test before shows.
    EXPECT_EQ(played().name, "") << "a call with the request switches back without playing";
}

TEST_F(BattleMusic, NoSwitchWhenTheBattleIsOverOrTheMusicIsKept) {
    setHp({0, 0, 100});
    m_enemy->status.hp = 0;
    // The enemy gets both 0 HP and the down condition, so the battle counts as won although the
    // party is in a pinch.
    m_enemy->magicWork->addCondition(COND_DEATH, false, 0, 0, 100);
    EXPECT_EQ(m_battle.updateBgmState(true, false), 0) << "the battle is won";
    EXPECT_EQ(m_battle.pinchCheckRequest, 0) << "the request is used up";
    m_enemy->magicWork->cureCondition(COND_DEATH, false);
    m_enemy->status.hp = 100;
    for (std::uint32_t keep : {BattleProc::kKeepMusic, BattleProc::kKeepMusicToo}) {
        // The plain assignment also clears the pinch bit, so finding it set afterwards proves that
        // this very call worked the pinch out again.
        m_battle.battleFlags = keep;
        EXPECT_EQ(m_battle.updateBgmState(true, false), 0) << keep;
        EXPECT_NE(m_battle.battleFlags & BattleProc::kPinch, 0u) << "the pinch is still followed";
    }
    // The second round's assignment had already dropped kKeepMusic, so with this bit gone nothing
    // holds the music any more, while the pinch bit stays.
    m_battle.battleFlags &= ~BattleProc::kKeepMusicToo;
    // This call brings no request of its own, so the switch comes from the one made while the
    // music was kept. Such a request waits, unlike one made when the battle is over, which is used
    // up.
    EXPECT_EQ(m_battle.updateBgmState(false, false), 2) << "the kept request";
    EXPECT_EQ(played().name, "data/bgm/wav/pinch.wav");
}

}  // namespace
