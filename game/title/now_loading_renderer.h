// The now-loading screen: a thread that keeps the screen alive while the
// main thread is blocked in a long frame update. Around every frame update
// the main thread calls begin and end; when the update runs for 10 ticks of
// the thread (about 0.33 s), or at once in the immediate mode a map change
// sets, the thread takes over the screen: the last picture (or a zooming
// capture before a battle) under a black overlay that fades in during the
// immediate mode, and after a delay an animated icon. All fields from the
// mode on are guarded by the "NowLoading" mutex; the thread takes it first
// and the "render" mutex second.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/system_mutex.h"
#include "engine/core/thread.h"

class NowLoadingHost;

class NowLoadingRenderer : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kRequested = 1;
    static constexpr std::int32_t kDrawing = 2;
    // Ticks a frame update must block before the screen is drawn.
    static constexpr std::int32_t kWaitTicks = 10;
    static constexpr std::int32_t kIconLimit = 180;
    static constexpr std::int32_t kShortIconLimit = 15;
    // Idle ticks after which the icon's progress is forgotten.
    static constexpr std::int32_t kCarryTicks = 60;
    static constexpr std::uint32_t kTickMilliseconds = 33;
    // Icon sheet: 30 frames of 200 x 288 texels, 10 columns.
    static constexpr float kIconWidth = 200.0f;
    static constexpr float kIconHeight = 288.0f;
    static constexpr float kIconX = 1595.0f;
    static constexpr float kIconY = 722.0f;
    static constexpr float kMaxZoom = 1.2f;

    NowLoadingRenderer() = default;
    ~NowLoadingRenderer();
    NowLoadingRenderer(const NowLoadingRenderer&) = delete;
    NowLoadingRenderer& operator=(const NowLoadingRenderer&) = delete;

    // Creates the mutex and starts the thread; on failure the screen stays
    // inactive (begin and end still work on the fields, nothing is drawn)
    // and the code is returned. A second call while running returns 0.
    Zizuz::PResult start(NowLoadingHost* host);
    // Ends the thread and releases what start made, only that.
    void stop();

    void begin();
    void end();
    // 0 normal, 1 immediate (a map change covered by a black fade).
    void setMode(std::int32_t mode);
    // The icon limit shows the icon at once; 0 restores the delay.
    void setIconStart(std::int32_t frames);
    // The black overlay is complete; also true while the thread does not
    // run, so that no wait on it can last for ever.
    bool isFadeComplete() const;
    // A map change leaving its map in the immediate mode waits until the
    // screen is drawn and fully black; returns at once when not immediate,
    // outside a frame update or while the thread does not run.
    void waitForCover() const;
    // The end of a map load: waits for the full black, then the normal mode.
    void finishCover();

    bool isRunning() const { return m_running.load(); }
    std::int32_t getMode() const;
    std::int32_t getState() const;
    std::int32_t getFrames() const;
    std::int32_t getIconStart() const;
    float getFadeAlpha() const;
    float getZoom() const;
    float getIconTime() const;
    std::int32_t getIconCount() const;
    bool isCapturing() const;
    // Frames drawn since start (the thread's count, for the loading log).
    std::uint32_t getDrawnFrames() const;

    // The thread's tick: one step of the state machine (draws in state 2).
    void tick();

private:
    static std::uint64_t threadEntry(void* self);
    void run();
    void startDrawing();
    void drawFrame();
    void countDownCarry();
    std::int32_t iconLimit() const;
    void lock() const;
    void unlock() const;
    template <typename T>
    T locked(const T& field) const {
        lock();
        const T value = field;
        unlock();
        return value;
    }

    NowLoadingHost* m_host = nullptr;
    mutable Zizuz::PSystemMutex m_mutex;
    bool m_mutexCreated = false;
    Zizuz::PThread m_thread;
    bool m_threadStarted = false;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_running{false};
    std::int32_t m_mode = 0;
    std::int32_t m_state = kIdle;
    std::int32_t m_frames = 0;
    std::int32_t m_iconStart = 0;
    std::int32_t m_carryCountdown = 0;
    bool m_capture = false;
    float m_zoom = 1.0f;
    float m_fadeAlpha = 0.0f;
    float m_iconTime = 0.0f;
    std::int32_t m_iconCount = 0;
    bool m_clearedOnce = false;
    std::uint32_t m_drawnFrames = 0;
};
