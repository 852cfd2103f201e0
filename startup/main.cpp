// Entry point of the game program: the application object, then the
// engine's main routine with its window and message loop.
#include "engine/core/log.h"
#include "engine/framework/engine_main.h"
#include "startup/korvane_application.h"

namespace {
Korvane::KorvaneApplication g_application;
}

int main(int argc, char** argv) {
    const int exitCode = Zizuz::PFramework::engineMain(argc, argv);
    Zizuz::logPrintf(2, "korvane: engine stopped with exit code %d\n", exitCode);
    return exitCode;
}
