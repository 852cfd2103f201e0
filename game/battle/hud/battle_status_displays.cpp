// The two displays that take over the status area: link selection, a
// slanted column of the front line's windows on the link panel sliding in
// from the right with the link hints lit by what the cursor's member allows;
// and the member change, the actor's window in the carousel's centre with
// the candidates left and right of it.
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/tactics_link_window.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_sprite.h"

namespace {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

constexpr float kFade = 0.125f;
// The link panel slides 96 to the left while entering, from 1056 to 960, and goes back the same
// way when leaving.
constexpr float kPanelHome = 960.0f;
constexpr float kPanelStart = 1056.0f;
constexpr float kCarouselMove = 0.1f;
constexpr float kForbiddenShade = 0.6f;
constexpr float kPlateTurn = 6.0f;
// The help's entries of the two displays.
constexpr std::uint32_t kLinkEntry = 8;
constexpr std::uint32_t kUnlinkEntry = 9;
constexpr std::uint32_t kChangeEntry = 10;
constexpr std::uint32_t kCancelEntry = 11;
// Conditions that keep a candidate out of the member change.
constexpr std::uint32_t kChangeBlockFirst = 0x90005FD0u;
// Tested against getCond2Flags(), while the first mask is tested against getConditionFlags(); the
// two are not interchangeable.
constexpr std::uint32_t kChangeBlockSecond = 0x2000u;
// A column running down the screen with slot 3 as its centre. The gaps beside slot 3 are 172 and
// 168, wider than the 120 to 132 elsewhere, which sets the actor's window apart.
constexpr float kChangeSlots[7][2] = {{1425, 30}, {1440, 162}, {1445, 294}, {1440, 466},
                                      {1410, 634}, {1360, 754}, {1290, 874}};

void playSe(std::int32_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

// Without a help bar this does nothing, so the displays can run without one.
void light(BattleHelp* help, std::uint32_t entry, bool lit) {
    if (help != nullptr) {
        lit ? help->setEntryLit(entry) : help->setEntryDim(entry);
    }
}

}  // namespace

Vector2 BattleStatusManager::changeSlot(std::uint32_t n) {
    // Numbers past the end share the last slot: 9 gives slot 6, (1290, 874). The parameter is
    // unsigned, so a caller has to clamp negative slots itself, as layoutKind() does.
    const std::uint32_t slot = n < 7 ? n : 6;
    return Vector2(kChangeSlots[slot][0], kChangeSlots[slot][1]);
}

// Puts the windows under the panel that the display needs: 1 for linking, 2 for the member change,
// any other kind for the normal area. Resetting selectedIndex to -1 makes the next member change
// arrange its carousel at once instead of gliding from an old place.
void BattleStatusManager::layoutKind(std::int32_t kind) {
    lastLayout = kind;
    selectedIndex = -1;
    if (m_battle == nullptr) {
        return;
    }
    BattleHelp* help = m_battle->help;
    if (kind == 1) {
        if (linkPanel.getParent() != this) {
            linkPanel.setParent(this);
        }
        for (std::uint32_t i = 0; i < windowCount; ++i) {
            UIStatusWindow* widget = findWindowWidget(windows[i].character);
            if (widget == nullptr) {
                continue;
            }
            // Under the link panel the window slides and fades with it, and its position becomes
            // relative to the panel.
            widget->setParent(&linkPanel);
            if (m_battle->activeParty.contains(windows[i].character)) {
                widget->setMode(UIStatusWindow::kFront);
                // Each step goes 54 left and 172 down: window 0 stands at (-84, 290), window 2 at
                // (-192, 634). The index counts all windows, not only those of the front line.
                widget->moveTo(-84.0f - 54.0f * static_cast<float>(i), 290.0f + 172.0f * static_cast<float>(i), 0.0f,
                               0);
            } else {
                widget->fadeTo(0.0f, 0.0f, 0);
            }
        }
        // The first move has no duration and sets the start; the second glides from there to the
        // home position.
        linkPanel.moveTo(kPanelStart, 0.0f, 0.0f, 0);
        linkPanel.moveTo(kPanelHome, 0.0f, kFade, 2);
        linkPanel.show();
        linkPanel.fadeTo(1.0f, kFade, 0);
        for (TacticsLinkWindow* window : tacticsWindows) {
            if (window != nullptr) {
                window->setParent(&linkPanel);
                window->show();
                // Kept transparent while the panel slides in; showTacticsWindows() raises them to
                // 1 once the display is active.
                window->fadeTo(0.0f, 0.0f, 0);
            }
        }
        if (slotPlate != nullptr) {
            // An alpha of 0 also tells showTacticsWindows() that the plate has no place yet, so
            // its first move is immediate.
            slotPlate->fadeTo(0.0f, 0.0f, 0);
        }
        plateShade = 1.0f;
        if (help != nullptr) {
            help->setLayout(1);
        }
        return;
    }
    if (kind == 2) {
        if (changePanel.getParent() != this) {
            changePanel.setParent(this);
        }
        // Collects the front line's windows in window order, so the column below has no gaps for
        // members outside it.
        UIStatusWindow* front[kWindows] = {};
        std::uint32_t frontCount = 0;
        for (std::uint32_t i = 0; i < windowCount; ++i) {
            UIStatusWindow* widget = findWindowWidget(windows[i].character);
            if (widget == nullptr) {
                continue;
            }
            widget->setParent(&changePanel);
            widget->setMode(UIStatusWindow::kFront);
            if (m_battle->activeParty.contains(windows[i].character)) {
                widget->fadeTo(1.0f, 0.0f, 0);
                front[frontCount++] = widget;
            } else {
                // Only made transparent; memberChangeDisplay() fades a candidate's window in when
                // it arranges the carousel.
                widget->fadeTo(0.0f, 0.0f, 0);
            }
        }
        centreSlot = changeSlot(3);
        // The actor's window at the centre slot, the front line before it
        // above, the ones after it below.
        const BattleCharWork* actor = m_battle->getCurrentActor();
        std::int32_t l = -1;
        for (std::uint32_t k = 0; k < frontCount; ++k) {
            if (front[k]->battleCharacter == actor) {
                l = static_cast<std::int32_t>(k);
            }
        }
        // An actor without a front-line window lets the first window take the centre.
        if (l < 0) {
            l = 0;
        }
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(frontCount); ++k) {
            // Both branches come to 3 + k - l. With the actor second of four, l is 1 and the
            // windows take slots 2, 3, 4 and 5. A negative slot is clamped to 0 on the next line,
            // and one above 6 inside changeSlot().
            const std::int32_t slot = k <= l ? 3 - (l - k) : 3 + (k - l);
            const Vector2 at = changeSlot(static_cast<std::uint32_t>(slot < 0 ? 0 : slot));
            front[k]->moveTo(at.getX(), at.getY(), 0.0f, 0);
        }
        if (help != nullptr) {
            help->setLayout(2);
        }
        return;
    }
    for (std::uint32_t i = 0; i < windowCount; ++i) {
        if (UIStatusWindow* widget = findWindowWidget(windows[i].character)) {
            // Undoes what the displays changed: the parent, the fade lock, the alpha and the tint.
            // Without the new parent the window would vanish together with its panel.
            widget->setParent(this);
            widget->fadeLock = 0;
            widget->fadeTo(1.0f, 0.0f, 0);
            widget->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
    }
    clearTacticsWindows(true);
    if (slotPlate != nullptr) {
        slotPlate->fadeTo(0.0f, 0.0f, 0);
    }
    linkPanel.hide();
    linkPanel.fadeTo(0.0f, 0.0f, 0);
    // The change panel must rest at alpha 0, because the member change enters by fading it to 1.
    changePanel.fadeTo(0.0f, 0.0f, 0);
    if (help != nullptr) {
        help->setLayout(0);
    }
    // Runs last, once the windows hang under this item again and their positions count from it.
    layout();
}

// Moves both displays through enter, wait, active and leave, following the controller's two window
// flags. Needs m_battle to be set, since it is read without a check. The panels' running
// animations act as timers, so no state keeps a time of its own.
void BattleStatusManager::stepState() {
    const bool linking = m_battle->linkWindowOpen != 0;
    const bool changing = m_battle->swapWindowOpen != 0;
    switch (state) {
        case kNormal:
            // When both flags are up, linking wins.
            if (linking) {
                state = kLinkEnter;
            } else if (changing) {
                state = kChangeEnter;
            }
            break;
        case kLinkEnter:
            playSe(kEnterSe);
            // Empties the tactics windows first, so they do not come up with the pair of the
            // previous selection.
            clearTacticsWindows(false);
            layoutKind(1);
            state = kLinkWait;
            break;
        case kLinkWait:
            // Both the slide and the fade must have ended. The step that finds them done falls
            // through, so the hints and tactics windows appear without losing a frame.
            if (linkPanel.getPositionValue().isRunning() || linkPanel.getColorValue().isRunning()) {
                break;
            }
            state = kLinkActive;
            [[fallthrough]];
        case kLinkActive:
            linkDisplay();
            // The flag is checked only here, so a selection cancelled while the panel enters still
            // gets one active step before it leaves.
            if (!linking) {
                if (slotPlate != nullptr) {
                    slotPlate->fadeTo(0.0f, 0.0f, 0);
                }
                linkPanel.moveTo(kPanelStart, 0.0f, kFade, 2);
                linkPanel.fadeTo(0.0f, kFade, 0);
                playSe(kLeaveSe);
                state = kLinkLeave;
            }
            break;
        case kLinkLeave:
            // The windows go back to the normal layout only when the panel has gone; doing it
            // earlier would make them jump while still visible.
            if (!linkPanel.getPositionValue().isRunning() && !linkPanel.getColorValue().isRunning()) {
                layoutKind(0);
                state = kNormal;
            }
            break;
        case kChangeEnter:
            layoutKind(2);
            // This panel has no slide, so the wait and leave states watch its colour alone.
            changePanel.fadeTo(1.0f, kFade, 0);
            playSe(kEnterSe);
            state = kChangeWait;
            break;
        case kChangeWait:
            if (changePanel.getColorValue().isRunning()) {
                break;
            }
            state = kChangeActive;
            [[fallthrough]];
        case kChangeActive:
            memberChangeDisplay();
            if (!changing) {
                changePanel.fadeTo(0.0f, kFade, 0);
                playSe(kLeaveSe);
                state = kChangeLeave;
            }
            break;
        case kChangeLeave:
            if (!changePanel.getColorValue().isRunning()) {
                layoutKind(0);
                state = kNormal;
            }
            break;
        default:
            state = kNormal;
            break;
    }
}

// Runs on every active step: works out what the actor may do with the member under the cursor,
// lights the help accordingly, shades the turning plate and passes the pair on to the tactics
// windows.
void BattleStatusManager::linkDisplay() {
    const BattleCharWork* actor = m_battle->getCurrentActor();
    const std::int32_t index = m_battle->linkHintIndex;
    // A cursor index outside the front line means no member: both hints go dim and the plate
    // darkens.
    const BattleCharWork* under = index >= 0 && index < static_cast<std::int32_t>(m_battle->activeParty.count())
                                      ? m_battle->activeParty[static_cast<std::uint32_t>(index)]
                                      : nullptr;
    const BattleLinkMgr* links = m_battle->linkMgr;
    // Linking and unlinking both need a status window for each of the two members and no link lock
    // on either.
    const bool windowsFree = under != nullptr && findStatusWindow(actor) != nullptr &&
                             findStatusWindow(under) != nullptr && !isLinkLocked(actor) && !isLinkLocked(under);
    const bool partners = links != nullptr && under != nullptr && links->getLinkPartner(actor, false) == under;
    const bool mayLink = windowsFree && links != nullptr && under != actor && links->canLinkInBattle(actor, under);
    // The two hints are never lit together: this one needs the pair not to be partners, the next
    // one needs them to be.
    light(m_battle->help, kLinkEntry, mayLink && !partners);
    light(m_battle->help, kUnlinkEntry, windowsFree && partners);
    // An existing pair keeps the plate bright even when a lock forbids unlinking; only a pair that
    // is neither linked nor linkable gets 0.6.
    plateShade = mayLink || partners ? 1.0f : kForbiddenShade;
    if (slotPlate != nullptr) {
        slotPlate->setColorMultiplier(plateShade, plateShade, plateShade, 1.0f);
        // One turn every 6 s, started again whenever it ends.
        if (!slotPlate->getRotationValue().isRunning()) {
            // Back to 0 at once before the next turn; starting from -359, the following rotation
            // to -359 would have no way to go.
            slotPlate->rotateTo(0.0f, 0.0f, 0);
            slotPlate->rotateTo(-359.0f, kPlateTurn, 0);
        }
    }
    showTacticsWindows(actor, under);
}

// Without release, the windows only lose their character and stay where they are. With release,
// they also give up the portrait, turn invisible and leave the panel; layoutKind(1) attaches them
// again.
void BattleStatusManager::clearTacticsWindows(bool release) {
    for (TacticsLinkWindow* window : tacticsWindows) {
        if (window == nullptr) {
            continue;
        }
        if (!release) {
            window->setCharacter(nullptr, 1, 1);
            continue;
        }
        window->releasePortrait();
        window->hide();
        window->fadeTo(0.0f, 0.0f, 0);
        window->setParent(nullptr);
    }
}

void BattleStatusManager::showTacticsWindows(const BattleCharWork* actor, const BattleCharWork* under) {
    const bool changed = m_battle->linkChanged != 0;
    KX3EffectMgr* effects = getEffectMgr();
    // Ends the flash of an earlier change before a new one may start below.
    if (changed && effects != nullptr) {
        effects->stopEffectById(kLinkEffect, true);
    }
    for (TacticsLinkWindow* window : tacticsWindows) {
        // Checks the current and the target alpha, so a window in the middle of a fade is also set
        // to 1. This stands before the early returns, because an unchanged pair must become
        // visible too.
        if (window != nullptr && (window->getColorValue().current.getW() != 1.0f ||
                                  window->getColorValue().target.getW() != 1.0f)) {
            window->fadeTo(1.0f, 0.0f, 0);
        }
    }
    TacticsLinkWindow* first = tacticsWindows[0];
    TacticsLinkWindow* second = tacticsWindows[1];
    if (first == nullptr || second == nullptr || actor == nullptr) {
        return;
    }
    CharWork* a = actor->chara;
    CharWork* c = under != nullptr ? under->chara : nullptr;
    // Runs every step, so an unchanged pair ends here. With nobody under the cursor only the
    // actor's side is compared. A changed link always goes on, as the level and the flash may
    // differ for the same pair.
    if (first->character == a && (c == nullptr || second->character == c) && !changed) {
        return;
    }
    const BattleLinkMgr* links = m_battle->linkMgr;
    const std::uint16_t idA = actor->getCharId();
    // The 0xFFFF never reaches a lookup: the calls that use idC run only when there is a member
    // under the cursor.
    const std::uint16_t idC = under != nullptr ? under->getCharId() : 0xFFFF;
    const std::int32_t level = links != nullptr && under != nullptr ? links->getLinkLevelOrOne(idA, idC) : 1;
    const Vector2 lift = BattleUiRows::position(BattleUiRows::find(m_table, kTacticsRow));
    // A window's place on the link panel, its front frame's size, and the
    // link flash over it.
    const auto frameOf = [](const UIStatusWindow& w) {
        return w.frontFrame != nullptr ? w.frontFrame->getSize() : Vector2(0.0f, 0.0f);
    };
    const auto flash = [&](const UIStatusWindow& w) {
        if (effects == nullptr) {
            return;
        }
        // The windows hang under the sliding panel, so the effect needs their world position. A
        // frame of 400 by 160 at (1000, 300) puts the flash at (1128, 372).
        const Vector2 at = w.getWorldPosition(true, true);
        const Vector2 size = frameOf(w);
        (void)effects->playEffect2DById(kLinkEffect, at.getX() + 0.32f * size.getX(), at.getY() + 0.45f * size.getY(),
                                        0.0f, 1.0f, 0);
    };
    // A flash needs both a change and a partnership, so undoing a link shows none.
    const bool partners = links != nullptr && under != nullptr && links->getLinkPartner(actor, false) == under;
    first->setCharacter(a, level, links != nullptr ? links->getHighestLinkLevel(idA) : 1);
    if (const UIStatusWindow* own = findWindowWidget(actor)) {
        const Vector3 p = own->getPosition();
        // The actor's tactics window goes to the left of its status window, the other member's to
        // the right, beyond the frame. With x = -84, lift x = 10 and a frame 400 wide, that gives
        // -606 and 326. Both kinds of window share the link panel as parent, so local positions
        // can be compared.
        first->moveTo(p.getX() - lift.getX() - 512.0f, p.getY() + lift.getY(), 0.0f, 0);
        if (changed && partners) {
            flash(*own);
        }
    }
    if (under == nullptr) {
        return;
    }
    // The first placement beside the member is at once, later ones glide.
    const float q = slotPlate == nullptr || slotPlate->getWorldAlpha(true) < 0.01f ? 0.0f : 0.0625f;
    second->setCharacter(c, level, links != nullptr ? links->getHighestLinkLevel(idC) : 1);
    if (const UIStatusWindow* theirs = findWindowWidget(under)) {
        const Vector3 p = theirs->getPosition();
        second->moveTo(p.getX() + lift.getX() + frameOf(*theirs).getX(), p.getY() + lift.getY(), q, 2);
        if (slotPlate != nullptr) {
            const Vector2 at = BattleUiRows::position(BattleUiRows::find(m_table, kSlotPlateRow));
            // The plate marks the member under the cursor and takes the same duration as the
            // second tactics window, so the two arrive together.
            slotPlate->moveTo(p.getX() + at.getX(), p.getY() + at.getY(), q, 2);
            slotPlate->fadeTo(1.0f, q, 0);
        }
        if (changed && partners) {
            flash(*theirs);
        }
    }
}

void BattleStatusManager::memberChangeDisplay() {
    const BattleCharList& candidates = m_battle->swapCandidates;
    const std::int32_t k = m_battle->swapCursor;
    const std::int32_t count = static_cast<std::int32_t>(candidates.count());
    // An empty list or a cursor outside it leaves the carousel and the help as they are.
    if (k < 0 || k >= count) {
        return;
    }
    // The windows are rearranged only when the cursor moves; the checks for the hints below run
    // every step.
    if (k != selectedIndex) {
        // The first arrangement is at once.
        const float m = selectedIndex < 0 ? 0.0f : kCarouselMove;
        // Stored only after the duration was chosen, because that choice needs the old value.
        selectedIndex = k;
        const float s = kCarouselSpacing;
        const float cx = centreSlot.getX();
        const float cy = centreSlot.getY();
        for (std::int32_t n = 0; n < count; ++n) {
            UIStatusWindow* widget = findWindowWidget(candidates[static_cast<std::uint32_t>(n)]);
            if (widget == nullptr) {
                continue;
            }
            float x = cx;
            // Candidates before the cursor go to the right, later ones to the left, with 64 extra
            // beside the centre. For cursor 2 and spacing s, candidate 1 stands at cx + s + 64,
            // candidate 0 at cx + 2s + 64 and candidate 3 at cx - s - 64.
            if (n < k) {
                x = cx + s + 64.0f + static_cast<float>(k - 1 - n) * s;
            } else if (n > k) {
                x = cx - s - 64.0f - static_cast<float>(n - k - 1) * s;
            }
            widget->moveTo(x, cy, m, 2);
            // A fade already under way is left alone, so quick cursor moves do not keep restarting
            // it.
            if (widget->getColorValue().current.getW() < 1.0f && !widget->getColorValue().isRunning()) {
                widget->fadeTo(1.0f, kFade, 0);
            }
        }
    }
    const BattleCharWork* actor = m_battle->getCurrentActor();
    const BattleCharWork* candidate = candidates[static_cast<std::uint32_t>(k)];
    // Refused when the candidate is the actor itself, when either of the two has no status window,
    // or when either is locked against swapping.
    bool refused = candidate == actor || findStatusWindow(candidate) == nullptr || findStatusWindow(actor) == nullptr ||
                   isSwapLocked(candidate) || isSwapLocked(actor);
    if (!refused && candidate->magicWork != nullptr) {
        // One set bit out of either mask is enough to refuse the change.
        refused = (candidate->magicWork->getConditionFlags(false) & kChangeBlockFirst) != 0 ||
                  (candidate->magicWork->getCond2Flags() & kChangeBlockSecond) != 0;
    }
    light(m_battle->help, kChangeEntry, !refused);
    // Stays lit even when the change itself is refused.
    light(m_battle->help, kCancelEntry, true);
}
