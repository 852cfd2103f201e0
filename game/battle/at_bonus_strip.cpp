// The AT bonuses: the weighted draw, placing a bonus on a place, the row
// moving on at each advance, the front bonus taken by the character whose
// turn it is, and what a bonus does when applied.
#include "game/battle/at_bonus_strip.h"

#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

// reset() fills places 0 to 8. Place 9, one past them, is where advance() puts a new draw, so that
// moving up in the same call brings it to 8.
constexpr std::int32_t kBonusPlaces = 9;
constexpr float kSpentY = 1080.0f;
// Set in iconFlags once apply() has paid a bonus out, so that a further call for the same icon
// does nothing.
constexpr std::uint32_t kUsed = UIBtlAtIcon::kSecond;
constexpr std::uint32_t kGainEffect = 2016;
constexpr std::uint16_t kGainSe = 35770;
constexpr std::uint16_t kLossSe = 35771;

// Kind -> label cell (-1: kind 0, no bonus).
constexpr std::int32_t kLabelCells[AtBonusStrip::kKinds] = {-1, 0, 0, 0, 1, 1, 1, 2, 2,  2,  2,  3, 3,
                                                            3,  4, 5, 6, 13, 7, 8, 9, 10, 11, 2, 12};

void fade(UIItem* item, float alpha, float duration, std::int32_t curve = 0) {
    if (item != nullptr) {
        item->fadeTo(alpha, duration, curve);
    }
}

}  // namespace

// The range check comes before the table is read, so an unknown kind also gives -1. Kinds can
// share a cell: 1 to 3 give 0, and 23 gives 2 just as 7 to 10 do.
std::int32_t AtBonusStrip::labelCellOf(std::int32_t kind) {
    return kind >= 0 && kind < static_cast<std::int32_t>(kKinds) ? kLabelCells[kind] : -1;
}

AtBonusStrip::AtBonusStrip(BattleAtManager* bar) : m_bar(bar) {
    BattleProc* battle = bar != nullptr ? bar->getBattle() : nullptr;
    UIScript* ui = battle != nullptr ? battle->ui : nullptr;
    const BattleUIData* iconRow = bar->row(kIconRow);
    icons = new UIItem_AtIcons(nullptr);
    icons->setParent(bar);
    for (std::uint32_t n = 0; n < kIcons; ++n) {
        UIBtlAtIcon* icon = UIBtlAtIcon::create(ui, iconRow, nullptr, nullptr);
        (void)icons->append(icon);
        icon->scaleTo(0.7f, 0.7f, 0.0f, 0);
    }
    currentLabel = BattleUiRows::makeSprite(bar->row(kLabelRow), ui, bar, 0.0f);
    if (currentLabel != nullptr) {
        currentLabel->scaleTo(0.5f, 0.5f, 0.0f, 0);
    }
    currentPlate = BattleUiRows::makeSprite(bar->row(kPlateRow), ui, bar, 0.0f);
    announceRoot = UIItem::createNode(nullptr, 960.0f, 378.0f, 1.0f);
    announceBack = BattleUiRows::makeSprite(bar->row(kBackRow), ui, announceRoot, 0.0f);
    announceBand = BattleUiRows::makeSprite(bar->row(kBandRow), ui, announceRoot, 0.0f);
    // The icon and name hang on the back so that they move and grow with it; without a back they
    // hang on the root.
    UIItem* back = announceBack != nullptr ? static_cast<UIItem*>(announceBack) : announceRoot;
    announceIcon = BattleUiRows::makeSprite(bar->row(kAnnounceIconRow), ui, back, 0.0f);
    announceName = BattleUiRows::makeSprite(bar->row(kAnnounceNameRow), ui, back, 0.0f);
    if (announceName != nullptr) {
        announceName->scaleTo(0.8f, 0.8f, 0.0f, 0);
    }
    // Must come last: it clears and fills the icons and may fade the label and plate, so all of
    // these have to be set by now.
    reset(0);
}

// Children go before the item they hang on: name and icon before the back, back and band before
// the root.
AtBonusStrip::~AtBonusStrip() {
    delete announceName;
    delete announceIcon;
    delete announceBand;
    delete announceBack;
    delete announceRoot;
    delete currentPlate;
    delete currentLabel;
    delete icons;
}

// The bar's own point for the place plus an offset from a row; the front place has a row of its
// own.
Zizuz::Math::Vector2 AtBonusStrip::bonusPlace(std::int32_t place) const {
    const BattleUIData* offset = m_bar->row(place == 0 ? kNearRow : kIconRow);
    return m_bar->placeOf(static_cast<std::uint32_t>(place)) + BattleUiRows::position(offset);
}

void AtBonusStrip::showSmallIcon(UIItem_Sprite* sprite, const BattleUIData* row, std::int32_t kind) const {
    if (kind >= 1) {
        const std::uint32_t cell = static_cast<std::uint32_t>(kind - 1);
        BattleUiRows::showCell(sprite, row, nullptr, cell % 8, cell / 8);
    }
}

void AtBonusStrip::showLabel(UIItem_Sprite* sprite, const BattleUIData* row, std::int32_t kind) const {
    const std::int32_t cell = labelCellOf(kind);
    if (cell >= 0) {
        BattleUiRows::showCell(sprite, row, nullptr, static_cast<std::uint32_t>(cell) % 2,
                               static_cast<std::uint32_t>(cell) / 2);
    }
}

// Rolls below the sum of the weights and walks up until the running sum passes the roll. With
// weights 5, 3, 2 and the rest 0, a roll of 0 to 4 gives kind 0, 5 to 7 kind 1, and 8 or 9 kind 2.
// A weight of 0 is never picked, and the weight of kind 0 is the chance of no bonus.
std::int32_t AtBonusStrip::pickKind() const {
    if (table == nullptr) {
        return 0;
    }
    std::uint32_t total = 0;
    for (std::uint8_t weight : table->rates) {
        total += weight;
    }
    // Also keeps the remainder below from dividing by zero.
    if (total == 0) {
        return 0;
    }
    const std::uint32_t roll = randomUint() % total;
    std::uint32_t below = 0;
    for (std::uint32_t kind = 0; kind < kKinds; ++kind) {
        if (roll < below + table->rates[kind]) {
            return static_cast<std::int32_t>(kind);
        }
        below += table->rates[kind];
    }
    return 0;
}

// Gives the bonus to a free icon and returns it, or null when the kind is 0, there is no table,
// the place is taken or no icon is free. It does not call show(): advance() or showIcons() does
// that.
UIBtlAtIcon* AtBonusStrip::placeBonus(std::int32_t kind, std::int32_t place) {
    if (kind == 0 || table == nullptr) {
        return nullptr;
    }
    UIBtlAtIcon* free = nullptr;
    for (UIBtlAtIcon* icon : icons->strip) {
        if (icon->bonusKind != 0 && icon->delay == place) {
            return nullptr;
        }
        // Both tests count: a bonus laid out by reset() is still hidden but no longer free.
        if (free == nullptr && icon->bonusKind == 0 && isUIItemHidden(icon)) {
            free = icon;
        }
    }
    if (free == nullptr) {
        return nullptr;
    }
    free->iconFlags &= ~kUsed;
    free->bonusKind = kind;
    free->actor = nullptr;
    showSmallIcon(free->frameSprite, free->frameRow, kind);
    free->fadeTo(0.0f, 0.0f, 0);
    // advance() sees this fade running and leaves it alone instead of starting its shorter one.
    free->fadeTo(1.0f, 0.25f, 0);
    free->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    free->setDelay(place);
    return free;
}

void AtBonusStrip::clearBonus(UIBtlAtIcon* icon) {
    // The label and plate describe the front place only. This has to be tested before setDelay(-1)
    // below wipes the place.
    if (icon->delay == 0) {
        fade(currentLabel, 0.0f, 0.25f);
        fade(currentPlate, 0.0f, 0.25f);
    }
    icon->bonusKind = 0;
    icon->iconFlags &= ~kUsed;
    icon->actor = nullptr;
    icon->setDelay(-1);
    icon->hide();
    // Parks the icon at kSpentY with its x unchanged; advance() makes a newly drawn icon jump from
    // there instead of sliding.
    icon->moveTo(icon->getPosition().getX(), kSpentY, 0.0f, 0);
}

// Starts over with the weights of the given row. Without such a row table is null, pickKind()
// gives 0 and every place stays empty.
void AtBonusStrip::reset(std::uint16_t rowId) {
    advanceCount = 0;
    topBonus = nullptr;
    const BattleProc* battle = m_bar->getBattle();
    table = battle != nullptr && battle->battleTable != nullptr ? battle->battleTable->findAtBonus(rowId) : nullptr;
    // All icons are cleared first, because placeBonus() takes only icons that are hidden and hold
    // no bonus.
    for (UIBtlAtIcon* icon : icons->strip) {
        clearBonus(icon);
    }
    for (std::int32_t place = 0; place < kBonusPlaces; ++place) {
        const std::int32_t kind = pickKind();
        // Kind 24, which takes the character's CP away, is left out of the first layout and its
        // place stays empty; advance() can still draw it.
        if (kind <= 23) {
            (void)placeBonus(kind, place);
        }
    }
}

// Draws a new bonus when time has elapsed, moves each bonus a place up unless keepPlaces is set,
// and dresses the label, plate and announcement for the one now in front.
void AtBonusStrip::advance(std::int32_t elapsed, bool keepPlaces) {
    // Only the second call after a reset() stops here: the first raises the count to 1 and goes
    // on, the second raises it to 2 and returns, and later ones no longer count.
    if (advanceCount < 2 && ++advanceCount == 2) {
        return;
    }
    // Every icon without a bonus is out of sight (the others are shown
    // again below, or cleared): hiding and showing again an icon that stays
    // would make every widget ask its parents again whether it is hidden.
    for (UIBtlAtIcon* icon : icons->strip) {
        if (icon->bonusKind == 0) {
            icon->hide();
        }
    }
    UIBtlAtIcon* fresh = nullptr;
    if (elapsed >= 1) {
        fresh = placeBonus(pickKind(), kBonusPlaces);
        // Sends off an announcement still on screen. It stands before the loop below, where
        // apply() may start a new one that must not be cut short.
        if (announceState != 0) {
            announceState = 4;
            stepAnnouncement(0.0f);
        }
    }
    const BattleProc* battle = m_bar->getBattle();
    const bool phaseOne = battle != nullptr && battle->phase == 1;
    for (UIBtlAtIcon* icon : icons->strip) {
        if (icon->bonusKind == 0) {
            continue;
        }
        std::int32_t place = icon->delay;
        if (!keepPlaces) {
            // The bonus at the front has had its turn and goes; the one at place 1 takes its
            // place.
            if (place == 0) {
                clearBonus(icon);
                continue;
            }
            place = std::max(place - 1, 0);
            icon->setDelay(place);
        }
        // A bonus that already has an owner is offered again, and the kUsed mark keeps it from
        // paying twice. An unowned one in front waits in topBonus for attachTop().
        if (icon->actor != nullptr) {
            apply(icon->actor);
        } else if (place == 0) {
            topBonus = icon;
        }
        const Zizuz::Math::Vector2 at = bonusPlace(place);
        // Jumps instead of sliding in phase 1, when neither time nor places changed, and for the
        // new icon, which would otherwise slide in from where it was parked.
        const bool atOnce = phaseOne || (elapsed < 1 && keepPlaces) || icon == fresh;
        icon->moveTo(at.getX(), at.getY(), atOnce ? 0.0f : 0.25f, 3);
        if (!BattleWidgets::isFadeRunning(icon)) {
            icon->fadeTo(1.0f, 0.125f, 0);
        }
        icon->show();
    }
    // Searched only now, since the loop above has changed the places.
    const UIBtlAtIcon* front = nullptr;
    for (const UIBtlAtIcon* icon : icons->strip) {
        if (icon->bonusKind != 0 && icon->delay == 0) {
            front = icon;
            break;
        }
    }
    if (front != nullptr) {
        showLabel(currentLabel, m_bar->row(kLabelRow), front->bonusKind);
        // The announcement's name and icon are set here ahead of time; apply() only starts the
        // stages and does not choose the pictures.
        showLabel(announceName, m_bar->row(kAnnounceNameRow), front->bonusKind);
        showSmallIcon(announceIcon, m_bar->row(kAnnounceIconRow), front->bonusKind);
        fade(currentPlate, 1.0f, 0.25f);
        fade(currentLabel, 1.0f, 0.25f);
        if (currentLabel != nullptr) {
            currentLabel->scaleTo(0.5f, 0.5f, 0.0f, 0);
        }
    } else {
        fade(currentPlate, 0.0f, 0.25f);
        fade(currentLabel, 0.0f, 0.25f);
    }
}

UIBtlAtIcon* AtBonusStrip::firstGivenTo(const BattleCharWork* character) const {
    // Icons without an owner have a null actor, so a null character would match the first of them.
    if (character == nullptr) {
        return nullptr;
    }
    for (UIBtlAtIcon* icon : icons->strip) {
        if (icon->actor == character) {
            return icon;
        }
    }
    return nullptr;
}

// Hands the waiting front bonus to the character. One that already owns a bonus gets no second,
// and topBonus then goes on waiting.
void AtBonusStrip::attachTop(BattleCharWork* character) {
    if (firstGivenTo(character) != nullptr || topBonus == nullptr) {
        return;
    }
    // The icon may have been cleared since it was remembered; then it is only forgotten.
    if (topBonus->bonusKind != 0) {
        // The owner is set first because apply() finds the bonus by its owner.
        topBonus->actor = character;
        apply(character);
    }
    topBonus = nullptr;
}

// Pays out the character's bonus by kind and starts the announcement. A null character or one
// without a bonus ends at the first test, before the character is used.
void AtBonusStrip::apply(BattleCharWork* character) {
    UIBtlAtIcon* bonus = firstGivenTo(character);
    if (bonus == nullptr || (bonus->iconFlags & kUsed) != 0) {
        return;
    }
    BattleCharWork::CharacterStatus status;
    character->getBattleStatus(status);
    BattleProc* battle = m_bar->getBattle();
    const std::int32_t kind = bonus->bonusKind;
    // Stays -1 for kinds that touch neither HP, EP nor CP; these get no meter refresh, sound or
    // effect below.
    std::int32_t gauge = -1;
    if (kind >= 1 && kind <= 3) {
        static constexpr std::int32_t kPercent[] = {10, 30, 50};
        // Multiplied in 64 bits so that a large maximum cannot overflow before the division. Kind
        // 2 with 1234 max HP gives 37020 / 100, so 370.
        const auto amount = static_cast<std::int32_t>(std::int64_t{status.maxHp} * kPercent[kind - 1] / 100);
        character->addHP(amount);
        if (battle != nullptr) {
            battle->showPopup(character, 3, amount, 0);
        }
        gauge = 0;
    } else if (kind >= 4 && kind <= 6) {
        static constexpr std::int32_t kPercent[] = {10, 30, 50};
        const std::int32_t amount = status.maxEp * kPercent[kind - 4] / 100;
        // A negative amount makes the subtraction a gain; CP below works the same way.
        character->subEP(-amount);
        if (battle != nullptr) {
            battle->showPopup(character, 4, amount, 0);
        }
        gauge = 1;
    } else if ((kind >= 7 && kind <= 10) || kind == 23) {
        static constexpr std::int32_t kAmount[] = {10, 30, 50, 100};
        // Kind 23 stands apart from the run 7 to 10 and must not index the table.
        const std::int32_t amount = kind == 23 ? 200 : kAmount[kind - 7];
        character->subCP(-amount);
        if (battle != nullptr) {
            battle->showPopup(character, 6, amount, 0);
        }
        gauge = 2;
    } else if (kind == 24) {
        // Takes all the CP the status showed, the one loss among the kinds.
        const std::int32_t amount = status.cp;
        character->subCP(amount);
        if (battle != nullptr) {
            battle->showPopup(character, 7, amount, 0);
        }
        gauge = 2;
    } else if (kind >= 11 && kind <= 13) {
        static constexpr std::int32_t kPoints[] = {1, 3, 5};
        if (battle != nullptr) {
            battle->addBravePoints(character, kPoints[kind - 11]);
        }
    }
    // Kinds 14 to 22 change no value here and stay unmarked; kindOf() reports them to whoever
    // asks.
    if (kind <= 13 || kind >= 23) {
        bonus->iconFlags |= kUsed;
    }
    if (gauge >= 0) {
        if (battle != nullptr) {
            battle->refreshMiniMeter(character, gauge, 1, 0);
        }
        if (KX3App* app = getApp()) {
            (void)app->playSe(kind == 24 ? kLossSe : kGainSe, 1.0f);
        }
        if (KX3EffectMgr* effects = getEffectMgr(); effects != nullptr && character->chara != nullptr) {
            const Zizuz::Math::Vector3 at = character->chara->getPosition();
            (void)effects->playEffectById(kGainEffect, character->chara, &at, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, 33, 0.0f);
        }
    }
    if (kind >= 1) {
        announceState = 1;
        // About one frame of waiting, which stepAnnouncement() counts down before the sweep
        // starts.
        announceTimer = 1.0f / 60.0f;
    }
}

// Only the owner changes. The kUsed mark stays with the icon, so a bonus already paid out is not
// paid again to the new owner.
void AtBonusStrip::moveBonus(BattleCharWork* to, BattleCharWork* from) {
    if (to == nullptr || from == nullptr) {
        return;
    }
    if (UIBtlAtIcon* bonus = firstGivenTo(from)) {
        bonus->actor = to;
    }
}

// A bonus already used is still reported until its icon is cleared.
std::int32_t AtBonusStrip::kindOf(const BattleCharWork* character) const {
    const UIBtlAtIcon* bonus = firstGivenTo(character);
    return bonus != nullptr ? bonus->bonusKind : 0;
}

// Fades all icons, but the label and plate follow only if a bonus is in front and its icon is not
// hidden; otherwise they go to 0.
void AtBonusStrip::setAlpha(float alpha, float duration, std::int32_t curve) {
    bool frontShown = false;
    for (UIBtlAtIcon* icon : icons->strip) {
        icon->fadeTo(alpha, duration, curve);
        frontShown = frontShown || (icon->bonusKind != 0 && icon->delay == 0 && !isUIItemHidden(icon));
    }
    const float label = alpha > 0.0f && frontShown ? alpha : 0.0f;
    fade(currentLabel, label, duration, curve);
    fade(currentPlate, label, duration, curve);
}

// The bonuses stay on their icons, so showIcons() can bring them back.
void AtBonusStrip::hideIcons() {
    for (UIBtlAtIcon* icon : icons->strip) {
        icon->hide();
    }
}

void AtBonusStrip::showIcons() {
    for (UIBtlAtIcon* icon : icons->strip) {
        // Empty icons must stay hidden, or placeBonus() would not count them as free.
        if (icon->bonusKind != 0) {
            icon->show();
        }
    }
}

void AtBonusStrip::refresh(float dt) {
    (void)icons->update(dt);
    for (UIItem* item : {static_cast<UIItem*>(currentLabel), static_cast<UIItem*>(currentPlate)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    // Updates the announcement's own items too, so they are not in the list above.
    stepAnnouncement(dt);
}

void AtBonusStrip::render() {
    icons->render();
    // Drawn from back to front: the label over its plate, the icon and name over the back and
    // band.
    for (UIItem* item : {static_cast<UIItem*>(currentPlate), static_cast<UIItem*>(currentLabel),
                         static_cast<UIItem*>(announceBack), static_cast<UIItem*>(announceBand),
                         static_cast<UIItem*>(announceIcon), static_cast<UIItem*>(announceName)}) {
        if (item != nullptr) {
            item->render();
        }
    }
}
