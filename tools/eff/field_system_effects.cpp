/*
 * Turns short lists of paths into small effects built from sprite nodes and saves them as .eff
 * files. Each list drives its own writer: fieldSystemEffect picks the nodes by path for the first,
 * while the screen and trap writers give each path a single sprite. An effect is named after its
 * file's stem, so "system/foot01.eff" becomes "foot01". The writers pass default options, hence
 * version 109 without damage, and stop at the first failed save, leaving the files already written
 * on disk.
 */
#include "tools/eff/field_system_effects.h"

#include <filesystem>

namespace EffTool {

namespace {

// A plain sprite node over the texture.
NodeModel groundSprite(const std::string& name, float life, const std::string& texture) {
    // Just the node is kept from the template effect; its texture list is dropped with it, so
    // effectOf has to name the texture again.
    EffectModel sprite = spriteEffect(texture);
    NodeModel node = sprite.nodes.front();
    node.name = name;
    node.life = life;
    return node;
}

// The effect lists this one texture, so the nodes passed in must have been made with the same
// name.
EffectModel effectOf(const std::string& name, std::vector<NodeModel> nodes, const std::string& texture) {
    EffectModel effect;
    effect.name = name;
    effect.textures = {texture};
    effect.nodes = std::move(nodes);
    return effect;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<std::string>& fieldSystemEffectPaths() {
    static const std::vector<std::string> paths = {
        "system/foot01.eff",     "system/foot10.eff",     "system/foot12.eff",        "system/foot16.eff",
        "system/footprint3.eff", "system/footprint8.eff", "system/water_in.eff",      "minigame/mini_commu_0.eff",
        "minigame/mini_commu_1.eff"};
    return paths;
}

// The nodes are chosen first and the list is checked last. "system/foot05.eff" passes the prefix
// test and overwrites out, yet returns false because the list lacks it, so out counts only on
// true.
bool fieldSystemEffect(const std::string& path, EffectModel& out, const std::string& texture) {
    const std::string stem = std::filesystem::path(path).stem().string();
    // Searching back from position 0 can match nowhere but the start, which makes this a prefix
    // test; "system/footprint3.eff" fails it at the "p".
    if (path.rfind("system/foot0", 0) == 0 || path.rfind("system/foot1", 0) == 0) {
        out = effectOf(stem, {groundSprite("dust", 0.5f, texture)}, texture);
    } else if (path == "system/footprint3.eff" || path == "system/footprint8.eff") {
        // Life 0: the base and its prints last until the play is finished.
        out = effectOf(stem,
                       {groundSprite("base", 0.0f, texture), groundSprite("print_l", 0.0f, texture),
                        groundSprite("print_r", 0.0f, texture)},
                       texture);
        // The OR keeps the template's other mode bits. The indices here follow the node order
        // given above: base, left print, right print.
        out.nodes[0].modeFlags |= 0x1;  // the base draws nothing
        // The prints lie flat on the ground.
        out.nodes[1].pivotRotation = {-90.0f, 0.0f, 0.0f};
        out.nodes[2].pivotRotation = {-90.0f, 0.0f, 0.0f};
    } else if (path == "system/water_in.eff") {
        out = effectOf(stem, {groundSprite("ring", 0.5f, texture), groundSprite("+Program", 0.5f, texture)}, texture);
    } else if (path == "minigame/mini_commu_0.eff" || path == "minigame/mini_commu_1.eff") {
        out = effectOf(stem, {groundSprite("flash", 1.0f, texture)}, texture);
    } else {
        return false;
    }
    for (const std::string& known : fieldSystemEffectPaths()) {
        if (known == path) {
            return true;
        }
    }
    return false;
}

bool writeFieldSystemEffects(const std::string& effectsFolder) {
    for (const std::string& path : fieldSystemEffectPaths()) {
        EffectModel model;
        // A listed path that no branch handles ends the run here, so the list and the branches
        // must grow together.
        if (!fieldSystemEffect(path, model)) {
            return false;
        }
        const std::filesystem::path file = std::filesystem::path(effectsFolder) / path;
        // An existing folder is no error, but a failure to create one throws instead of returning
        // false.
        std::filesystem::create_directories(file.parent_path());
        if (!saveFile(file.string(), writeEffect(model, {}))) {
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& fieldScreenEffectPaths() {
    static const std::vector<std::string> paths = {"system/team_fd1.eff", "system/team_fd2.eff", "system/route_fd1.eff",
                                                   "system/route_fd2.eff"};
    return paths;
}

bool writeFieldScreenEffects(const std::string& effectsFolder, const std::string& texture) {
    for (const std::string& path : fieldScreenEffectPaths()) {
        const EffectModel model =
            effectOf(std::filesystem::path(path).stem().string(), {groundSprite("screen", 1.0f, texture)}, texture);
        const std::filesystem::path file = std::filesystem::path(effectsFolder) / path;
        std::filesystem::create_directories(file.parent_path());
        if (!saveFile(file.string(), writeEffect(model, {}))) {
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& fieldTrapEffectPaths() {
    static const std::vector<std::string> paths = {"system/trap_epdown_chr.eff", "system/trap_cpdown_chr.eff",
                                                   "system/trap_blind_chr.eff",  "system/trap_fire_chr.eff",
                                                   "system/trap_craft_chr.eff",  "system/trap_magic_chr.eff"};
    return paths;
}

bool writeFieldTrapEffects(const std::string& effectsFolder, const std::string& texture) {
    for (const std::string& path : fieldTrapEffectPaths()) {
        // Built like the screen effects, with a life of 0.5 instead of 1.
        const EffectModel model =
            effectOf(std::filesystem::path(path).stem().string(), {groundSprite("trap", 0.5f, texture)}, texture);
        const std::filesystem::path file = std::filesystem::path(effectsFolder) / path;
        std::filesystem::create_directories(file.parent_path());
        if (!saveFile(file.string(), writeEffect(model, {}))) {
            return false;
        }
    }
    return true;
}

}  // namespace EffTool
