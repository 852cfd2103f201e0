// Small questions the battle's widgets ask of each other: whether an
// item's alpha or position is still easing or rests at a value, and the slant of the AT bar
// (10 degrees downward to the left) along which its icons slide.
#pragma once

#include <cstdint>
#include <initializer_list>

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

// A panel's pieces that draw outside the tree's alpha: each present one
// is held at the panel's alpha, then updated.
template <class Range>
inline void updateAtAlpha(const Range& pieces, float alpha, float dt) {
    for (UIItem* piece : pieces) {
        if (piece != nullptr) {
            holdAlpha(piece, alpha);
            (void)piece->update(dt);
        }
    }
}
inline void updateAtAlpha(std::initializer_list<UIItem*> pieces, float alpha, float dt) {
    updateAtAlpha<std::initializer_list<UIItem*>>(pieces, alpha, dt);
}

// Draws each present piece, in the order given.
template <class Range>
inline void renderEach(const Range& pieces) {
    for (UIItem* piece : pieces) {
        if (piece != nullptr) {
            piece->render();
        }
    }
}
inline void renderEach(std::initializer_list<UIItem*> pieces) { renderEach<std::initializer_list<UIItem*>>(pieces); }

// An item resting at alpha 0 draws nothing, nor do the children that take
// its alpha: its update can wait until a fade brings it in.
inline bool restsUnseen(const UIItem* item) { return restsAtAlpha(item, 0.0f); }

// Whether the item's update would change nothing: an item at rest whose
// world state is the one it last handed over (pushed, its stamp then; 0
// none yet) would hand over the same values again.
inline bool isSettled(const UIItem* item, std::uint64_t pushed) {
    return pushed != 0 && (item->getFlags() & UIItem::kNoTracking) == 0 && item->isAtRest() &&
           item->getWorldStamp() == pushed;
}

// The item's update unless it is settled, with the stamp it handed over.
inline void updateUnlessSettled(UIItem* item, std::uint64_t& pushed, float dt) {
    if (item != nullptr && !isSettled(item, pushed)) {
        pushed = item->update(dt) ? item->getWorldStamp() : 0;
    }
}

namespace detail {
inline bool restsAtColour(const LerpedValue<Zizuz::Math::Vector4>& value, const Zizuz::Math::Vector4& colour) {
    const auto same = [&](const Zizuz::Math::Vector4& v) {
        return v.getX() == colour.getX() && v.getY() == colour.getY() && v.getZ() == colour.getZ() &&
               v.getW() == colour.getW();
    };
    return !value.isRunning() && same(value.current) && same(value.target);
}
}  // namespace detail

// The item's colour and added colour set at once, unless they rest there.
inline void holdColour(UIItem* item, const Zizuz::Math::Vector4& colour) {
    if (!detail::restsAtColour(item->getColorValue(), colour)) {
        item->colorTo4(colour, 0.0f, 0);
    }
}
inline void holdAddColour(UIItem* item, const Zizuz::Math::Vector4& colour) {
    if (!detail::restsAtColour(item->getAddColorValue(), colour)) {
        item->addColorTo4(colour, 0.0f, 0);
    }
}

}  // namespace BattleWidgets
