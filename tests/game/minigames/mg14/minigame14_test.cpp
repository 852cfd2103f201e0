// The mech battle's object: state changes, the resume by the state it finds,
// the end hook that keeps the object outside RELEASE and releases every part
// once, the judge, the nearest target, the script's special ids and the
// battle step's pause and enemy AI gate.
#include <gtest/gtest.h>

#include "game/minigames/mg14/mg14_controller.h"
#include "game/minigames/minigame_manager.h"
#include "game/script/script_thread.h"
#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

using Mg14Game = Mg14Battle;

TEST_F(Mg14Game, AChangeToTheCurrentStateKeepsPhaseAndTimer) {
    m_game->stepCounter = 7;
    m_game->phaseTimer = 1.5f;
    // The fixture leaves the game in PLAY, so this asks for the state it already has. Neither step
    // nor timer may be cleared, or a repeated request would start the phase over in the middle of
    // it.
    m_game->setNextState(MG14::PLAY);
    EXPECT_EQ(m_game->stepCounter, 7);
    EXPECT_FLOAT_EQ(m_game->phaseTimer, 1.5f);
    EXPECT_FALSE(logged(2, "MG14::setNextState(PLAY)\n"));
    m_game->setNextState(MG14::GAMEOVER);
    EXPECT_EQ(m_game->stepCounter, 0);
    EXPECT_FLOAT_EQ(m_game->phaseTimer, 0.0f);
    EXPECT_TRUE(logged(2, "MG14::setNextState(GAMEOVER)\n"));
    EXPECT_STREQ(m_game->getStateName(), "GAMEOVER");
}

TEST_F(Mg14Game, TheResumeKeepsOrClearsByTheStateItFinds) {
    struct Case {
        std::int32_t state;
        std::int32_t after;
        // Just the title and the running battle keep their progress. The battle goes back to
        // PLAY_INIT, so the stage is set up again with the stage, wave and score it had. Found in
        // one of the other states here, the game loses them but stays in that state.
        bool keeps;
    } const cases[] = {
        {MG14::TITLE, MG14::TITLE, true},
        {MG14::PLAY, MG14::PLAY_INIT, true},
        {MG14::NONE, MG14::NONE, false},
        {MG14::PLAY_EVENT, MG14::PLAY_EVENT, false},
        {MG14::GAMEOVER, MG14::GAMEOVER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MG14::stateName(c.state));
        m_game->state = c.state;
        m_game->firstCounter = 2;
        m_game->secondCounter = 3;
        m_game->difficulty = MG14::kEasy;
        m_game->resultCode = 5;
        m_game->hold = true;
        m_game->totalScore = 900;
        // The running flag and the pause word are cleared in every case, whether the progress is
        // kept or not. A pause left open would otherwise belong to a battle that has to start
        // again.
        m_game->battleRunning = true;
        m_game->pause->openWord = 1;
        m_game->resume();
        EXPECT_EQ(m_game->state, c.after);
        EXPECT_EQ(m_game->firstCounter, c.keeps ? 2 : 0);
        EXPECT_EQ(m_game->secondCounter, c.keeps ? 3 : 0);
        EXPECT_EQ(m_game->difficulty, c.keeps ? MG14::kEasy : 0);
        EXPECT_EQ(m_game->resultCode, c.keeps ? 5 : 0);
        EXPECT_EQ(m_game->hold, c.keeps);
        EXPECT_EQ(m_game->totalScore, c.keeps ? 900 : 0);
        EXPECT_FALSE(m_game->battleRunning);
        EXPECT_EQ(m_game->pause->openWord, 0u);
        EXPECT_FLOAT_EQ(m_game->controller->attackBlock, 0.25f);
    }
}

TEST_F(Mg14Game, TheEndHookKeepsTheObjectOutsideReleaseAndFreesEachPartOnce) {
    player();
    enemy();
    m_game->state = MG14::PLAY;
    // The return value tells the caller whether the object may be deleted. Outside RELEASE it is
    // false: the characters go, but table and HUD stay for the resume.
    EXPECT_FALSE(m_game->release(false));
    EXPECT_EQ(m_game->chrCount, 0u) << "the characters go";
    EXPECT_EQ(m_game->player, nullptr);
    EXPECT_NE(m_game->table, nullptr) << "the table stays for the next start";
    EXPECT_NE(m_game->hud, nullptr);
    EXPECT_FALSE(logged(0, "MiniGame14::release()\n"));
    m_game->state = MG14::RELEASE;
    EXPECT_TRUE(m_game->release(false));
    EXPECT_TRUE(logged(0, "MiniGame14::release()\n"));
    // The pointers have to be null and not just freed, because the destructor goes through the
    // same release a second time.
    for (const void* part : {static_cast<const void*>(m_game->script), static_cast<const void*>(m_game->table),
                             static_cast<const void*>(m_game->controller), static_cast<const void*>(m_game->hud),
                             static_cast<const void*>(m_game->title), static_cast<const void*>(m_game->pause),
                             static_cast<const void*>(m_game->resultThread)}) {
        EXPECT_EQ(part, nullptr);
    }
    EXPECT_EQ(m_game->effectCount, 0u);
    // The deleting destructor runs the release again: nothing is left to free
    // twice (the sanitizer build sees a second delete).
    m_game.reset();
}

TEST_F(Mg14Game, TheManagerDeletesTheGameOnlyFromRelease) {
    installMiniGame14();
    MinigameMgr& games = m_app.getMinigameMgr();
    ASSERT_TRUE(games.start(114, 0));
    ASSERT_NE(games.game14, nullptr);
    MiniGame14* game = games.game14;
    game->state = MG14::PLAY;
    games.end(false);
    // The same pointer shows that the manager followed the false from the release and kept the
    // object. The next start then resumes it instead of building another.
    EXPECT_EQ(games.game14, game) << "kept across the end";
    EXPECT_FALSE(logged(2, "minigame14 end\n"));
    ASSERT_TRUE(games.start(114, 0));
    EXPECT_EQ(game->state, MG14::PLAY_INIT) << "resumed: the stage starts again";
    // From here on the local pointer may no longer be used once end has run, as the game is
    // deleted there. The manager's own pointer is checked instead.
    game->setNextState(MG14::RELEASE);
    games.end(false);
    EXPECT_EQ(games.game14, nullptr);
    EXPECT_TRUE(logged(2, "minigame14 end\n"));
    // Takes the installed entry out again, so that it does not stay registered after this test.
    setMinigameRow(114, nullptr);
}

TEST_F(Mg14Game, TheJudgeTestsTimeThenThePlayerThenTheEnemies) {
    MG14::Chr& p = player();
    MG14::Chr& a = enemy(Vector3(0, 0, 3), 0.0f, 201);
    MG14::Chr& b = enemy(Vector3(0, 0, 4), 0.0f, 202);
    struct Case {
        const char* what;
        float time;
        std::int32_t playerHp;
        bool playerDying;
        std::int32_t aHp;
        std::uint32_t aFlags;
        bool bHidden;
        bool hold;
        std::int32_t code;
        std::int32_t expected;
    } const cases[] = {
        {"an enemy stands", 30.0f, 10, false, 10, 0, false, false, 0, 0},
        {"all down: the wave is cleared", 30.0f, 10, false, 0, 0, true, false, 0, 5},
        {"time 0 comes first even with every enemy down", 0.0f, 10, false, 0, 0, true, false, 0, 4},
        {"the player down", 30.0f, 0, false, 10, 0, false, false, 0, 3},
        {"a dying player still fights", 30.0f, 0, true, 10, 0, false, false, 0, 0},
        {"the script's code", 30.0f, 10, false, 10, 0, false, false, 6, 6},
        {"held: no clear", 30.0f, 10, false, 0, 0, true, true, 0, 0},
        {"a 'T' enemy does not count", 30.0f, 10, false, 10, MG14::Chr::kNotCounted, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        m_game->remainingTime = c.time;
        p.hp = c.playerHp;
        p.dying = c.playerDying;
        a.hp = c.aHp;
        a.flags = c.aFlags;
        // The second enemy starts each case down and inactive and is raised again unless the case
        // hides it. Its character is the third one made, after the player's and the first enemy's,
        // hence index 2.
        b.hp = 0;
        m_charas[2]->setFlags(CharWork::kFlagInactive, false);
        if (!c.bHidden) {
            b.hp = 10;
            m_charas[2]->clearFlags(CharWork::kFlagInactive, false);
        }
        m_game->hold = c.hold;
        m_game->resultCode = c.code;
        EXPECT_EQ(m_game->judge(), c.expected) << c.what;
    }
    // With no enemy that counts the wave is never cleared.
    a.flags = MG14::Chr::kNotCounted;
    a.hp = 0;
    m_game->resultCode = 0;
    // The first enemy is not counted and the second is still inactive from the last case. A clear
    // needs at least one enemy that counts, or a field without any would be won in its first
    // frame.
    EXPECT_EQ(m_game->judge(), 0);
}

TEST_F(Mg14Game, TheNearestTargetWithinDistanceAndAngle) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    MG14::Chr& ahead = enemy(Vector3(0, 0, 5), 0.0f, 201);
    MG14::Chr& side = enemy(Vector3(3, 0, 1), 0.0f, 202);
    MG14::Chr& behind = enemy(Vector3(0, 0, -2), 0.0f, 203);
    (void)behind;
    struct Case {
        const char* what;
        float distance;
        // The angle is measured to either side of the facing, so 180 covers the full circle. A
        // distance of -1 sets no limit. The enemy at (3, 0, 1) is about 3.16 away at about 72
        // degrees: inside 80 but outside 30, and too far for a distance of 3.
        float angle;
        const MG14::Chr* expected;
    } const cases[] = {
        {"any distance in a narrow cone", -1.0f, 30.0f, &ahead},
        {"a wide cone takes the nearer", -1.0f, 80.0f, &side},
        {"too short for both", 3.0f, 80.0f, nullptr},
        {"behind only in a full cone", 2.5f, 180.0f, &behind},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_game->findTarget(p, c.distance, c.angle), c.expected) << c.what;
    }
    // The same side, the dead and squared distances of 999999 or more are never taken.
    ahead.hp = 0;
    // Moved to the player's side, this mech is still alive and near, so only its side can rule it
    // out.
    side.side = MG14::kPlayerSide;
    behind.hp = 0;
    EXPECT_EQ(m_game->findTarget(p, -1.0f, 180.0f), nullptr);
    ahead.hp = 1;
    // 1000 units make a squared distance of 1000000, just over the limit of 999999. Even a search
    // without a distance limit finds nothing out there.
    m_charas[1]->ObjectBase::setPosition(Vector3(0, 0, 1000));
    EXPECT_EQ(m_game->findTarget(p, -1.0f, 180.0f), nullptr);
    // Self's own spot lies at 90 degrees.
    m_charas[1]->ObjectBase::setPosition(Vector3(0, 0, 0));
    // No direction can be taken from two equal positions, so the angle counts as 90. The pair of
    // 89 and 90 also shows that the edge of the cone belongs to it.
    EXPECT_EQ(m_game->findTarget(p, -1.0f, 89.0f), nullptr);
    EXPECT_EQ(m_game->findTarget(p, -1.0f, 90.0f), &ahead);
}

TEST_F(Mg14Game, TheScriptsTargetAndPilotIds) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    MG14::Chr& e = enemy(Vector3(0, 0, 5), kPi);
    ScriptScnThread thread;
    // The thread's character decides whose target and pilot are meant, so the special ids can give
    // different mechs in different threads.
    thread.m_chrId = static_cast<std::uint16_t>(kPlayerId);
    EXPECT_EQ(m_game->mapCharId(MG14::kTargetId, &thread), kEnemyId) << "findTarget in its action's range";
    EXPECT_EQ(m_game->mapCharId(MG14::kPilotId, &thread), 11);
    EXPECT_EQ(m_game->mapCharId(0x1234, &thread), 0x1234);
    // This enemy is nearer, at 2 units instead of 5, so a search would choose it. Getting the
    // first enemy's id proves that the lock-on is asked before the search.
    MG14::Chr& other = enemy(Vector3(0, 0, 2), kPi, 201);
    p.target = &e;
    EXPECT_EQ(m_game->mapCharId(MG14::kTargetId, &thread), kEnemyId) << "the lock-on target first";
    (void)other;
    p.pilot = nullptr;
    // A mech without a pilot gives 0xFFFF, while a thread whose character is not in the battle
    // gets the special id back unchanged.
    EXPECT_EQ(m_game->mapCharId(MG14::kPilotId, &thread), 0xFFFF);
    thread.m_chrId = 999;
    EXPECT_EQ(m_game->mapCharId(MG14::kTargetId, &thread), MG14::kTargetId) << "no battle character";
    EXPECT_EQ(m_game->mapCharId(MG14::kPilotId, &thread), MG14::kPilotId);
    thread.m_chrId = static_cast<std::uint16_t>(kPlayerId);
    p.target = nullptr;
    e.hp = 0;
    other.hp = 0;
    EXPECT_EQ(m_game->mapCharId(MG14::kTargetId, &thread), MG14::kTargetId) << "no target";
}

TEST_F(Mg14Game, TheStepRunsAiOnlyForLivingEnemiesWithAnAiKind) {
    player(Vector3(0, 0, 0));
    MG14::Chr& e = enemy(Vector3(0, 0, 3));
    MG14::Chr& idle = enemy(Vector3(0, 0, 4), kPi, 201);
    // The kind of AI comes with the pilot, so taking the pilot away leaves this enemy without one.
    // It is alive and in the battle all the same, and its AI must stay unbuilt.
    idle.pilot = nullptr;
    m_game->stepField(kFrame);
    EXPECT_EQ(e.ai.state, MG14::EnemyAi::kRunning);
    EXPECT_EQ(idle.ai.state, MG14::EnemyAi::kUnbuilt) << "no AI kind";
    // Puts the AI back to unbuilt, so that the next step would show if it ran while the battle is
    // stopped.
    e.ai.reset();
    m_game->battleRunning = false;
    m_game->stepField(kFrame);
    EXPECT_EQ(e.ai.state, MG14::EnemyAi::kUnbuilt) << "the battle does not run";
    // Nothing steps while the application is paused or in NONE.
    m_game->battleRunning = true;
    m_app.m_paused = 1;
    // The phase timer serves as the sign of a step: it stands still while the application is
    // paused and grows by one frame afterwards.
    const float timer = m_game->phaseTimer;
    m_game->stepField(kFrame);
    EXPECT_FLOAT_EQ(m_game->phaseTimer, timer);
    m_app.m_paused = 0;
    m_game->stepField(kFrame);
    EXPECT_FLOAT_EQ(m_game->phaseTimer, timer + kFrame);
}

}  // namespace
