// The AI's status ratios as whole numbers: value x 100 against p x maximum
// in 64 bits (an exact percentage, where a float would let 200 / 1000 miss
// 20 %). HP from the effective status, EP and CP from the live block; a
// fighter without a maximum fails every test.
#pragma once

#include <cstdint>

class BattleCharWork;

namespace BattleAiRatios {

bool hpAtMost(const BattleCharWork& c, std::uint32_t p);
bool hpAtLeast(const BattleCharWork& c, std::uint32_t p);
bool epAtMost(const BattleCharWork& c, std::uint32_t p);
bool epAtLeast(const BattleCharWork& c, std::uint32_t p);
bool cpAtMost(const BattleCharWork& c, std::uint32_t p);
bool cpAtLeast(const BattleCharWork& c, std::uint32_t p);

}  // namespace BattleAiRatios
