// The stage shooter's game object: the reticle and digit sprites, the
// step's early returns (global pause, the result and event frames, the
// frozen and paused game, the pause button and the one-time hints), the
// script's character ids, the end hook, the release and ending shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/draw/texture_entry.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::Mg16Game;
using Zizuz::Math::Vector3;

// Nearly all timed checks below count frames of this length: 9 steps are 0.3 s, 18 are 0.6 s and
// 31 are just over a second. Changing it moves those checks past their limits.
constexpr float kGameFrame = 1.0f / 30.0f;

TEST_F(Mg16Game, TheReticleAndDigitsAreCutFromTheirTextures) {
    float rect[4];
    float corners[4];
    // The rectangle is left, top, width and height in texels, while the corners are in the quad's
    // own units: 112 texels wide is drawn 224 wide.
    Mg16::reticleRect(1, 3, rect, corners);
    EXPECT_FLOAT_EQ(rect[0], 360.0f);
    EXPECT_FLOAT_EQ(rect[1], 1560.0f);
    EXPECT_FLOAT_EQ(rect[2], 112.0f);
    EXPECT_FLOAT_EQ(rect[3], 32.0f);
    EXPECT_FLOAT_EQ(corners[0], 0.0f);
    EXPECT_FLOAT_EQ(corners[2], 224.0f);
    // The textures are not in the test's data: the 2048 page stands in.
    const Mg16::Sprite3D& sprite = game().lockOn.reticleSprites[1][3];
    // A sprite stores its edges as left, top, right and bottom shares of the page, not as a size.
    // The right edge is 360 + 112 = 472 and the bottom is 1560 + 32 = 1592, each over 2048.
    EXPECT_FLOAT_EQ(sprite.uv[0], 360.0f / 2048.0f);
    EXPECT_FLOAT_EQ(sprite.uv[1], 1560.0f / 2048.0f);
    EXPECT_FLOAT_EQ(sprite.uv[2], 472.0f / 2048.0f);
    EXPECT_FLOAT_EQ(sprite.uv[3], 1592.0f / 2048.0f);
    EXPECT_EQ(sprite.blendKind, 2);
    EXPECT_FLOAT_EQ(game().lockOn.reticleSprites[3][0].uv[0], 864.0f / 2048.0f) << "set 3 starts at 864";
    EXPECT_EQ(game().lockOn.lockState, 0);
    EXPECT_EQ(game().lockOn.reticleSet, 5);
    EXPECT_FLOAT_EQ(game().popups[767].digitSprites[1][2].uv[1], 256.0f / 2048.0f) << "row 1 sits 48 lower";
    EXPECT_EQ(game().popups[0].shownRow, 0);
    for (std::int32_t id : game().assistIds) {
        EXPECT_EQ(id, 99);
    }
    EXPECT_EQ(game().play.assistEffectRow, 99);
    EXPECT_EQ(game().play.pauseAllowed, 1);
}

TEST_F(Mg16Game, SpritesHaveQuadsTheDigitsShareTwoAndTheReticleStartsUnseen) {
    const Mg16::Sprite3D& ring = game().lockOn.reticleSprites[0][0];
    EXPECT_TRUE(ring.hasMesh());
    EXPECT_TRUE(ring.ownsMesh);
    // Each reticle sprite builds and owns its quad, so two neighbours must not point at the same
    // instance.
    EXPECT_NE(ring.meshInstance, game().lockOn.reticleSprites[0][1].meshInstance);
    const Mg16::Sprite3D& first = game().popups[0].digitSprites[0][0];
    EXPECT_TRUE(first.hasMesh());
    // A digit only borrows its quad. The first and the third digit of row 0 share one even across
    // popups 0 and 767, while row 1 has another, so releasing a digit must not free the mesh.
    EXPECT_FALSE(first.ownsMesh);
    EXPECT_EQ(first.meshInstance, game().popups[767].digitSprites[0][2].meshInstance) << "one quad a row";
    EXPECT_NE(first.meshInstance, game().popups[0].digitSprites[1][0].meshInstance);
    EXPECT_FLOAT_EQ(game().popups[5].digitSprites[1][1].uv[1], 256.0f / 2048.0f);
    for (const auto& style : game().lockOn.reticleSprites) {
        for (const Mg16::Sprite3D& sprite : style) {
            EXPECT_FLOAT_EQ(sprite.colour.current.getW(), 0.0f) << "unseen until the sight lays it out";
        }
    }
}

TEST_F(Mg16Game, ASpriteDrawsItsRectangleFlippedAndStandsBeforeItsPlace) {
    Mg16::Sprite3D sprite;
    const float rect[4] = {256.0f, 512.0f, 64.0f, 32.0f};
    const float corners[4] = {-64.0f, -32.0f, 64.0f, 32.0f};
    // The page size is passed in beside the null texture, so texel values can still be turned into
    // shares: everything below divides by 1024.
    sprite.build(nullptr, 1024.0f, 1024.0f, rect, corners);
    float shift[4];
    // The first two values scale u and v and the last two are added. With v scaled by -1 and 1
    // added, the top of the picture, v = 0, samples at 1.
    sprite.uvShift(shift);
    EXPECT_FLOAT_EQ(shift[0], 1.0f);
    EXPECT_FLOAT_EQ(shift[1], -1.0f) << "v flipped into the engine's bottom-up V";
    EXPECT_FLOAT_EQ(shift[2], 0.0f);
    EXPECT_FLOAT_EQ(shift[3], 1.0f);
    // A scroll in texels and an offset in texture units move the sampled
    // rectangle: right by u, down the picture by v.
    sprite.scroll[0] = 16.0f;
    sprite.scroll[1] = 32.0f;
    sprite.uvOffset[0] = 0.25f;
    sprite.uvOffset[1] = 0.125f;
    sprite.uvShift(shift);
    // Both kinds of movement add up in texture units: 0.015625 + 0.25 = 0.265625 for u. For v the
    // sum 0.15625 is taken from 1, because the flip turns a move down the picture into a smaller
    // V.
    EXPECT_FLOAT_EQ(shift[2], 16.0f / 1024.0f + 0.25f);
    EXPECT_FLOAT_EQ(shift[3], 1.0f - (32.0f / 1024.0f + 0.125f));
    // Placed, turned a quarter about z and halved; 0.1 toward the eye.
    sprite.position.set(Vector3(1.0f, 2.0f, 3.0f), 0.0f, 0);
    sprite.rotation.set(Vector3(0.0f, 0.0f, 1.5707964f), 0.0f, 0);
    sprite.scale.set(Vector3(0.5f, 0.5f, 0.5f), 0.0f, 0);
    // The eye stands 10 units from the sprite along +z alone, so a step of 0.1 toward it changes z
    // from 3 to 3.1 and leaves x and y as they were. The translation sits in elements 12 to 14.
    const float eye[3] = {1.0f, 2.0f, 13.0f};
    float m[16];
    sprite.worldMatrix(eye, 0.1f, m);
    EXPECT_NEAR(m[12], 1.0f, 1e-6f);
    EXPECT_NEAR(m[13], 2.0f, 1e-6f);
    EXPECT_NEAR(m[14], 3.1f, 1e-6f);
    // The first row is the quad's x axis: turned to +y, half as long.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    // The length of the axis is what matters here, so either direction of the quarter turn passes.
    EXPECT_NEAR(std::fabs(m[1]), 0.5f, 1e-6f);
    sprite.worldMatrix(nullptr, 0.1f, m);
    EXPECT_NEAR(m[14], 3.0f, 1e-6f) << "without a camera it stays at its place";
    sprite.releaseMesh();
    EXPECT_FALSE(sprite.hasMesh());
}

// The two event states read the fade in opposite ways. EVENT is active while its fade is above 0
// and stops at 0; EVENT_END is inactive at 0.5 and becomes active at 0. RESULT is inactive even
// with playing set, and PLAY needs playing.
TEST_F(Mg16Game, PlayIsActiveOutsideTheResultAndTheEventFades) {
    const struct {
        std::int32_t state;
        float fade;
        bool playing;
        bool active;
    } cases[] = {{MG16::PLAY, 0.0f, true, true},      {MG16::PLAY, 0.0f, false, false},
                 {MG16::RESULT, 0.0f, true, false},   {MG16::EVENT, 0.0f, true, false},
                 {MG16::EVENT, 0.5f, true, true},     {MG16::EVENT_END, 0.5f, true, false},
                 {MG16::EVENT_END, 0.0f, true, true}, {MG16::MENU, 0.0f, true, true}};
    for (const auto& c : cases) {
        game().state = c.state;
        game().stateFade.set(c.fade, 0.0f, 0);
        game().playing = c.playing ? 1 : 0;
        EXPECT_EQ(game().isActive(), c.active) << c.state << " " << c.fade;
    }
}

TEST_F(Mg16Game, AGlobalPauseAdvancesNothingNotEvenTheFade) {
    game().setState(MG16::EVENT, 1.0f);
    Mg16::Chr& enemy = character("enemy_a", 4400);
    // The channel starts at 0 and heads for 1, so the first step that reaches the characters must
    // lift it above 0.
    enemy.setChannel(0, 1.0f, 1.0f);
    m_app.m_paused = 1;
    // Ten frames are a third of a second, enough for the fade and the channel to move visibly if
    // the early return came too late. The step still answers 1 while paused.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(game().step(kGameFrame), 1);
    }
    EXPECT_FLOAT_EQ(game().stateFade.current, 1.0f);
    EXPECT_FLOAT_EQ(game().stateTime, 0.0f);
    EXPECT_FLOAT_EQ(enemy.channels[0].current, 0.0f);
    EXPECT_EQ(game().phase, 0) << "the state machine did not run";
    m_app.m_paused = 0;
    // One frame after the pause is lifted, all three parts move again, which shows that the pause
    // held them and that they were not simply idle.
    game().step(kGameFrame);
    EXPECT_LT(game().stateFade.current, 1.0f);
    EXPECT_GT(enemy.channels[0].current, 0.0f);
    EXPECT_EQ(game().phase, 1);
}

TEST_F(Mg16Game, TheResultFramesRunOnlyTheStatesAndTwoThreads) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    // The channel is given a target so that a character step would show. It must still read 0
    // after the frame, because the result returns before the characters.
    enemy.setChannel(1, 1.0f, 1.0f);
    game().setState(MG16::RESULT, 0.0f);
    game().step(kGameFrame);
    EXPECT_FLOAT_EQ(enemy.channels[1].current, 0.0f) << "no character steps";
    EXPECT_FLOAT_EQ(game().stateTime, 0.0f);
    EXPECT_EQ(game().phase, 2) << "the result opened its window";
    // An event's end fades the HUD in and its fade still runs out, so play
    // comes back.
    game().setState(MG16::EVENT_END, 0.5f);
    // The loop is capped at 40 frames, about 1.3 s, so a fade that never ends fails the checks
    // below instead of hanging the run.
    for (int n = 0; n < 40 && game().state == MG16::EVENT_END; ++n) {
        game().step(kGameFrame);
    }
    EXPECT_EQ(game().state, MG16::PLAY);
    EXPECT_EQ(game().playing, 1);
}

TEST_F(Mg16Game, ThePauseButtonOpensTheMenuOnlyWhenAllowed) {
    party();
    game().setState(MG16::PLAY, 0.0f);
    // One frame has to pass first, since playing is asserted before the button is tried.
    game().step(kGameFrame);
    ASSERT_EQ(game().playing, 1);
    game().play.pauseAllowed = 0;
    // The same press is set before both tries, so the second does not depend on whether the first
    // frame used it up. Between the two only pauseAllowed differs.
    m_app.setActionHoldFrames(9, 1);
    game().step(kGameFrame);
    EXPECT_EQ(game().pauseOpen, 0);
    game().play.pauseAllowed = 1;
    m_app.setActionHoldFrames(9, 1);
    game().step(kGameFrame);
    EXPECT_EQ(game().pauseOpen, 1);
    EXPECT_EQ(game().pauseStep, 4);
    EXPECT_EQ(game().uiFront->menuKind, Mg16::UIMgrFront::kPause);
    EXPECT_STREQ(game().uiFront->frontEffectPart, "PAUSE");
    EXPECT_TRUE(game().uiFront->menuHasRetry);
    EXPECT_TRUE(game().isBusy());
    // While the menu is open play stands still.
    const float time = game().stateTime;
    // The frame still runs with the menu open but must not add to the state's time. The input
    // delay then stands at its full 0.2.
    game().step(kGameFrame);
    EXPECT_FLOAT_EQ(game().stateTime, time);
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.2f);
}

TEST_F(Mg16Game, HintRequestsAreOneFrameAndSeenHintsOpenNoWindow) {
    party();
    game().setState(MG16::PLAY, 0.0f);
    game().step(kGameFrame);
    // Requests 28047 and 28016 are set together with 28046 and 27997. With those two present the
    // step clears the requests and opens nothing, so a request cannot linger and open a window
    // later.
    m_app.setFlag(28047);
    m_app.setFlag(28046);
    m_app.setFlag(28016);
    m_app.setFlag(27997);
    game().step(kGameFrame);
    EXPECT_FALSE(m_app.checkFlag(28047)) << "cleared in the same frame";
    EXPECT_FALSE(m_app.checkFlag(28016));
    EXPECT_EQ(game().pauseOpen, 0);
    // Dropping 27997 and asking again with 28016 is the opposite case: the same request now
    // freezes the game, opens help page 3 and leaves 28015 as the pending flag.
    m_app.resetFlag(27997);
    m_app.setFlag(28016);
    game().step(kGameFrame);
    EXPECT_EQ(game().pauseStep, 14);
    EXPECT_EQ(game().play.pendingHintFlag, 28015);
    EXPECT_EQ(game().frozen, 1);
    EXPECT_EQ(game().uiFront->helpPage, 3);
}

TEST_F(Mg16Game, TheScriptsPartyIdsMapToTheirCharacters) {
    EXPECT_EQ(m_shooter->mapCharId(4566, nullptr), 4566) << "no party yet";
    EXPECT_EQ(m_shooter->mapCharId(4567, nullptr), 4567);
    party();
    // Once the party exists, 4566 becomes the character's own id, 1. An ordinary id such as 12
    // passes through unchanged, so callers may hand in either kind.
    EXPECT_EQ(m_shooter->mapCharId(4566, nullptr), 1);
    EXPECT_EQ(m_shooter->mapCharId(12, nullptr), 12);
    EXPECT_EQ(m_shooter->getBoundCharacter(1), 10);
    EXPECT_EQ(m_shooter->getBoundCharacter(2), 0xFFFF);
}

TEST_F(Mg16Game, TheEndKeepsTheGameInTheFieldEventStateAndReleasesOnce) {
    party();
    game().setState(MG16::FIELD_EVENT, 0.0f);
    // The refusal must come before anything is torn down: a false result has to leave the table,
    // both characters and the initialised mark as they were.
    EXPECT_FALSE(m_shooter->release(false));
    EXPECT_NE(game().dataTable, nullptr) << "everything kept";
    EXPECT_EQ(game().chars.count(), 2u);
    EXPECT_EQ(game().initialised, 1);
    game().setState(MG16::PLAY, 0.0f);
    // Outside FIELD_EVENT the same call succeeds. The party pointer must be cleared together with
    // the characters, or it would point at one that is gone.
    EXPECT_TRUE(m_shooter->release(false));
    EXPECT_EQ(game().dataTable, nullptr);
    EXPECT_EQ(game().chars.count(), 0u);
    EXPECT_EQ(game().play.party[0], nullptr);
    EXPECT_EQ(game().initialised, 0);
    EXPECT_TRUE(game().release()) << "a second release is harmless";
    EXPECT_EQ(m_shooter->step(kGameFrame), 1) << "and so is a step after it";
}

TEST_F(Mg16Game, EndingAShotFadesItOrFreesItWithItsGroupOneLevelDeep) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    Mg16::Shot* s = game().shots;
    // One default row serves all three shots. They hold its address, so it has to outlive every
    // use of them in this test.
    const MG16Shot row;
    for (int n = 0; n < 3; ++n) {
        s[n].active = true;
        s[n].owner = &enemy;
        s[n].row = &row;
    }
    (void)s[0].group.pushBack(&s[0]);
    (void)s[0].group.pushBack(&s[1]);
    (void)s[1].group.pushBack(&s[1]);
    (void)s[1].group.pushBack(&s[2]);
    // Mode 2 starts a fade and keeps the shot and its owner. The groups are shot 0 with {0, 1} and
    // shot 1 with {1, 2}; as each group contains its own shot, an ending that followed groups
    // without a limit would never stop.
    game().endShot(s[0], 2, false, true);
    EXPECT_TRUE(s[0].active) << "a fading shot stays";
    EXPECT_EQ(s[0].owner, &enemy);
    EXPECT_FLOAT_EQ(s[0].fade.current, 1.0f);
    // The fade is advanced by hand here, not by a game step, so its length can be checked alone.
    s[0].fade.update(0.2f);
    EXPECT_FLOAT_EQ(s[0].fade.current, 0.0f) << "0.2 s";
    EXPECT_TRUE(s[1].spent) << "its group fades with it";
    // Mode 0 frees at once, even a shot that is already fading. It reaches shot 1 through shot 0's
    // group and stops there, so shot 2 stays active until it is ended by itself.
    game().endShot(s[0], 0, false, true);
    EXPECT_TRUE(s[0].isFree());
    EXPECT_EQ(s[0].owner, nullptr);
    EXPECT_TRUE(s[1].isFree()) << "a member of the group";
    EXPECT_TRUE(s[2].active) << "the member's own group is not followed";
    game().endShot(s[2], 1, true, true);
    EXPECT_TRUE(s[2].isFree());
    game().resetCharge();
    EXPECT_EQ(game().chargeFull, 0);
    EXPECT_EQ(m_app.getLastSeParam().id, 4323);
}

TEST_F(Mg16Game, TheStepRunsItsPartsInTheirOrder) {
    std::vector<std::string> steps;
    // The recorder takes a plain function and a user pointer, so the lambda captures nothing and
    // gets the vector back through the cast.
    game().setStepRecorder([](void* user, const char* step) { static_cast<std::vector<std::string>*>(user)->push_back(step); },
                           &steps);
    party();
    game().setState(MG16::PLAY, 0.0f);
    game().step(kGameFrame);
    // The first frame of play is dropped so that only a settled frame, with playing already set,
    // is compared.
    steps.clear();
    game().play.controlsActive = 1;
    game().step(kGameFrame);
    // The whole list is compared, so a part that is moved, added or dropped fails. Deaths come
    // after the combat that causes them, and the state's fade is last.
    EXPECT_EQ(steps, (std::vector<std::string>{"blendComposition", "updateCourse", "updateAppearance",
                                               "readSpecialSticks", "updateAssistSlot", "runState", "stepThreads",
                                               "update", "updatePlayerControl", "act", "updateCombat",
                                               "setHighlight", "processDeaths", "placeStageCamera", "stateFade"}));
    // Frozen, only the pause sub-state runs; in the result, only the states
    // and the threads (and the fade).
    game().pauseTimer = 1.0f;
    // The timer of 1 s is far longer than one frame, so the freeze is still on when the recorded
    // step runs.
    game().pauseStep = 3;
    game().updatePause(0.0f);  // as the damage rules begin a hit stop
    steps.clear();
    game().step(kGameFrame);
    EXPECT_EQ(steps, (std::vector<std::string>{"updatePause"}));
    steps.clear();
    // Both marks are cleared by hand, as either one would keep the step in its pause branch and
    // hide the result's path.
    game().frozen = game().pauseOpen = 0;
    game().setState(MG16::RESULT, 0.0f);
    game().step(kGameFrame);
    // The fade also runs in the result but is not reported to the recorder there, so the list
    // holds two names only.
    EXPECT_EQ(steps, (std::vector<std::string>{"runState", "stepThreads"}));
    // The recorder holds the address of the local vector and has to be removed before that vector
    // is destroyed.
    game().setStepRecorder(nullptr, nullptr);
}

// The chatter window draws its frame from the shooter's first sheet while
// the shooter has an object; without the sheet it keeps its own.
TEST_F(Mg16Game, TheChatterWindowBorrowsTheFirstSheet) {
    EXPECT_EQ(m_shooter->getUiTexture(), nullptr) << "not in the test's data";
    static const MinigameRow row = minigameBaseRow<MiniGame16>();
    ASSERT_NE(row.uiTexture, nullptr);
    TextureEntry entry;
    // The entry's own address poses as a texture. It is good only for comparing pointers and must
    // not be read through.
    auto* texture = reinterpret_cast<Zizuz::PRendering::PTexture2D*>(&entry);
    entry.texture = texture;
    game().textures[0] = &entry;
    EXPECT_EQ(row.uiTexture(m_shooter.get()), texture);
    // The entry lives on this function's stack, so the game must let go of it before the test
    // returns.
    game().textures[0] = nullptr;
}

// A downed enemy's bar stays above its aim point; the half guard holds a
// character on stage at half and two.
TEST_F(Mg16Game, HitPointChangesAndTheDownedBar) {
    Mg16::Chr& enemy = character("enemy_a", 4400, Vector3(1.0f, 2.0f, 3.0f));
    enemy.hp = enemy.maxHp;
    enemy.onStage = 1;
    game().uiMgr->setHpBar(enemy, game().play, true);
    EXPECT_EQ(game().changeHp(enemy, -30, false, false, true), -30);
    EXPECT_FLOAT_EQ(game().uiMgr->findEnemyBar(enemy)->value.target, 70.0f);
    // The return value is the change really made, not the one asked for: 100 - 30 leaves 70, so a
    // hit of 100 reports -70 and takes the enemy off the stage.
    EXPECT_EQ(game().changeHp(enemy, -100, true, false, true), -70);
    EXPECT_EQ(enemy.onStage, 0);
    const Mg16::UIItem_hpGuage* bar = game().uiMgr->findEnemyBar(enemy);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->lastPoint.getY(), 2.0f + 1.0f + 1.5f) << "aim point (half the height up) and 1.5";
    EXPECT_EQ(game().changeHp(enemy, 10, false, false, true), 10);
    EXPECT_EQ(enemy.onStage, 1) << "back from 0";
    enemy.hp = 60;
    enemy.flags |= Mg16::Chr::kHalfGuard;
    // Half of 100 is 50, and the guard holds at two above it. A hit of 40 would take 60 down to
    // 20, so only 8 are applied, 52 remain and the caught flag is raised.
    EXPECT_EQ(game().changeHp(enemy, -40, false, true, true), -8);
    EXPECT_EQ(enemy.hp, 52);
    EXPECT_NE(enemy.flags & Mg16::Chr::kHalfGuardCaught, 0u);
}

// What the step runs each frame of play: a fading shot leaves the pool when
// its fade is over, a shot of a limited life when it has lived it, a
// defeated enemy leaves the stage with its score, and a formation
// timeline ends a second after its last line.
TEST_F(Mg16Game, ThePlayStepEndsShotsDefeatsAndTimelines) {
    party();
    Mg16::Chr& enemy = character("enemy_a", 4400);
    enemy.setOnStage(true);
    // Down to 0 with the dying mark, as a hit leaves it.
    (void)game().changeHp(enemy, -enemy.hp, false, true, false);
    game().setState(MG16::PLAY, 0.0f);
    game().step(kGameFrame);
    // The two shots are set up after the first step, so their times start with the nine counted
    // frames.
    MG16Shot shortLived;
    shortLived.lifetime = 0.5f;
    Mg16::Shot* s = game().shots;
    s[0].active = true;
    s[0].row = &shortLived;
    s[1].active = true;
    s[1].row = &shortLived;
    // The second shot shares the 0.5 s life but is told to fade, so it must be gone at 0.3 s while
    // the first is still there.
    game().endShot(s[1], 2, false, true);
    game().course.stage = 1;
    game().startFormation(0);
    // Nine frames reach 0.3 s, the next nine 0.6 s and the last thirteen about 1.03 s. Each stop
    // lies between two of the limits of 0.2, 0.5 and 1 s, clear of rounding.
    for (int n = 0; n < 9; ++n) {
        game().step(kGameFrame);
    }
    EXPECT_TRUE(s[0].active) << "0.3 s of its 0.5";
    EXPECT_TRUE(s[1].isFree()) << "faded out after 0.2 s";
    EXPECT_EQ(enemy.onStage, 0);
    EXPECT_EQ(game().play.score, 100) << "10 points, ten times";
    EXPECT_EQ(game().play.scoreTotal, 100);
    for (int n = 0; n < 9; ++n) {
        game().step(kGameFrame);
    }
    EXPECT_TRUE(s[0].isFree());
    EXPECT_TRUE(game().course.timelineOn) << "0.6 s";
    for (int n = 0; n < 13; ++n) {
        game().step(kGameFrame);
    }
    EXPECT_FALSE(game().course.timelineOn) << "no lines: it ends after a second";
    EXPECT_EQ(game().play.score, 100) << "a defeat counts once";
}

}  // namespace

namespace {

TEST_F(Mg16Game, AssistSlotsAreFilledPreferredFirstAndResetForAPlay) {
    Mg16::PlayState& play = game().play;
    Mg16::UIMgr& hud = *game().uiMgr;
    play.assistAvailable[2] = play.assistAvailable[4] = 1;
    play.assistPreferred[4] = 1;
    // Slots 0 and 3 get leftovers of an earlier play. Two assists will be offered, so slot 0 must
    // be emptied and slot 3 must keep its 9, which shows how far the reset reaches.
    hud.assistSlots[0]->charge = hud.assistSlots[3]->charge = 9.0f;
    hud.assistSlots[0]->selfActive = true;
    play.assistCount = 1;
    play.assistEffectRow = 4;
    hud.assistEffectA->show();
    game().setupAssists();
    EXPECT_EQ(play.assistCount, 2);
    // Available are 2 and 4. Assist 4 is marked as preferred and takes slot 0 although its index
    // is higher; 2 follows, and the next slot is marked as having none.
    EXPECT_EQ(play.assistSlot[0], 4) << "the preferred one first";
    EXPECT_EQ(play.assistSlot[1], 2);
    EXPECT_EQ(play.assistSlot[2], Mg16::kNoAssist);
    EXPECT_EQ(play.assistEffectRow, Mg16::kNoAssist) << "no assist runs";
    EXPECT_EQ(hud.runningAssistSlot, 0);
    EXPECT_EQ(hud.assistSlots[1]->assistRow, game().dataTable->findAssist(2));
    EXPECT_FLOAT_EQ(hud.assistSlots[1]->maxValue(), 40.0f);
    EXPECT_EQ(hud.assistSlots[0]->assistRow, nullptr) << "assist 4 has no row: the slot keeps its own";
    EXPECT_FLOAT_EQ(hud.assistSlots[0]->charge, 0.0f) << "an offered slot is emptied";
    EXPECT_FALSE(hud.assistSlots[0]->selfActive);
    EXPECT_FLOAT_EQ(hud.assistSlots[3]->charge, 9.0f) << "a slot past the offered ones is left";
    EXPECT_FALSE(isUIItemHidden(hud.assistSlots[0]) || isUIItemHidden(hud.assistSlots[1]));
    EXPECT_TRUE(isUIItemHidden(hud.assistSlots[2]));
    EXPECT_TRUE(isUIItemHidden(hud.assistEffectA));
    EXPECT_FLOAT_EQ(hud.slotSlideX.current, 0.0f);
    EXPECT_FLOAT_EQ(hud.useSlideX.current, 1.0f);
    // One slot: it slides in from 1.2 over half a second, its charge emptied.
    hud.assistSlots[1]->charge = 12.0f;
    hud.assistSlots[0]->charge = 5.0f;
    // Naming slot 1 empties that slot only, so slot 0 keeps its 5. After the full setup the slide
    // was already at 0; here it has to travel there from 1.2.
    hud.resetAssistSlots(play, 1);
    EXPECT_FLOAT_EQ(hud.slotSlideX.current, 1.2f);
    EXPECT_FLOAT_EQ(hud.slotSlideX.target, 0.0f);
    EXPECT_FLOAT_EQ(hud.slotSlideX.duration, 0.5f);
    EXPECT_FLOAT_EQ(hud.useSlideX.target, 1.0f);
    EXPECT_FLOAT_EQ(hud.assistSlots[1]->charge, 0.0f);
    EXPECT_FLOAT_EQ(hud.assistSlots[0]->charge, 5.0f);
}

}  // namespace
