#include "tools/demo/demo_characters.h"

#include "tools/demo/demo_fishing.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_camp.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_figure_clips.h"
#include "tools/demo/demo_figures.h"
#include "tools/demo/demo_portraits.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// A stage line's values after its first: 49 zeros.
std::string stageZeros() {
    std::string rest;
    for (int n = 1; n < 50; ++n) {
        rest += " 0";
    }
    return rest;
}

}  // namespace

std::string motionPackageName(const std::string& model) {
    std::string name = model;
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name + "_MOT";
}

std::string demoMotionPackage(const DemoCharacter& character) { return motionPackageName(character.model); }

std::string aniScriptSource(const std::string& model, std::span<const DemoAniFunction> functions,
                            std::span<const char* const> extraNames, const std::string& extraSource) {
    const std::string motion = motionPackageName(model);
    std::string source = ".script " + model + "\n.function AnimeClipTable\n.function Init\n";
    for (const DemoAniFunction& function : functions) {
        source += ".function " + std::string(function.function) + "\n";
    }
    for (const char* function : extraNames) {
        source += ".function " + std::string(function) + "\n";
    }
    source += "AnimeClipTable:\n";
    for (const FigureClip& clip : kFigureClips) {
        source += "  .anime_clip 1 \"" + motion + "\" \"" + clip.name + "\"\n";
    }
    source += "  .anime_clip_end\n";
    // The figure's own colours, untinted, at once.
    source += "Init:\n  set_chr_color 0xFFFE 1.000 1.000 1.000 1.0 0 0\n  return\n";
    const auto play = [](const char* clip, bool loop) {
        return std::string("  play_chr_animeclip 0xFFFE \"") + clip + "\" " + (loop ? "1" : "0") +
               " 0 0 0 0 0.0 -1 -1 -1 0 0\n";
    };
    for (const DemoAniFunction& function : functions) {
        source += std::string(function.function) + ":\n" + play(function.clip, function.loop);
        if (function.holdMs != 0) {
            source += "  wait " + std::to_string(function.holdMs) + "\n";
        }
        if (function.nextClip != nullptr) {
            source += play(function.nextClip, false);
            if (function.lands) {
                source += "  bt_command 0 0xFFF9 0xFFFE 100 0\n";
            }
            source += "  wait " + std::to_string(function.nextHoldMs) + "\n";
        }
        if (function.givesControlBack) {
            source += "  player_control 0 1\n";
        }
        source += "  end\n";
    }
    return source + extraSource;
}

std::string demoAniScriptSource(const DemoCharacter& character) {
    // Every member can fish: the rod's functions; the party's members are
    // shown on the camp menu's stage: its hooks.
    std::vector<const char*> names(std::begin(kDemoFisherFunctions), std::end(kDemoFisherFunctions));
    std::string extra = fisherAniFunctionsSource();
    if (hasCampStageHooks(character)) {
        const std::vector<const char*> hooks = campStageAniFunctionNames();
        names.insert(names.end(), hooks.begin(), hooks.end());
        extra += campStageAniFunctionsSource();
    }
    std::vector<DemoAniFunction> functions(std::begin(kDemoAniFunctions), std::end(kDemoAniFunctions));
    if (std::strcmp(character.model, kDemoPlayer.model) == 0) {
        functions.push_back(kDemoCounterFunction);
    }
    return aniScriptSource(character.model, functions, names, extra);
}

std::string stageCharacterLine(std::uint16_t id) {
    return "  stage_npc 0 " + std::to_string(id) + " 1 1" + stageZeros() + "\n";
}

std::string settingFunctionSource(const std::string& talkName, const float at[3], float yaw, const float tint[3],
                                  const std::string& more) {
    const std::string name = talkName + "_setting";
    return ".function \"" + name + "\" @" + name + "\n" + name + ":\n  set_chr_pos 0xFFFE " + number(at[0]) + " " +
           number(at[1]) + " " + number(at[2]) + " " + number(yaw) + "\n  set_chr_color 0xFFFE " + number(tint[0]) + " " +
           number(tint[1]) + " " + number(tint[2]) + " 1.0 0 0\n" + more + "  return\n";
}

std::string demoStageCharacterSource() {
    // One stage, the first story flag, whose value 1 places her in mode 1:
    // her talk script "tk_" and its "TK_" function from her talk name.
    const float* size = kDemoMapCharacterSize;
    return "  stage_npc 3 " + number(size[0]) + " " + number(size[1]) + " " + number(size[2]) + "\n  stage_npc 2 1 " +
           std::to_string(kDemoStageFlag) + stageZeros() + "\n" + stageCharacterLine(kDemoMapCharacter.id);
}

std::string demoSettingFunctionSource() {
    // Run on the character: her place facing the entry and her figure's own
    // colours, untinted (the stage table shows her in the default colour).
    return settingFunctionSource(kDemoTalkName, kDemoMapCharacterPosition, kDemoMapCharacterYaw, kUntinted);
}

namespace {

// A question in her window and its menu (a "list_menu" or a "button_menu",
// number 0) below it, which the player must answer (no cancel); the answer
// goes into the choice's work value and picks her reply, which the player
// reads to its end.
std::string talkChoiceSource(const char* command, const DemoTalkChoice& choice, const std::string& label) {
    const std::string menu = std::string("  ") + command + " ";
    const std::string work = std::to_string(choice.work);
    std::string source = "  msg_show 0xFFFE \"" + std::string(choice.question) + "\"\n" + menu + "0 0 0 42.0 0\n";
    for (std::uint32_t n = 0; n < 2; ++n) {
        source += menu + "1 0 \"" + choice.entries[n] + "\" " + std::to_string(n + 1) + "\n";
    }
    source += menu + "2 0 0 -1 " + std::to_string(kDemoTalkMenuTop) + " 0\n" + menu + "4 0 " + work + "\n" + menu +
              "3 0\n  if [ work:" + work + " 2 == ] @" + label + "_first\n  msg_show 0xFFFE \"" + choice.replies[1] +
              "\"\n  jump @" + label + "_read\n" + label + "_first:\n  msg_show 0xFFFE \"" + choice.replies[0] +
              "\"\n" + label + "_read:\n  message_wait\n";
    return source;
}

}  // namespace

std::string demoTalkScriptSource() {
    const std::string name = kDemoTalkName;
    // The talk turns the player and her to each other (mode 10) and she
    // looks at the party's leader (0xFD00); a page break (2) followed by the
    // code that turns the page (3), and a page end (2) after the last page
    // (the message log keeps only ended pages); the speaker 0xFFFE is the character
    // talked to, whose name the window shows; her two questions; the window
    // closed, the talk gives the field back.
    return ".script tk_" + name + "\n.function TK_" + name + "\nTK_" + name +
           ":\n  talk_begin 10 0 0 0 -1.0f 0\n  look_chr 0 0xFFFE 0xFD00 0\n  msg_show 0xFFFE \"" + kDemoTalkPages[0] +
           "\\x02\\x03" + kDemoTalkPages[1] + "\\x02\"\n  message_wait\n" +
           talkChoiceSource("list_menu", kDemoTalkWays, "TK_ways") +
           talkChoiceSource("button_menu", kDemoTalkRest, "TK_rest") +
           "  msg_close 0\n  msg_close 1\n  talk_end 10 0\n  end\n";
}

FigureRig demoFigureRig(const DemoCharacter& character) {
    if (character.figure == FigureKind::kBeast) {
        return beastRig(0.85f * character.height);
    }
    if (character.figure == FigureKind::kFlyer) {
        return flyerRig(character.height);
    }
    return personRig(character.look, character.height);
}

bool buildDemoCharacter(const DemoCharacter& character, std::vector<DemoFile>& files, std::string* problem) {
    std::vector<std::string> problems;
    const FigureRig rig = demoFigureRig(character);
    std::uint32_t palette[kFigureColourCount];
    lookPalette(character.look, palette);
    Bytes figure = figureModelPackage(character.model, rig, palette, &problems);
    if (figure.empty() || !problems.empty()) {
        return fail(problem, std::string("the figure ") + character.model +
                                 (problems.empty() ? std::string() : ": " + problems.front()));
    }
    files.push_back({std::string(kDemoAssetFolder) + character.model + ".pkg", std::move(figure)});
    const std::string settings = figureSettings(rig);
    files.push_back({figureSettingsPath(character.model), Bytes(settings.begin(), settings.end())});
    Bytes script;
    if (!ScriptTool::assemble(demoAniScriptSource(character), script, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoAniScriptFolder) + character.model + ".dat", std::move(script)});
    const std::string motionName = demoMotionPackage(character);
    Bytes motion = figureMotionPackage(motionName, rig, &problems);
    if (motion.empty() || !problems.empty()) {
        return fail(problem, "the motion package " + motionName +
                                 (problems.empty() ? std::string() : ": " + problems.front()));
    }
    files.push_back({std::string(kDemoAssetFolder) + motionName + ".pkg", std::move(motion)});
    return true;
}

namespace {

// A picture as a package of its own under its asset name (flat colours pack
// small).
}  // namespace

bool addPicturePackage(const std::string& name, const Picture& picture, std::vector<DemoFile>& files,
                       std::string* problem) {
    Bytes cluster = textureCluster(picture);
    if (cluster.empty()) {
        return fail(problem, "the texture " + name);
    }
    DemoPackage package;
    package.add(name, name + ".tex.clu", "p_texture", std::move(cluster), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
    return true;
}

bool buildDemoCharacters(std::vector<DemoFile>& files, std::string* problem) {
    for (const DemoCharacter* character : kDemoCharacters) {
        if (!buildDemoCharacter(*character, files, problem) ||
            !addPicturePackage(demoFaceImageName(registeredModel(*character)), facePicture(character->look), files,
                               problem)) {
            return false;
        }
    }
    if (!addPicturePackage(kDemoUnknownFaceImage, unknownFacePicture(), files, problem) ||
        !addMenuPictures(files, problem)) {
        return false;
    }
    Bytes talk;
    if (!ScriptTool::assemble(demoTalkScriptSource(), talk, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoTalkScriptFolder) + "tk_" + kDemoTalkName + ".dat", std::move(talk)});
    return true;
}

}  // namespace DemoTool
