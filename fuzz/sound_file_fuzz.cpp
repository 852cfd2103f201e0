// Fuzz target of the sound file readers: the first byte chooses the reader
// (WAV, Ogg Opus, ADP, RFB, RFC) and which load comes first, the rest is the
// file. It is loaded through the bank both whole and streaming, and each
// record it gives is read at a few positions. It is then played in lock step
// as an effect (looping or not, by the first byte) and as music, for two
// thirds of a second of mixing, with its loop points and the music stream's
// refills, and stopped and unloaded. Nothing may crash, hang, read outside a
// record or leave anything in the pool.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kExtensions[] = {".wav", ".opus", ".adp", ".rfb", ".rfc"};

std::string pathFor(const char* extension) {
    return FuzzSupport::scratchPath("sound_fuzz", extension).string();
}

void readAround(FSoundData& data) {
    static std::vector<std::uint8_t> out(96000 + 23040);
    const std::int64_t size = data.getDataSize();
    const std::int64_t positions[] = {0, 4, size / 2, size - 4, size, -1, -static_cast<std::int64_t>(data.m_dataOffset)};
    for (std::int64_t position : positions) {
        const std::uint32_t got = data.read(out.data(), position, 4096, 96000);
        if (got > 96000) {
            std::abort();
        }
    }
}

// The lock-step sound, made once: no device and no threads.
FSound& lockStepSound() {
    static FSound* sound = [] {
        auto* made = new FSound();
        made->setLockStep(true);
        if (made->init() != 0) {
            std::abort();
        }
        return made;
    }();
    return *sound;
}

void playThrough(const std::string& path, bool loop, std::uint32_t musicOffset) {
    FSound& sound = lockStepSound();
    static std::vector<std::int16_t> out;
    auto frames = [&](int count) {
        for (int n = 0; n < count; ++n) {
            out.resize(std::size_t{sound.lockStepFrames(1.0f / 30.0f)} * 2);
            sound.advanceLockStep(1.0f / 30.0f, out.data());
        }
    };
    (void)sound.playSe(path.c_str(), loop, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0);
    (void)sound.playBgm(path.c_str(), musicOffset, 0, 1.0f, 0, 0, 0);
    frames(20);
    (void)sound.stopAllSe(0.0f, -1);
    (void)sound.stopBgm(0.0f, 0);
    frames(2);
    (void)sound.unloadAllSounds();
    frames(1);
    // Stopped and unloaded, nothing of it stays: the next input's file goes
    // by the same name.
    if (sound.getBank() != nullptr && sound.getBank()->firstSound() != nullptr) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    (void)started;
    if (size < 1 || size > 2u << 20) {
        return 0;
    }
    const char* extension = kExtensions[data[0] % 5];
    const bool streamingFirst = ((data[0] / 5) & 1) != 0;
    const std::string path = pathFor(extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    FSoundBank bank;
    if (bank.init(8u << 20) != 0) {
        return 0;
    }
    const std::uint32_t free = bank.getPool().getLargestFree(16);
    bool loads = false;
    for (bool streaming : {streamingFirst, !streamingFirst}) {
        if (bank.loadSoundData(path.c_str(), streaming) == 0) {
            loads = true;
            if (FSoundData* loaded = bank.findSound(path.c_str())) {
                readAround(*loaded);
                bank.unloadSoundData(loaded);
            }
        }
        if (bank.firstSound() != nullptr || bank.getResidentBytes() != 0 || bank.getPool().getLargestFree(16) != free) {
            std::abort();
        }
    }
    // What no load takes is refused by the players' loads as well.
    if (loads) {
        playThrough(path, ((data[0] / 10) & 1) != 0, ((data[0] / 20) & 1) != 0 ? 4800u : 0u);
    }
    std::filesystem::remove(path);
    return 0;
}
