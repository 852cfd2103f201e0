// The AT bar's pending icon: a copy of one character's face placed in the
// order at a given delay (an extra turn at once for an action of effect
// 223); at the end of the turn its delay passes to the character's second
// icon.
#include <utility>

#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/ui/ui_sprite.h"

void BattleAtManager::setPending(BattleCharWork* character, std::int32_t delay) {
    if (pendingIcon == nullptr) {
        return;
    }
    const bool changed = pendingIcon->actor != character || pendingIcon->delay != delay;
    pendingIcon->actor = character;
    pendingIcon->setDelay(delay);
    const UIBtlAtIcon* main = findIcon(character, false);
    pendingIcon->showFace(main != nullptr ? main->getFaceImage() : nullptr);
    if (!changed || !buildOrder(m_order, false)) {
        return;
    }
    for (std::uint32_t n = 0; n < m_order.count; ++n) {
        placeIcon(m_order[n], n, m_order[n] == pendingIcon ? kSlideIn : kMoveOn);
    }
}

void BattleAtManager::cancelPending(BattleCharWork* character, bool relayoutOrder) {
    if (pendingIcon == nullptr || (character != nullptr && pendingIcon->actor != character)) {
        return;
    }
    const std::int32_t old = pendingIcon->delay;
    pendingIcon->actor = nullptr;
    pendingIcon->setDelay(-1);
    pendingIcon->setExtraDelay(-1);
    pendingIcon->iconFlags &= 0xFFFF0000u;
    if (old < 0) {
        return;
    }
    placeIcon(pendingIcon, 0xFFFFFFFFu, kFadeOut);
    if (relayoutOrder && buildOrder(m_order, false)) {
        layOut(m_order, kMoveOn);
    }
}

void BattleAtManager::commitPending() {
    if (pendingIcon == nullptr || pendingIcon->delay < 0) {
        return;
    }
    BattleCharWork* character = pendingIcon->actor;
    UIBtlAtIcon* second = findIcon(character, true);
    if (second == nullptr || character == nullptr || character->isIncapacitated(true)) {
        placeIcon(pendingIcon, 0xFFFFFFFFu, kFadeOut);
    } else {
        second->setDelay(pendingIcon->delay);
        icons->sortIcons(false);
        second->iconFlags |= UIBtlAtIcon::kLocked;
        // The two change places at once: the second icon stands where the
        // pending icon stood, which fades away.
        const Zizuz::Math::Vector3 at = pendingIcon->getPosition();
        pendingIcon->moveTo(second->getPosition().getX(), second->getPosition().getY(), 0.0f, 0);
        second->moveTo(at.getX(), at.getY(), 0.0f, 0);
        pendingIcon->fadeTo(1.0f, 0.0f, 0);
        pendingIcon->fadeTo(0.0f, 0.125f, 0);
        pendingIcon->hide();
        second->fadeTo(1.0f, 0.0f, 0);
        second->show();
    }
    pendingIcon->actor = nullptr;
    pendingIcon->setDelay(-1);
    pendingIcon->setExtraDelay(-1);
    pendingIcon->iconFlags &= 0xFFFF0000u;
}
