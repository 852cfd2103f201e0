// The communication-event scene on a field map of a real application: the
// real effect manager with the event's effects written by tools/eff, the
// real sound layer (what is played is read back), button presses through
// the application's actions, and a character of the model kit with its
// head, centre and body locators, looked at by the field camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/cluster.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/commu/commu_event_manager.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/object_services_fixture.h"
#include "tools/cluster/model_kit.h"
#include "tools/eff/field_system_effects.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Select = CommuEventManager::UIItem_CommuEventSelect;
using ClosestPart = CommuEventManager::ClosestPart;
using Help = CommuEventManager::Help;

// The scene is stepped by hand at this rate, so the tests turn a frame count into seconds with it
// and allow a few frames either way: 0.5 s is 15 frames, 1 s is 30.
constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint16_t kTalkerId = 5;
constexpr std::uint32_t kConfirmButton = 2;  // the framework action of game action 1000
constexpr std::uint32_t kCancelButton = 1;   // and of 1001

// Starts one event on the field with a talker in front of the eye. A test aims with lookFrom(),
// sets a button with press(), steps with frame() or until(), and then reads the state from the
// manager and its widgets and the sounds from played().
class CommuEvents : public ObjectServicesTest::ObjectServices {
protected:
    // The sounds the tests expect back from played() as "se" plus the id: the selection's waiting
    // loop, its answer, the help once it is up and the help's closing.
    std::vector<int> soundIds() const override { return {12304, 35002, 12105, 35009}; }
    // The order matters at the end: the effect manager exists, the effect files are written and
    // the event maker is installed before startCommuEvent(), because the tests expect both event
    // effects to be found as soon as the event has started.
    void SetUp() override {
        ObjectServices::SetUp();
        ZizuzTest::ensureDaeTestsStarted();
        ZizuzTools::ModelKitOptions options;
        options.m_characterNodes = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        ASSERT_TRUE(EffTool::writeFieldSystemEffects("data/effects"));
        m_app.m_currentScene = m_field.get();
        installCommuEventManager();
        m_talker = m_field->addCharacter(kTalkerId);
        ASSERT_NE(m_talker, nullptr);
        ASSERT_TRUE(m_talker->createModel(&m_source, "kit", nullptr, 0));
        // The nodes are looked up in the model, so this follows createModel(). The head and centre
        // nodes are asserted because the gaze tests aim at this character.
        m_talker->findCharNodes();
        ASSERT_NE(m_talker->getHeadNode(), nullptr);
        ASSERT_NE(m_talker->getCenterNode(), nullptr);
        lookFrom(0.0f, 1.55f);
        // The manager comes from the field, not from this fixture. Whatever starting it played is
        // read and dropped afterwards, so that a test's first played() holds its own sounds alone.
        m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
        ASSERT_NE(m_manager, nullptr);
        (void)played();
    }
    // Takes things down from the user to the used: the event goes while the effect manager and the
    // talker still exist, the field's camera is detached before the effects are destroyed, and the
    // cluster is released after the character whose model came from it.
    void TearDown() override {
        m_field->endCommuEvent();
        setCommuEventMaker(nullptr);
        effects().stopAllEffects(true);
        effects().update(0.0f);
        m_field->releaseCharacter(m_talker);
        m_app.m_currentScene = nullptr;
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        m_source.releaseContents();
        ObjectServices::TearDown();
    }

    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    KX3CameraMngr& camera() { return m_field->getCameraMngr(); }
    // The eye at (x, y, 2) looking down -z, the look-around flag on.
    void lookFrom(float x, float y) {
        camera().setView(Matrix4::translation(Vector3(x, y, 2.0f)), Matrix4::identity());
        camera().setFlags(0x8);
    }
    // A hold count of 1 stands for a button that has just gone down. Set it before the frame()
    // that should see it.
    void press(std::uint32_t button) { m_app.setActionHoldFrames(button, 1); }
    // One field frame of the scene and the effects.
    void frame(float dt = kFrame) {
        // The scene goes first, so an effect it starts in this frame is already there for the
        // effect update that follows.
        m_manager->update(dt);
        effects().update(dt);
    }
    // Frames until the condition holds; how many, -1 when it never did.
    template <class Condition>
    int until(Condition condition, int limit = 300) {
        // The frame runs before the test of the condition, so the smallest count is 1 even if the
        // condition held beforehand, and ASSERT_GT(..., 0) catches the -1. The default limit of
        // 300 frames is 10 s of scene time.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (condition()) {
                return n;
            }
        }
        return -1;
    }
    bool effectPlaying(std::uint32_t id) {
        // An id that is not loaded gives null. The null check in the loop keeps that from matching
        // a play work that has no effect either.
        const KX3EffectData* effect = effects().findEffectById(id);
        for (EffectPlayWork& work : effects().playWorks()) {
            if (effect != nullptr && work.effect == effect && work.isPlaying(true)) {
                return true;
            }
        }
        return false;
    }
    // Fetched through m_manager on each call, so after an event is ended and started again this
    // gives the new selector, while a reference kept from before would not.
    Select& selector() { return *m_manager->getSelector(); }
    ClosestPart& part() { return *m_manager->getClosestPart(); }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    CharWork* m_talker = nullptr;
    // Belongs to the event on the field: after endCommuEvent() it has to be fetched again from
    // startCommuEvent() before frame() or the accessors are used.
    CommuEventManager* m_manager = nullptr;
};

// Results are 1 for panel A, 2 for panel B and -1 for a timeout, while 0 means no answer yet. The
// answer shows in the selector at once, but the manager goes on returning 0 until the selector has
// finished.
TEST_F(CommuEvents, ButtonsAnswerTheSelectionInTheScriptsOrder) {
    struct Case {
        const char* what;
        std::uint8_t expected;
        float limit;
        std::int32_t button;  // -1 none
        std::int32_t result;
        // Whether the select effect plays: it does when the chosen panel is the expected one, so B
        // with A expected gives result 2 without it.
        bool effect;
    };
    const Case cases[] = {
        {"confirm chooses panel A, the expected one", 1, 5.0f, kConfirmButton, 1, true},
        {"cancel chooses panel B, not the expected one", 1, 5.0f, kCancelButton, 2, false},
        {"cancel on an expected B", 2, 5.0f, kCancelButton, 2, true},
        {"a limit of 0 times out at the first waiting frame", 1, 0.0f, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t paramsBefore = m_app.getSeParamCount();
        m_manager->startSelect(c.expected, nullptr, c.limit, 0.0f, 0.0f, 0);
        EXPECT_EQ(m_manager->getSelectResult(), 0);
        ASSERT_GT(until([&] { return selector().getState() == Select::kWaiting; }), 0);
        EXPECT_EQ(played(), (std::vector<std::string>{"se12304"})) << "the waiting loop";
        // The time already runs before the waiting state. For a limit of 5 the value must lie
        // between 4.8 and 4.933, that is 2 to 6 frames gone; for a limit of 0 the fmax keeps the
        // expectation at 0 instead of below it.
        EXPECT_NEAR(selector().getTimer()->getRemaining(), std::fmax(0.0f, c.limit - 4 * kFrame), 2 * kFrame);
        // The timeout case skips this block, extra frame included, so that the frame after it is
        // its first waiting frame.
        if (c.button >= 0) {
            frame();
            EXPECT_EQ(selector().getState(), Select::kWaiting) << "no answer without a press";
            press(static_cast<std::uint32_t>(c.button));
        }
        frame();
        EXPECT_EQ(selector().getResult(), c.result);
        EXPECT_EQ(m_manager->getSelectResult(), 0) << "read only once finished";
        EXPECT_EQ(played(), c.result > 0 ? std::vector<std::string>{"se35002"} : std::vector<std::string>{});
        // One sound parameter change comes with the end of the wait, a value of 0 on the waiting
        // loop. A timeout makes it too, although it plays no answer sound.
        EXPECT_EQ(m_app.getSeParamCount(), paramsBefore + 1);
        EXPECT_EQ(m_app.getLastSeParam().id, 12304);
        EXPECT_EQ(m_app.getLastSeParam().value, 0.0f);
        // The effect is looked for one frame after the answer, not in the frame that took it.
        frame();
        EXPECT_EQ(effectPlaying(Select::kEffectId), c.effect);
        ASSERT_GT(until([&] { return m_manager->getSelectResult() != 0; }), 0);
        EXPECT_EQ(m_manager->getSelectResult(), c.result);
        EXPECT_EQ(selector().getState(), Select::kFinished);
        if (c.result > 0) {
            EXPECT_NEAR(selector().getPanelScale(0), 1.0f, 1e-5f) << "a decision settles the panels";
        }
        // Without this, the effect of the first case could still be playing when the second case
        // checks that there is none.
        effects().stopAllEffects(true);
        effects().update(0.0f);
    }
}

TEST_F(CommuEvents, TheTimerShowsTheWholeSecondsLeft) {
    struct Case {
        float remaining;
        std::int32_t tens, ones;
        float onesX;
    };
    // Seconds are rounded up: 10.2 shows 11 and 0.4 shows 1, while a whole 9.0 stays 9. A tens
    // digit of -1 means there is none; it is hidden and the ones digit moves from x 76 to 64.
    const Case cases[] = {{10.2f, 1, 1, 76.0f}, {9.0f, -1, 9, 64.0f}, {0.4f, -1, 1, 64.0f}, {25.0f, 2, 5, 76.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        m_manager->startSelect(1, nullptr, c.remaining, 0.0f, 0.0f, 0);
        // The update of length 0 that follows brings the digits and the gauge up to date without
        // using up time, so the remaining value is exactly the one in the case.
        UIItem_CommuEventTimer& timer = *selector().getTimer();
        (void)timer.update(0.0f);
        EXPECT_EQ(timer.getDigit(0), c.tens);
        EXPECT_EQ(timer.getDigit(1), c.ones);
        EXPECT_EQ((timer.getTens()->getFlags() & UIItem::kHidden) != 0, c.tens < 0);
        if (c.tens >= 0) {
            EXPECT_EQ(timer.getTens()->getPosition().getX(), 52.0f);
        }
        EXPECT_EQ(timer.getOnes()->getPosition().getX(), c.onesX);
        EXPECT_EQ(timer.getOnes()->getPosition().getY(), 61.0f);
        EXPECT_FLOAT_EQ(timer.getGaugeTexels()[1], 1594.0f) << "full at the start";
    }
    // Half the time gone: the gauge shows half its height from the bottom.
    m_manager->startSelect(1, nullptr, 4.0f, 0.0f, 0.0f, 0);
    UIItem_CommuEventTimer& timer = *selector().getTimer();
    (void)timer.update(2.0f);
    // The gauge's texels run from 1594 to 1730, 136 high. With 2 of 4 seconds gone the upper edge
    // is at 1594 + 68 = 1662, the scale is 0.5, and the top within the plate moves down from 53 to
    // 53 + 68 = 121.
    EXPECT_FLOAT_EQ(timer.getGaugeTexels()[1], 1662.0f);
    EXPECT_FLOAT_EQ(timer.getGauge()->getScaleValue().current.getY(), 0.5f);
    EXPECT_FLOAT_EQ(timer.getGauge()->getPosition().getY(), 121.0f - 378.0f);
    // A limit of 0 is an empty gauge, not 0 / 0.
    m_manager->startSelect(1, nullptr, 0.0f, 0.0f, 0.0f, 0);
    (void)selector().getTimer()->update(kFrame);
    EXPECT_FLOAT_EQ(selector().getTimer()->getGauge()->getScaleValue().current.getY(), 0.0f);
    EXPECT_FLOAT_EQ(selector().getTimer()->getGaugeTexels()[1], 1730.0f);
    // Bad script operands count as 0.
    m_manager->startSelect(1, nullptr, std::nanf(""), std::nanf(""), INFINITY, 0);
    (void)selector().getTimer()->update(kFrame);
    EXPECT_EQ(selector().getTimer()->getRemaining(), 0.0f);
    EXPECT_TRUE(std::isfinite(selector().getTimer()->getGauge()->getScaleValue().current.getY()));
}

TEST_F(CommuEvents, TheGazeFindsPropHeadAndBodyInThatOrder) {
    // This name has a box and an offset of its own, unlike the vase below, which gets the default
    // box and an offset of 0.
    ObjectWork prop("m_cup", "CoupleDrink", 0);
    prop.setPosition(Vector3(0.0f, 1.5f, 1.0f));  // its box: y 1.46 to 1.61 at z 1
    ObjectWork other("m_vase", "Vase", 0);
    other.setPosition(Vector3(0.0f, 1.55f, 1.0f));
    struct Case {
        const char* what;
        float x, y;
        bool vr, lookAround;
        ObjectBase* prop;
        // The mask of what may be picked. 15 lets prop, head and body answer, 3 leaves out the
        // prop but keeps the head, and 2 leaves out the head.
        std::uint8_t parts;
        std::int32_t pick;
        // Compared only when something is picked, so the zeros in the kPickNothing rows are
        // fillers. In VR the hit is given without the raise: an eye at 1.75 meets the raised head
        // box and reports 1.55.
        float hitY, offset;
    };
    const Case cases[] = {
        {"the head", 0.0f, 1.55f, false, true, nullptr, 15, ClosestPart::kPickHead, 1.55f, 0.05f},
        {"the body", 0.0f, 1.15f, false, true, nullptr, 15, ClosestPart::kPickBody, 1.15f, 0.05f},
        {"nothing beside them", 0.3f, 1.55f, false, true, nullptr, 15, ClosestPart::kPickNothing, 0.0f, 0.0f},
        {"the prop before the head", 0.0f, 1.55f, false, true, &prop, 15, ClosestPart::kPickProp, 1.55f, 0.05f},
        {"a prop not asked for lets the head answer", 0.0f, 1.55f, false, true, &prop, 3, ClosestPart::kPickHead,
         1.55f, 0.05f},
        {"another prop's name: the default box, no offset", 0.0f, 1.55f, false, true, &other, 15,
         ClosestPart::kPickProp, 1.55f, 0.0f},
        {"the head not asked for: the body below is missed too", 0.0f, 1.55f, false, true, nullptr, 2,
         ClosestPart::kPickNothing, 0.0f, 0.0f},
        {"no gaze without VR or look-around", 0.0f, 1.55f, false, false, nullptr, 15, ClosestPart::kPickNothing, 0.0f,
         0.0f},
        {"VR widens the head's box", 0.08f, 1.55f, true, false, nullptr, 15, ClosestPart::kPickNothing, 0.0f, 0.0f},
        {"VR raises the boxes by 0.2; the hit stays low", 0.08f, 1.75f, true, false, nullptr, 15,
         ClosestPart::kPickHead, 1.55f, 0.05f},
        {"the flat head box is narrow", 0.08f, 1.55f, false, true, nullptr, 15, ClosestPart::kPickNothing, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->setVrMode(c.vr);
        lookFrom(c.x, c.y);
        if (!c.lookAround) {
            // lookFrom() sets the look-around flag each time, so it has to be cleared after that
            // call, not before.
            camera().clearFlags(0x8);
        }
        part().arm(m_talker, 5.0f, 0.0f, 0.0f, c.parts, true);
        // Set in each case, null included, so that the prop of the case before does not stay and
        // answer first.
        part().setProp(c.prop);
        Vector3 hit(0.0f, 0.0f, 0.0f);
        // No case expects -1, so a pick that leaves the offset unwritten fails the comparison.
        float offset = -1.0f;
        EXPECT_EQ(part().pick(&hit, &offset), c.pick);
        if (c.pick != ClosestPart::kPickNothing) {
            EXPECT_NEAR(hit.getY(), c.hitY, 1e-4f);
            EXPECT_EQ(offset, c.offset);
        }
    }
    // A camera that is not finite finds nothing.
    camera().setView(Matrix4::translation(Vector3(std::nanf(""), 1.55f, 2.0f)), Matrix4::identity());
    Vector3 hit(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(part().pick(&hit, nullptr), ClosestPart::kPickNothing);
    // The props are locals of this test while the part lives until the event ends, so the pointer
    // is taken back before they go.
    part().setProp(nullptr);
    m_field->setVrMode(false);
}

// Follows one pick to its end: the ring appears and shrinks from 0.0002 to 0 over the fill time,
// the confirm effect plays, and then the manager gives the result.
TEST_F(CommuEvents, HoldingTheGazeFillsTheRingAndChoosesTheHead) {
    m_manager->startPick(m_talker, 30.0f, 0.1f, 0.5f);
    UIItem_CommuEventLookMarker& marker = *part().getMarker();
    ASSERT_GT(until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kShrinking; }), 0);
    EXPECT_EQ(part().getState(), ClosestPart::kLookHead);
    EXPECT_NEAR(marker.getRing()->getScaleValue().current.getX(), 0.0002f, 1e-5f);
    // The ring sits 0.05 towards the eye from where the ray meets the head's
    // box (its front at z 0.12).
    EXPECT_NEAR(marker.getPlacedPoint().getZ(), 0.12f + 0.05f, 1e-4f);
    EXPECT_NEAR(marker.getPlacedPoint().getY(), 1.55f, 1e-4f);
    const int filled = until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kConfirmEffect; });
    EXPECT_NEAR(filled * kFrame, 0.5f, 3 * kFrame) << "over the fill time";
    EXPECT_EQ(marker.getRing()->getScaleValue().current.getX(), 0.0f);
    // The marker enters kConfirmEffect in one frame and the effect is seen playing after the next;
    // the pick has no result yet at that point.
    frame();
    EXPECT_TRUE(effectPlaying(UIItem_CommuEventLookMarker::kEffectId));
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kNone);
    // In pick mode the confirm effect plays out (1 s) before the answer.
    const int confirmed = until([&] { return m_manager->getPickResult() != ClosestPart::kNone; });
    EXPECT_NEAR(confirmed * kFrame, 1.0f, 3 * kFrame);
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kHeadChosen);
    m_manager->finishPick();
    EXPECT_TRUE(part().isDone());
}

TEST_F(CommuEvents, LookingAwayCancelsTheRingOnlyBeforeItHasFilled) {
    m_manager->startPick(m_talker, 30.0f, 0.0f, 0.5f);
    UIItem_CommuEventLookMarker& marker = *part().getMarker();
    ASSERT_GT(until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kShrinking; }), 0);
    frame();
    // At x 0.3 the ray passes beside both head and body, so nothing is picked.
    lookFrom(0.3f, 1.55f);
    ASSERT_GT(until([&] { return part().getState() == ClosestPart::kWaitMarker; }, 3), 0);
    ASSERT_GT(until([&] { return part().getState() == ClosestPart::kSearch; }), 0)
        << "the ring fades and the search goes on";
    EXPECT_EQ(marker.getState(), UIItem_CommuEventLookMarker::kGone);
    // Back on the head until the ring has filled, then away: it still counts.
    lookFrom(0.0f, 1.55f);
    ASSERT_GT(until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kConfirmEffect; }), 0);
    lookFrom(0.3f, 1.55f);
    ASSERT_GT(until([&] { return m_manager->getPickResult() != ClosestPart::kNone; }), 0);
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kHeadChosen);
}

TEST_F(CommuEvents, ALookAnswersTheSelectionEarly) {
    m_manager->startSelect(2, m_talker, 10.0f, 0.0f, 0.2f, CommuEventManager::kPartHead);
    // startSelect() adds the selection mode bit to the parts it was given. That bit shortens the
    // wait for the confirm effect compared with a plain pick.
    EXPECT_EQ(part().getParts(), CommuEventManager::kPartHead | CommuEventManager::kSelectionMode);
    UIItem_CommuEventLookMarker& marker = *part().getMarker();
    ASSERT_GT(until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kConfirmEffect; }), 0);
    // Selection mode: confirmed 0.15 s into the 1 s confirm effect.
    const int confirmed = until([&] { return marker.getState() == UIItem_CommuEventLookMarker::kConfirmed; });
    EXPECT_NEAR(confirmed * kFrame, 0.15f, 2 * kFrame);
    ASSERT_GT(until([&] { return m_manager->getSelectResult() != 0; }), 0);
    // A look answers with 3, apart from the panels' 1 and 2, so it ends the selection without
    // matching the expected B.
    EXPECT_EQ(m_manager->getSelectResult(), 3);
    EXPECT_EQ(part().getState(), ClosestPart::kConfirmed);
    EXPECT_FALSE(part().isDone()) << "a look answer leaves the part to the script";
    EXPECT_FALSE(effectPlaying(Select::kEffectId)) << "3 is never the expected panel";
}

TEST_F(CommuEvents, APickTimesOutOrIsCancelled) {
    // Looking past the talker keeps the head from being chosen, so the limit of 0 and later the
    // cancel button are what end the picks.
    lookFrom(0.3f, 1.55f);
    m_manager->startPick(m_talker, 0.0f, 0.0f, 0.5f);
    frame();
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kNone);
    for (int n = 0; n < 5; ++n) {
        frame();
        EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kTimeOut) << "from the second update on";
    }
    m_manager->finishPick();
    frame();
    // finishPick() and a further frame leave the result readable; the next startPick() clears it.
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kTimeOut);
    m_manager->startPick(m_talker, 30.0f, 0.0f, 0.5f);
    frame();
    press(kCancelButton);
    frame();
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kCancelled);
    // Unlike startPick(), this clears the result but lets the time already spent count on.
    m_manager->restartPick();
    EXPECT_EQ(m_manager->getPickResult(), ClosestPart::kNone);
    EXPECT_EQ(part().getElapsed() > 0.0f, true) << "only the start operations clear the elapsed time";
}

TEST_F(CommuEvents, ABuiltSceneKeepsItsWidgetsAndReleaseFreesItsEffects) {
    Select* first = m_manager->getSelector();
    ASSERT_NE(effects().findEffectById(Select::kEffectId), nullptr);
    ASSERT_NE(effects().findEffectById(UIItem_CommuEventLookMarker::kEffectId), nullptr);
    EXPECT_EQ(m_field->startCommuEvent(), m_manager) << "the scene there is is reused";
    EXPECT_EQ(m_manager->getSelector(), first);
    EXPECT_NE(effects().findEffectById(Select::kEffectId), nullptr);
    // From here until the next startCommuEvent() m_manager points at an event that has ended, so
    // neither frame() nor the accessors may be used in between.
    m_field->endCommuEvent();
    EXPECT_EQ(m_field->getCommuEventManager(), nullptr);
    EXPECT_EQ(effects().findEffectById(Select::kEffectId), nullptr);
    EXPECT_EQ(effects().findEffectById(UIItem_CommuEventLookMarker::kEffectId), nullptr);
    m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
    ASSERT_NE(m_manager, nullptr);
    EXPECT_NE(effects().findEffectById(Select::kEffectId), nullptr);
}

TEST_F(CommuEvents, TheHelpOpensOverAFadeInVrAndClosesByButton) {
    ASSERT_NE(m_manager->getHelp(), nullptr);
    m_field->setVrMode(true);
    m_manager->openHelp();
    EXPECT_TRUE(m_manager->isHelpOpen());
    frame();
    EXPECT_TRUE(m_app.isFadeState(Help::kFadeChannel, 1)) << "channel 4 darkens in VR";
    // frame() does not advance the screen fades, so this condition does it as a side effect, once
    // per frame, before it looks at the state. Without it the fade would stand still and the help
    // would not get to waiting.
    const auto step = [&] {
        m_app.updateScreenFades(kFrame);
        return m_manager->getHelp()->getState() == Help::kWaiting;
    };
    ASSERT_GT(until(step), 0);
    EXPECT_EQ(played(), (std::vector<std::string>{"se12105"}));
    EXPECT_FALSE(m_app.isFadeState(Help::kFadeChannel, 1));
    // Nothing moves while the view mode switches.
    m_app.m_viewModeSwitchState = 3;
    press(kConfirmButton);
    frame();
    EXPECT_EQ(m_manager->getHelp()->getState(), Help::kWaiting);
    m_app.m_viewModeSwitchState = 0;
    // The button is not pressed again: the hold count set during the switch is still there, and
    // the help takes it in the first frame after the switch state is back to 0.
    frame();
    EXPECT_EQ(played(), (std::vector<std::string>{"se35009"}));
    ASSERT_GT(until([&] {
                  m_app.updateScreenFades(kFrame);
                  return !m_manager->isHelpOpen();
              }),
              0);
    EXPECT_TRUE(m_app.isFadeState(Help::kFadeChannel, 0)) << "channel 4 clear again";
    m_field->setVrMode(false);

    // Under flag 27902 there is no help: opening it does nothing.
    m_field->endCommuEvent();
    // The flag is set between ending and starting the event because the help is made, or left out,
    // when the event starts.
    m_app.setFlag(CommuEventManager::kNoHelpFlag);
    m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
    ASSERT_NE(m_manager, nullptr);
    EXPECT_EQ(m_manager->getHelp(), nullptr);
    m_manager->openHelp();
    EXPECT_FALSE(m_manager->isHelpOpen());
}

}  // namespace
