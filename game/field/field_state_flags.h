// The application's state flag word as the field reads and writes it: each
// named bit with its number and mask.
#pragma once

#include <cstdint>

namespace StateFlag {

struct Bit {
    std::uint32_t bit;
    std::uint32_t mask;
};
constexpr Bit make(std::uint32_t bit) { return {bit, 1u << bit}; }

constexpr Bit kNoAutoSave = make(1);
constexpr Bit kMapChangeInProgress = make(2);
constexpr Bit kAttackMotionsMissing = make(3);
constexpr Bit kNoClipping = make(5);
constexpr Bit kCameraNotFollowing = make(7);
constexpr Bit kBit9 = make(9);
constexpr Bit kInitGameRunning = make(12);
constexpr Bit kEventContinues = make(13);
constexpr Bit kNoDistanceClip = make(21);
constexpr Bit kMenusBarred = make(23);
constexpr Bit kEventPopups = make(25);
constexpr Bit kDuct = make(28);
constexpr Bit kHudHidden = make(29);
static_assert(kDuct.mask == 0x10000000, "bit 28 is the duct bit");

// Cleared at the start of every entry, in this order: 16, 28, 29, 25, 15, 6.
constexpr Bit kClearedOnEntry[] = {make(16), kDuct, kHudHidden, kEventPopups, make(15), make(6)};
// Cleared when the map changes: 3, 23, 27, 20, 30, 22.
constexpr Bit kClearedOnMapChange[] = {kAttackMotionsMissing, kMenusBarred, make(27), make(20), make(30), make(22)};
// Cleared after the map's "Init" hook: 1, 4, 2, 7.
constexpr Bit kClearedAfterInit[] = {kNoAutoSave, make(4), kMapChangeInProgress, kCameraNotFollowing};

}  // namespace StateFlag
