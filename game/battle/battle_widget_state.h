// Small questions the battle's widgets ask of each other: whether an
// item's alpha or position is still easing, and the slant of the AT bar
// (10 degrees downward to the left) along which its icons slide.
#pragma once

#include "game/ui/ui_item.h"

namespace BattleWidgets {

constexpr float kSlantCos = 0.98480775f;
constexpr float kSlantSin = 0.17364818f;

inline bool isFadeRunning(const UIItem* item) { return item != nullptr && item->getColorValue().isRunning(); }
inline bool isMoveRunning(const UIItem* item) { return item != nullptr && item->getPositionValue().isRunning(); }

}  // namespace BattleWidgets
