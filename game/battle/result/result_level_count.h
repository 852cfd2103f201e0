// The count-up of an experience panel, shared by the character and the
// master-quartz rows: the shown total runs towards base + gained one level
// segment at a time (a second for every thousand points), and each threshold
// the shown total reaches raises the level, however many in one frame.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/core/lerped_value.h"

class UIItem;

namespace ResultLevelCount {

// Seconds a segment lasts per point of experience.
constexpr float kSecondsPerPoint = (1.0f / 60.0f) * 0.06f;

struct Counting {
    LerpedValue<std::uint32_t>& shown;
    std::uint16_t& level;
    std::uint8_t& done;
    std::uint32_t target;
    // The highest level that counts (15 for a quartz, the level cap).
    std::uint16_t topLevel;
};

// One step: true when a level was gained. threshold(L) is the total
// experience of level L; onLevel(L) runs for every level gained, in order.
template <class Threshold, class OnLevel>
bool countUp(Counting c, float dt, bool instant, Threshold threshold, OnLevel onLevel) {
    if (c.level == 0 || c.level >= c.topLevel) {
        c.done = 1;
        return false;
    }
    if (c.done != 0) {
        return false;
    }
    if (c.shown.current == c.target) {
        c.done = 1;
        return false;
    }
    if (instant) {
        c.shown.start = c.shown.target = c.shown.current = c.target;
        c.shown.duration = c.shown.elapsed = 0.0f;
    } else if (c.shown.elapsed == c.shown.duration) {
        const std::int64_t next = threshold(c.level + 1u);
        const std::uint32_t end = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(std::min<std::int64_t>(c.target, next), 0, UINT32_MAX));
        c.shown.target = end;
        c.shown.elapsed = 0.0f;
        const float points = end > c.shown.current ? static_cast<float>(end - c.shown.current) : 0.0f;
        c.shown.duration = points * kSecondsPerPoint;
        if (c.shown.duration == 0.0f) {
            c.shown.current = c.shown.start = end;
        } else {
            c.shown.start = c.shown.current;
            c.shown.kind = 0;
        }
    }
    (void)c.shown.update(dt);
    if (c.shown.current == c.target) {
        c.done = 1;
    }
    bool gained = false;
    for (std::uint32_t next = c.level + 1u; next <= c.topLevel; ++next) {
        if (static_cast<std::int64_t>(c.shown.current) >= threshold(next)) {
            c.level = static_cast<std::uint16_t>(next);
            gained = true;
            onLevel(next);
        }
    }
    return gained;
}

// An item's width and height: its size, else its rectangle's (a sprite's).
float rectWidth(const UIItem& item);
float rectHeight(const UIItem& item);

// The level-up sprite's pop at x: it rises from 0.85 to 0.55 of its height,
// flashes white for a quarter second and stays until it vanishes at the
// end of 1.5 s.
void playLevelUpPop(UIItem* sprite, float x);

}  // namespace ResultLevelCount
