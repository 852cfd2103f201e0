// The camp faces that are not preloaded: "I_FC_" and the character's image
// code, loaded through the application's asset loader on first use.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

// The face asset name of a character ("I_FC_" + image code).
void getChrFaceAssetName(std::int16_t id, char* out, std::uint32_t size);
// Installs the loader into the face lists of the camp.
void installChrFaceLoader();
