// The AT bar's construction, its characters (added with two icons and a
// delay indicator, removed, reset) and the end of a turn that moves the
// order on.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/at_delay_indicator.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_sprite.h"

namespace {

// Fills and empties the AT bar and ends a turn by counting the order down to its next character. A
// character's two icons and its indicator are made and dropped together, and the indicator goes
// first because it was built over those icons. At a turn's end the order is settled and sorted
// into m_order, a list the display code also refills, and the first icon's delay becomes the time
// that has gone by for the others. Adding, removing and resetting characters share clearPending,
// so a half-chosen insertion does not outlive a change of cast.
constexpr std::uint16_t kReserveRefreshMagic = 4;

}  // namespace

BattleAtManager::BattleAtManager(BattleProc* battle) : m_battle(battle) {
    UIScript* ui = battle != nullptr ? battle->ui : nullptr;
    const BattleUIData* frame = row(kPartyFrameRow);
    // Both values stay at zero when the battle, and with it the layout table, is absent or the row
    // gives nothing; the places then lie at their table coordinates.
    m_placeOffset = BattleUiRows::position(frame);
    m_slideWidth = BattleUiRows::width(frame);
    baseSprite = BattleUiRows::makeSprite(row(kBaseRow), ui, this, 1.0f);
    coverSprite = BattleUiRows::makeSprite(row(kCoverRow), ui,
                                          baseSprite != nullptr ? static_cast<UIItem*>(baseSprite) : this, 1.0f);
    icons = new UIItem_AtIcons(this);
    // Without a base sprite the bar itself becomes the parent, so the icons still have one.
    icons->setParent(baseSprite != nullptr ? static_cast<UIItem*>(baseSprite) : this);
    bonuses = new AtBonusStrip(this);
    // Comes last so that the bonus strip exists and its icons are hidden too; inside a constructor
    // the call runs this class's own hide.
    hide();
}

BattleAtManager::~BattleAtManager() {
    // Must come first: it deletes the indicators while their icons still exist, and its
    // clearPending writes to the pending icon deleted below. After that the children go before the
    // base sprite they hang from.
    removeAllActors();
    delete pendingIndicator;
    delete pendingIcon;
    delete bonuses;
    delete icons;
    delete coverSprite;
    delete baseSprite;
}

const BattleUIData* BattleAtManager::row(std::int32_t id) const {
    return BattleUiRows::find(m_battle != nullptr ? m_battle->battleTable : nullptr, id);
}

std::int32_t BattleAtManager::delayFor(const BattleCharWork* character, std::uint32_t base) const {
    if (character == nullptr) {
        return 10000;
    }
    BattleCharWork::CharacterStatus status;
    character->getBattleStatus(status);
    // The fraction is dropped: base 50 at SPD 30 gives 5000 / 30 = 166. Bits above the low eight
    // do not count, so 0x150 acts as 0x50, which is 80.
    return status.spd > 0 ? static_cast<std::int32_t>(base & 0xFFu) * 100 / status.spd : 10000;
}

// Empties the pending icon but keeps the widget for the next use. A null actor means that it
// stands for nobody, and -1 marks a delay, rank or serial as unset.
void BattleAtManager::clearPending() {
    if (pendingIcon == nullptr) {
        return;
    }
    pendingIcon->actor = nullptr;
    pendingIcon->savedDelay = pendingIcon->savedRank = pendingIcon->serial = -1;
    pendingIcon->delay = pendingIcon->extraDelay = -1;
    pendingIcon->showFace(nullptr);
    pendingIcon->iconFlags = 0;
}

std::int32_t BattleAtManager::addActor(BattleCharWork* character) {
    if (character == nullptr) {
        return -1;
    }
    // Adding a character again replaces its old entry. This runs before the checks below, so a
    // refused second call leaves the character off the bar, and currentActor null if it was
    // theirs.
    removeActor(character);
    if ((character->stateFlags & BattleCharWork::kAlternateForm) != 0 && character->aiWork->algoRows.count() == 0) {
        return -1;
    }
    // Two icons go with one indicator, so both limits meet at the same character: were the icon
    // capacity 64, the indicator array would have 33 entries and adding would stop at 32.
    if (icons->strip.count + 2 > AtIconList::kCapacity || indicatorCount == kIndicatorCapacity - 1) {
        Zizuz::logPrintf(1, "BattleAtManager::addActor: the bar is full (%u icons)\n", icons->strip.count);
        return -1;
    }
    // The enemy test comes first, so an enemy with the partner flag still gets the enemy frame.
    const std::int32_t frameId = character->isEnemy() ? kEnemyFrameRow
                                 : (character->workFlags & BattleCharWork::kVardanPartner) != 0 ? kPartnerFrameRow
                                                                                                 : kPartyFrameRow;
    UIScript* ui = m_battle != nullptr ? m_battle->ui : nullptr;
    UIBtlAtIcon* main = UIBtlAtIcon::create(ui, row(frameId), row(kFaceRow), row(kMarkerRow));
    UIBtlAtIcon* second = UIBtlAtIcon::create(ui, row(frameId), row(kFaceRow), row(kMarkerRow));
    AtDelayIndicator* indicator = nullptr;
    if (main != nullptr && second != nullptr) {
        main->actor = second->actor = character;
        second->iconFlags = UIBtlAtIcon::kSecond;
        indicator = new AtDelayIndicator(this, character, main, second);
    }
    if (indicator == nullptr) {
        // Out of memory: the character stays off the bar, nothing half made is kept.
        delete second;
        delete main;
        Zizuz::logPrintf(6, "BattleAtManager::addActor: no memory for the icons of %s\n",
                         character->statusRow.name.c_str());
        return -1;
    }
    // Serials run in pairs in order of adding: 0 and 1 for the first character, 2 and 3 for the
    // next. reset can sort by them to bring that order back.
    main->serial = nextSerial;
    second->serial = nextSerial + 1;
    nextSerial += 2;
    (void)icons->append(main);
    (void)icons->append(second);
    indicators[indicatorCount++] = indicator;
    // Has to follow the two appends, because loadFaceImage looks the character's main icon up in
    // the strip and gives 0 without it.
    const std::int32_t face = loadFaceImage(character, 0);
    if (pendingIcon == nullptr) {
        // Without memory for it the bar goes on without a pending icon; the next
        // character added tries again.
        pendingIcon = UIBtlAtIcon::create(ui, row(frameId), row(kFaceRow), row(kMarkerRow));
        pendingIndicator = pendingIcon != nullptr ? new AtDelayIndicator(this, nullptr, nullptr, pendingIcon) : nullptr;
        if (pendingIndicator == nullptr) {
            delete pendingIcon;
            pendingIcon = nullptr;
        } else {
            // The pending icon hangs from the strip's widget but is not appended to the strip, so
            // update and render handle it by themselves.
            pendingIcon->setParent(icons);
            pendingIcon->clearFlags(0x85000u);
        }
    }
    // Runs for an old pending icon as well as a new one: adding a character drops whatever
    // insertion was being previewed.
    clearPending();
    return face;
}

void BattleAtManager::removeActor(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < indicatorCount; ++n) {
        if (indicators[n]->actor == character) {
            delete indicators[n];
        } else {
            // Closes the gaps while keeping the order: removing B from A, B, C leaves A, C and a
            // count of 2. The stale pointer past the count is not read.
            indicators[kept++] = indicators[n];
        }
    }
    indicatorCount = kept;
    // Must precede the removal of the icons, since the slot to free is found through the image on
    // the character's main icon.
    releaseFaceImage(character);
    icons->removeIconsOf(character);
    if (currentActor == character) {
        currentActor = nullptr;
    }
    if (pendingIcon != nullptr && pendingIcon->actor == character) {
        clearPending();
    }
}

// Leaves the loaded face slots as they are; releaseAllFaceImages is what empties them.
void BattleAtManager::removeAllActors() {
    for (std::uint32_t n = 0; n < indicatorCount; ++n) {
        delete indicators[n];
    }
    indicatorCount = 0;
    if (icons != nullptr) {
        icons->removeAll();
    }
    currentActor = nullptr;
    clearPending();
}

void BattleAtManager::reset(bool sortBySerial) {
    // Zero durations put the icons at the origin, invisible, at once. The kSecond flag survives,
    // so main and second icons stay distinguishable.
    for (UIBtlAtIcon* icon : icons->strip) {
        icon->fadeTo(0.0f, 0.0f, 0);
        icon->hide();
        icon->moveTo(0.0f, 0.0f, 0.0f, 0);
        icon->fadeMarker(0.0f, 0.0f);
        icon->iconFlags &= ~(UIBtlAtIcon::kLocked | UIBtlAtIcon::kSBreakMark);
        icon->delay = icon->extraDelay = -1;
    }
    if (sortBySerial) {
        icons->sortBySerial();
    } else {
        // Without the sort the numbering restarts for the characters added next.
        nextSerial = 0;
    }
    currentActor = nullptr;
    barFlags &= ~kStopped;
    if (baseSprite != nullptr) {
        baseSprite->moveTo(-225.0f, 0.0f, 0.0f, 0);
        baseSprite->fadeTo(0.0f, 0.0f, 0);
    }
    if (coverSprite != nullptr) {
        coverSprite->fadeTo(0.0f, 0.0f, 0);
    }
    bonuses->setAlpha(0.0f, 0.0f, 0);
    clearPending();
    // State 0 does nothing in stepDisplay; the bar stays out until something writes 1.
    displayState = 0;
}

// Picks the current actor afresh without taking any time off the delays; an empty order leaves it
// null.
void BattleAtManager::refreshCurrent() {
    icons->settleIcons();
    currentActor = buildOrder(m_order, true) ? m_order[0]->actor : nullptr;
}

BattleCharWork* BattleAtManager::nextActor(bool advance) {
    // Unlocks the icons of the character whose turn ends before the order is settled and sorted.
    if (advance && currentActor != nullptr) {
        for (bool second : {false, true}) {
            if (UIBtlAtIcon* icon = findIcon(currentActor, second)) {
                icon->iconFlags &= ~UIBtlAtIcon::kLocked;
            }
        }
    }
    icons->settleIcons();
    // Comes before the order is built, so that what it changes counts in the choice of the next
    // actor.
    commitPending();
    if (!buildOrder(m_order, true)) {
        return nullptr;
    }
    currentActor = m_order[0]->actor;
    // Kept in a local because the loop's first pass sets this very delay to 0. Delays of 30, 50
    // and 90 give an elapsed 30 and become 0, 20 and 60.
    const std::int32_t elapsed = m_order[0]->delay;
    for (std::uint32_t n = 0; n < m_order.count; ++n) {
        UIBtlAtIcon* icon = m_order[n];
        icon->setDelay(icon->delay - elapsed);
        // No AT gone by leaves the counters as they are.
        if (icon->actor != nullptr && elapsed != 0) {
            icon->actor->aiWork->addAtToCounters(elapsed);
        }
        placeIcon(icon, n, kMoveOn);
    }
    if (m_battle != nullptr) {
        const KX3App* app = getApp();
        const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
        const MagicRow* refresh = magic != nullptr ? magic->find(kReserveRefreshMagic) : nullptr;
        // Reserve members count down on their main icon alone and, instead of taking a turn at
        // zero, have their conditions ticked and start a new wait.
        for (BattleCharWork* member : m_battle->reserveParty) {
            UIBtlAtIcon* icon = findIcon(member, false);
            if (icon == nullptr) {
                continue;
            }
            std::int32_t next = icon->delay - elapsed;
            if (next <= 0) {
                member->magicWork->tickConditions(member, 0, 0, false);
                member->magicWork->tickConditions(member, 0, 0, true);
                if (refresh == nullptr) {
                    // Without the refresh action the member keeps its delay.
                    static bool logged = false;
                    if (!logged) {
                        logged = true;
                        Zizuz::logPrintf(1, "BattleAtManager::nextActor: magic %d is missing\n",
                                         static_cast<int>(kReserveRefreshMagic));
                    }
                    continue;
                }
                // Time past zero is not carried over: a delay of 40 with 50 elapsed gives -10, and
                // the new wait is still the full delayFor value. With 30 elapsed it would simply
                // become 10.
                next = delayFor(member, refresh->action.timeB);
            }
            icon->setDelay(next);
        }
    }
    // Without advance the delays are still counted down, but the bonuses stay where they are.
    if (advance) {
        bonuses->advance(elapsed, false);
    }
    return currentActor;
}
