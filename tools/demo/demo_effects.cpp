#include "tools/demo/demo_effects.h"

#include <string>

#include "game/app/kx3_app.h"
#include "tools/eff/eff_writer.h"

namespace DemoTool {

void addSystemEffects(std::vector<DemoFile>& files) {
    // One picture serves all: the files differ only in where they lie.
    const Bytes sprite = EffTool::writeEffect(EffTool::spriteEffect(kDemoEffectTexture), {});
    for (std::uint32_t n = 0; n < kSystemEffectCount; ++n) {
        files.push_back({std::string("data/effects/") + getSystemEffect(n).name, sprite});
    }
}

}  // namespace DemoTool
