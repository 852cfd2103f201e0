#include "tools/demo/demo_mech_models.h"

#include "tools/cluster/model_kit_figure.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_effects.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

// The clips: the frame leans on its feet joint (radians about z).
const ZizuzTools::MotionClip kMechClips[] = {
    {"WAIT", 0.0f, 1.0f},  {"WALK", 0.08f, 1.0f}, {"RUN", 0.16f, 1.0f},  {"ATTACK", -0.3f, 0.5f},
    {"GUARD", 0.12f, 1.0f}, {"SHOT", -0.1f, 0.5f}, {"DAMAGE", 0.3f, 0.5f}, {"DOWN", 1.3f, 0.8f},
};

struct MechFunction {
    const char* name;
    const char* clip;
    bool loop;
    // Milliseconds held; 0 ends at once (the clip goes on).
    int holdMs;
    // What it does a third into its hold.
    const char* strike;
    // What it does at the end.
    const char* last = nullptr;
};

// The effect file slots of the two effects and the play slot they take.
constexpr const char* kSlashSlot = "32";
constexpr const char* kShotSlot = "33";

std::string play(const char* clip, bool loop) {
    return std::string("  play_chr_animeclip 0xFFFE \"") + clip + "\" " + (loop ? "1" : "0") +
           " 0 0 0 0 0.0 -1 -1 -1 0 0\n";
}

// The effect of the file slot from the mech's feet, taking its place and
// facing at the start, into play slot 0, tagged with the current action.
std::string strike(const char* fileSlot) {
    return std::string("  effect_ctrl 12 0xFFFE ") + fileSlot +
           " 0xFFFE 0xC \"\" 0.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 1.0 0\n  minigame_cmd 20 11 0xFFFE 0\n";
}

}  // namespace

std::string mechAniScriptSource(const std::string& model) {
    const bool player = model == kDemoPlayerMechModel;
    const std::string shot = std::string("  minigame_cmd 20 26 0xFFFE\n") + strike(kShotSlot);
    // The enemies' quick step: a hop to the side; the player's controller
    // moves the player's.
    const std::string step = player ? std::string() : "  minigame_cmd 20 5 0xFFFE 90.0 6.0 20.0 1.0\n";
    const std::string aim = std::string("  minigame_cmd 20 25 0xFFFE \"") + kDemoMechGunNode + "\" 0.2f\n";
    const std::string release = "  minigame_cmd 20 25 0xFFFE \"\" 0.2f\n";
    const std::string slash = strike(kSlashSlot);
    // The player's first two slashes take a follow-up once they have struck:
    // the combo window stays open to the end of the swing.
    const std::string opening = player ? slash + "  player_control 1 1\n" : slash;
    const char* closing = player ? "  player_control 1 0\n" : nullptr;
    const MechFunction functions[] = {
        {"AniBtlInit", "WAIT", true, 0, nullptr},        {"AniBtlWait", "WAIT", true, 0, nullptr},
        {"AniBtlWalk", "WALK", true, 0, nullptr},        {"AniBtlWalkBack", "WALK", true, 0, nullptr},
        {"AniBtlDash", "RUN", true, 0, nullptr},         {"AniBtlTurn", "WALK", true, 0, nullptr},
        {"AniBtlDamage", "DAMAGE", false, 300, nullptr}, {"AniBtlDeadStart", "DAMAGE", false, 0, nullptr},
        {"AniBtlDead", "DOWN", false, 800, nullptr, "  minigame_cmd 20 16 0xFFFE\n"},     {"AniBtlRecover", "WAIT", true, 600, nullptr},
        {"AniBtlGuard", "GUARD", true, 600, nullptr},    {"AniBtlStep", "RUN", false, 400, step.c_str()},
        {"AniBtlAttack1", "ATTACK", false, 500, opening.c_str(), closing},
        {"AniBtlAttack2", "ATTACK", false, 500, opening.c_str(), closing},
        {"AniBtlAttack3", "ATTACK", false, 700, slash.c_str()},
        {"AniBtlFinish", "ATTACK", false, 800, slash.c_str()},
        {"AniBtlBurst", "ATTACK", false, 900, slash.c_str()},
        {"AniBtlShot", "SHOT", false, 400, shot.c_str()},
        {"AniBtlStanceGun", "SHOT", false, 200, aim.c_str()},
        {"AniBtlStanceMelee", "WAIT", false, 200, release.c_str()},
    };
    const std::string motion = motionPackageName(model);
    std::string source = ".script " + model + "\n.function AnimeClipTable\n.function Init\n";
    for (const MechFunction& f : functions) {
        source += ".function " + std::string(f.name) + "\n";
    }
    source += "AnimeClipTable:\n";
    for (const ZizuzTools::MotionClip& clip : kMechClips) {
        source += "  .anime_clip 1 \"" + motion + "\" \"" + clip.m_name + "\"\n";
    }
    source += "  .anime_clip_end\n";
    // The frame's colour; its two effects loaded at once.
    source += std::string("Init:\n  set_chr_color 0xFFFE ") + (player ? "0.350 0.550 0.900" : "0.850 0.300 0.250") +
              " 1.0 0 0\n  effect_ctrl 10 0xFFFE " + kSlashSlot + " \"" + kDemoMechSlashEffect +
              "\" 1\n  effect_ctrl 10 0xFFFE " + kShotSlot + " \"" + kDemoMechShotEffect + "\" 1\n  return\n";
    for (const MechFunction& f : functions) {
        source += std::string(f.name) + ":\n" + play(f.clip, f.loop);
        const int first = f.strike != nullptr ? f.holdMs / 3 : f.holdMs;
        if (first > 0) {
            source += "  wait " + std::to_string(first) + "\n";
        }
        if (f.strike != nullptr) {
            source += f.strike;
            source += "  wait " + std::to_string(f.holdMs - first) + "\n";
        }
        if (f.last != nullptr) {
            source += f.last;
        }
        source += "  end\n";
    }
    return source;
}

namespace {

// A spark that runs along the keys with a hit sphere that ends at its first
// hit (kind 1, a normal blow).
Bytes hitEffect(const char* name, float life, const std::array<float, 4>& from, const std::array<float, 4>& to,
                float seconds, float radius) {
    EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
    effect.name = name;
    EffTool::NodeModel& node = effect.nodes.front();
    node.name = name;
    node.life = life;
    node.keys[0] = {EffTool::trackKey(0.0f, from), EffTool::trackKey(seconds, to)};
    EffTool::setHitSphere(node, 1, 0x1 | 0x4, radius);
    return EffTool::writeEffect(effect, {});
}

}  // namespace

bool buildDemoMechScripts(std::vector<DemoFile>& files, std::string* problem) {
    for (const char* model : {kDemoPlayerMechModel, kDemoEnemyMechModel}) {
        Bytes script;
        if (!ScriptTool::assemble(mechAniScriptSource(model), script, problem)) {
            return false;
        }
        files.push_back({std::string(kDemoAniScriptFolder) + model + ".dat", std::move(script)});
    }
    // The slash sweeps from left to right 1.6 ahead at the frame's middle
    // over a quarter second; the shot flies 24 ahead at the gun's height
    // in 0.6 s.
    files.push_back({"data/effects/" + std::string(kDemoMechSlashEffect),
                     hitEffect("slash", 0.35f, {-1.6f, 1.2f, 1.6f, 0.0f}, {1.6f, 1.2f, 1.6f, 0.0f}, 0.25f, 0.7f)});
    files.push_back({"data/effects/" + std::string(kDemoMechShotEffect),
                     hitEffect("shot", 0.65f, {0.0f, 1.8f, 0.8f, 0.0f}, {0.0f, 1.8f, 24.8f, 0.0f}, 0.6f, 0.4f)});
    return true;
}

bool buildDemoMechModels(std::vector<DemoFile>& files, std::string* problem) {
    const struct {
        const char* model;
        ZizuzTools::ModelKitFigureSize size;
    } mechs[] = {
        {kDemoPlayerMechModel, {1.4f, 2.4f, 1.0f, kDemoMechGunNode}},
        {kDemoEnemyMechModel, {1.8f, 2.8f, 1.3f, kDemoMechGunNode}},
    };
    for (const auto& mech : mechs) {
        std::vector<std::string> problems;
        Bytes figure = ZizuzTools::writeModelKitFigurePackage(mech.model, &problems, "OpaqueChr", mech.size);
        const std::string motionName = motionPackageName(mech.model);
        Bytes motion = ZizuzTools::writeModelKitMotionPackage(
            motionName, std::vector<ZizuzTools::MotionClip>(std::begin(kMechClips), std::end(kMechClips)), &problems);
        if (figure.empty() || motion.empty() || !problems.empty()) {
            return fail(problem, std::string("the mech ") + mech.model +
                                     (problems.empty() ? std::string() : ": " + problems.front()));
        }
        files.push_back({std::string(kDemoAssetFolder) + mech.model + ".pkg", std::move(figure)});
        files.push_back({std::string(kDemoAssetFolder) + motionName + ".pkg", std::move(motion)});
    }
    return buildDemoMechScripts(files, problem);
}

}  // namespace DemoTool
