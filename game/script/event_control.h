// The field map's event control, its skip part: a script thread registers
// its event as skippable, a skip runs the game's sub-steps fast until the
// event's thread has ended, and the application's tick steps it every
// frame. The field map holds the one instance and steps it from its event
// control hook of the tick; the finalization, the event assets, the effect
// marks, the saved flags and the participants come with the field map.
#pragma once

#include <cstdint>

class ScriptThread;

class EventControl {
public:
    // Registers the thread whose event may be skipped, with the three
    // options; a null thread with (0, 1, 0) unregisters.
    void setSkipThread(ScriptThread* thread, std::uint8_t skipImmediate, std::uint8_t skipFaded,
                       std::uint8_t skipByConfirm);
    ScriptThread* getSkipThread() const { return m_skipThread; }
    bool isSkipImmediate() const { return m_skipImmediate != 0; }
    bool isSkipFaded() const { return m_skipFaded != 0; }
    bool isSkipByConfirm() const { return m_skipByConfirm != 0; }
    bool isBusy() const { return m_busy != 0; }
    std::uint8_t getBusyFlag() const { return m_busy; }

    // Starts a skip of the registered thread's event; nothing while one runs
    // or without a registered thread that is bound to a script.
    void beginSkip();
    // The per-frame step: while a skip runs (from the frame after its start)
    // the game's sub-step repeats until the event's thread has ended, the
    // sub-step asks to stop, or the step limit (1000; 1 at full skip rate).
    void updateSkip(float frameTime);
    void endSkip();

private:
    ScriptThread* m_skipThread = nullptr;
    std::uint8_t m_busy = 0;
    std::uint8_t m_skipImmediate = 0;
    std::uint8_t m_skipFaded = 1;
    std::uint8_t m_skipByConfirm = 0;
    std::uint8_t m_firstFrame = 0;
};
