// The weighted draw among ids the limited missions' random draws use: what
// it picks becomes less likely next time through the adjustment table the
// caller hands it (the draw weights kept in the saved image).
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/missions/mission_mgr.h"

namespace {

constexpr std::uint32_t kDrawWeightsOffset = 8172;

}  // namespace

std::int8_t* MissionMgr::getDrawWeights() { return reinterpret_cast<std::int8_t*>(m_data + kDrawWeightsOffset); }

std::uint16_t MissionMgr::randomChoice2(const std::uint16_t* ids, std::int32_t baseWeight, std::uint32_t count,
                                             std::int8_t* adjust, std::uint32_t adjustLength, std::int32_t factor,
                                             std::int32_t lowest, std::int32_t highest) {
    // The weight array on the stack holds 511 entries, so a longer list is not drawn from: its
    // first id comes back and adjust stays untouched.
    if (count > 511) {
        frameworkLog(6, "RandomChoice2: ListSize over!!\n");
        return ids != nullptr ? ids[0] : 0;
    }
    if (ids == nullptr || count == 0) {
        return 0;
    }
    const bool adjusted = adjust != nullptr && adjustLength != 0;
    std::uint32_t weights[511];
    std::uint32_t sum = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::int32_t weight = baseWeight;
        // adjust is indexed by the id itself, not by its place in the list; ids at or past
        // adjustLength keep the plain base weight.
        if (adjusted && ids[n] < adjustLength) {
            weight += adjust[ids[n]] * factor;
        }
        // With baseWeight 100 and factor 20, an adjustment of -3 gives 40, while -5 gives 0 and
        // takes the entry out of the weighted draw.
        weights[n] = weight < 1 ? 0 : static_cast<std::uint32_t>(weight);
        sum += weights[n];
    }
    // No entry has any weight left, so the pick ignores the weights and takes a random place in
    // the list.
    if (sum == 0) {
        return ids[randomIntRange(0, count)];
    }
    const std::uint32_t r = randomIntRange(0, sum);
    std::uint32_t chosen = count - 1;
    std::uint32_t running = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // Weights 3, 0, 2 make running totals 3, 3, 5: r of 0 to 2 picks the first entry, 3 or 4
        // the third.
        running += weights[n];
        if (running > r) {
            chosen = n;
            break;
        }
    }
    const std::uint16_t id = ids[chosen];
    if (adjusted) {
        if (id < adjustLength) {
            adjust[id] = static_cast<std::int8_t>(adjust[id] - 1);
        }
        // Everything listed moves back toward the middle of the range.
        std::int32_t lowestSeen = 0;
        std::int32_t highestSeen = 0;
        bool any = false;
        for (std::uint32_t n = 0; n < count; ++n) {
            if (ids[n] < adjustLength) {
                const std::int32_t a = adjust[ids[n]];
                lowestSeen = any ? std::min(lowestSeen, a) : a;
                highestSeen = any ? std::max(highestSeen, a) : a;
                any = true;
            }
        }
        // Adjustments 0, 0, -2 have middle -1 and become 1, 1, -1 before clamping. The division
        // truncates toward zero, so -3 and 0 also give -1.
        const std::int32_t middle = (lowestSeen + highestSeen) / 2;
        for (std::uint32_t n = 0; n < count; ++n) {
            if (ids[n] < adjustLength) {
                adjust[ids[n]] = static_cast<std::int8_t>(std::clamp(adjust[ids[n]] - middle, lowest, highest));
            }
        }
    }
    return id;
}

