// Colours from codes, kind values and id pairs.
#include "game/app/services/small_lookups.h"

#include <cmath>

// Code 950 at brightness 1 gives digits 9, 5, 0, scaled and floored to 255, 141 and 0, so red is 1
// and green about 0.553. Digits above the hundreds are dropped: 1950 gives the same colour.
float* makeColourFromCode(float out[4], std::int32_t code, float brightness) {
    const std::int32_t digits[3] = {(code / 100) % 10, (code / 10) % 10, code % 10};
    for (int n = 0; n < 3; ++n) {
        // 28.333334 takes digit 9 to 255 (and a hair above, which the floor drops).
        out[n] = std::floor(static_cast<float>(digits[n]) * brightness * 28.333334f) / 255.0f;
    }
    out[3] = 1.0f;
    return out;
}

// Kind 10 has no case of its own and falls to 999, as 0 does.
std::int32_t getKindValue(std::int32_t kind) {
    switch (kind) {
        case 1:
        case 2:
            return 395;
        case 3:
        case 4:
        case 5:
            return 955;
        case 6:
            return 599;
        case 7:
            return 588;
        case 8:
            return 899;
        case 9:
            return 994;
        case 11:
            return 984;
        default:
            return 999;
    }
}

// Whatever error pushBack reports comes back as 13.
int appendIdPair(Zizuz::PArray<IdPair>& list, const IdPair& pair) {
    return list.pushBack(pair) == Zizuz::ZE_RESULT_NO_ERROR ? 0 : 13;
}
