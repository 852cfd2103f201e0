// The visible turn order of the AT bar: the strip's active icons of the
// characters that take part, with the pending icon placed in front of the
// first icon that orders after it.
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

bool BattleAtManager::isSetAside(const BattleCharWork* character, bool testParked) const {
    return character != nullptr && m_battle != nullptr &&
           m_battle->findCharInLists(character, testParked, true, true);
}

bool BattleAtManager::isIconActive(const UIBtlAtIcon* icon) const {
    if (!icon->isActive()) {
        return false;
    }
    return icon->actor == nullptr || (icon->actor->stateFlags & BattleCharWork::kOffField) == 0;
}

bool BattleAtManager::buildOrder(AtIconList& out, bool sortFirst) {
    // A sort leaves the active icons first: the rest need no look; and
    // when they are all main icons, no character is asked about twice.
    std::uint32_t considered = icons->strip.count;
    bool once = false;
    if (sortFirst) {
        icons->sortIcons(false);
        considered = icons->sortedActiveCount();
        once = !icons->sortedActiveSecond();
    }
    out.clear();
    const bool pending = pendingIcon != nullptr && isIconActive(pendingIcon);
    bool pendingPlaced = !pending;
    // Whether a character is down or set aside is asked once for its icons.
    m_characters.clear();
    for (std::uint32_t n = 0; n < considered; ++n) {
        UIBtlAtIcon* icon = icons->strip[n];
        BattleCharWork* character = icon->actor;
        if (character == nullptr || (!sortFirst && !isIconActive(icon))) {
            continue;
        }
        bool made = true;
        const std::uint32_t slot = once ? AtActorSlots::kFull : m_characters.slotOf(character, made);
        const bool left = slot == AtActorSlots::kFull || made
                             ? character->isIncapacitated(true) || isSetAside(character, false)
                             : m_characterOut[slot];
        if (made && slot != AtActorSlots::kFull) {
            m_characterOut[slot] = left;
        }
        if (left) {
            continue;
        }
        if (!pendingPlaced) {
            const std::int32_t p = pendingIcon->orderKey();
            const std::int32_t q = icon->orderKey();
            if (p < q) {
                (void)out.push(pendingIcon);
                pendingPlaced = true;
            } else if (p == q && pendingIcon->actor == character && icon->isSecond()) {
                (void)out.push(icon);
                (void)out.push(pendingIcon);
                pendingPlaced = true;
                continue;
            }
        }
        (void)out.push(icon);
    }
    return out.count != 0;
}
