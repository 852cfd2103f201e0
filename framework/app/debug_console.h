// FTTYCallback: the framework's log sink. Every line goes to the debugger
// output and into the shared ring that the debug console reads; errors show
// a message box, recoverable errors ask Yes/No; the program goes on after both.
#pragma once

#include <cstdint>

#include "engine/core/log.h"
#include "platform/os/shared_memory.h"

constexpr std::uint32_t kConsoleMemorySize = 0x20000;
constexpr std::uint32_t kConsoleRingOffset = 12;
constexpr std::uint32_t kConsoleRingSize = kConsoleMemorySize - kConsoleRingOffset;
constexpr char kConsoleMutexName[] = "ftty_mutex_kx3";
constexpr char kConsoleMemoryName[] = "ftty_memory_kx3";
constexpr char kConsoleHandOverName[] = "ftty_handover_kx3";

// The kind byte a message of that level carries in the ring.
std::uint8_t consoleKindForLevel(std::uint32_t level);

class FTTYCallback : public Zizuz::PTTYCallback {
public:
    FTTYCallback();
    ~FTTYCallback() override;

    void output(std::uint32_t level, const char* text) override;
    bool isLevelEnabled(std::uint32_t level) override;
    // Starts the console program unless one runs, then hands it the engine's
    // window class name.
    void openConsole();
    // The ring is written only while the game window exists.
    void setGameWindowOpen(bool open) { m_gameWindowOpen = open; }
    bool isConnected() const { return m_connected; }
    // Tests: every line also goes to the sink, and levels 3 and 6 show no
    // box (null puts the dialogs back).
    void forwardTo(Zizuz::PTTYCallback* sink) { m_forward = sink; }

    char m_className[256] = "DebugConsole";
    Platform::SharedLock m_mutex;
    Platform::SharedMemory m_mapping;
    std::uint8_t* m_view = nullptr;
    bool m_connected = false;
    bool m_gameWindowOpen = false;
    Zizuz::PTTYCallback* m_forward = nullptr;

private:
    void writeToRing(std::uint32_t level, const char* text);
};

// "REC: OK" or "REC: NG" at level 0.
void logRecResult(bool ok);
