/*
 * Shows the party's brave points as a digit and a piece gauge on a base sprite, and gives access
 * to the point records of both sides. Each update reads the party record, lets runState react to
 * the difference from the count last shown, then stores the new count. refreshMaxBravePoints
 * starts the fade-in and hide the fade-out. While the shown flag is off, the parts are neither
 * advanced nor drawn.
 */
#include "game/battle/link/battle_link_point.h"

#include <algorithm>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/link_data_services.h"
#include "game/battle/link/ui_btl_circle_splits_gauge.h"
#include "game/tables/battle_table.h"

namespace {

using namespace BattleUiRows;

constexpr float kFadeIn = 0.125f;
constexpr float kPop = 0.25f;
constexpr std::uint32_t kMostShown = UIBtlCircleSplitsGauge::kPieces;

}  // namespace

BattleLinkPoint::BattleLinkPoint(const BattleTable* table, UIScript* ui) {
    if (table == nullptr) {
        return;
    }
    if (const BattleUIData* digit = find(table, kDigitRow)) {
        // Half sizes, so the digit is centred on its position: a width of 40 spans -20 to 20.
        const float w = width(digit) / 2;
        const float h = height(digit) / 2;
        bpNumber = new UIBtlBpNum();
        const std::int16_t* l = digit->layout;
        (void)bpNumber->init(this, -w, -h, w, h, l[kSourceLeft], l[kSourceTop], l[kSourceRight], l[kSourceBottom],
                             image(digit, ui));
        if (const BattleUIData* place = find(table, kDigitPlaceRow)) {
            bpNumber->moveTo(BattleUiRows::position(place).getX(), BattleUiRows::position(place).getY(), 0.0f, 0);
        }
        bpNumber->fadeTo(0.0f, 0.0f, 0);
    }
    if (const BattleUIData* row = find(table, kBaseRow)) {
        base = makeSprite(row, ui, this, 0.0f);
        if (base != nullptr) {
            base->moveTo(0.0f, 0.0f, 0.0f, 0);
        }
        moveTo(BattleUiRows::position(row).getX(), BattleUiRows::position(row).getY(), 0.0f, 0);
    }
    // The gauge is built on the base, so without a base there is none.
    if (const BattleUIData* row = find(table, kGaugeRow); row != nullptr && base != nullptr) {
        gauge = new UIBtlCircleSplitsGauge();
        gauge->build(base, row, ui);
        gauge->setMaxPieces(5);
        gauge->moveTo(BattleUiRows::position(row).getX(), BattleUiRows::position(row).getY(), 0.0f, 0);
    }
}

BattleLinkPoint::~BattleLinkPoint() {
    // The gauge goes before the base it was built on.
    delete gauge;
    delete base;
    delete bpNumber;
    gauge = nullptr;
    base = nullptr;
    bpNumber = nullptr;
}

std::uint8_t BattleLinkPoint::getMaxBravePoints(std::uint32_t which) const {
    // The :: is needed because the member of the same name hides the free function. Any value
    // other than kEnemyGauge selects the party.
    return ::getMaxBravePoints(which == kEnemyGauge ? enemyBp : partyBp);
}

std::uint8_t BattleLinkPoint::getBravePoints(std::uint32_t which) const {
    return ::getBravePoints(which == kEnemyGauge ? enemyBp : partyBp);
}

void BattleLinkPoint::setBravePoints(std::uint32_t which, std::uint32_t points) {
    ::setBravePoints(which == kEnemyGauge ? enemyBp : partyBp, points);
}

// Widening to 64 bits before negating keeps the lowest amount valid: -2147483648 becomes
// 2147483648, which fits the unsigned parameter.
void BattleLinkPoint::addBravePoints(std::uint32_t which, std::int32_t amount) {
    BravePointRecord& record = which == kEnemyGauge ? enemyBp : partyBp;
    if (amount >= 0) {
        ::addBravePoints(record, static_cast<std::uint32_t>(amount));
    } else {
        ::subBravePoints(record, static_cast<std::uint32_t>(-static_cast<std::int64_t>(amount)));
    }
}

// Also restarts the display at state 1. Gauge and digit get the same capped maximum, and update
// compares the shown count with it to choose the digit's cell.
void BattleLinkPoint::refreshMaxBravePoints() {
    state = 1;
    const std::uint32_t most = std::min<std::uint32_t>(::getMaxBravePoints(partyBp), kMostShown);
    if (gauge != nullptr) {
        gauge->setMaxPieces(most);
    }
    if (bpNumber != nullptr) {
        bpNumber->maxValue = most;
    }
}

void BattleLinkPoint::resetChildren() {
    for (UIItem* item : {static_cast<UIItem*>(bpNumber), static_cast<UIItem*>(base)}) {
        if (item != nullptr) {
            item->fadeTo(1.0f, 0.0f, 0);
            item->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
    }
}

void BattleLinkPoint::hide(float seconds) {
    for (UIItem* item : {static_cast<UIItem*>(bpNumber), static_cast<UIItem*>(base)}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, seconds, 0);
        }
    }
    state = 6;
}

// State 0 rests, 1 starts the fade-in, 2, 4 and 5 wait for the digit's animation, 3 watches for a
// change, and 6 and 7 lead back to 0 after hide. Without a digit nothing counts as busy, so each
// wait ends at the next update.
void BattleLinkPoint::runState(std::uint8_t bp) {
    const bool numberBusy = bpNumber != nullptr && UIItem::isAnimating(bpNumber);
    switch (state) {
    case 1:
        for (UIItem* item : {static_cast<UIItem*>(bpNumber), static_cast<UIItem*>(base)}) {
            if (item != nullptr) {
                item->fadeTo(1.0f, kFadeIn, 0);
            }
        }
        state = 2;
        break;
    case 2:
    case 4:
    case 5:
        if (!numberBusy) {
            state = 3;
        }
        break;
    case 3:
        if (bp < shownBp) {
            state = 5;
        } else if (bp > shownBp) {
            state = 4;
            // Each effect gets its start value with zero time, then its end value over kPop, so
            // the order within a pair matters. The digit shrinks from five times its size to
            // normal while fading in; a loss of points has no such pop.
            if (bpNumber != nullptr) {
                const Zizuz::Math::Vector2 size = bpNumber->getSize();
                bpNumber->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                bpNumber->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, kPop, 0);
                bpNumber->fadeTo(0.0f, 0.0f, 0);
                bpNumber->fadeTo(1.0f, kPop, 0);
                bpNumber->offsetTo(-size.getX() / 2, -size.getY() / 2, 0.0f, 0);
                bpNumber->offsetTo(0.0f, 0.0f, kPop, 2);
                bpNumber->scaleTo(5.0f, 5.0f, 0.0f, 0);
                bpNumber->scaleTo(1.0f, 1.0f, kPop, 2);
            }
        }
        break;
    case 6:
        state = 7;
        break;
    case 7:
        if (!numberBusy) {
            state = 0;
        }
        break;
    default:
        break;
    }
}

bool BattleLinkPoint::update(float dt) {
    (void)UIItem::update(dt);
    // Leaves before shownBp is touched, so a change made while the flag is off is met by the first
    // update with it on.
    if (!getLinkDataServices().checkFlag(kShownFlag)) {
        return true;
    }
    const std::uint8_t bp = ::getBravePoints(partyBp);
    // Has to run before shownBp is updated below; the other way round, state 3 would never see a
    // change.
    runState(bp);
    if (bpNumber != nullptr) {
        bpNumber->value = bp;
        const Zizuz::Math::Vector4 cell = bpNumber->getImageBaseUv(0);
        const float w = cell.getZ() - cell.getX();
        const std::uint32_t shown = std::min<std::uint32_t>(bp, kMostShown);
        // The digit is picked by shifting its texture cell sideways. With maxValue 5, three points
        // shift it by 3 cell widths and five points by 5 + 3 = 8, so the maximum has a cell of its
        // own.
        const float dx = static_cast<float>(shown == bpNumber->maxValue ? shown + 3 : shown) * w;
        bpNumber->animateImageUv(0, cell.getX() + dx, cell.getY(), cell.getZ() + dx, cell.getW(), 0.0f, 0);
        (void)bpNumber->update(dt);
    }
    if (bp != shownBp) {
        shownBp = bp;
        if (gauge != nullptr) {
            gauge->setValue(bp);
        }
    }
    if (base != nullptr) {
        (void)base->update(dt);
    }
    if (gauge != nullptr) {
        (void)gauge->update(dt);
    }
    return true;
}

void BattleLinkPoint::render() {
    if (!getLinkDataServices().checkFlag(kShownFlag)) {
        return;
    }
    for (UIItem* item : {static_cast<UIItem*>(base), static_cast<UIItem*>(bpNumber), static_cast<UIItem*>(gauge)}) {
        if (item != nullptr) {
            item->render();
        }
    }
}
