// The player's controller with a scripted pad and camera: the stick's
// facings and walking tasks against the camera, the speeds and their
// limits, the combo chain while busy, the quick step, the refusals with
// their alerts, the stance switches, the attack block and the lock-on
// order with its one-frame latch.
#include <gtest/gtest.h>

#include <set>

#include "game/draw/draw_math.h"
#include "game/minigames/mg14/mg14_controller.h"
#include "game/script/kx3_script.h"
#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

// Stands in for the pad, the stick and the camera, so the tests can drive the controller frame by
// frame. A test fills in the fields and calls the controller's update or target selection, or a
// step of the game, then reads the task, action, speed and move requested of the character. Those
// requests stay visible because the controller tests don't run the character's own update, which
// would take them. Nothing here expires: an input is reported on every frame until the test
// changes it.
class ScriptedInput : public MiniGame14Controller::Input {
public:
    // Mode 0 asks for buttons being held and any other mode for fresh presses. A press is not used
    // up by reading, so a test that wants a single press has to clear the set itself.
    bool padAction(std::uint32_t action, std::uint32_t mode, bool) override {
        return (mode == 0 ? held : pressed).count(action) != 0;
    }
    // Answers in mode 1 alone; a query in another mode finds nothing pressed.
    bool gameAction(std::int32_t action, std::uint32_t mode) override {
        return mode == 1 && games.count(action) != 0;
    }
    void stick(float& x, float& y) override {
        x = stickX;
        y = stickY;
    }
    bool dash() override { return dashing; }
    bool playerControl() override { return control; }
    bool comboWindow() override { return combo; }
    // Closing really clears the flag, which is how the combo test sees that the controller used up
    // the window.
    void closeComboWindow() override { combo = false; }
    void cameraBack(float& x, float& y, float& z) override {
        x = back.getX();
        y = back.getY();
        z = back.getZ();
    }
    void cameraPosition(float& x, float& y, float& z) override {
        x = y = z = 0.0f;
    }
    bool hasCharacter(std::uint16_t id) override { return id == 4300 && slowerMap; }

    std::set<std::uint32_t> held;
    std::set<std::uint32_t> pressed;
    std::set<std::int32_t> games;
    float stickX = 0.0f;
    float stickY = 0.0f;
    bool dashing = false;
    bool control = true;
    bool combo = false;
    bool slowerMap = false;
    // Camera yaw 0: the camera looks toward -z.
    Vector3 back = Vector3(0.0f, 0.0f, 1.0f);
};

class Mg14Controller : public Mg14Battle {
protected:
    void SetUp() override {
        // The base has to build the game first, since the controller belongs to it.
        Mg14Battle::SetUp();
        // The controller is given a pointer to a member of the fixture. That member outlives a
        // TearDown and SetUp inside a test, so stick and button values carry over into the new
        // battle unless they are cleared.
        m_game->controller->setInput(&m_input);
        // Ends the wait before attacks, so tests can attack on their first frame; the stance test
        // brings it back with a reset.
        m_game->controller->attackBlock = -1.0f;
    }
    MiniGame14Controller& controller() { return *m_game->controller; }
    void frames(MG14::Chr& p, int n) {
        for (int k = 0; k < n; ++k) {
            controller().update(p, kFrame);
        }
    }
    float yawDegrees(const MG14::Chr& p) const { return p.chara->getRotation().getY() / kDeg; }
    // The character given a script so its stance variable can be set.
    void withScript(MG14::Chr& p, std::int32_t stance) {
        p.chara->setOwnScript(new ScriptScn());
        // The first script variable holds the stance: 1 is the gun, 0 is melee.
        p.chara->getAniScript()->m_vars[0] = stance;
    }

    ScriptedInput m_input;
};

TEST_F(Mg14Controller, TheStickFacesAndWalksAgainstTheCamera) {
    struct Case {
        float x, y;
        float facing;
        // The camera looks along 180 degrees. Straight back keeps that facing and walks backward.
        // Right turns the mech 50 degrees, to 130, and not the full 90. Diagonally back turns it
        // 20 degrees the other way, to 200, written as -160.
        std::int32_t task;
    } const cases[] = {
        {0.0f, -1.0f, 180.0f, MG14::taskWalkBack},
        {1.0f, 0.0f, 130.0f, MG14::taskWalk},
        {0.70710678f, -0.70710678f, -160.0f, MG14::taskWalkBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        TearDown();
        SetUp();
        MG14::Chr& p = player(Vector3(0, 0, 0), kPi);
        m_input.stickX = c.x;
        m_input.stickY = c.y;
        // Turning takes several frames, and 40 are enough for each case to reach its final facing.
        frames(p, 40);
        // The angles are compared as a wrapped difference, so -160 and 200 count as the same
        // facing.
        EXPECT_NEAR(DrawMath::angleDiff(c.facing * kDeg, p.chara->getRotation().getY()), 0.0f, 0.01f)
            << yawDegrees(p);
        EXPECT_EQ(p.requestedTask, c.task);
        EXPECT_EQ(p.requestedAction, 0);
    }
}

TEST_F(Mg14Controller, SpeedsRiseToTheirLimits) {
    struct Case {
        const char* what;
        bool dash;
        bool slower;
        float perSecond;
        float limit;
    } const cases[] = {
        {"walking", false, false, 10.0f, 8.0f},
        {"dashing", true, false, 30.0f, 24.0f},
        {"walking with 4300 on the map", false, true, 10.0f, 6.0f},
        {"dashing with 4300 on the map", true, true, 30.0f, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MG14::Chr& p = player(Vector3(0, 0, 0), kPi);
        m_input.stickY = 1.0f;  // away from the camera
        m_input.dashing = c.dash;
        m_input.slowerMap = c.slower;
        int moving = 0;
        for (int n = 0; n < 10; ++n) {
            controller().update(p, kFrame);
            // The frames with speed are counted because the mech need not start on the first one;
            // the expected speed then follows from the count.
            moving += p.chara->m_moveSpeed > 0.0f ? 1 : 0;
        }
        // At 1/30 s a frame walking gains 1/3, so nine moving frames give 3. The largest possible
        // gain in ten frames, 10 when dashing, is still below every dashing limit.
        EXPECT_NEAR(p.chara->m_moveSpeed, c.perSecond * kFrame * static_cast<float>(moving), 1e-3f);
        // The slowest climb, walking to 8, takes 24 frames, so 60 more reach the limit in each
        // case.
        frames(p, 60);
        EXPECT_FLOAT_EQ(p.chara->m_moveSpeed, c.limit);
        EXPECT_EQ(p.requestedTask, c.dash ? MG14::taskDash : MG14::taskWalk);
    }
}

TEST_F(Mg14Controller, StandingStillTurnsToTheCameraOrTheTarget) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedTask, MG14::taskTurn) << "facing +z, the camera looks toward -z";
    frames(p, 30);
    EXPECT_NEAR(DrawMath::angleDiff(kPi, p.chara->getRotation().getY()), 0.0f, 0.01f);
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedTask, MG14::taskWait);
    // The enemy stands toward +x, which is 90 degrees. With a target set, the mech turns there
    // although the camera still looks toward -z.
    MG14::Chr& e = enemy(Vector3(5, 0, 0), 0.0f);
    p.target = &e;
    frames(p, 30);
    EXPECT_NEAR(DrawMath::angleDiff(kPi * 0.5f, p.chara->getRotation().getY()), 0.0f, 0.01f);
}

TEST_F(Mg14Controller, TheComboChainsInItsWindowEvenWhileBusy) {
    MG14::Chr& p = player();
    doing(p, 3);
    p.busy = true;
    // Busy with no flags means the action can't be interrupted, so a request that gets through
    // comes from the combo window.
    p.taskFlags = 0;
    m_input.combo = true;
    m_input.games = {1000};
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 4);
    EXPECT_EQ(p.requestedTask, MG14::taskAction);
    EXPECT_FALSE(m_input.combo) << "the window closes";
    EXPECT_TRUE(logged(2, "２撃目\n"));
    // Each press moves one action on, from 3 to 4 and from 4 to 5.
    doing(p, 4);
    m_input.combo = true;
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 5);
    // In another action the press only closes the window.
    doing(p, 19);
    // The earlier request is cleared, because a leftover 5 would hide whether this press asked for
    // anything.
    p.requestedAction = 0;
    p.requestedTask = 0;
    m_input.combo = true;
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 0);
    EXPECT_FALSE(m_input.combo);
    // Without the window a busy player does nothing.
    m_input.games.clear();
    // Holding 4 asks for the guard when the player is free, as the stance test shows, so the
    // refusal here comes from being busy.
    m_input.held = {4};
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 0);
}

TEST_F(Mg14Controller, TheQuickStepGoesBackOrWithTheStick) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    m_input.games = {1001};
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 11);
    // The step sets its own speed at once, without the gradual rise that walking has.
    EXPECT_FLOAT_EQ(p.chara->m_moveSpeed, 20.0f);
    EXPECT_FLOAT_EQ(p.mover.distance, 8.0f);
    EXPECT_NEAR(p.mover.direction.getZ(), -1.0f, 1e-5f) << "a backward step from facing +z";
    EXPECT_GT(p.mover.hopTime, -1.0f);
    // With the stick: its world direction, taken as absolute.
    TearDown();
    SetUp();
    MG14::Chr& q = player(Vector3(0, 0, 0), 0.0f);
    m_input.stickX = 1.0f;
    frames(q, 6);
    m_input.games = {1001};
    controller().update(q, kFrame);
    EXPECT_EQ(q.requestedAction, 11);
    // This mech also started facing +z, and a backward step would point along z again. The pure +x
    // comes from the stick seen against the camera.
    EXPECT_NEAR(q.mover.direction.getX(), 1.0f, 1e-5f);
}

TEST_F(Mg14Controller, RefusalsShowTheirAlertsAndLeaveTheMechFree) {
    // A gun shot during a reload: refused every frame, the alert started once.
    MG14::Chr& p = player();
    withScript(p, 1);
    // A reload is under way, so the held shot is refused for that reason and not for lack of
    // ammunition.
    p.startReload();
    m_input.held = {7};
    m_input.stickY = 1.0f;
    frames(p, 10);
    EXPECT_EQ(p.requestedAction, 0);
    // Asked for on every refused frame; the alert's slot shows it once.
    EXPECT_EQ(m_game->hud->alerts.requests(MG14::AlertMgr::kReloading), 10u);
    EXPECT_GT(p.chara->m_moveSpeed, 0.0f) << "the mech still moves";
    m_input.stickY = 0.0f;
    // Short of ammunition: silent.
    TearDown();
    SetUp();
    MG14::Chr& q = player();
    withScript(q, 1);
    q.ammo = 0;
    m_input.held = {7};
    m_input.stickY = 1.0f;
    // The speed of 3 is a marker. With the stick pushed it would rise if the controller went on to
    // movement, so an unchanged value shows that this refusal ends the update early, unlike the
    // one during a reload.
    q.chara->m_moveSpeed = 3.0f;
    frames(q, 6);
    EXPECT_EQ(q.requestedAction, 0);
    EXPECT_EQ(q.requestedTask, 0) << "nothing requested";
    EXPECT_FLOAT_EQ(q.chara->m_moveSpeed, 3.0f) << "the speed stays as it was";
    EXPECT_EQ(m_game->hud->alerts.requests(MG14::AlertMgr::kReloading), 0u);
    m_input.stickY = 0.0f;
    // One round is enough for the shot to go through on the next update, with the button still
    // held.
    q.ammo = 1;
    controller().update(q, kFrame);
    EXPECT_EQ(q.requestedAction, 15) << "the shot once there is ammunition";
    // Energy below the cost; easy mode halves it.
    q.ep = 4.9f;
    m_input.held.clear();
    m_input.games = {1000};
    // Back to the melee stance, since in the gun stance the same press would switch stance and not
    // attack.
    withScript(q, 0);
    q.requestedAction = 0;
    controller().update(q, kFrame);
    EXPECT_EQ(q.requestedAction, 0);
    // The comparison uses whole energy: 4.9 counts as 4, which is below the cost of 5.
    EXPECT_EQ(m_game->hud->alerts.requests(MG14::AlertMgr::kNoEnergy), 1u) << "floor(4.9) < 5";
    // Halving brings the cost to 2, which the same 4.9 covers, so only the difficulty has changed
    // between refusal and attack.
    m_game->difficulty = MG14::kEasy;
    controller().update(q, kFrame);
    EXPECT_EQ(q.requestedAction, 3) << "2 in easy mode";
    // Overheated: heat actions are refused.
    q.overheated = true;
    m_input.games.clear();
    // This button leads to an action paid for in heat, so the refusal comes from overheating and
    // the low energy plays no part.
    m_input.pressed = {0};
    q.requestedAction = 0;
    controller().update(q, kFrame);
    EXPECT_EQ(q.requestedAction, 0);
    EXPECT_EQ(m_game->hud->alerts.requests(MG14::AlertMgr::kOverHeat), 1u);
}

TEST_F(Mg14Controller, StanceSwitchesAndTheAttackBlock) {
    MG14::Chr& p = player();
    withScript(p, 1);
    m_input.games = {1000};
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 17) << "confirm in gun stance switches to melee";
    // The controller changes the stance variable together with its request, without waiting for
    // the switching action to run.
    EXPECT_EQ(p.chara->getAniScript()->m_vars[0], 0);
    m_input.games.clear();
    m_input.held = {7};
    // Holding the shot button in melee first brings the gun out; a shot needs a further update in
    // the gun stance.
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 18);
    EXPECT_EQ(p.chara->getAniScript()->m_vars[0], 1);
    // After a reset attacks wait a quarter second; guard, step and 19 do not.
    controller().reset();
    p.requestedAction = 0;
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 0);
    // The guard goes through while the shot is still blocked, so the block applies by action and
    // not to the whole controller.
    m_input.held = {4};
    controller().update(p, kFrame);
    EXPECT_EQ(p.requestedAction, 6);
    m_input.held = {7};
    // Ten frames are a third of a second, enough to outlast the quarter second, and the shot held
    // throughout then goes through.
    frames(p, 10);
    EXPECT_EQ(p.requestedAction, 15);
}

TEST_F(Mg14Controller, LockOnOrderNextPreviousAndRelease) {
    MG14::Chr& p = player();
    // Looking toward -z: a at 0 degrees, b at +30, c at -45.
    MG14::Chr& a = enemy(Vector3(0, 0, -10), 0.0f, 201);
    MG14::Chr& b = enemy(Vector3(-5.0f, 0, -8.66f), 0.0f, 202);
    MG14::Chr& c = enemy(Vector3(7.07f, 0, -7.07f), 0.0f, 203);
    MG14::Chr* const* all = m_game->chrs;
    const std::uint32_t n = m_game->chrCount;
    // Plays one full press over two frames. The choice is latched while the button is down and
    // carried out on the next call without it, so the first call must hand back the current
    // target.
    const auto press = [&](std::uint32_t action, MG14::Chr* current) {
        m_input.pressed = {action};
        MG14::Chr* during = controller().selectTarget(p, current, all, n, kFrame);
        EXPECT_EQ(during, current) << "nothing until the release";
        m_input.pressed.clear();
        return controller().selectTarget(p, current, all, n, kFrame);
    };
    // Clears any latched choice, so the first press starts from a known state.
    controller().latch = 0;
    // With no target yet, the button picks the enemy at the smallest angle from the view, which is
    // a at 0 degrees.
    MG14::Chr* t = press(3, nullptr);
    EXPECT_EQ(t, &a) << "the nearest to the view";
    std::vector<MG14::Chr*> order;
    for (int k = 0; k < 3; ++k) {
        t = press(15, t);
        order.push_back(t);
    }
    // With a target the angles run over [0, 2 pi) from the view.
    const std::vector<MG14::Chr*> next = {&b, &c, &a};
    EXPECT_EQ(order, next);
    EXPECT_EQ(press(13, &a), &c) << "previous";
    EXPECT_EQ(press(13, &b), &a);
    // The button that locks on with no target releases the lock when there is one.
    EXPECT_EQ(press(3, &b), nullptr) << "both released: the lock ends";
    // c drops out by having no hit points and b by its character flag, so the next target after a
    // comes round to a again.
    c.hp = 0;
    b.chara->setFlags(CharWork::kFlagInactive, false);
    EXPECT_EQ(press(15, &a), &a) << "only a is a candidate";
    EXPECT_EQ(controller().selectTarget(p, &a, all, n, 0.0f), &a) << "no frame time, no change";
}

TEST_F(Mg14Controller, StartPausesThePlayUnlessTheGameIsBusy) {
    player();
    // The phase and its timer get recognisable values so that the saved copies can be told from
    // defaults.
    m_game->stepCounter = 1000;
    m_game->phaseTimer = 2.0f;
    m_input.pressed = {9};
    // An open menu has to block the pause, or the state saved for the return would be overwritten.
    m_game->pause->openWord = 1;
    m_game->stepField(kFrame);
    EXPECT_EQ(m_game->state, MG14::PLAY) << "the pause menu is open already";
    m_game->pause->openWord = 0;
    m_game->stepField(kFrame);
    EXPECT_EQ(m_game->state, MG14::PAUSE);
    EXPECT_EQ(m_game->savedState, MG14::PLAY);
    EXPECT_EQ(m_game->savedPhase, 1000);
    // The saved timer is past 2 because the frame's time is added before the state is put away.
    EXPECT_GT(m_game->savedPhaseTimer, 2.0f);
    EXPECT_TRUE(m_game->isBusy());
}

TEST_F(Mg14Controller, ThePlayerStepKeepsTheLockValid) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy(Vector3(0, 0, -6), 0.0f);
    controller().latch = 0;
    m_input.pressed = {3};
    // The first step only latches the press; the lock appears on the step after the button is let
    // go.
    m_game->updatePlayer(kFrame);
    EXPECT_EQ(m_game->hud->lockTarget, nullptr) << "a frame late";
    m_input.pressed.clear();
    m_game->updatePlayer(kFrame);
    // The HUD, its marker, the camera and the player each hold their own reference to the target,
    // so all four must be set together.
    EXPECT_EQ(m_game->hud->lockTarget, &e);
    EXPECT_EQ(m_game->hud->lockMarker, &e);
    EXPECT_EQ(m_game->cameraTarget, &e);
    EXPECT_EQ(p.target, &e);
    // A dead lock target is let go everywhere.
    e.hp = 0;
    // One step without any button is enough to drop the target, so none of the holders is left
    // with a fallen enemy.
    m_game->updatePlayer(kFrame);
    EXPECT_EQ(m_game->hud->lockTarget, nullptr);
    EXPECT_EQ(m_game->cameraTarget, nullptr);
    EXPECT_EQ(p.target, nullptr);
    // Outside the battle the player waits and stops.
    p.chara->m_moveSpeed = 5.0f;
    // With the battle not running, the step sets the speed to 0 directly and requests a wait,
    // whatever the pad says.
    m_game->battleRunning = false;
    m_game->updatePlayer(kFrame);
    EXPECT_EQ(p.requestedTask, MG14::taskWait);
    EXPECT_FLOAT_EQ(p.chara->m_moveSpeed, 0.0f);
}

}  // namespace
