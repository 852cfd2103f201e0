// Small questions the battle's widgets ask of each other: whether an
// item's alpha or position is still easing or rests at a value, and the slant of the AT bar
// (10 degrees downward to the left) along which its icons slide.
#pragma once

#include "game/ui/ui_item.h"

namespace BattleWidgets {

constexpr float kSlantCos = 0.98480775f;
constexpr float kSlantSin = 0.17364818f;

inline bool isFadeRunning(const UIItem* item) { return item != nullptr && item->getColorValue().isRunning(); }
inline bool isMoveRunning(const UIItem* item) { return item != nullptr && item->getPositionValue().isRunning(); }

// Whether the item's alpha stands at the value, not easing: a fade there
// would change nothing a player sees.
inline bool restsAtAlpha(const UIItem* item, float alpha) {
    const auto& color = item->getColorValue();
    return !color.isRunning() && color.current.getW() == alpha && color.target.getW() == alpha;
}

// Whether the item's position stands at the point, not easing.
inline bool restsAt(const UIItem* item, float x, float y) {
    const auto& position = item->getPositionValue();
    return !position.isRunning() && position.current.getX() == x && position.current.getY() == y &&
           position.current.getZ() == 0.0f && position.target.getX() == x && position.target.getY() == y &&
           position.target.getZ() == 0.0f;
}

// Fades the item at once to the alpha, unless it rests there already (a
// write marks every widget's kept world state stale).
inline void holdAlpha(UIItem* item, float alpha) {
    if (item != nullptr && !restsAtAlpha(item, alpha)) {
        item->fadeTo(alpha, 0.0f, 0);
    }
}

}  // namespace BattleWidgets
