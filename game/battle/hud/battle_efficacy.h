// How the battle screens judge an efficacy percentage: the colour its number
// or plate is drawn in and the rank of a menu entry (0 below 100, 1 at 100,
// 2 up to 150, 3 above).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace BattleEfficacy {

inline Zizuz::Math::Vector4 colourOf(std::int32_t percent) {
    if (percent < 100) {
        return Zizuz::Math::Vector4(0.6f, 0.6f, 0.75f, 1.0f);
    }
    if (percent == 100) {
        return Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (percent <= 150) {
        return Zizuz::Math::Vector4(0.902f, 0.902f, 0.675f, 1.0f);
    }
    return Zizuz::Math::Vector4(1.0f, 0.698f, 0.4f, 1.0f);
}

inline std::int32_t rankOf(std::int32_t percent) {
    return percent < 100 ? 0 : percent == 100 ? 1 : percent <= 150 ? 2 : 3;
}

// What the player has not learned about an enemy is drawn in this orange
// (packed ARGB).
constexpr std::uint32_t kUnknownColour = 0xFFFF6F33u;

}  // namespace BattleEfficacy
