// Row 19 of the field control command against the application's renderer
// on the null device with its render thread running: the frame recorded
// before the command has run on the device when the command returns.
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/engine/rendering/renderer/renderer_fixture.h"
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

}  // namespace
