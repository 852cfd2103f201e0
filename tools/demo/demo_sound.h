// The demo's music and sounds: the title's and the field's BGM as Ogg Opus
// loops of pure tones, the box's SE as a WAV tone, and the table rows that
// name them. Tones a test can find again in what the game mixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

struct DemoSound {
    std::int16_t id;       // the BGM or SE table id
    const char* file;      // the file name without folder or extension
    double hertz;          // the tone
    std::uint32_t frames;  // length at the file's rate (a whole number of periods)
};
// The title screen's BGM (the id the title plays) and the map BGM of the
// walkable map, by its map BGM table row.
constexpr DemoSound kDemoTitleBgm = {5, "bgm_title", 440.0, 96000};
constexpr DemoSound kDemoFieldBgm = {100, "bgm_field", 330.0, 96000};
// The battle's own music (the encounter's battle set names it), a tone of
// its own below the field's.
constexpr DemoSound kDemoBattleBgm = {62, "bgm_battle", 294.0, 96000};
// The victory's music and the defeat's (the result screen plays them by id).
constexpr DemoSound kDemoVictoryBgm = {7, "bgm_victory", 550.0, 96000};
constexpr DemoSound kDemoDefeatBgm = {6, "bgm_defeat", 220.0, 96000};
// The treasure box's opening sound.
constexpr DemoSound kDemoBoxSe = {3001, "se_tbox", 1320.0, 22050};

// The menus' opening sounds (the camp menu's, the full map's and the
// fast-travel screen's) and the camp's healing sound; their decide, cancel,
// refusal and cursor sounds (35002-35005) are rows the puzzle's sounds
// already give.
constexpr std::uint16_t kDemoMenuSes[] = {35000, 35001, 35820};
inline std::string demoMenuSeFile(std::uint16_t id) { return "se_menu_" + std::to_string(id); }

constexpr const char* kDemoBgmFolder = "data/bgm/opus/";
constexpr const char* kDemoSeFolder = "data/se/wav/";
constexpr const char* kDemoVoiceFolder = "data/voice/wav/";

// The path below the game root of a demo BGM or SE.
std::string demoBgmPath(const DemoSound& sound);
std::string demoSePath(const DemoSound& sound);

// The BGM and SE files; false with the problem when the encoder refuses.
bool buildDemoSounds(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
