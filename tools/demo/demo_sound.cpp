#include "tools/demo/demo_sound.h"

#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_quests.h"
#include "tools/sound/sound_writer.h"

namespace DemoTool {
namespace {

constexpr std::uint32_t kOpusRate = 48000;
constexpr std::uint32_t kSeRate = 44100;
constexpr double kAmplitude = 0.4;

// A stereo loop of the whole file: whole periods, so the loop point is seamless.
Bytes toneLoop(const DemoSound& sound) {
    SoundTool::OpusSpec spec;
    spec.channels = 2;
    spec.samples = SoundTool::tone(sound.hertz, kOpusRate, sound.frames, spec.channels, kAmplitude);
    spec.comments = {"loopstart=0", "loopend=" + std::to_string(sound.frames)};
    // One serial per file, fixed, so every run writes the same bytes.
    spec.serial = 0x4B520000u + static_cast<std::uint32_t>(sound.id);
    return SoundTool::writeOpus(spec);
}

}  // namespace

std::string demoBgmPath(const DemoSound& sound) { return std::string(kDemoBgmFolder) + sound.file + ".opus"; }

std::string demoSePath(const DemoSound& sound) { return std::string(kDemoSeFolder) + sound.file + ".wav"; }

bool buildDemoSounds(std::vector<DemoFile>& files, std::string* problem) {
    for (const DemoSound& bgm :
         {kDemoTitleBgm, kDemoFieldBgm, kDemoBattleBgm, kDemoVictoryBgm, kDemoDefeatBgm, kDemoPuzzleBgms[0],
          kDemoPuzzleBgms[1], kDemoPuzzleBgms[2], kDemoCardBgm, kDemoCasinoBgm, kDemoCoasterBgm}) {
        Bytes file = toneLoop(bgm);
        if (file.empty()) {
            if (problem != nullptr) {
                *problem = std::string("the BGM ") + bgm.file;
            }
            return false;
        }
        files.push_back({demoBgmPath(bgm), std::move(file)});
    }
    SoundTool::WavSpec se;
    se.channels = 1;
    se.rate = kSeRate;
    se.samples = SoundTool::tone(kDemoBoxSe.hertz, kSeRate, kDemoBoxSe.frames, 1, kAmplitude);
    files.push_back({demoSePath(kDemoBoxSe), SoundTool::writeWav(se)});
    // The puzzle's sounds: short tones a semitone apart.
    double hertz = 523.25;
    for (const std::uint16_t id : kDemoPuzzleSes) {
        SoundTool::WavSpec blip;
        blip.channels = 1;
        blip.rate = kSeRate;
        blip.samples = SoundTool::tone(hertz, kSeRate, 4410, 1, kAmplitude);
        files.push_back({std::string(kDemoSeFolder) + demoPuzzleSeFile(id) + ".wav", SoundTool::writeWav(blip)});
        hertz *= 1.0594631;
    }
    // The fishing game's sounds a fifth of a second each, and the leader's
    // fishing voices, lower, a third of a second each.
    const auto tone = [&](double pitch, std::uint32_t frames) {
        SoundTool::WavSpec wav;
        wav.channels = 1;
        wav.rate = kSeRate;
        wav.samples = SoundTool::tone(pitch, kSeRate, frames, 1, kAmplitude);
        return SoundTool::writeWav(wav);
    };
    hertz = 392.0;
    for (const std::uint16_t id : kDemoFishingSes) {
        files.push_back({std::string(kDemoSeFolder) + demoFishingSeFile(id) + ".wav", tone(hertz, 8820)});
        hertz *= 1.0594631;
    }
    for (std::uint16_t n = 0; n < kDemoFishingVoiceCount; ++n) {
        const auto id = static_cast<std::uint16_t>(kDemoFishingFirstVoice + n);
        files.push_back({std::string(kDemoVoiceFolder) + demoFishingVoiceFile(id) + ".wav", tone(196.0 + 20.0 * n, 14700)});
    }
    // The casino tables' sounds, a tenth of a second each.
    hertz = 587.33;
    for (const std::uint16_t id : kDemoCasinoSes) {
        files.push_back({std::string(kDemoSeFolder) + demoCasinoSeFile(id) + ".wav", tone(hertz, 4410)});
        hertz *= 1.0594631;
    }
    // The coaster ride's sounds, a tenth of a second each.
    hertz = 698.46;
    for (const std::uint16_t id : kDemoCoasterSes) {
        files.push_back({std::string(kDemoSeFolder) + demoCoasterSeFile(id) + ".wav", tone(hertz, 4410)});
        hertz *= 1.0594631;
    }
    // The menus' opening sounds and the healing sound, a tenth of a second each.
    hertz = 659.25;
    for (const std::uint16_t id : kDemoMenuSes) {
        files.push_back({std::string(kDemoSeFolder) + demoMenuSeFile(id) + ".wav", tone(hertz, 4410)});
        hertz *= 1.1224620;
    }
    addQuestVoiceFiles(files);
    return true;
}

}  // namespace DemoTool
