// Case folding of a-z only, as the engine's and the game's name lookups and
// hashes rely on.
#pragma once

namespace Zizuz {

// Byte-wise comparison with a-z folded to A-Z and nothing else folded:
// negative, 0 or positive.
int compareFoldingAsciiCase(const char* a, const char* b);

}  // namespace Zizuz
