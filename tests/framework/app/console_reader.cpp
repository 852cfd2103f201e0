// A stand-in for the debug console program in tests: announces itself, reads
// the shared ring as the console does, or dies holding the ring's lock.
//   console_reader announce   announce and wait until killed
//   console_reader read       print each pending message as "<kind hex> <text>" and take them
//   console_reader hold       take the lock and end without releasing it
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/app/debug_console.h"
#include "platform/os/shared_memory.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "announce") {
        if (!Platform::announceProcess("DebugConsole")) {
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            pause();
        }
    }
    Platform::SharedLock lock;
    if (!Platform::openSharedLock(kConsoleMutexName, &lock) || !Platform::lockShared(&lock, nullptr)) {
        return 1;
    }
    if (mode == "hold") {
        _exit(0);
    }
    Platform::SharedMemory memory;
    if (!Platform::openSharedMemory(kConsoleMemoryName, kConsoleMemorySize, &memory)) {
        return 1;
    }
    auto* view = static_cast<std::uint8_t*>(memory.m_view);
    std::uint32_t pending = 0;
    std::uint32_t position = 0;
    std::memcpy(&pending, view, 4);
    std::memcpy(&position, view + 4, 4);
    std::uint32_t read = (position + kConsoleRingSize - pending % kConsoleRingSize) % kConsoleRingSize;
    const std::uint8_t* ring = view + kConsoleRingOffset;
    std::uint32_t left = pending;
    while (left > 0) {
        const std::uint8_t kind = ring[read];
        read = (read + 1) % kConsoleRingSize;
        --left;
        std::string text;
        while (left > 0) {
            const char c = static_cast<char>(ring[read]);
            read = (read + 1) % kConsoleRingSize;
            --left;
            if (c == '\0') {
                break;
            }
            text += c;
        }
        std::printf("%02x %zu %s\n", kind, text.size(), text.size() > 64 ? text.substr(0, 64).c_str() : text.c_str());
    }
    const std::uint32_t none = 0;
    std::memcpy(view, &none, 4);
    Platform::unlockShared(&lock);
    return 0;
}
