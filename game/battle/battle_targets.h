// The target choice of the battle rules as the controller's lists use it:
// the request an action's target list is built from, whether a character is
// a target of it, and the orders the lists are sorted in. The fuller rules
// (ranges and areas) come with the battle rules; until then a target is a
// standing character of the side the action aims at. The lists are sorted
// by the controller's sortChars.
#pragma once

#include <cstdint>

class BattleCharList;
class BattleCharWork;

// Request flags.
constexpr std::int32_t kTargetLockedFirst = 0x2;
constexpr std::int32_t kTargetPreferDown = 0x8;
constexpr std::int32_t kTargetCountOffField = 0x20000;

struct TargetRequest {
    BattleCharWork* actor = nullptr;
    std::int32_t flags = 0;
    std::uint8_t sortKind = 0;
};

// The model is there and not switched off.
bool isModelShown(const BattleCharWork* c);
// Whether the judge's action (none: an attack) may take the character.
bool isAcceptedTarget(const BattleCharWork* judge, const BattleCharWork* c, const TargetRequest& request);
