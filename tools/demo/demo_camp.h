// The camp menu's part of the demo: the camp site on the walkable map, whose
// look point asks Merel to join the party (she comes along once; the new
// game's party stays one), and the pictures the menu's member views show.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

// The camp site's look point, straight up the path past Merel by the front
// wall, where no other road of the demo stops.
constexpr const char* kDemoCampLookPoint = "LP_camp";
constexpr float kDemoCampSitePosition[3] = {-0.2f, 0.0f, 10.8f};
constexpr float kDemoCampSiteRadius = 0.8f;
// Who joins there and what the message says.
constexpr std::uint16_t kDemoCampMember = 1;
constexpr const char* kDemoCampJoinMessage = "Merel joins the party.";

// The look point's line of the map's description.
std::string campSiteLookPoint();
// Its function of the map's script: Merel joins unless she is a member, with
// the message read to its end.
std::string campSiteSource();

struct DemoCharacter;

// The model name the game takes a character's image code from: its status
// row's model when it has one (a party fighter), else its own model.
std::string registeredModel(const DemoCharacter& character);

// The menus' pictures of every character with a status row, named by the
// image code of the row's model ("C_CHR000" gives "C000"): the stand image
// ("I_ST_" and the code) and the large battle face ("I_BTLLF").
bool addMenuPictures(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
