// What the post-process composition reads besides the application's
// parameter members: the technique names it chooses, and the values the
// field frame hands it.
#pragma once

#include <cstdint>

class KX3App;

// The copy technique of a copy pass's flags (the first flag that matches).
const char* copyBufferTechnique(std::uint32_t flags);

// The variants of the final composition.
struct ComposeVariants {
    bool glow = false;
    bool filter = false;
    bool filterDepth = false;
    bool depthOfField = false;
    bool colourMatrix = false;
    bool crossFade = false;
    bool whirl = false;
    bool warp = false;
    bool motion = false;
};
// "ComposeScene_" and six positions, or a staging technique (filter on).
const char* composeSceneTechnique(const ComposeVariants& variants, char (&buffer)[32]);

// The level the high-pass copy ("CopyBuffer_ExtractHighPass") keeps what is
// brighter than, for the next copies of a pass group: the field hands it the
// colour set's bloom threshold (1000 with glow off keeps nothing).
void setHighPassThreshold(KX3App& app, std::uint32_t group, float threshold);
