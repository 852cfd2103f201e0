// Deferred hits: recorded by the rules, stepped through the fade back in,
// the analysis of analysed enemies in the target window and the apply step;
// the reset to idle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/tables/sound_tables.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

// The hit list is stepped by hand here: record() queues one hit and puts the battle at stage 3
// with m_actor as requester, and run() then calls hasQuickDisplayWork until it returns false. The
// view and the target window are real objects attached to the battle by pointer, so the tests can
// read the camera targets and the panel state directly.
class DeferredHits : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        m_battle.phase = 4;
        m_battle.view = &m_view;
        m_battle.targetInfo = &m_info;
        m_actor = fighter(1);
        m_actor->status.str = 60;
        m_target = fighter(100, 10, true);
        // Full at 1000, so any later value below 1000 proves that damage was applied, and exactly
        // 1000 that none was.
        m_target->status.hp = m_target->status.maxHp = 1000;
        m_attack.id = 5;
        m_attack.category = 23;
        m_attack.flags = 0x80;  // a sure hit
        m_attack.effects[0].type = 1;
        m_attack.effects[0].values[0] = 100;
    }
    void TearDown() override {
        // The view and the window are members of this class and are destroyed before the members
        // of the base class, so the battle must not go on pointing at them.
        m_battle.view = nullptr;
        m_battle.targetInfo = nullptr;
        AtBarFixture::TearDown();
    }
    // Records one hit of the action and starts the step at the fade.
    void record(const MagicData& action, BattleCharWork* actor = nullptr, BattleCharWork* target = nullptr) {
        // A null actor or target stands for the fixture's own. The third argument is a fixed
        // damage, the fifth and sixth are the two damage parameters, and a 1 in the last makes a
        // record that only ends the action.
        m_battle.addDeferredHit(actor != nullptr ? actor : m_actor, target != nullptr ? target : m_target, 0, &action,
                                100, 0, 0, 0);
        // The requester is m_actor even when another actor was passed in, because run() steps with
        // m_actor and the battle reports no work to anyone else.
        m_battle.quickRequester = m_actor;
        m_battle.quickStage = 3;
    }
    // Steps until the step ends; the steps it took.
    int run(int limit = 400) {
        // hasQuickDisplayWork both advances the step and tells whether it goes on. The final call
        // that returns false is not counted, so an ordinary hit gives 2. A step that never ends
        // gives the limit instead of hanging the test.
        int steps = 0;
        while (steps < limit && m_battle.hasQuickDisplayWork(m_actor, true)) {
            // The window needs its own time: without this update it would never finish showing an
            // enemy and the step would wait for it until the limit.
            m_info.update(1.0f / 30.0f);
            ++steps;
        }
        return steps;
    }

    BattleView m_view{&m_battle};
    BattleTargetInfo m_info;
    BattleCharWork* m_actor = nullptr;
    BattleCharWork* m_target = nullptr;
    MagicData m_attack;
};

// The stages go 3, 5, 4 and then idle, one change per call: the first call turns the camera, the
// second passes the analysis by, and the third applies the damage and returns false.
TEST_F(DeferredHits, AnOrdinaryHitGoesFromTheFadeStraightToItsDamage) {
    record(m_attack);
    // A call for another character must leave the stage as it is, or the next line would not find
    // the step at its start.
    EXPECT_FALSE(m_battle.hasQuickDisplayWork(m_target, true)) << "only the recorded actor steps";
    EXPECT_TRUE(m_battle.hasQuickDisplayWork(m_actor, true));
    EXPECT_EQ(m_battle.quickStage, 5);
    EXPECT_EQ(m_view.mode, 12);
    ASSERT_EQ(m_view.lookCount, 1u);
    EXPECT_EQ(m_view.lookTargets[0].character, m_target) << "the camera turns to the targets";
    EXPECT_TRUE(m_battle.hasQuickDisplayWork(m_actor, true));
    EXPECT_EQ(m_battle.quickStage, 4) << "no analysis effect: the panel is not asked";
    EXPECT_FALSE(m_info.isShowing());
    // The call that applies the hits is also the one that reports the end, so the damage is in
    // place as soon as false comes back.
    EXPECT_FALSE(m_battle.hasQuickDisplayWork(m_actor, true));
    EXPECT_LT(m_target->status.hp, 1000);
    // The end of the step leaves nothing behind: the list is empty, nobody is the requester and
    // the delay is back at -1, which lets a new action be recorded at once.
    EXPECT_EQ(m_battle.queuedHits.count(), 0u);
    EXPECT_EQ(m_battle.quickRequester, nullptr);
    EXPECT_EQ(m_battle.quickDelay, -1.0f);
}

TEST_F(DeferredHits, AnAnalysedEnemyIsShownBeforeTheDamageUnlessAutomatic) {
    MagicData analyse;
    analyse.id = 6;
    // Effect type 203 makes the step stop at the target window; the plain attack of the fixture
    // has type 1 and passes it by.
    analyse.effects[0].type = 203;
    record(analyse);
    const int steps = run();
    // Each step advances the window by 1/30 second, so more than 30 steps means that the enemy
    // stayed on show for over a second.
    EXPECT_GT(steps, 30) << "the window showed the enemy for its time";
    EXPECT_EQ(m_battle.quickStage, 0);

    m_battle.autoMode = 1;
    record(analyse);
    // Near the 2 steps of an ordinary hit, far from the 30 and more of the analysis above.
    EXPECT_LT(run(), 4) << "automatic mode skips the analysis";
}

TEST_F(DeferredHits, HitsWithoutActorAreSkippedAndRecordsKeepTheirOwnCopies) {
    MagicData named;
    named.id = 7;
    (void)named.name.assign("Blade");
    record(named);
    // This hit has no actor and is handed over between two that have one; the run must get past it
    // for the fixed blow after it to land.
    m_battle.addDeferredHit(nullptr, m_target, 0, &m_attack, 0, 0, 0, 0);
    (void)named.name.assign("Changed");
    // The name was changed after recording, so the old one can only come from a copy held by the
    // record.
    EXPECT_STREQ(m_battle.queuedHits[0].action.name.c_str(), "Blade");
    // A large fixed blow fells the target.
    m_battle.addDeferredHit(m_actor, m_target, 200, &m_attack, 0, 0, 0, 0);
    // Set after recording but before the run, since damage is taken only in the apply step. The
    // fixed blow of 200 is more than the 150 left, and the result stops at 0.
    m_target->status.hp = 150;
    (void)run();
    EXPECT_EQ(m_target->status.hp, 0);
    EXPECT_NE(m_target->workFlags & 0x40u, 0u) << "the target that fell keeps its mark";

    // Kind 31 and giant-robot battles drop both damage parameters; the
    // fighters of models 2920 to 2964 record nothing.
    MagicData noDamage;
    noDamage.category = 31;
    m_battle.addDeferredHit(m_actor, m_target, 0, &noDamage, 5, 6, 0, 0);
    // The run above emptied the list, so this record has index 0. It was given 5 and 6, and
    // category 31 turned the 5 into 0.
    EXPECT_EQ(m_battle.queuedHits[0].damageParamA, 0);
    m_battle.isVardan = 1;
    m_battle.addDeferredHit(m_actor, m_target, 0, &m_attack, 5, 6, 0, 0);
    EXPECT_EQ(m_battle.queuedHits[1].damageParamB, 0);
    BattleCharWork* figure = fighter(2930);
    m_battle.addDeferredHit(figure, m_target, 0, &m_attack, 5, 6, 0, 0);
    // Still the two records made just before: the hit of model 2930 was not added.
    EXPECT_EQ(m_battle.queuedHits.count(), 2u);
    // Only the stage goes back to idle. Whoever resets in the middle of an action still has the
    // old hits in the list.
    m_battle.resetQuickDisplay();
    EXPECT_EQ(m_battle.quickStage, 0);
    EXPECT_EQ(m_battle.queuedHits.count(), 2u) << "the reset keeps the list";
}

TEST_F(DeferredHits, TheQuickResolutionHandsOnTheReactionsKnockValuesAndTheReflectedFlag) {
    m_battle.quickDamage(m_actor, m_target, 0, m_attack, 2.0f, 0.25f, true);
    ASSERT_EQ(m_battle.queuedHits.count(), 1u);
    EXPECT_EQ(m_battle.queuedHits[0].knockBack, 2.0f);
    EXPECT_EQ(m_battle.queuedHits[0].knockLift, 0.25f);
    EXPECT_EQ(m_battle.queuedHits[0].reflected, 1);
    // quickDamage only records the hit. The requester and the stage are set by hand, as record()
    // does, to get it applied.
    m_battle.quickRequester = m_actor;
    m_battle.quickStage = 3;
    (void)run();
    EXPECT_EQ(m_target->status.hp, 1000) << "share 0 only reacts";
    // The second knock value ends up as the damping of the push, unchanged.
    EXPECT_EQ(m_target->pushDamping, 0.25f) << "pushed away with the hit's knock values";
    EXPECT_GT(Zizuz::Math::length(m_target->pushVelocity), 1.0f);
}

// The apply step on the real sound layer in lock step: sound 35824 when a
// recorded hit's calculation marks its target, each time it does; with no
// mark, none, and the camera lets the targets go.
class DeferredHitSound : public DeferredHits {
protected:
    void SetUp() override {
        DeferredHits::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the sound setup would go on with a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        soundMixSettings().reset();
        using N = std::int64_t;
        // The row must be written before the SeTable is built below. Its fileName leads to the WAV
        // file written next, so the two names have to agree.
        writeRows("t_se", {TableTest::row("se", {{"id", N{35824}},
                                                 {"label", std::string("fell")},
                                                 {"fileName", std::string("se35824")},
                                                 {"flags", N{0}},
                                                 {"volumeScale", 1.0},
                                                 {"defaultValue", 0.0},
                                                 {"value", N{0}},
                                                 {"timeValue", N{0}},
                                                 {"distance", 15.0}})});
        const std::string path = "data/se/wav/se35824.wav";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        // 4800 samples at 48000 per second make a tone of a tenth of a second.
        spec.samples = SoundTool::tone(880.0, 48000, 4800, 1, 0.3);
        ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
        m_app.getTables().se = new SeTable(0);
        // Lock step is chosen before init, so sound time moves only when played() advances it and
        // the queued commands can be read first.
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
    }
    void TearDown() override {
        // Taken down in the reverse order: the app lets go of the sound manager before it is
        // terminated, and the table is deleted after that.
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        delete m_app.getTables().se;
        m_app.getTables().se = nullptr;
        soundMixSettings().reset();
        DeferredHits::TearDown();
    }
    // The sounds effects queued since the last look.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlaySe)) {
            names.push_back(command.name);
        }
        // Advances one frame after reading, so that the next look does not report the same
        // commands again.
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return names;
    }
    FSound m_sound;
};

TEST_F(DeferredHitSound, EveryMarkedTargetSoundsAndNoneLetsTheCameraGo) {
    record(m_attack);
    (void)run();
    EXPECT_LT(m_target->status.hp, 1000);
    std::vector<std::string> sounds = played();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("se35824"), std::string::npos) << sounds[0];
    EXPECT_EQ(m_view.lookCount, 1u) << "the target stays in view";

    // The target still carries the mark of the first hit: the second sounds too.
    ASSERT_NE(m_target->workFlags & 0x40u, 0u);
    record(m_attack);
    (void)run();
    sounds = played();
    // One sound for the second hit alone: the first was consumed by the earlier look.
    EXPECT_EQ(sounds.size(), 1u);

    // A record that only ends the actor's action marks nobody.
    m_battle.addDeferredHit(m_actor, m_target, 0, &m_attack, 0, 0, 0, 1);
    // This record was added without record(), so the requester and the stage must be set here or
    // nothing would be stepped.
    m_battle.quickRequester = m_actor;
    m_battle.quickStage = 3;
    (void)run();
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(m_view.lookCount, 0u) << "the camera lets the targets go";
    EXPECT_NE(m_target->workFlags & 0x40u, 0u) << "the target keeps its mark";
}

}  // namespace
