// demo DIR: writes the demo data folder below the game root DIR. The engine
// starts through the program's own start-up table, so the clusters describe
// the classes exactly as the game registers them.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine_startup.h"
#include "startup/engine_modules.h"
#include "tools/demo/demo_data.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: demo DIR\n  writes DIR/data: the files the game reads at start-up\n");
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
    const bool written = DemoTool::writeDemoData(argv[1], &problem);
    Zizuz::terminateEngineUtilities();
    if (!written) {
        std::fprintf(stderr, "demo: %s\n", problem.c_str());
        return 1;
    }
    std::printf("demo: wrote %s/data\n", argv[1]);
    return 0;
}
