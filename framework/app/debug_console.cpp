// The log sink's ring writer and dialogs. The ring's pending count and write
// position come from another process and are checked before use.
#include "framework/app/debug_console.h"

#include <cstring>
#include <string>

#include "engine/core/thread.h"
#include "framework/core/text_helpers.h"
#include "platform/os/diagnostics.h"
#include "platform/os/process.h"

namespace {

std::uint32_t readU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

void writeU32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

}  // namespace

std::uint8_t consoleKindForLevel(std::uint32_t level) {
    switch (level) {
        case 0: return 0x81;
        case 1: return 0x82;
        case 3:
        case 4:
        case 6: return 0x83;
        default: return 0x80;
    }
}

FTTYCallback::FTTYCallback() {
    if (!Platform::openSharedLock(kConsoleMutexName, &m_mutex)) {
        return;
    }
    if (!Platform::openSharedMemory(kConsoleMemoryName, kConsoleMemorySize, &m_mapping)) {
        return;
    }
    // A fresh block is already zero; a block the console kept open keeps its ring.
    m_view = static_cast<std::uint8_t*>(m_mapping.m_view);
    m_connected = true;
}

FTTYCallback::~FTTYCallback() {
    Platform::closeSharedMemory(&m_mapping);
    Platform::closeSharedLock(&m_mutex);
    m_view = nullptr;
    m_connected = false;
}

bool FTTYCallback::isLevelEnabled(std::uint32_t) { return true; }

void FTTYCallback::writeToRing(std::uint32_t level, const char* text) {
    const std::uint64_t n = std::strlen(text) + 2;
    if (!Platform::lockShared(&m_mutex, nullptr)) {
        return;
    }
    const std::uint32_t pending = readU32(m_view);
    std::uint32_t position = readU32(m_view + 4);
    if (position >= kConsoleRingSize) {
        position = 0;
    }
    // A message that does not fit is dropped whole.
    if (pending <= kConsoleRingSize && kConsoleRingSize - pending >= n) {
        std::uint8_t* ring = m_view + kConsoleRingOffset;
        ring[position] = consoleKindForLevel(level);
        position = position + 1 == kConsoleRingSize ? 0 : position + 1;
        for (std::uint64_t index = 0; index + 1 < n; ++index) {
            ring[position] = static_cast<std::uint8_t>(text[index]);
            position = position + 1 == kConsoleRingSize ? 0 : position + 1;
        }
        writeU32(m_view, pending + static_cast<std::uint32_t>(n));
        writeU32(m_view + 4, position);
    }
    Platform::unlockShared(&m_mutex);
}

void FTTYCallback::output(std::uint32_t level, const char* text) {
    if (text == nullptr) {
        return;
    }
    Platform::debugOutput(text);
    if (m_connected && m_gameWindowOpen && Platform::isProcessAnnounced(m_className)) {
        writeToRing(level, text);
    }
    if (m_forward != nullptr) {
        m_forward->output(level, text);
        return;
    }
    if (level == 3) {
        if (Platform::isDebuggerPresent()) {
            return;
        }
        // The box tells the player; the program goes on, since every caller
        // that logs an error takes its own failure path (an empty table, a
        // refused load) after the line.
        Platform::messageBox(text, "An error has occurred",
                             Platform::kMessageBoxIconError | Platform::kMessageBoxSystemModal);
        return;
    }
    if (level == 6) {
        const int answer =
            Platform::messageBox(text, "An error has occurred. Click 'OK' to continue.",
                                 Platform::kMessageBoxYesNo | Platform::kMessageBoxIconError |
                                     Platform::kMessageBoxSystemModal);
        if (answer == Platform::kAnswerNo && Platform::isDebuggerPresent()) {
            Platform::debugBreak();
        }
    }
}

void FTTYCallback::openConsole() {
    if (Platform::isDebuggerPresent()) {
        return;
    }
    if (!Platform::isProcessAnnounced(m_className)) {
        // The console program sits beside the game and announces itself once it runs.
        char executable[1024];
        const std::uint32_t length = Platform::getExecutablePath(executable, sizeof executable);
        std::string path(executable, length);
        const std::size_t cut = path.find_last_of('/');
        path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + m_className;
        if (!Platform::startProgram(path.c_str())) {
            return;
        }
        for (int tries = 0; tries < 200 && !Platform::isProcessAnnounced(m_className); ++tries) {
            Zizuz::sleep(10);
        }
        if (!Platform::isProcessAnnounced(m_className)) {
            return;
        }
    }
    // The hand-over: identifier, size and the engine's window class name.
    Platform::SharedMemory handOver;
    if (!Platform::openSharedMemory(kConsoleHandOverName, 28, &handOver)) {
        return;
    }
    auto* bytes = static_cast<std::uint8_t*>(handOver.m_view);
    writeU32(bytes, 0xFFFFFFFFu);
    writeU32(bytes + 4, 20);
    std::memcpy(bytes + 8, "ZizuzFrameworkClass", 20);
    Platform::closeSharedMemory(&handOver);
}

void logRecResult(bool ok) { frameworkLog(0, "REC: %s\n", ok ? "OK" : "NG"); }
