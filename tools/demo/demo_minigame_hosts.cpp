#include "tools/demo/demo_minigame_hosts.h"

#include "tools/demo/demo_characters.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;

// A body narrower than the map character's, so that a player who walks up
// to it stands within talking reach.
constexpr float kBodyRadius = 0.3f;

std::string decimal(float value) { return std::to_string(value); }

// Kind 0 from the name row: its figure, its name and its talk ("tk_" and
// "TK_" from the talk name), the map character's height and a narrow body;
// flags 0, so on the ground and shown.
std::string creationLine(const DemoCornerCharacter& c) {
    return "  create_chr " + std::to_string(c.id) + " \"\" \"\" \"\" 0 0 0 " + decimal(c.position[0]) + " " +
           decimal(c.position[1]) + " " + decimal(c.position[2]) + " " + decimal(c.yaw) +
           " 1.0 " + decimal(kDemoMapCharacterSize[1]) + " " + decimal(kBodyRadius) +
           " \"\" \"\" 0 0 0.0 0.0 0\n";
}

}  // namespace

void addGameCornerNames(TblTool::Table& names) {
    for (const DemoCornerCharacter* c : kDemoCornerCharacters) {
        names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", N{c->id}}, {"name", S{c->name}},
                                                                  {"model", S{c->model}},
                                                                  {"animationScript", S{c->model}},
                                                                  {"talkName", S{c->name}},
                                                                  {"presenceFlag", N{8703}}}));
    }
}

std::string gameCornerLookPoint() {
    const float* at = kDemoGameCornerPosition;
    return std::string("    LookPoint name=\"") + kDemoGameCornerLookPoint + "\" flag=0x1 pos=" + decimal(at[0]) + "," +
           decimal(at[1]) + "," + decimal(at[2]) + " radius=" + decimal(kDemoGameCornerRadius) + "\n";
}

std::string gameCornerSource() {
    const std::string name = kDemoGameCornerLookPoint;
    const std::string work = std::to_string(kDemoGameCornerWork);
    std::string source = name + ":\n  if [ work:" + work + " ] @" + name + "_call\n  return\n" + name +
                         "_call:\n  set_work " + work + " [ 1 ]\n";
    for (const DemoCornerCharacter* c : kDemoCornerCharacters) {
        source += creationLine(*c);
    }
    return source + "  msg_show 0xFFFF \"" + kDemoGameCornerMessage + "\"\n  message_wait\n  msg_close 0\n  return\n";
}

std::string gameCornerTalkSource(const DemoCornerCharacter& c) {
    // The game with this character; the talk waits until it has ended.
    const std::string name = c.name;
    return ".script tk_" + name + "\n.function TK_" + name + "\nTK_" + name +
           ":\n  talk_begin 10 0 0 0 -1.0f 0\n  field_ctrl " + std::to_string(c.gameId) + " " + std::to_string(c.id) +
           c.startWords + "\n  talk_end 10 0\n  end\n";
}

bool buildDemoGameCorner(std::vector<DemoFile>& files, std::string* problem) {
    for (const DemoCornerCharacter* c : kDemoCornerCharacters) {
        Bytes talk;
        if (!ScriptTool::assemble(gameCornerTalkSource(*c), talk, problem)) {
            return false;
        }
        files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + c->name + ".dat", std::move(talk)});
    }
    return true;
}

}  // namespace DemoTool
