// Fuzz target of the UV animation programs: the input is a program file. It
// is loaded as the game loads it (a file whose size disagrees with its word
// count must be refused) and run for frames of several lengths, then again
// after a reset. Nothing may be read past the program.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "framework/animation/uv_animation.h"
#include "fuzz/fuzz_support.h"

namespace {

// The input's folder and name, made once and never destroyed, so that the
// exit handler that removes the file can still read them. A folder in memory
// where there is one, as disk writes would set the pace; the loader keeps 63
// characters of its path, so a long temporary folder gives way to the
// working one.
char gFolder[64];
char gName[64];
char gPath[160];

void chooseInput() {
    std::error_code error;
    std::string folder = "/dev/shm";
    if (!std::filesystem::is_directory(folder, error)) {
        folder = std::filesystem::temp_directory_path(error).string();
        if (error || folder.size() >= 32) {
            folder = ".";
        }
    }
    std::snprintf(gFolder, sizeof gFolder, "%s", folder.c_str());
    std::snprintf(gName, sizeof gName, "uv_program_fuzz_%d.uva", static_cast<int>(::getpid()));
    std::snprintf(gPath, sizeof gPath, "%s/%s", gFolder, gName);
}

void removeInput() { std::remove(gPath); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), chooseInput(), std::atexit(removeInput), true);
    (void)started;
    if (size > 1u << 16) {
        return 0;
    }
    {
        std::ofstream out(gPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            return 0;
        }
    }
    FDaeUvAnimation entry;
    if (!entry.loadProgram(gFolder, gName)) {
        return 0;
    }
    if (size != 8 + std::size_t{entry.m_program.count()} * 4) {
        __builtin_trap();
    }
    static const float kSteps[] = {1.0f / 30.0f, 0.0f, 0.5f, 1.0f / 60.0f, 10.0f, 1.0f / 30.0f};
    FDaeUvAnimationState state;
    for (int round = 0; round < 2; ++round) {
        for (float dt : kSteps) {
            entry.run(state, "VisualSceneNode", dt);
        }
        state.reset();
    }
    return 0;
}
