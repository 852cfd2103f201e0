// The element efficacies of the living enemies as the arts list ranks them:
// for each element 0-7 the highest efficacy among the enemies that are not
// down and in none of the battle's special lists (element 0, none, is 100).
#pragma once

#include <cstdint>

class BattleProc;

class BattleEfficacySummary {
public:
    static constexpr std::uint32_t kElements = 8;

    void collect(const BattleProc& battle);
    // The menu rank of the element's value; 1 for element numbers above 7.
    std::int32_t getRank(std::uint32_t element) const;
    std::int32_t getValue(std::uint32_t element) const { return element < kElements ? values[element] : 100; }

    std::int32_t values[kElements] = {100, 100, 100, 100, 100, 100, 100, 100};
};
