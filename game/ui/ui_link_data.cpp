// The link line's positions and their spread.
#include "game/ui/ui_link_data.h"

#include <algorithm>
#include <cmath>

#include "game/field/field_link_positions.h"

namespace {

constexpr float kGap = LinkData::kMinimumGap;
constexpr float kLow = -LinkData::kRange;
constexpr float kHigh = LinkData::kRange;

// Places q[0..n) in order between low and high with at least kGap between
// neighbours, moving each as little as the order allows (the caller has
// checked that they fit).
void fitBetween(float* q, std::uint32_t n, float low, float high) {
    for (std::uint32_t i = 0; i < n; ++i) {
        q[i] = std::max(q[i], i == 0 ? low : q[i - 1] + kGap);
    }
    for (std::uint32_t i = n; i-- > 0;) {
        q[i] = std::min(q[i], i + 1 == n ? high : q[i + 1] - kGap);
    }
}

// How many members fit in a stretch of the given length beside a fixed
// member (each needs a gap of its own).
std::uint32_t roomBeside(float length) {
    return length < kGap ? 0u : static_cast<std::uint32_t>(std::floor(length / kGap + 1e-4f));
}

}  // namespace

void LinkData::setPosition(std::uint32_t id, float position) {
    if (id < kCharacters) {
        m_positions[id] = std::clamp(position, kLow, kHigh);
    }
}

void LinkData::spreadPositions(const std::uint16_t* members, std::uint32_t count, std::int32_t fixed) {
    // The movable members, without repeats, in the order of their positions
    // (ties keep the list's order).
    std::uint16_t order[kCharacters];
    std::uint32_t n = 0;
    bool fixedListed = false;
    for (std::uint32_t k = 0; members != nullptr && k < count; ++k) {
        const std::uint16_t id = members[k];
        if (id >= kCharacters) {
            continue;
        }
        if (static_cast<std::int32_t>(id) == fixed) {
            fixedListed = true;
            continue;
        }
        if (std::find(order, order + n, id) == order + n) {
            order[n++] = id;
        }
    }
    std::stable_sort(order, order + n,
                     [this](std::uint16_t a, std::uint16_t b) { return m_positions[a] < m_positions[b]; });
    float q[kCharacters];
    for (std::uint32_t i = 0; i < n; ++i) {
        q[i] = std::clamp(m_positions[order[i]], kLow, kHigh);
    }
    if (!fixedListed) {
        if (n > 1 && static_cast<float>(n - 1) * kGap > kHigh - kLow) {
            for (std::uint32_t i = 0; i < n; ++i) {
                q[i] = kLow + (kHigh - kLow) * static_cast<float>(i) / static_cast<float>(n - 1);
            }
        } else {
            fitBetween(q, n, kLow, kHigh);
        }
    } else {
        // The fixed member stays; those below it keep below it as far as
        // the room there allows, the rest go above (a tie goes to the side
        // with more room).
        const float at = m_positions[fixed];
        const std::uint32_t roomBelow = roomBeside(at - kLow);
        const std::uint32_t roomAbove = roomBeside(kHigh - at);
        std::uint32_t below = 0;
        while (below < n && (q[below] < at || (q[below] == at && at > 0.0f))) {
            ++below;
        }
        below = std::min(below, roomBelow);
        if (n - below > roomAbove) {
            below = std::min(roomBelow, n - std::min(n, roomAbove));
        }
        // More than both sides hold: the ones that do not fit are spread
        // over the whole range with the rest.
        if (below + roomAbove < n) {
            for (std::uint32_t i = 0; i < n; ++i) {
                q[i] = kLow + (kHigh - kLow) * static_cast<float>(i) / static_cast<float>(std::max(n - 1, 1u));
            }
        } else {
            for (std::uint32_t i = 0; i < below; ++i) {
                q[i] = std::min(q[i], at);
            }
            for (std::uint32_t i = below; i < n; ++i) {
                q[i] = std::max(q[i], at);
            }
            fitBetween(q, below, kLow, at - kGap);
            fitBetween(q + below, n - below, at + kGap, kHigh);
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        m_positions[order[i]] = q[i];
    }
}

LinkData& getLinkData() {
    static LinkData data;
    return data;
}

void installFieldLinkPositions() {
    setLinkPositionSpread([](const std::uint16_t* members, std::uint32_t count, std::int32_t fixed) {
        getLinkData().spreadPositions(members, count, fixed);
    });
}
