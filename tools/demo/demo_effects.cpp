#include "tools/demo/demo_effects.h"

#include <string>

#include "game/app/kx3_app.h"
#include "game/battle/battle_effect_table.h"
#include "tools/eff/eff_writer.h"
#include "tools/eff/field_system_effects.h"

namespace DemoTool {

void addSystemEffects(std::vector<DemoFile>& files) {
    // One picture serves all: the files differ only in where they lie.
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    EffTool::EffectModel wipe = EffTool::spriteEffect(kDemoEffectTexture);
    wipe.nodes.front().name = "wipe";
    wipe.nodes.push_back(wipe.nodes.front());
    wipe.nodes.back().name = "nowipe";
    wipe.nodes.back().id = 1;
    const Bytes wipes = EffTool::writeEffect(wipe, {});
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        const std::string name = getSystemEffect(n).name;
        files.push_back({"data/effects/" + name, name == kDemoRouteWipeEffect ? wipes : sprite});
    }
    // The field's steps, footprints and splash.
    for (const std::string& path : EffTool::fieldSystemEffectPaths()) {
        EffTool::EffectModel effect;
        if (EffTool::fieldSystemEffect(path, effect, kDemoEffectTexture)) {
            // A puff of dust a fifth of a unit across at a foot: the quad's
            // two corners (x, y of each) drawn in to a fifth.
            for (EffTool::NodeModel& node : effect.nodes) {
                for (const std::size_t n : {0u, 1u, 4u, 5u}) {
                    node.quadCorners[n] *= 0.2f;
                }
            }
            files.push_back({"data/effects/" + path, EffTool::writeEffect(effect, {})});
        }
    }
    // The title's screen effects: one node each that marks the screen's
    // centre and draws nothing over the title's pictures.
    // The mission screen's reward sparks, and its backdrops, which mark the
    // screen's centre and draw nothing over the frozen field.
    for (const char* name : kDemoMissionEffects) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        effect.name = name;
        files.push_back({std::string("data/effects/system/") + name + ".eff", EffTool::writeEffect(effect, {})});
    }
    for (const char* name : kDemoScreenEffects) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        effect.name = name;
        effect.nodes.front().name = "anchor";
        effect.nodes.front().modeFlags |= 0x1;
        effect.nodes.front().life = 0.0f;
        files.push_back({std::string("data/effects/system/") + name + ".eff", EffTool::writeEffect(effect, {})});
    }
    // The battle system's own effects (every file of the battle's table) and
    // the named ones below: a spark each.
    for (const BattleEffectRow& row : kBattleEffectRows) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        effect.name = row.file;
        files.push_back({std::string("data/effects/") + row.file, EffTool::writeEffect(effect, {})});
    }
    // The support effects and the result screen's: level-up, craft learned,
    // the experience rows' flash and the game-over screen.
    for (const char* name : {"btsupport", "btsupport2", "levelup", "craftget", "btexp", "gameover"}) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        effect.name = name;
        files.push_back({std::string("data/effects/battle_sys/") + name + ".eff", EffTool::writeEffect(effect, {})});
    }
    // The battle's start effects: a spark each, under its own name.
    for (const char* name : kDemoBattleStartEffects) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        effect.name = name;
        files.push_back({std::string("data/effects/battle_sys/") + name + ".eff", EffTool::writeEffect(effect, {})});
    }
}

}  // namespace DemoTool
