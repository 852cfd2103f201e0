// The system script of the demo: the functions native code calls by name,
// each returning at once.
#pragma once

#include <cstdint>

#include <string>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_images.h"

namespace DemoTool {

// The follower hooks among them: the demo's party walks as its leader alone.
constexpr const char* kDemoSystemFunctions[] = {"FC_EventLast",          "FC_EventFinalize",
                                                "FC_ReleaseFollower",    "FC_CreateFollower",
                                                "FC_TSMenu_ShowCharInfo", "FC_FieldTeamExpDropRelease",
                                                "FC_SetCampJoin",         "FC_SetMiniGameFlags"};
// The notebook's cooks and fishers: the hooks mark them with menu flags
// 0x200 (may cook) and 0x2 (may fish).
constexpr std::uint16_t kDemoCooks[] = {0, 1, 2};
constexpr std::uint16_t kDemoFishers[] = {0, 1};
// The system script's "startGame", run by the title's new game, counts its
// runs in this work value.
constexpr std::uint32_t kDemoStartGameWork = 255;
// The one party member the new game starts with (t_name and t_chrdata row 0).
constexpr std::uint16_t kDemoLeader = 0;
// The first team's formation places the new game sets (x across from -2 to
// 2, y ahead from 0 to 3): a battle stands each member there in front of its
// centre, turned with the battle's facing.
struct DemoFormationPlace {
    std::uint16_t id;
    float x;
    float y;
};
constexpr DemoFormationPlace kDemoFormation[] = {{0, 0.0f, 0.5f}, {1, -1.5f, 1.5f}, {2, 1.5f, 1.5f}};
// What "LP_tbox" says once the box is open: the item the box gave (the text
// code 0x10 with the item 9998) in the words of the item's row, ended by a
// page end (2), so the message log keeps it.
constexpr const char* kDemoBoxMessage = "Found \\x10\\x0E\\x27.\\x02";

// The scripts the field loads into its slots at its set-up: the demo's are
// empty (a hook a script lacks is not run), but for the sound script
// (tools/demo/demo_shop.h).
constexpr const char* kDemoFieldSystemScripts[] = {
    "data/scripts/ani/dat/btlcom.dat",    "data/scripts/ani/dat/face.dat",     "data/scripts/ani/dat/common.dat",
    "data/scripts/battle/dat/btlsys.dat", "data/scripts/battle/dat/btlwin.dat", "data/scripts/scena/dat/infsys.dat",
    "data/scripts/scena/dat/system2.dat", "data/scripts/scena/dat/system3.dat", "data/scripts/scena/dat/system4.dat",
    "data/scripts/scena/dat/sound2.dat",  "data/scripts/talk/dat/tk_common.dat",
};

// The assembler's source of the script.
std::string systemScriptSource(const DemoOptions& options = {});
// The compiled image; false with the assembler's message.
bool buildSystemScript(Bytes& image, std::string* problem, const DemoOptions& options = {});
// An empty script image named after its file.
bool buildEmptyScript(const std::string& path, Bytes& image, std::string* problem);

}  // namespace DemoTool
