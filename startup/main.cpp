// Entry point of the game program.
#include "engine/core/log.h"

int main(int, char**) {
    Zizuz::logPrintf(2, "korvane: engine core started; no game content is built yet\n");
    return 0;
}
