// The game program: the one application object, built by the static
// construction before main and destroyed after it, and the program's entry.
#include "game/app/kx3_app.h"
#include "startup/korvane_program.h"

namespace {
KX3App g_application;
}

int main(int argc, char** argv) { return Korvane::runKorvane(argc, argv); }
