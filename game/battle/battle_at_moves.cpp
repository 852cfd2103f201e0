// Changing the AT bar's order: new delays and extra delays for one icon,
// a character inserted at a place (S-break, member change), two characters
// swapped, second icons kept beside their characters, and the small icon
// accessors.
#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_sprite.h"

namespace {

// Stands in for a bar index when an icon is faded out, since a leaving icon has no place in the
// order.
constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;
// Effect id played where an inserted icon lands, when the caller asks for it.
constexpr std::uint32_t kInsertEffect = 2033;

}  // namespace

// Gives each icon of the rebuilt order its index as its place. The given kind of movement goes to
// the character's second icon, and to the moved icon itself only if kindForMoved is set; the
// others simply move on. With kindForMoved false, a moved main icon is therefore placed with
// kMoveOn.
void BattleAtManager::relayout(const BattleCharWork* character, const UIBtlAtIcon* moved, std::int32_t kind,
                               bool kindForMoved) {
    // An empty order gives no places to hand out, so nothing is moved.
    if (!buildOrder(m_order, true)) {
        return;
    }
    for (std::uint32_t n = 0; n < m_order.count; ++n) {
        UIBtlAtIcon* icon = m_order[n];
        const bool own = (icon->actor == character && icon->isSecond()) || (kindForMoved && icon == moved);
        placeIcon(icon, n, own ? kind : kMoveOn);
    }
}

// Sets one icon's delay and, on request, lays the order out again. A locked icon keeps both its
// delay and its place.
void BattleAtManager::moveIcon(BattleCharWork* character, std::int32_t delay, bool second, bool relayoutOrder) {
    UIBtlAtIcon* icon = findIcon(character, second);
    if (icon == nullptr || icon->isLocked()) {
        return;
    }
    std::int32_t kind = kSlideIn;
    // With both delays negative the icon leaves the bar. If only the new delay is negative, as
    // with -1 beside an extra delay of 0, no fade starts here.
    if (delay < 0 && icon->extraDelay < 0) {
        if (!isUIItemHidden(icon)) {
            placeIcon(icon, kNoPlace, kFadeOut);
        }
    } else if (delay == icon->delay) {
        kind = kMoveOn;
    }
    // Written only after the comparison above, which needs the old delay to tell a real change
    // from a repeat.
    icon->setDelay(delay);
    if (relayoutOrder) {
        relayout(character, icon, kind, second);
    }
}

// Works like moveIcon with the two delays exchanged, but a locked icon is not turned away here,
// and the chosen kind of movement reaches the character's second icon only.
void BattleAtManager::setExtraDelay(BattleCharWork* character, std::int32_t value, bool second, bool relayoutOrder) {
    UIBtlAtIcon* icon = findIcon(character, second);
    if (icon == nullptr) {
        return;
    }
    std::int32_t kind = kSlideIn;
    if (value < 0 && icon->delay < 0) {
        if (!isUIItemHidden(icon)) {
            placeIcon(icon, kNoPlace, kFadeOut);
        }
    } else if (value == icon->extraDelay) {
        kind = kMoveOn;
    }
    icon->setExtraDelay(value);
    if (relayoutOrder) {
        relayout(character, icon, kind, false);
    }
}

// Puts the character's icon at a place counted in active icons and rebuilds the strip around it.
// True means that the strip now starts with another actor and currentActor has followed; false
// covers both a refused insert and one that leaves the current actor as it was.
bool BattleAtManager::insertActor(BattleCharWork* character, bool markSBreak, bool playEffect, std::uint32_t position) {
    if (character == nullptr || m_battle == nullptr) {
        return false;
    }
    Zizuz::logPrintf(2, "★Ｓブレイク(chrId:%d) 挿入先：%d 番 =======================================  \n",
                     static_cast<int>(character->getCharId()), static_cast<int>(position));
    AtIconList& strip = icons->strip;
    icons->sortIcons(true);
    if (strip.count == 0) {
        return false;
    }
    BattleCharWork* head = strip[0]->actor;
    const auto setAside = [this](const UIBtlAtIcon* icon) { return isSetAside(icon->actor, true); };
    if (head != currentActor) {
        // The set-aside characters' icons go to the end, in their order.
        m_scratch.clear();
        for (UIBtlAtIcon* icon : strip) {
            if (!setAside(icon)) {
                (void)m_scratch.push(icon);
            }
        }
        for (UIBtlAtIcon* icon : strip) {
            if (setAside(icon)) {
                (void)m_scratch.push(icon);
            }
        }
        // The partition only reorders the same icons, so the strip's count stays valid and the
        // pointers alone are copied back.
        std::copy(m_scratch.begin(), m_scratch.end(), strip.icons);
    }
    AtIconList front;
    std::uint32_t place = 0;
    const std::int32_t phase = m_battle->phase;
    // The character already leads in this phase, so at most the mark is added and no icon moves.
    if (phase == 3 && character == head) {
        if (markSBreak) {
            strip[0]->iconFlags |= UIBtlAtIcon::kSBreakMark;
        }
        return false;
    }
    // In phase 4, or early in phase 2 once a turn has been counted, the first icon is put in front
    // beforehand, so the inserted one cannot land before it. Phase 11 keeps front empty but shifts
    // the places on the bar by one.
    const bool turnRunning = m_battle->resultManager != nullptr && m_battle->resultManager->turnCount != 0;
    if (phase == 4 || (phase == 2 && m_battle->phaseStep < 3 && turnRunning)) {
        (void)front.push(strip[0]);
    } else if (phase == 11) {
        place = 1;
    }
    UIBtlAtIcon* main = findIcon(character, false);
    UIBtlAtIcon* second = findIcon(character, true);
    UIBtlAtIcon* inserted = main;
    // An active second icon would show the character twice. Unless the character leads the strip,
    // it is faded out and the main icon is inserted; for the leader the second icon is the one
    // that moves.
    if (second != nullptr && isIconActive(second)) {
        if (character != head) {
            if (!second->isLocked()) {
                second->delay = second->extraDelay = -1;
            }
            placeIcon(second, kNoPlace, kFadeOut);
        } else {
            inserted = second;
        }
    }
    if (inserted == nullptr) {
        return false;
    }
    if (!inserted->isLocked()) {
        inserted->extraDelay = -1;
        inserted->delay = 0;
    }
    if (markSBreak) {
        inserted->iconFlags |= UIBtlAtIcon::kSBreakMark;
    }
    // Counts the active icons already laid down and is compared with position, while place is the
    // bar index handed to placeIcon. They differ by one in phase 11.
    std::uint32_t placed = front.count;
    AtIconList aside;
    for (UIBtlAtIcon* icon : strip) {
        if (setAside(icon)) {
            (void)aside.push(icon);
        } else if (icon->actor != nullptr && (icon->actor->workFlags & BattleCharWork::kSBreakRequested) != 0) {
            if (!front.contains(icon)) {
                (void)front.push(icon);
                placed += isIconActive(icon) ? 1 : 0;
            }
            // The icon already belongs to the requested S-breaks, which keep their own order.
            // Leaving here drops front without writing it to the strip, though the delay and mark
            // set above remain.
            if (icon == inserted) {
                return false;
            }
        }
    }
    place += placed;
    // The icon goes to a place: after the front group's icon at index
    // `after` (none: the first), with that icon's delay.
    const auto insertAfter = [&](std::int32_t after) {
        if (!inserted->isLocked()) {
            const UIBtlAtIcon* last = after >= 0 ? front[static_cast<std::uint32_t>(after)] : nullptr;
            const bool follows = last != nullptr && last->actor != nullptr && !last->actor->hasKind16Condition();
            // The icon takes over the delay of the one before it so that their delays agree with
            // the new order: 30 gives 30, and -1 gives 0. With no icon before it, or one whose
            // actor has a kind 16 condition, it gets 0.
            inserted->delay = follows ? std::max(last->delay, 0) : 0;
        }
        const std::uint32_t at = static_cast<std::uint32_t>(after + 1);
        // Shifts from the back so that no pointer is overwritten before it is copied. With 3 icons
        // and after = 0, index 2 goes to 3 and 1 to 2, which frees index 1.
        for (std::uint32_t k = front.count; k > at; --k) {
            front.icons[k] = front.icons[k - 1];
        }
        front.icons[at] = inserted;
        ++front.count;
        placeIcon(inserted, place, kSlideIn);
        if (playEffect) {
            // At the place the icon slides into, on the screen.
            const Zizuz::Math::Vector2 to = icons->getWorldPosition(true, true) + placeOf(place);
            const float lower = BattleUiRows::height(inserted->frameRow) * 0.5f;
            if (KX3EffectMgr* effects = getEffectMgr()) {
                (void)effects->playEffect2DById(kInsertEffect, to.getX(), to.getY() + lower, 0.0f, 1.0f, 0);
            }
        }
        ++placed;
        ++place;
    };
    // Index in front of the last active icon. Inactive icons are kept in front too but do not
    // advance it, so a late insert still lands ahead of them.
    std::int32_t lastActive = static_cast<std::int32_t>(front.count) - 1;
    for (UIBtlAtIcon* icon : strip) {
        if (front.contains(icon) || setAside(icon)) {
            continue;
        }
        // Inserts as soon as enough active icons stand before it. With position 2, an empty front
        // and active icons A, B, C, placed is 0 at A, 1 at B and 2 at C, so the icon goes between
        // B and C.
        if (!front.contains(inserted) && position <= placed) {
            insertAfter(static_cast<std::int32_t>(front.count) - 1);
            lastActive = static_cast<std::int32_t>(front.count) - 1;
        }
        // The inserted icon's old entry is skipped, otherwise it would stand in the strip twice.
        if (icon != inserted) {
            (void)front.push(icon);
            if (isIconActive(icon)) {
                placeIcon(icon, place, kMoveOn);
                lastActive = static_cast<std::int32_t>(front.count) - 1;
                ++placed;
                ++place;
            }
        }
    }
    // A place beyond the last active one puts the icon right after it.
    if (!front.contains(inserted)) {
        insertAfter(lastActive);
    }
    for (UIBtlAtIcon* icon : aside) {
        // The inserted character may itself be set aside, and its icon is in front by now.
        if (icon != inserted) {
            (void)front.push(icon);
        }
    }
    std::copy(front.begin(), front.end(), strip.icons);
    strip.count = front.count;
    if (strip[0]->actor != currentActor) {
        currentActor = strip[0]->actor;
        return true;
    }
    return false;
}

// Exchanges the strip entries of the two main icons. Their delays and second icons are left alone,
// and no icon is moved on screen here.
void BattleAtManager::swapActors(BattleCharWork* a, BattleCharWork* b) {
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    AtIconList& strip = icons->strip;
    const std::int32_t first = strip.indexOf(findIcon(a, false));
    const std::int32_t second = strip.indexOf(findIcon(b, false));
    if (first < 0 || second < 0) {
        return;
    }
    std::swap(strip.icons[first], strip.icons[second]);
}

void BattleAtManager::regroup() {
    AtIconList& strip = icons->strip;
    for (UIBtlAtIcon* icon : strip) {
        icon->iconFlags &= ~UIBtlAtIcon::kGrouped;
    }
    // Taken before the sort, so that the last loop can tell which grouped icons have changed their
    // index.
    AtIconList before;
    (void)buildOrder(before, false);
    icons->sortIcons(false);
    AtIconList& working = m_scratch;
    working = strip;
    for (UIBtlAtIcon* icon : working) {
        // Marks the second icons that have only an extra delay of 0 to place them; the current
        // actor's is left out.
        if (icon->isSecond() && icon->delay < 0 && icon->extraDelay == 0 && icon->actor != currentActor) {
            icon->iconFlags |= UIBtlAtIcon::kGrouped;
        }
    }
    constexpr std::uint32_t kHeld = UIBtlAtIcon::kLocked | UIBtlAtIcon::kGrouped;
    for (std::uint32_t i = 0; i < working.count; ++i) {
        UIBtlAtIcon* icon = working[i];
        if (icon->actor == currentActor || (icon->iconFlags & kHeld) != 0 || icon->orderKey() != 0) {
            continue;
        }
        // Finds the next grouped icon and pulls it in front of this one, which slides to i + 1 and
        // is looked at again. From A, B, g1, g2 with A free to be passed and both g of other
        // actors, the steps give g1, A, B, g2 and then g1, g2, A, B.
        std::uint32_t j = i + 1;
        while (j < working.count && (working[j]->iconFlags & UIBtlAtIcon::kGrouped) == 0) {
            ++j;
        }
        // No grouped icon is left further back, so later icons would find none either.
        if (j == working.count) {
            break;
        }
        UIBtlAtIcon* grouped = working[j];
        // When both icons belong to one character, the mark passes to this icon and the second one
        // gives up its extra delay unless locked.
        if (grouped->actor == icon->actor) {
            grouped->iconFlags &= ~UIBtlAtIcon::kGrouped;
            if (!grouped->isLocked()) {
                grouped->extraDelay = -1;
            }
            icon->iconFlags |= UIBtlAtIcon::kGrouped;
        }
        for (std::uint32_t k = j; k > i; --k) {
            working.icons[k] = working.icons[k - 1];
        }
        working.icons[i] = grouped;
    }
    strip = working;
    if (!buildOrder(m_order, true)) {
        return;
    }
    for (std::uint32_t n = 0; n < m_order.count; ++n) {
        UIBtlAtIcon* icon = m_order[n];
        // An icon that was not in the old order has index -1 there, so it counts as moved and
        // slides in.
        if ((icon->iconFlags & UIBtlAtIcon::kGrouped) != 0 && before.indexOf(icon) != static_cast<std::int32_t>(n)) {
            slideIntoPlace(icon, n);
        } else {
            placeIcon(icon, n, kMoveOn);
        }
    }
}

bool BattleAtManager::unlockActor(BattleCharWork* character) {
    bool locked = false;
    for (bool second : {false, true}) {
        if (UIBtlAtIcon* icon = findIcon(character, second)) {
            // Read before the flag is cleared, because the result tells whether either icon had
            // been locked.
            locked = locked || icon->isLocked();
            icon->iconFlags &= ~UIBtlAtIcon::kLocked;
        }
    }
    return locked;
}

UIBtlAtIcon* BattleAtManager::clearIconFlags(BattleCharWork* character, std::uint32_t mask, bool second) {
    UIBtlAtIcon* icon = findIcon(character, second);
    if (icon != nullptr) {
        icon->iconFlags &= ~mask;
    }
    return icon;
}

// Stores the icon's delay and the number of main icons ahead of the character's main one, even
// when the second icon is the one saved. In a strip of A's main, A's second and B's main, B gets
// rank 1.
void BattleAtManager::saveRank(BattleCharWork* character, bool second) {
    UIBtlAtIcon* icon = findIcon(character, second);
    const UIBtlAtIcon* main = findIcon(character, false);
    if (icon == nullptr) {
        return;
    }
    icon->savedDelay = icon->delay;
    std::int32_t rank = 0;
    for (const UIBtlAtIcon* other : icons->strip) {
        if (other == main) {
            break;
        }
        rank += other->isSecond() ? 0 : 1;
    }
    icon->savedRank = rank;
}

std::int32_t BattleAtManager::getDelay(const BattleCharWork* character, bool second) const {
    const UIBtlAtIcon* icon = findIcon(character, second);
    return icon != nullptr ? icon->delay : -1;
}

std::int32_t BattleAtManager::getExtraDelay(const BattleCharWork* character, bool second) const {
    const UIBtlAtIcon* icon = findIcon(character, second);
    // A missing icon gives 0 here, not -1 as in the other getters, so a caller cannot tell it from
    // a real extra delay of 0.
    return icon != nullptr ? icon->extraDelay : 0;
}

std::int32_t BattleAtManager::getSavedDelay(const BattleCharWork* character, bool second) const {
    const UIBtlAtIcon* icon = findIcon(character, second);
    return icon != nullptr ? icon->savedDelay : -1;
}

std::int32_t BattleAtManager::getSavedRank(const BattleCharWork* character, bool second) const {
    const UIBtlAtIcon* icon = findIcon(character, second);
    return icon != nullptr ? icon->savedRank : -1;
}
