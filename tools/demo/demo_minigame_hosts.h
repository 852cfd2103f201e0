// The game corner of the demo's walkable map: a bell by the back wall, right
// of the entry and off the demo's road, whose look point calls out mini-game 13's
// partner and the quiz's host (once a save); the partner's talk starts the
// dial-and-ring game with her, the host's the quiz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

struct DemoCornerCharacter {
    std::uint16_t id;
    const char* name;
    const char* model;
    float position[3];
    float yaw;
    // The game the talk starts, and the words the start command carries
    // after the character's id.
    std::int32_t gameId;
    const char* startWords;
};

constexpr const char* kDemoGameCornerLookPoint = "LP_gamecorner";
constexpr float kDemoGameCornerPosition[3] = {5.5f, 0.0f, -3.3f};
constexpr float kDemoGameCornerRadius = 0.5f;
// Set once the bell has called the two out.
constexpr std::uint32_t kDemoGameCornerWork = 243;
constexpr DemoCornerCharacter kDemoDialPartnerCharacter = {static_cast<std::uint16_t>(kDemoDialPartner), "Aren", "chr001", {4.7f, 0.0f, -2.15f}, 150.0f, 113, ""};
// The quiz's level word 0; its menu offers the others.
constexpr DemoCornerCharacter kDemoQuizHostCharacter = {kDemoQuizHost, "Quill", "chr002", {6.8f, 0.0f, -2.6f}, 230.0f, 115, " 0"};
constexpr const DemoCornerCharacter* kDemoCornerCharacters[] = {&kDemoDialPartnerCharacter, &kDemoQuizHostCharacter};
constexpr const char* kDemoGameCornerMessage = "The bell rings: Aren and Quill come over for a game.";

void addGameCornerNames(TblTool::Table& names);
// The look point's line of the map's description.
std::string gameCornerLookPoint();
// Its function on the map's script (calls the two out on the first read).
std::string gameCornerSource();
std::string gameCornerTalkSource(const DemoCornerCharacter& character);
// The two talk scripts.
bool buildDemoGameCorner(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
