// The card game's script runner: the compiled "mg08.dat" with the thread its
// tutorial, talk and help pages run on. The match, the title and the deck
// menu each own one.
#pragma once

#include <cstdint>

#include "game/minigames/common/script_pair.h"

class Mg08Script : public ScriptPair {
public:
    static constexpr const char* kPath = "data/scripts/minigame/dat/mg08.dat";

    // Makes the pair when it has none and loads the file (again, into the
    // same objects, on a second call); false when the file is missing.
    bool load();
    // Starts the named page. Flag 0 starts it every time; another flag
    // number starts it only while that scenario flag is clear, setting the
    // flag first. False, with nothing started, without a pair or with the
    // flag already set.
    bool run(const char* name, std::uint16_t flag);
    // The thread runs a page.
    bool isBusy() const { return isRunning(); }
    // Resumes the thread for this frame.
    void step(float dt) { update(dt); }
};
