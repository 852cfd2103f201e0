// commu_event on the field's real communication-event scene: made by sub 0,
// a look that times out answered into work 246 as 6, a choice that times
// out into the given work value, and the scene gone with sub 1.
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/commu/commu_event_manager.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/eff/field_system_effects.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

class FieldChrCommu : public FieldTest::FieldChrCommands {
protected:
    void SetUp() override {
        FieldChrCommands::SetUp();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.getEffectMgr().setEffectCamera(&m_field->getCamera(nullptr), false);
        ASSERT_TRUE(EffTool::writeFieldSystemEffects("data/effects"));
        installCommuEventManager();
        m_talker = m_field->createChara("CH_KIT", "kit", 5, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                        1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_talker, nullptr);
        // The camera looks past the character: no part is ever looked at.
        m_field->getCameraMngr().setView(Zizuz::Math::Matrix4::translation(Vector3(30.0f, 1.5f, 2.0f)),
                                         Zizuz::Math::Matrix4::identity());
    }
    void TearDown() override {
        m_field->endCommuEvent();
        setCommuEventMaker(nullptr);
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().update(0.0f);
        m_app.getEffectMgr().setEffectCamera(nullptr, false);
        m_app.getEffectMgr().destroy();
        terminateSpriteRenderer();
        FieldChrCommands::TearDown();
    }
    // Starts the lines on the thread for the talker and runs scene and
    // thread a frame at a time until the thread ends; the frames it took.
    int runFrames(const std::string& lines, int limit = 200) {
        writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function Main\nMain:\n" + lines + "\n  end\n");
        EXPECT_NE(Script::Load(&m_script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
        m_thread.init();
        m_thread.m_chrId = 5;
        EXPECT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        int frames = 0;
        while (m_thread.isRunning() && frames < limit) {
            if (CommuEventScene* scene = m_field->getCommuEventManager()) {
                scene->update(kFrame);
            }
            m_app.getEffectMgr().update(kFrame);
            m_thread.update(kFrame);
            ++frames;
        }
        return frames;
    }
    CharWork* m_talker = nullptr;
};

TEST_F(FieldChrCommu, ALookThatTimesOutIsSixInWork246) {
    m_app.setWork(246, 99);
    const int frames = runFrames("  commu_event 0\n  commu_event 3 5 0.0 0.0 0.5\n  commu_event 4");
    ASSERT_NE(m_field->getCommuEventManager(), nullptr);
    auto* manager = static_cast<CommuEventManager*>(m_field->getCommuEventManager());
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_GE(frames, 2) << "the thread waited for the look";
    EXPECT_EQ(m_app.getWork(246), 6);
    EXPECT_TRUE(manager->getClosestPart()->isDone()) << "the look was taken";
    runFrames("  commu_event 1");
    EXPECT_EQ(m_field->getCommuEventManager(), nullptr);
}

TEST_F(FieldChrCommu, AChoiceThatTimesOutStoresItsResult) {
    m_app.setWork(30, 0);
    const int frames = runFrames("  commu_event 0\n  commu_event 2 1 5 0.0 0.0 0.2 0 30");
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_GE(frames, 2);
    EXPECT_EQ(m_app.getWork(30), -1) << "time-out";
}

// The field's own finish: the hint overlay goes off with the scene, and a
// field without a scene only sets the overlay.
TEST_F(FieldChrCommu, TheFinishTakesTheHintOverlayAndTheScene) {
    ASSERT_NE(m_field->startCommuEvent(), nullptr);
    m_app.setHintOverlay(true, 0.2f);
    m_field->finishCommuEvent(false, 0.0f);
    EXPECT_EQ(m_field->getCommuEventManager(), nullptr);
    EXPECT_FALSE(m_app.isHintOverlayOn());
    EXPECT_EQ(m_app.m_hintOverlayFade, 0.0f);
    m_field->finishCommuEvent(true, 0.2f);
    EXPECT_TRUE(m_app.isHintOverlayOn());
    EXPECT_EQ(m_field->getCommuEventManager(), nullptr);
}

}  // namespace
