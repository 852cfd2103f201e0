// The event control's skip part.
#include "game/script/event_control.h"

#include "framework/app/frame_timer.h"
#include "game/app/kx3_app.h"
#include "game/script/script_image.h"
#include "game/script/script_thread.h"

namespace {

// Scenario flag of a skip at the frame timer's skip speed, one sub-step a frame.
constexpr std::uint16_t kFullSkipRateFlag = 843;

}  // namespace

void EventControl::setSkipThread(ScriptThread* thread, std::uint8_t skipImmediate, std::uint8_t skipFaded,
                                 std::uint8_t skipByConfirm) {
    m_skipThread = thread;
    m_skipImmediate = skipImmediate != 0 ? 1 : 0;
    m_skipFaded = skipFaded != 0 ? 1 : 0;
    m_skipByConfirm = skipByConfirm != 0 ? 1 : 0;
}

void EventControl::beginSkip() {
    if (m_busy != 0 || m_skipThread == nullptr) {
        return;
    }
    const std::uint8_t* image = m_skipThread->getImage();
    const char* function = m_skipThread->getCurrentFunctionName();
    if (image == nullptr || ScriptImage::scriptName(image) == nullptr || function == nullptr) {
        return;
    }
    const std::int32_t index = findFunctionIndex(image, function);
    if (index < 0 || GetFunctionByIndex(FunctionLookup{m_skipThread, function}, image, index) == 0) {
        return;
    }
    // The faded skip's fade of channel 2 comes with the screen fades.
    if (KX3App* app = getApp(); app != nullptr && app->checkFlag(kFullSkipRateFlag)) {
        app->getFrameTimer().m_speed = FFrameTimer::kSkipSpeed;
    }
    m_busy = 1;
    m_firstFrame = 1;
}

void EventControl::updateSkip(float frameTime) {
    if (m_busy == 0) {
        return;
    }
    if (m_firstFrame != 0) {
        m_firstFrame = 0;
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::uint32_t limit = app->checkFlag(kFullSkipRateFlag) ? 1 : 1000;
    for (std::uint32_t step = 0; step < limit; ++step) {
        if (app->runSubStep(frameTime) != 0 || m_busy == 0) {
            return;
        }
        const std::uint32_t flags = m_skipThread != nullptr ? m_skipThread->m_flags : 0;
        if ((flags & ScriptThread::kRunning) == 0 || (flags & ScriptThread::kPaused) != 0) {
            endSkip();
            return;
        }
    }
}

void EventControl::endSkip() {
    m_busy = 0;
    m_firstFrame = 0;
    if (KX3App* app = getApp()) {
        app->resetFlag(kFullSkipRateFlag);
        app->getFrameTimer().m_speed = 1.0f;
    }
    m_skipThread = nullptr;
}
