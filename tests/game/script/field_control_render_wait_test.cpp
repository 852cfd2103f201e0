// Row 19 of the field control command against the application's renderer
// on the null device with its render thread running, and against the
// application's Bullet world stepped on the physics thread: the frame
// recorded and the physics step requested before the command have run when
// the command returns.
#include <atomic>
#include <chrono>
#include <thread>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_interface.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/script/script_fixture.h"

namespace {

using Platform::D3D11::NullCommandKind;
using ScriptTest::ScriptCommandFixture;

// An opcode-51 callback that keeps the render thread busy long enough for a
// command that neither kicks nor waits to return before the frame has run.
struct SlowCallback {
    static void callback(Zizuz::PRendering::PRenderCallbackArguments* arguments) {
        SlowCallback* self = static_cast<SlowCallback*>(arguments->m_user);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        self->m_ran.store(true);
    }
    std::atomic<bool> m_ran{false};
};

// A pre-tick callback of the Bullet world that holds the physics thread long
// enough for a command that does not wait to return while the step is
// still in flight; the world's user pointer is the record.
struct SlowTick {
    static void callback(btDynamicsWorld* world, btScalar) {
        SlowTick* self = static_cast<SlowTick*>(world->getWorldUserInfo());
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        self->m_ticks.fetch_add(1);
    }
    std::atomic<int> m_ticks{0};
};

class FieldControlRenderWait : public ScriptCommandFixture {
protected:
    FieldControlRenderWait() : ScriptCommandFixture("render_wait") {}

    void SetUp() override {
        ScriptCommandFixture::SetUp();
        ZizuzTest::startNullRenderThread(&m_window);
        if (HasFatalFailure()) {
            return;
        }
        m_memory =
            static_cast<std::uint8_t*>(std::aligned_alloc(16, ZizuzTest::kDataBytes + ZizuzTest::kCommandBytes));
        ASSERT_NE(m_memory, nullptr);
        ASSERT_EQ(m_app.renderer.initialize(m_memory, ZizuzTest::kDataBytes, ZizuzTest::kCommandBytes),
                  Zizuz::ZE_RESULT_NO_ERROR);
        m_rendererReady = true;
    }
    void TearDown() override {
        if (m_rendererReady) {
            (void)m_app.renderer.terminate();
        }
        Zizuz::PRendering::getRenderThread().stop();
        std::free(m_memory);
        {
            Zizuz::PDeviceContextLockGuard lock;
            Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
        }
        ScriptCommandFixture::TearDown();
    }

    int m_window = 0;
    std::uint8_t* m_memory = nullptr;
    bool m_rendererReady = false;
    // Outlives the render thread's last list, which may still hold it when a
    // faulty command returned early.
    SlowCallback m_slow;
};

TEST_F(FieldControlRenderWait, TheFrameRecordedBeforeTheCommandHasRunWhenItReturns) {
    Platform::D3D11::NullCommandLog& log = ZizuzTest::nullDeviceCommandLog();
    ASSERT_EQ(m_app.renderer.recordCallback(&SlowCallback::callback, &m_slow), Zizuz::ZE_RESULT_NO_ERROR);
    // A whole-viewport colour clear, which the device logs as a view clear.
    ASSERT_EQ(m_app.renderer.setClearColour(0.0f, 0.5f, 1.0f, 1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.renderer.beginScene(1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    log.clear();
    ASSERT_EQ(Zizuz::PRendering::waitForRenderThread(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(log.count(NullCommandKind::ClearRenderTargetView), 0u) << "nothing runs before a kick";

    run("  field_ctrl 19");
    EXPECT_TRUE(m_slow.m_ran.load()) << "the slow callback ahead of the clear has finished";
    EXPECT_EQ(log.count(NullCommandKind::ClearRenderTargetView), 1u) << "the recorded clear reached the device";

    // The frame went with the kick: a second row 19 has nothing to send.
    log.clear();
    run("  field_ctrl 19");
    EXPECT_EQ(log.count(NullCommandKind::ClearRenderTargetView), 0u);
}

TEST_F(FieldControlRenderWait, ThePhysicsStepInFlightHasEndedWhenItReturns) {
    // The world the start-up gives the application, on the interface's own
    // simulation thread.
    GameAppTest::BulletBoxes boxes(m_app);
    ASSERT_NE(boxes.world(), nullptr);
    Zizuz::PPhysics::PPhysicsWorld& world = *m_app.getPhysicsWorld();
    const Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    ASSERT_NE(physics.m_simulationAvailable, 0);
    SlowTick slow;
    boxes.world()->setInternalTickCallback(&SlowTick::callback, &slow, true);

    // A frame that ended with its step handed to the physics thread: one
    // fixed step of a 60th of a second, so one tick.
    ASSERT_EQ(Zizuz::PPhysics::requestPhysicsStep(world, 1.0f / 60.0f, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(world.m_simulationPending, 1);
    ASSERT_NE(physics.m_stepInFlight, 0);

    run("  field_ctrl 19");
    EXPECT_EQ(slow.m_ticks.load(), 1) << "the step's tick ran before the command returned";
    EXPECT_EQ(world.m_simulationPending, 0) << "the step was waited for";
    EXPECT_EQ(physics.m_stepInFlight, 0);

    // Nothing in flight: the command returns without a step of its own.
    run("  field_ctrl 19");
    EXPECT_EQ(slow.m_ticks.load(), 1);
    EXPECT_EQ(world.m_simulationPending, 0);
    boxes.world()->setInternalTickCallback(nullptr, nullptr, true);
}

}  // namespace
