// demo DIR [--damage NAME]: writes the demo data folder below the game root
// DIR (the walkable map with a field monster to walk into), and with
// --damage one required file of it removed or damaged
// (no-auto-icon, cut-system-package, malformed-index, flipped-texture-field,
// no-first-map, cut-map-description, cut-field-bgm, cut-character-package,
// cut-talk-script, no-box-item-row, cut-battle-script).
// The engine starts through the program's own start-up table, so the
// clusters describe the classes exactly as the game registers them.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine_startup.h"
#include "startup/engine_modules.h"
#include "tools/demo/demo_damage.h"
#include "tools/demo/demo_data.h"

int main(int argc, char** argv) {
    DemoTool::DemoDamage damage = DemoTool::DemoDamage::kNone;
    DemoTool::DemoOptions options;
    options.fonts = true;
    const char* damageName = nullptr;
    bool usable = argc >= 2 && std::strcmp(argv[1], "-h") != 0 && std::strcmp(argv[1], "--help") != 0;
    for (int n = 2; usable && n < argc; ++n) {
        if (std::strcmp(argv[n], "--damage") == 0 && n + 1 < argc && damageName == nullptr) {
            damageName = argv[++n];
            usable = DemoTool::parseDemoDamage(damageName, &damage);
        } else {
            usable = false;
        }
    }
    if (!usable) {
        std::fprintf(stderr,
                     "usage: demo DIR [--damage NAME]\n"
                     "  writes DIR/data: the files the game reads at start-up\n"
                     "  NAME: no-auto-icon, cut-system-package, malformed-index, flipped-texture-field, no-first-map,\n"
                     "        cut-map-description, cut-field-bgm, cut-character-package, cut-talk-script,\n"
                     "        no-box-item-row, cut-battle-script\n");
        return argc == 2 ? 0 : 2;
    }
    Korvane::linkEngineModules();
    Korvane::installEngineStartupSteps();
    const Zizuz::PResult started = Zizuz::initializeEngineUtilities();
    if (started != Zizuz::ZE_RESULT_NO_ERROR) {
        std::fprintf(stderr, "demo: engine start-up failed with %d\n", static_cast<int>(started));
        return 1;
    }
    std::string problem;
    const bool written =
        DemoTool::writeDemoData(argv[1], &problem, options) && DemoTool::damageDemoData(argv[1], damage, &problem);
    Zizuz::terminateEngineUtilities();
    if (!written) {
        std::fprintf(stderr, "demo: %s\n", problem.c_str());
        return 1;
    }
    std::printf("demo: wrote %s/data%s%s\n", argv[1],
                damageName != nullptr ? " damaged: " : "", damageName != nullptr ? damageName : "");
    return 0;
}
