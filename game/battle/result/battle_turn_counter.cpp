/*
 * Keeps a turn limit with its direction and turns the current turn into the number and colour on a
 * sliding badge. setLimit() comes first, since setTurn(), warnColour() and show() all depend on
 * the stored limit. The badge rests at home while shown and at awayX() otherwise, with show() and
 * slideOut() moving it between the two. reset() drops the limit, which keeps show() from doing
 * anything until another one is set.
 */
#include "game/battle/result/battle_turn_counter.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/battle_ui_rows.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

BattleTurnCounter::BattleTurnCounter(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* row = find(table, kLayoutRow);
    if (row != nullptr) {
        const auto& v = row->layout;
        badge = UIItem_Sprite2::create(this, v[kLeft], v[kTop], v[kRight], v[kBottom], v[kSourceLeft], v[kSourceTop],
                                       v[kSourceRight], v[kSourceBottom], 0.0f, 0.0f, image(row, ui), 1.0f);
        home[0] = v[kPosX];
        home[1] = v[kPosY];
        sizeTo(width(row), height(row), 0.0f, 0);
    }
    // Read after the sizeTo above, so the number's place follows the layout row's size. Without a
    // row, home stays at 0, 0.
    const Vector2 extent = getSize();
    number = UIItem_Num::create(badge, 0.0f, 960.0f, 40.0f, 56.0f, 38.0f, 3, 0.6f * extent.getX(),
                                0.35f * extent.getY(), UIServices::systemTexture(UIServices::kImageWindow4), 1.0f);
    if (number != nullptr) {
        number->scaleTo(0.6f, 0.6f, 0.0f, 0);
        number->rotateTo(8.0f, 0.0f, 0);
        number->setNumber(0);
    }
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    moveTo(awayX(), home[1], 0.0f, 0);
}

BattleTurnCounter::~BattleTurnCounter() {
    delete number;
    delete badge;
}

// A home x of 100 and a width of 200 give 60.
float BattleTurnCounter::awayX() const { return home[0] - 0.2f * getSize().getX(); }

void BattleTurnCounter::showNumber(std::int32_t value) {
    if (number != nullptr) {
        number->setNumber(value);
    }
}

std::int32_t BattleTurnCounter::shownValue() const { return number != nullptr ? number->value : 0; }

void BattleTurnCounter::setLimit(std::int32_t value) {
    // The sign only picks the direction: 10 counts up towards 10, -10 counts down from 10, and
    // limit holds 10 in both cases.
    countdown = value < 0 ? 1 : 0;
    limit = value == INT32_MIN ? INT32_MAX : std::abs(value);
    if ((getFlags() & kHidden) == 0) {
        showNumber(countdown != 0 ? std::max(limit + 1, 0) : 0);
    }
}

void BattleTurnCounter::setTurn(std::int32_t turn) {
    if ((getFlags() & kHidden) != 0) {
        return;
    }
    // Includes the current turn: with a limit of 10, turn 1 shows 10, turn 10 shows 1, and turn 11
    // and later show 0 through the clamp. The subtraction is done in 64 bits so that extreme
    // values can't overflow.
    const std::int64_t left = static_cast<std::int64_t>(limit) - turn + 1;
    showNumber(countdown != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX)) : turn);
}

// Works from the turn played, not the number shown, so both directions warn alike. With a limit of
// 10, turns 6 to 10 are orange and 11 onwards red. Earlier turns leave the colour as it is;
// reset() is what puts white back.
void BattleTurnCounter::warnColour(std::int32_t turn) {
    if (limit <= 0 || number == nullptr) {
        return;
    }
    if (turn > limit) {
        number->colorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    } else if (static_cast<std::int64_t>(turn) > static_cast<std::int64_t>(limit) - 5) {
        number->colorTo(1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0);
    }
}

void BattleTurnCounter::show() {
    // Returning before the base show() leaves a badge without a limit in the state it was in.
    if (limit == 0) {
        return;
    }
    UIItem::show();
    moveTo(home[0], home[1], kSlideTime, 2);
    colorTo(1.0f, 1.0f, 1.0f, 1.0f, kSlideTime, 0);
}

// Runs show() backwards over the same time. The limit and the number's colour survive it, so a
// later show() can bring the badge back.
void BattleTurnCounter::slideOut() {
    moveTo(awayX(), home[1], kSlideTime, 1);
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, kSlideTime, 1);
    addFlags(kAutoHide);
}

void BattleTurnCounter::reset() {
    limit = 0;
    countdown = 0;
    showNumber(0);
    if (number != nullptr) {
        number->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    }
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    moveTo(awayX(), home[1], 0.0f, 0);
}

bool BattleTurnCounter::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (badge != nullptr) {
        (void)badge->update(dt);
    }
    if (number != nullptr) {
        (void)number->update(dt);
    }
    return true;
}

void BattleTurnCounter::render() {
    // Both pieces are drawn from here, so this one test covers the badge and its number.
    if (isUIItemHidden(this)) {
        return;
    }
    if (badge != nullptr) {
        badge->render();
    }
    if (number != nullptr) {
        number->render();
    }
}
