// The character rules' arithmetic, in the single-precision steps and 32-bit
// divisions the game's balance was tuned with.
#include "game/app/rules/character_rules.h"

#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"

namespace CharacterRules {

// Turns levels, ranks and difficulty values into experience totals, stat values and percentages,
// keeping no state between calls. The experience curve feeds two other calculations: the level
// search walks up it until a total is out of reach, and the master-quartz threshold takes a tenth
// of the gap between two of its points. Integer divisions drop their remainder at each step, so
// the order of multiplying and dividing is part of the result. For level 2 and growth 1.1 the
// curve gives 1000 + 100 = 1100.
std::int32_t expForLevel(std::uint32_t level, float growth) {
    const std::int32_t base = static_cast<std::int32_t>(level * (level + 3) * 100);
    const float extra = static_cast<float>(base) * growth - static_cast<float>(base);
    return base + static_cast<std::int32_t>(std::roundf(extra));
}

std::uint16_t levelForExp(std::uint32_t exp, std::uint16_t cap, float growth, std::uint16_t previousLevel) {
    std::uint16_t level = 0;
    for (std::uint16_t l = 1; l <= cap; ++l) {
        // The first level out of reach ends the search, which relies on the curve rising with the
        // level. At growth 1.0, 999 EXP reaches level 1 (400) but not level 2 (1000), so the
        // answer is 1.
        if (static_cast<std::int64_t>(exp) < expForLevel(l, growth)) {
            break;
        }
        level = l;
    }
    return level != 0 ? level : previousLevel;
}

std::int32_t scaledEnemyExp(std::int32_t receiverLevel, std::int32_t enemyLevel, std::int32_t m,
                            const std::int32_t percentages[4]) {
    std::int32_t result = m;
    if (receiverLevel > enemyLevel) {
        // The step per level is cut to an integer before the gap multiplies it. A reward of 200, a
        // gap of 2, a step of -10 % and a floor of 50 % give max(200 - 40, 100) = 160.
        result = std::max(m + (receiverLevel - enemyLevel) * (percentages[2] * m / 100), percentages[0] * m / 100);
    } else if (receiverLevel < enemyLevel) {
        result = std::min(m + (enemyLevel - receiverLevel) * (percentages[3] * m / 100), percentages[1] * m / 100);
    }
    return result == 0 && m != 0 ? 1 : result;
}

std::int32_t masterQuartzExp(std::int32_t exp, std::int32_t quartzLevel, std::int32_t characterLevel,
                             std::int32_t enemyLevel, bool quarter, std::int32_t* corrected) {
    const std::int32_t d = enemyLevel - characterLevel;
    float factor = 1.0f;
    if (d > 0) {
        const float t = std::min(static_cast<float>(d) / 20.0f, 1.0f);
        // Below quartz level 14 the factor climbs in a straight line to 6 at a gap of 20, so a gap
        // of 10 gives 3.5; from level 14 on it stays 1.
        const float top = quartzLevel < 14 ? 6.0f : 1.0f;
        factor = 1.0f + (top - 1.0f) * t;
    } else if (d < 0) {
        const float t = std::min(static_cast<float>(-d) / 5.0f, 1.0f);
        const float bottom = quartzLevel <= 1 ? 1.0f : 0.1f;
        factor = 1.0f + (bottom - 1.0f) * t;
    }
    // Up to six times the experience: held to 32 bits before it is cut.
    const float scaled = std::floor(factor * static_cast<float>(exp));
    const std::int32_t h = scaled >= 2147483648.0f    ? INT32_MAX
                           : scaled < -2147483648.0f ? INT32_MIN
                                                     : static_cast<std::int32_t>(scaled);
    if (corrected != nullptr) {
        *corrected = h;
    }
    const std::int32_t tenthOf = quarter ? h / 4 : h;
    // The 0.5 rounds to the nearest integer: 350 gives 35, and with quarter 350 / 4 = 87 gives 9.
    const std::int32_t result = std::max(static_cast<std::int32_t>(static_cast<float>(tenthOf) * 0.1f + 0.5f), 1);
    const float percent = exp != 0 ? static_cast<float>(h) / static_cast<float>(exp) * 100.0f : 0.0f;
    frameworkLog(0,
                 "｜ マスタークオーツ経験値補正計算：MQLv%d(%d) 魔獣Lv(%d) Lv差(%d) Exp%d -> %d(Lv差補正%.1f％) -> "
                 "%d(0.1倍)\n",
                 quartzLevel, characterLevel, enemyLevel, d, exp, h, static_cast<double>(percent), result);
    return result;
}

std::int32_t expDifference(std::uint32_t characterLevel, std::uint32_t firstCharacterLevel, float growth) {
    const std::int32_t a = expForLevel(characterLevel, growth);
    const std::int32_t b = expForLevel(firstCharacterLevel, growth);
    return b < a ? (a - b) / 10 : a / 10;
}

std::int32_t difficultyLevelOffset(std::int32_t difficultyValue) { return -(difficultyValue / 5); }

std::uint32_t scaleStatByRank(std::uint8_t stat, std::int8_t rank, std::uint32_t value,
                              const std::uint16_t* difficultyRow, const std::uint16_t* row) {
    if (difficultyRow == nullptr || row == nullptr) {
        return value;
    }
    std::int32_t percent = 100;
    if (stat <= 7) {
        percent = std::max(10, 100 - 5 * rank);
    } else if (stat == 8) {
        percent = 100 + 5 * rank;
    }
    // Only increases are weighted. Stat 0 at rank -4 starts at 120 %; rates of 50 and 100 make a
    // weight of 50, which leaves 110 %.
    if (percent > 100 && stat <= 8) {
        const auto weight = static_cast<std::uint16_t>(
            (static_cast<std::uint32_t>(difficultyRow[stat]) * static_cast<std::uint32_t>(row[stat])) / 100);
        percent = 100 + ((percent - 100) * static_cast<std::int32_t>(weight)) / 100;
    }
    // The product is taken in 64 bits so that a large value cannot overflow before the division.
    const std::uint64_t result = static_cast<std::uint64_t>(std::max(percent, 0)) * value / 100;
    return result == 0 && value != 0 ? 1 : static_cast<std::uint32_t>(result);
}

std::uint32_t difficultyRate(std::uint32_t table, std::int32_t step, std::uint32_t defaultRate,
                             const std::uint16_t* difficultyRow, const std::uint16_t* row) {
    if (difficultyRow == nullptr || row == nullptr) {
        return defaultRate;
    }
    const std::int64_t s = step;
    // The bound keeps both row reads within entries 0 to 8.
    const std::int64_t weight =
        table <= 8 ? std::int64_t{row[table]} * std::int64_t{difficultyRow[table]} / 100 : 0;
    std::int64_t g = 100;
    if (table <= 7) {
        g = std::max<std::int64_t>(100 - 5 * s, 10);
        if (g > 104) {
            g = 100 + (g - 100) * weight / 100;
        }
    } else if (table == 8) {
        // Step 3 with weight 50 gives 100 + 750 / 100 = 107.
        g = s <= 0 ? 100 + 5 * s : 100 + s * weight * 5 / 100;
    }
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(g, 0, UINT32_MAX));
}

}  // namespace CharacterRules
