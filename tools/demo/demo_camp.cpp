/*
 * Turns the camp site's constants into a look point line and a script function, and packs pictures
 * for the menu's member views. The look point and the function take their name from the same
 * constant, so renaming it changes both together. registeredModel decides which characters
 * addMenuPictures packs and under which name.
 */
#include "tools/demo/demo_camp.h"

#include <cstdio>

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_portraits.h"

namespace DemoTool {

namespace {

constexpr std::uint32_t kBattleFaceSize = 512;

std::string coordinate(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace

std::string campSiteLookPoint() {
    const float* at = kDemoCampSitePosition;
    return std::string("    LookPoint name=\"") + kDemoCampLookPoint + "\" type=7 pos=" + coordinate(at[0]) + "," +
           coordinate(at[1]) + "," + coordinate(at[2]) + " radius=" + coordinate(kDemoCampSiteRadius) + "\n";
}

// The if jumps to the label when its condition fails, so an answer other than 0 from party_cmd 5
// skips both the join and the message.
std::string campSiteSource() {
    const std::string label = std::string(kDemoCampLookPoint) + "_done";
    const std::string member = std::to_string(kDemoCampMember);
    return std::string(kDemoCampLookPoint) + ":\n  if [ cmd{ party_cmd 5 " + member + " } 0 == ] @" + label +
           "\n  party_cmd 0 " + member + "\n  msg_show 0xFFFF \"" + kDemoCampJoinMessage +
           "\"\n  message_wait\n  msg_close 0\n" + label + ":\n  return\n";
}

std::string registeredModel(const DemoCharacter& character) {
    for (const DemoFighter& fighter : kDemoParty) {
        if (fighter.id == character.id) {
            return fighter.model;
        }
    }
    return character.model;
}

bool addMenuPictures(std::vector<DemoFile>& files, std::string* problem) {
    for (const DemoCharacter* character : kDemoCharacters) {
        const std::string model = registeredModel(*character);
        // An unchanged name means no party row, or a row with the character's own model. Otherwise
        // the pictures show the character's look but are named after the row's model.
        if (model == character->model) {
            continue;
        }
        if (!addPicturePackage(demoStandImageName(model), standPicture(character->look), files, problem) ||
            !addPicturePackage("I_BTLLF" + demoImageCode(model), facePicture(character->look, kBattleFaceSize), files,
                               problem)) {
            return false;
        }
    }
    return true;
}

}  // namespace DemoTool
