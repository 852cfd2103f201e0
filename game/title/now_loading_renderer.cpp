/*
 * Runs a small state machine on its own thread, which draws and presents frames while the main
 * thread is held up. begin arms a request, tick counts it up and switches to drawing, and end goes
 * back to idle. The fade, zoom and icon counters advance with the drawn frames and are read back
 * through locked getters. start makes the mutex before the thread, and stop and the destructor
 * join the thread before they destroy the mutex.
 */
#include "game/title/now_loading_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_target_binding.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "framework/core/text_helpers.h"
#include "game/title/now_loading_host.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"

namespace {

constexpr std::uint32_t kBlendSourceAlpha = 6;
constexpr std::uint32_t kBlendInverseSourceAlpha = 7;
// The end of a tick's wait spent spinning rather than asleep.
constexpr std::uint32_t kSpinMilliseconds = 2;

// Holds the "render" mutex for a scope, when the application has one.
class RenderMutexScope {
public:
    // The pointer is kept only when the lock succeeded, so the destructor never unlocks a mutex
    // this scope does not hold. The caller carries on either way.
    explicit RenderMutexScope(Zizuz::PSystemMutex* mutex)
        : m_mutex(mutex != nullptr && mutex->lock() == Zizuz::ZE_RESULT_NO_ERROR ? mutex : nullptr) {}
    ~RenderMutexScope() {
        if (m_mutex != nullptr) {
            (void)m_mutex->unlock();
        }
    }
    // A copy would unlock the same mutex a second time.
    RenderMutexScope(const RenderMutexScope&) = delete;
    RenderMutexScope& operator=(const RenderMutexScope&) = delete;

private:
    Zizuz::PSystemMutex* m_mutex;
};

void kickAndWait(Zizuz::PRendering::PRenderer* renderer) {
    if (renderer != nullptr) {
        (void)renderer->kick();
    }
    (void)Zizuz::PRendering::getRenderThread().sync();
}

// The bound target's size as the device viewport and scissor.
void useWholeTarget(Zizuz::PRendering::PRenderer& renderer) {
    const std::int32_t* viewport = renderer.m_viewport;
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    (void)renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace

NowLoadingRenderer::~NowLoadingRenderer() {
    if (m_threadStarted) {
        // The thread locks m_mutex in each tick, so it has to be joined before the mutex is
        // destroyed below.
        m_quit = true;
        (void)Zizuz::PThread::join(&m_thread, nullptr);
        m_threadStarted = false;
    }
    if (m_mutexCreated) {
        (void)m_mutex.destroy();
        m_mutexCreated = false;
    }
}

Zizuz::PResult NowLoadingRenderer::start(NowLoadingHost* host) {
    if (m_threadStarted) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    // The host is set before the thread exists, so the thread can read it without taking the
    // mutex. A call while the thread is started returns above and keeps the old host.
    m_host = host;
    // Set before the thread is created, so this write cannot overwrite the false that run stores
    // as its last act.
    m_running = true;
    Zizuz::PResult result = m_mutex.create("NowLoading");
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        m_running = false;
        return result;
    }
    m_mutexCreated = true;
    // An earlier stop leaves this true, and the new thread would then leave run before its first
    // tick.
    m_quit = false;
    Zizuz::PThreadCreateParams params(&NowLoadingRenderer::threadEntry);
    params.m_userData = this;
    params.m_priority = 2;
    params.m_name = "NowLoading";
    result = Zizuz::PThread::create(&m_thread, params);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        m_running = false;
        return result;
    }
    m_threadStarted = true;
    return Zizuz::ZE_RESULT_NO_ERROR;
}

void NowLoadingRenderer::stop() {
    m_quit = true;
    if (m_threadStarted) {
        // The current tick has to finish first, and it may need the "render" mutex. A caller that
        // holds that mutex here would wait for ever.
        while (m_running.load()) {
            Platform::sleepMilliseconds(1);
        }
        (void)Zizuz::PThread::join(&m_thread, nullptr);
        m_threadStarted = false;
    }
    // A failed start made no thread and maybe no mutex: only what exists goes.
    if (m_mutexCreated) {
        (void)m_mutex.destroy();
        m_mutexCreated = false;
    }
    m_running = false;
}

// Does nothing without a mutex, which is enough because a thread is only made after the mutex. The
// caller must not hold the "render" mutex: the thread may own this one while it waits for that
// one, and both would stand still.
void NowLoadingRenderer::lock() const {
    if (m_mutexCreated) {
        (void)m_mutex.lock();
    }
}

void NowLoadingRenderer::unlock() const {
    if (m_mutexCreated) {
        (void)m_mutex.unlock();
    }
}

void NowLoadingRenderer::begin() {
    lock();
    m_state = kRequested;
    // While requested, m_frames counts the ticks waited; while drawing, it counts towards the icon
    // limit. m_fadeAlpha is not reset here but in startDrawing.
    m_frames = 0;
    m_capture = false;
    m_zoom = 1.0f;
    m_iconTime = 0.0f;
    m_iconCount = 0;
    unlock();
}

void NowLoadingRenderer::end() {
    lock();
    if (m_state == kDrawing) {
        // The lock keeps the thread out of tick meanwhile, and the render thread is synced before
        // the main thread goes on.
        kickAndWait(m_host != nullptr ? m_host->getLoadingRenderer() : nullptr);
        // The next cover resumes from this count. Ended at 100 with a limit of 180, a cover that
        // starts drawing before the carry runs out shows its icon 80 frames later, not 180.
        m_iconStart = m_frames;
        m_carryCountdown = kCarryTicks;
        frameworkLog(7, "”NOW LOADING”描画終了\n");
    }
    m_state = kIdle;
    unlock();
}

void NowLoadingRenderer::setMode(std::int32_t mode) {
    lock();
    m_mode = mode;
    unlock();
}

void NowLoadingRenderer::setIconStart(std::int32_t frames) {
    lock();
    m_iconStart = frames;
    // Stops a countdown left by end, which would otherwise set the new value back to 0.
    m_carryCountdown = 0;
    unlock();
}

bool NowLoadingRenderer::isFadeComplete() const {
    if (!m_running.load()) {
        return true;
    }
    lock();
    const bool complete = m_fadeAlpha >= 1.0f;
    unlock();
    return complete;
}

void NowLoadingRenderer::waitForCover() const {
    for (;;) {
        if (!m_running.load()) {
            return;
        }
        lock();
        // The alpha alone is not enough: until startDrawing clears it, it may still be 1 from the
        // cover before. The lock is released between checks so that the thread can tick.
        const bool done = m_mode != 1 || m_state == kIdle || (m_state == kDrawing && m_fadeAlpha >= 1.0f);
        unlock();
        if (done) {
            return;
        }
        Platform::sleepMilliseconds(1);
    }
}

void NowLoadingRenderer::finishCover() {
    if (getMode() != 1) {
        return;
    }
    // The wait has to come before the mode change, since the fade only advances in mode 1 and
    // waitForCover returns at once in any other.
    waitForCover();
    setMode(0);
}

// Each getter locks for one read only, so values from two calls may come from different ticks.
std::int32_t NowLoadingRenderer::getMode() const { return locked(m_mode); }

std::int32_t NowLoadingRenderer::getState() const { return locked(m_state); }

std::int32_t NowLoadingRenderer::getFrames() const { return locked(m_frames); }

std::int32_t NowLoadingRenderer::getIconStart() const { return locked(m_iconStart); }

float NowLoadingRenderer::getFadeAlpha() const { return locked(m_fadeAlpha); }

float NowLoadingRenderer::getZoom() const { return locked(m_zoom); }

float NowLoadingRenderer::getIconTime() const { return locked(m_iconTime); }

std::int32_t NowLoadingRenderer::getIconCount() const { return locked(m_iconCount); }

bool NowLoadingRenderer::isCapturing() const { return locked(m_capture); }

std::uint32_t NowLoadingRenderer::getDrawnFrames() const { return locked(m_drawnFrames); }

std::uint64_t NowLoadingRenderer::threadEntry(void* self) {
    static_cast<NowLoadingRenderer*>(self)->run();
    return 0;
}

void NowLoadingRenderer::run() {
    while (!m_quit.load()) {
        tick();
        // Paced on the system's millisecond clock. Not the installed clock: a
        // replay's fixed or a test's manual clock must not stop the screen.
        // It sleeps through the tick but for its last milliseconds, which it
        // spins for the timer's precision: a thread spinning through every
        // tick kept a processor busy all the game long, taken from the loads
        // the screen covers.
        Platform::Clock& clock = Platform::systemClock();
        // Taken after the tick, so the time spent drawing comes on top of the 33 ms. The unsigned
        // difference below stays right when the millisecond count wraps.
        const std::uint32_t started = clock.getMilliseconds();
        for (std::uint32_t elapsed = 0; elapsed < kTickMilliseconds && !m_quit.load();
             elapsed = clock.getMilliseconds() - started) {
            // At 0 ms elapsed it sleeps 31 ms, then spins for what is left. m_quit is tested on
            // each pass, so stop waits for one sleep at most.
            if (kTickMilliseconds - elapsed > kSpinMilliseconds) {
                Platform::sleepMilliseconds(kTickMilliseconds - elapsed - kSpinMilliseconds);
            } else {
                Platform::pauseProcessor();
                Platform::yieldThread();
            }
        }
    }
    m_running = false;
}

std::int32_t NowLoadingRenderer::iconLimit() const {
    return m_host != nullptr && m_host->isShortWait() ? kShortIconLimit : kIconLimit;
}

void NowLoadingRenderer::countDownCarry() {
    // Acts only on the step from 1 to 0, so an icon start with no countdown running is left alone.
    if (m_carryCountdown > 0 && --m_carryCountdown == 0) {
        m_iconStart = 0;
    }
}

void NowLoadingRenderer::tick() {
    // Held for the whole tick, drawing included, so begin or end on the main thread may wait for a
    // full frame.
    lock();
    switch (m_state) {
    case kRequested:
        if (m_mode == 1) {
            m_frames = kWaitTicks;
        }
        // From begin, ten ticks count m_frames from 0 to 10, the eleventh starts drawing and the
        // twelfth draws the first frame. Mode 1 starts on the first tick.
        if (m_frames > kWaitTicks - 1) {
            startDrawing();
        } else {
            ++m_frames;
            countDownCarry();
        }
        break;
    case kDrawing:
        drawFrame();
        m_frames = std::min(m_frames + 1, iconLimit());
        break;
    default:
        countDownCarry();
        break;
    }
    unlock();
}

void NowLoadingRenderer::startDrawing() {
    frameworkLog(7, "”NOW LOADING”描画開始\n");
    if (m_host != nullptr) {
        RenderMutexScope render(m_host->getRenderMutex());
        kickAndWait(m_host->getLoadingRenderer());
        m_capture = m_host->isZoomTransitionPending();
        if (m_capture && m_host->getCaptureTexture() != nullptr && m_host->getLoadingRenderer() != nullptr) {
            m_host->captureMainTarget();
        }
        // Happens once in the object's life, and after the capture, which would otherwise copy an
        // empty picture.
        if (!m_clearedOnce && m_host->getLoadingRenderer() != nullptr) {
            m_clearedOnce = true;
            m_host->clearMainColourTarget();
        }
    }
    m_fadeAlpha = 0.0f;
    m_state = kDrawing;
    m_frames = m_iconStart;
}

void NowLoadingRenderer::drawFrame() {
    using namespace Zizuz::PRendering;
    const bool vr = m_host != nullptr && m_host->isVrMode();
    const std::int32_t eyes = vr ? 2 : 1;
    const std::int32_t limit = iconLimit();
    // Without a renderer the pointers below stay null and nothing is drawn, but the fade and the
    // counters still advance, so waitForCover can end.
    PRenderer* renderer = m_host != nullptr ? m_host->getLoadingRenderer() : nullptr;
    RenderMutexScope render(m_host != nullptr ? m_host->getRenderMutex() : nullptr);
    PRenderTarget* main = renderer != nullptr ? m_host->getMainColourTarget() : nullptr;
    PTexture2D* capture = renderer != nullptr ? m_host->getCaptureTexture() : nullptr;
    PTexture2D* white = renderer != nullptr ? m_host->getWhiteTexture() : nullptr;
    PTexture2D* icon = renderer != nullptr ? m_host->getLoadingIconTexture() : nullptr;
    for (std::int32_t eye = 0; eye < eyes; ++eye) {
        bool inScene = false;
        if (renderer != nullptr) {
            if (!m_capture && main != nullptr) {
                m_host->copyMainToPresent();
            }
            // With a capture the frame is composed in the main target and copied to the present
            // target after the scene. Otherwise the main picture has just been copied there and is
            // drawn over.
            PRenderTarget* target = m_capture ? main : m_host->getPresentTarget();
            PRenderTargetBindingRecord binding;
            const Zizuz::PResult bound =
                target != nullptr ? renderer->setColourTarget(&initRenderTargetBinding(binding, target, 0), 0)
                                  : renderer->setColourTarget(nullptr, 0);
            (void)renderer->setDepthTarget(nullptr);
            (void)renderer->setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
            inScene = bound == Zizuz::ZE_RESULT_NO_ERROR && renderer->beginScene(m_capture ? 1 : 0) == Zizuz::ZE_RESULT_NO_ERROR;
            if (inScene) {
                useWholeTarget(*renderer);
                (void)renderer->setDepthTest(false, 7);
                (void)renderer->setDepthWrite(false);
                (void)renderer->setBlendMode(true, kBlendSourceAlpha, kBlendInverseSourceAlpha);
            }
        }
        if (m_capture && capture != nullptr) {
            m_zoom = std::min(m_zoom + 0.00075f, kMaxZoom);
            // Half the growth goes to each side, which keeps the picture centred: at zoom 1.2, e
            // is 192 and f is 108.
            const float e = (m_zoom * 1920.0f - 1920.0f) / 2.0f;
            const float f = (m_zoom * 1080.0f - 1080.0f) / 2.0f;
            if (inScene) {
                const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                m_host->drawRect(capture, -e, -f, 1920.0f + e, 1080.0f + f, 0.0f, 0.0f, 1.0f, 1.0f, colour);
            }
            m_host->setLoadingZoom(m_zoom);
        }
        // Target alpha is masked out from here on, so the overlay and the icon change colour only.
        if (inScene) {
            (void)renderer->setColourWriteMask(true, true, true, false);
        }
        // In another mode the alpha keeps its value: 0 after startDrawing, or whatever the fade
        // had reached when the mode changed.
        if (m_mode == 1) {
            m_fadeAlpha = std::min(m_fadeAlpha + 1.0f / 30.0f, 1.0f);
        }
        if (inScene) {
            // Eases out: an alpha of 0.5 gives 0.75, and 1 gives full black.
            const float colour[4] = {0.0f, 0.0f, 0.0f, (2.0f - m_fadeAlpha) * m_fadeAlpha};
            m_host->drawRect(white, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, colour);
        }
        if (m_frames >= limit && icon != nullptr) {
            // Counted for the first eye only, so the icon runs at the same speed with two eyes.
            // Each picture lasts two frames, and the wrap at 30 keeps the index within 0 to 29.
            if (eye == 0) {
                ++m_iconCount;
                m_iconTime += 0.5f;
                if (m_iconTime >= 30.0f) {
                    m_iconTime -= 30.0f;
                }
            }
            const float w = static_cast<float>(icon->m_width);
            const float h = static_cast<float>(icon->m_height);
            // The sizes are divisors below, so an empty texture is skipped. In VR the icon is
            // counted but not drawn.
            if (!vr && inScene && w > 0.0f && h > 0.0f) {
                // Picture 17 is column 7 of row 1, at texel (1400, 288).
                const std::int32_t k = static_cast<std::int32_t>(std::floor(m_iconTime));
                const float u = kIconWidth * static_cast<float>(k % 10);
                const float v = kIconHeight * static_cast<float>(k / 10);
                const float colour[4] = {1.0f, 1.0f, 1.0f, std::min(1.0f, static_cast<float>(m_iconCount) / 30.0f)};
                m_host->drawRect(icon, kIconX, kIconY, kIconX + kIconWidth, kIconY + kIconHeight, u / w, v / h,
                                 (u + kIconWidth) / w, (v + kIconHeight) / h, colour);
            }
        }
        // Resets the mask, blending, depth test and target for whatever draws next.
        if (inScene) {
            (void)renderer->endScene();
            (void)renderer->setColourWriteMask(true, true, true, true);
            (void)renderer->setBlendMode(false, kBlendSourceAlpha, kBlendInverseSourceAlpha);
            (void)renderer->setDepthTest(true, 3);
            (void)renderer->setColourTarget(nullptr, 0);
            if (m_capture && main != nullptr) {
                m_host->copyMainToPresent();
            }
        }
    }
    // The present hands the eye images to an active headset itself.
    if (renderer != nullptr) {
        (void)renderer->flip();
        (void)renderer->kick();
    }
    ++m_drawnFrames;
}
