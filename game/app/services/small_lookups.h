// Small formatting and lookup helpers the scripts and menus share: colours
// written as three decimal digits, the value a script command stores for an
// object kind, and a growable list of id pairs.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

// r, g, b from the hundreds, tens and units digit of the code (digit 9 at
// brightness 1 is full), alpha 1; answers out.
float* makeColourFromCode(float out[4], std::int32_t code, float brightness);

// 395, 955, 599, 588, 899, 994 or 984 by kind; 999 for any other kind.
std::int32_t getKindValue(std::int32_t kind);

#pragma pack(push, 1)
struct IdPair {
    std::int32_t id;
    std::uint16_t value;
};
#pragma pack(pop)
static_assert(sizeof(IdPair) == 6, "one 6-byte element");

// 0, or 13 when the list cannot grow.
int appendIdPair(Zizuz::PArray<IdPair>& list, const IdPair& pair);
