// Case folding of a-z only.
#include "engine/core/ascii_case.h"

namespace Zizuz {

// Walks both strings in step and returns the difference of the first folded bytes that differ, or
// 0 when both end together.
int compareFoldingAsciiCase(const char* a, const char* b) {
    const auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : int{byte};
    };
    for (;; ++a, ++b) {
        const int ca = fold(*a);
        const int cb = fold(*b);
        // Testing ca alone is enough: if only one string ended, its 0 already differs.
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

}  // namespace Zizuz
