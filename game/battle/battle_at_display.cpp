// The AT bar on the screen: the places of the order down the left edge,
// how icons move between them, the display states that slide the bar in
// and out, the running state's markers and target highlight, and the order
// in which the bar draws.
#include <cmath>

#include "game/battle/at_bonus_strip.h"
#include "game/battle/at_delay_indicator.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/ui/ui_sprite.h"

namespace {

using Zizuz::Math::Vector2;

// Places the bar's icons and runs its display as a small state machine stepped once per update.
// Showing goes from state 1 through 4 to the running state 5, and hiding goes from 6 through 7
// back to 0. States 3 and 6 sort m_order and lay it out through placeIcon, which the end of a turn
// uses as well, while state 5 reads the order unsorted to choose markers and tint faces. Each
// update steps the state first, then the widgets, then the indicators that read those widgets. A
// hidden bar does none of this.
constexpr std::int32_t kPlacesX[11] = {314, 256, 232, 211, 195, 182, 173, 167, 162, 158, 148};
// The first place stands apart, 95 above the second; from there on the places are 72 apart.
constexpr std::int32_t kPlacesY[11] = {102, 197, 269, 341, 413, 485, 557, 629, 701, 773, 845};
constexpr std::int32_t kNoMarker = -1;
constexpr std::int32_t kTargetChoiceStep = 23;

// Whether the icon, shown, stands at the point or is on its way there, with
// no offset, its added colour going to none and its alpha to full: where a
// move onto the point would send it.
bool headsFor(const UIBtlAtIcon* icon, const Vector2& at) {
    // A hidden icon does not qualify even at the right point, so that placeIcon goes on and shows
    // it.
    if ((icon->getFlags() & (UIItem::kHidden | UIItem::kAutoHide)) != 0) {
        return false;
    }
    const auto& position = icon->getPositionValue();
    const auto& offset = icon->getOffsetValue();
    const auto& add = icon->getAddColorValue();
    const auto zero3 = [](const Zizuz::Math::Vector3& v) { return v.getX() == 0.0f && v.getY() == 0.0f && v.getZ() == 0.0f; };
    const auto zero4 = [](const Zizuz::Math::Vector4& v) {
        return v.getX() == 0.0f && v.getY() == 0.0f && v.getZ() == 0.0f && v.getW() == 0.0f;
    };
    // Compares targets, not current values, so an icon still on its way counts as placed and its
    // move is not restarted. Exact float comparison works because an earlier move took its target
    // from the same placeOf sum.
    return position.target.getX() == at.getX() && position.target.getY() == at.getY() &&
           position.target.getZ() == 0.0f && !offset.isRunning() && zero3(offset.current) && zero3(offset.target) &&
           zero4(add.target) && icon->getColorValue().target.getW() == 1.0f;
}

bool isOrigin(const Zizuz::Math::Vector3& v) { return v.getX() == 0.0f && v.getY() == 0.0f && v.getZ() == 0.0f; }

bool restsAtColour(const LerpedValue<Zizuz::Math::Vector4>& value, const Zizuz::Math::Vector4& colour) {
    return BattleWidgets::detail::restsAtColour(value, colour);
}

}  // namespace

Vector2 BattleAtManager::placeOf(std::uint32_t place) const {
    Vector2 at;
    if (place <= 10) {
        at = Vector2(static_cast<float>(kPlacesX[place]), static_cast<float>(kPlacesY[place]));
    } else {
        const std::int32_t beyond = static_cast<std::int32_t>(place) - 10;
        // Past place 10 the icons nearly overlap, 8 apart in one column: place 12 is two beyond,
        // at y 845 + 16 = 861, before the offset is added.
        at = Vector2(148.0f, static_cast<float>(845 + beyond * 8));
    }
    return at + m_placeOffset;
}

void BattleAtManager::placeIcon(UIBtlAtIcon* icon, std::uint32_t place, std::int32_t mode) {
    if (icon == nullptr) {
        return;
    }
    const Vector2 target = placeOf(place);
    if (mode == kMoveOn && headsFor(icon, target)) {
        // An icon moves only when its place changed: one standing at the
        // place or on its way there goes on as it is.
        return;
    }
    const float w = m_slideWidth;
    // The slide starts one frame width away along the bar's slant, to the left of the place and
    // below it.
    const Vector2 slideStart(target.getX() - w * BattleWidgets::kSlantCos, target.getY() + w * BattleWidgets::kSlantSin);
    const Zizuz::Math::Vector3 now = icon->getPosition();
    Vector2 start(now.getX(), now.getY());
    Vector2 end = target;
    float duration = 0.0f;
    switch (mode) {
    // The start stays at the current position, so an icon caught in mid-move turns towards its new
    // place without a jump.
    case kMoveOn: duration = 0.25f; break;
    case kSlideInInTurn:
        start = slideStart;
        // The icons set off together but arrive one after another: place 0 takes 0.25, place 3
        // takes 1.0. State 4 waits for the slowest.
        duration = static_cast<float>(place + 1) * 0.25f;
        break;
    case kSlideIn:
        start = slideStart;
        duration = 0.25f;
        break;
    case kFadeOut:
        // The icon fades where it stands; its place in the order has no effect here.
        end = start;
        // The frame has to take on the icon's added colour for the flash below. The flag test
        // keeps a second fade-out from capturing the parts again.
        if (icon->frameSprite != nullptr && (icon->frameSprite->getFlags() & UIItem::kParentAddColour) == 0) {
            icon->frameSprite->addFlags(UIItem::kParentAddColour);
            icon->recaptureParts();
        }
        icon->iconFlags &= ~UIBtlAtIcon::kSBreakMark;
        duration = 0.25f;
        break;
    // An unknown mode keeps duration 0, so the icon jumps to its place at once.
    default: break;
    }
    // Writes that would leave a value where it stands are left out: each
    // one marks every widget's kept world state stale.
    if (now.getX() != start.getX() || now.getY() != start.getY() || now.getZ() != 0.0f) {
        icon->moveTo(start.getX(), start.getY(), 0.0f, 0);
    }
    // Begins from the start point, which the zero-length move above has already put in force for
    // the slides.
    icon->moveTo(end.getX(), end.getY(), duration, 0);
    const auto& offset = icon->getOffsetValue();
    if (offset.isRunning() || !isOrigin(offset.current) || !isOrigin(offset.target)) {
        icon->offsetTo(0.0f, 0.0f, 0.0f, 0);
    }
    // Fading out drives the added colour to full in half the time the alpha takes, so the icon
    // flares before it is gone; the other modes bring the colour back to none.
    const float c = mode == kFadeOut ? 1.0f : 0.0f;
    const Zizuz::Math::Vector4 add(c, c, c, c);
    if (!restsAtColour(icon->getAddColorValue(), add)) {
        icon->addColorTo(c, c, c, c, duration / 2.0f, 0);
    }
    const float alpha = mode == kFadeOut ? 0.0f : 1.0f;
    if (!BattleWidgets::restsAtAlpha(icon, alpha)) {
        icon->fadeTo(alpha, duration, 0);
    }
    // Needed for the fade-out too, which would not be seen on a hidden icon. The strip is hidden
    // later, when state 7 ends.
    icon->show();
}

// Does the same slide as placeIcon with kSlideIn, but writes each value without testing whether it
// already rests there.
void BattleAtManager::slideIntoPlace(UIBtlAtIcon* icon, std::uint32_t place) {
    const float w = m_slideWidth;
    const Vector2 target = placeOf(place);
    icon->moveTo(target.getX() - w * BattleWidgets::kSlantCos, target.getY() + w * BattleWidgets::kSlantSin, 0.0f, 0);
    icon->moveTo(target.getX(), target.getY(), 0.25f, 0);
    icon->offsetTo(0.0f, 0.0f, 0.0f, 0);
    icon->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.125f, 0);
    icon->fadeTo(1.0f, 0.25f, 0);
    icon->show();
}

void BattleAtManager::layOut(const AtIconList& order, std::int32_t mode) {
    for (std::uint32_t n = 0; n < order.count; ++n) {
        placeIcon(order[n], n, mode);
    }
}

// The bonus icons are told separately here and in show, so the two calls must stay paired for them
// to follow the bar.
void BattleAtManager::hide() {
    UIItem::hide();
    if (bonuses != nullptr) {
        bonuses->hideIcons();
    }
}

void BattleAtManager::show() {
    UIItem::show();
    if (bonuses != nullptr) {
        bonuses->showIcons();
    }
}

void BattleAtManager::stepDisplay() {
    switch (displayState) {
    case 1:
        if (baseSprite != nullptr) {
            baseSprite->moveTo(0.0f, 0.0f, 0.0f, 0);
            baseSprite->fadeTo(1.0f, 0.0f, 0);
        }
        if (coverSprite != nullptr) {
            coverSprite->fadeTo(1.0f, 0.25f, 0);
        }
        bonuses->setAlpha(1.0f, 0.25f, 0);
        displayState = 2;
        break;
    case 2:
        // With no base sprite there is nothing to wait for, so the state moves on instead of
        // hanging; state 7 does the same.
        if (baseSprite == nullptr || !UIItem::isAnimating(baseSprite)) {
            displayState = 3;
        }
        break;
    case 3:
        icons->settleIcons();
        if (buildOrder(m_order, true)) {
            layOut(m_order, kSlideInInTurn);
        }
        // Reached with an empty order as well, in which case state 4 finds nothing moving and
        // passes straight to 5.
        displayState = 4;
        break;
    case 4: {
        bool anyMoving = false;
        for (const UIBtlAtIcon* icon : icons->strip) {
            anyMoving = anyMoving || BattleWidgets::isMoveRunning(icon);
        }
        if (!anyMoving) {
            displayState = 5;
        }
        break;
    }
    case 5:
        // While kStopped is set the state remains 5 but markers, tints and blink phase keep their
        // last values.
        if ((barFlags & kStopped) == 0) {
            updateRunning();
        }
        break;
    case 6:
        icons->settleIcons();
        if (buildOrder(m_order, true)) {
            layOut(m_order, kFadeOut);
        }
        if (baseSprite != nullptr) {
            baseSprite->moveTo(-225.0f, 0.0f, 0.25f, 0);
            baseSprite->fadeTo(0.0f, 0.25f, 0);
        }
        bonuses->setAlpha(0.0f, 0.25f, 0);
        displayState = 7;
        break;
    case 7:
        if (baseSprite == nullptr || !UIItem::isAnimating(baseSprite)) {
            // Hidden only after the base has slid out, which takes the same 0.25 as the icons'
            // fade, so neither is cut short.
            icons->hide();
            displayState = 0;
        }
        break;
    default: break;
    }
}

void BattleAtManager::updateRunning() {
    // Advances per update, not by elapsed time: 720 updates make a full round, and 359.5 wraps to
    // 0.
    blinkPhase = std::fmod(blinkPhase + 0.5f, 360.0f);
    BattleCharWork* actor = currentActor;
    const UIBtlAtIcon* actorIcon = findIcon(actor, false);
    // The targets of the current actor's prepared action.
    BattleCharList* targets = nullptr;
    // Until the actor's main icon is fully opaque there are no targets, and no face is
    // highlighted.
    if (actorIcon != nullptr && actorIcon->getWorldAlpha(true) >= 1.0f) {
        targets = &actor->magicWork->targets;
    }
    const auto isTarget = [&](const BattleCharWork* character) {
        if (targets == nullptr || character == nullptr) {
            return false;
        }
        for (BattleCharWork* target : *targets) {
            // A target in its alternate form is matched through its owner, whose icon is the one
            // to highlight.
            BattleCharWork* shown = (target->stateFlags & BattleCharWork::kAlternateForm) != 0 && m_battle != nullptr
                                        ? m_battle->getOwnerChar(target)
                                        : target;
            if (shown == character) {
                return true;
            }
        }
        return false;
    };
    (void)buildOrder(m_order, false);
    // The list was just rebuilt without sorting, so drawing a frame does not itself change who
    // comes next.
    for (UIBtlAtIcon* icon : m_order) {
        BattleCharWork* character = icon->actor;
        std::int32_t cell = kNoMarker;
        const BattleAiWork* ai = character != nullptr ? character->aiWork : nullptr;
        if (ai != nullptr && ai->state == BattleAiWork::kStateHeld && ai->current != nullptr) {
            const std::uint8_t kind = ai->current->data.category;
            // A held action shows cell 1 for categories 20 to 22 and cell 0 for the rest.
            cell = kind >= 20 && kind <= 22 ? 1 : 0;
        }
        // Later choices override earlier ones: the S-break mark beats everything, and the kind 16
        // condition beats a held action but appears on main icons alone.
        if ((icon->iconFlags & UIBtlAtIcon::kSBreakMark) != 0) {
            cell = 2;
        } else if (!icon->isSecond() && character != nullptr && character->hasKind16Condition()) {
            cell = 3;
        }
        // The acting character's main icon carries no marker except the S-break mark.
        if (icon == actorIcon && cell != 2) {
            cell = kNoMarker;
        }
        if (UIItem_Sprite* marker = icon->markerSprite) {
            // With no marker wanted, the old cell stays in place so that the marker fades out with
            // its picture intact.
            if (cell != kNoMarker && cell != icon->markerCell) {
                BattleUiRows::showCell(marker, icon->markerRow, icon->ui, static_cast<std::uint32_t>(cell), 0);
                icon->markerCell = cell;
            }
            const float alpha = cell != kNoMarker ? 1.0f : 0.0f;
            // A running fade is left to finish; if the wish has changed meanwhile, a later update
            // starts the opposite fade.
            if (!BattleWidgets::isFadeRunning(marker) && !BattleWidgets::restsAtAlpha(marker, alpha)) {
                icon->fadeMarker(alpha, 0.125f);
            }
        }
    }
    const bool choosing = m_battle != nullptr && m_battle->phase == 3 && m_battle->commandStep == kTargetChoiceStep;
    const bool ownSide = actor != nullptr && actor->magicWork->aimsAtOwnSide();
    // Outside the target choice the faces keep their plain colour once it
    // is back.
    if (!choosing && !m_facesTinted) {
        return;
    }
    for (UIBtlAtIcon* icon : icons->strip) {
        if (icon->faceSprite == nullptr) {
            continue;
        }
        if (choosing && isTarget(icon->actor)) {
            // Targets turn bluish (0.6, 0.6, 1.0) when the action aims at the actor's own side and
            // reddish (1.0, 0.6, 0.6) otherwise.
            icon->tintFace(ownSide ? 0.6f : 1.0f, 0.6f, ownSide ? 1.0f : 0.6f, 1.0f);
        } else {
            icon->tintFace(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    m_facesTinted = choosing;
}

bool BattleAtManager::update(float dt) {
    // The display state stands still as well, so writing 1 to displayState has no effect until the
    // bar is shown.
    if (isUIItemHidden(this)) {
        return false;
    }
    // Goes before the widget updates so that moves and fades started by a state already progress
    // in this update.
    stepDisplay();
    (void)UIItem::update(dt);
    (void)icons->update(dt);
    for (UIItem_Sprite* sprite : {baseSprite, coverSprite}) {
        if (sprite != nullptr) {
            (void)sprite->update(dt);
        }
    }
    bonuses->refresh(dt);
    // The icons were updated above, so the indicators read this frame's values. Reading is
    // finished for all of them before any updates its parts.
    for (std::uint32_t n = 0; n < indicatorCount; ++n) {
        indicators[n]->readIcons();
    }
    for (std::uint32_t n = 0; n < indicatorCount; ++n) {
        indicators[n]->updateParts(dt);
    }
    if (pendingIcon != nullptr) {
        (void)pendingIcon->update(dt);
        // A face the pending icon borrowed is dropped once it is out of
        // sight, so a released slot is never drawn through it.
        if (!BattleWidgets::isFadeRunning(pendingIcon) && !(pendingIcon->getWorldAlpha(true) > 0.0f)) {
            pendingIcon->showFace(nullptr);
        }
    }
    if (pendingIndicator != nullptr) {
        pendingIndicator->update(dt);
    }
    return true;
}

void BattleAtManager::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // Draw order is back to front: base, icons, pending icon, markers, cover, bonuses, indicators.
    // Moving a call changes what covers what.
    if (baseSprite != nullptr) {
        baseSprite->render();
    }
    icons->render();
    if (pendingIcon != nullptr) {
        pendingIcon->render();
    }
    // Markers get a pass of their own so that no neighbouring icon covers them. It runs from the
    // last icon to the first, leaving the first on top, and the countdown test also copes with an
    // empty strip.
    for (std::uint32_t n = icons->strip.count; n-- > 0;) {
        icons->strip[n]->renderMarker();
    }
    if (coverSprite != nullptr) {
        coverSprite->render();
    }
    bonuses->render();
    for (std::uint32_t n = 0; n < indicatorCount; ++n) {
        indicators[n]->render();
    }
    if (pendingIndicator != nullptr) {
        pendingIndicator->render();
    }
}
