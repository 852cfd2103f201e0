// The press-command menu as the HUD pass keeps it each frame: open or
// closed with the command phase, which buttons show, which may be taken and
// which are greyed for the actor, and the previews of the command stage
// (gauges on the mini status meters, the move and area markers, the aimed
// character's panel and the target marks).
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_collision_tests.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/field/char_work.h"

namespace {

using Button = UIItem_BtlPressCmd::Button;

constexpr std::int32_t kClosingState = 4;
// These masks belong to different words and cannot be swapped: this one is tested on
// getCond2Flags, the next two on getConditionFlags, the four after them on battleFlags, then one
// on workFlags and one on stateFlags.
constexpr std::uint32_t kIncapable2 = 0x1000;
constexpr std::uint32_t kSealed = 0x2;
constexpr std::uint32_t kMuted = 0x4;
constexpr std::uint32_t kNoCraftFlag = 0x1;
constexpr std::uint32_t kNoItemFlag = 0x4;
constexpr std::uint32_t kNoArtsFlag = 0x8;
constexpr std::uint32_t kNoChangeFlag = 0x20;
constexpr std::uint32_t kSupportFighter = 0x4000000;
constexpr std::uint32_t kNoSwapState = 0x10000000;
constexpr float kValiantGrey = 0.35f;
constexpr std::uint16_t kTutorialFlag = 972;
constexpr std::uint16_t kPartnerFlag = 1084;
constexpr std::uint16_t kRobotLinkFlag = 1080;
constexpr std::uint16_t kLoneUnit = 836;
constexpr float kAimRadius = 0.25f;
constexpr float kNoAim = 100000.0f;
constexpr float kClearedMarker = 10000.0f;

// A key without a button is skipped, so callers may list keys without checking that they exist.
void grey(UIItem_BtlPressCmd& menu, std::initializer_list<std::int32_t> keys) {
    for (const std::int32_t key : keys) {
        if (Button* b = menu.findButton(key)) {
            b->grey();
        }
    }
}

void block(UIItem_BtlPressCmd& menu, std::initializer_list<std::int32_t> keys) {
    for (const std::int32_t key : keys) {
        if (Button* b = menu.findButton(key)) {
            b->block();
        }
    }
}

// Both ends are included. Callers enable a range first and grey single keys afterwards.
void enableRange(UIItem_BtlPressCmd& menu, std::int32_t first, std::int32_t last) {
    for (std::int32_t key = first; key <= last; ++key) {
        if (Button* b = menu.findButton(key)) {
            b->enable();
        }
    }
}

// Clears only the visible mark; whether the button is greyed or enabled stays as it was.
void hideRange(UIItem_BtlPressCmd& menu, std::int32_t first, std::int32_t last) {
    for (std::int32_t key = first; key <= last; ++key) {
        if (Button* b = menu.findButton(key)) {
            b->visible = 0;
        }
    }
}

bool oneOf(std::int32_t value, std::initializer_list<std::int32_t> set) {
    for (const std::int32_t n : set) {
        if (n == value) {
            return true;
        }
    }
    return false;
}

// Whether the target shows gauge g (0 HP, 1 EP, 2 CP, 3 break) on its meter.
bool showsGauge(const BattleCharWork& target, std::uint32_t gauge) {
    // CP and break exclude each other, so one target shows at most three of the four gauges. EP
    // also needs a maximum above 0.
    switch (gauge) {
    case 0: return true;
    case 1: return target.getStatus().maxEp > 0;
    case 2: return !target.isEnemy();
    default: return target.isEnemy();
    }
}

}  // namespace

// Runs the menu for one frame: settle whether it is open, refresh the buttons in stages 0 to 2,
// then do the preview work of the current stage. From stage 3 on the buttons keep the state they
// were last given.
void BattleProc::updateCommandButtons(float dt) {
    (void)dt;
    if (pressCmd == nullptr) {
        return;
    }
    // The buttons are built on first use, before anything looks one up by key; with an empty list
    // every lookup below would find nothing to change.
    if (pressCmd->buttons.count() == 0) {
        pressCmd->buildButtons();
    }
    // This tests phase, not the command stage, and comes before the actor check, so the menu
    // closes even when there is no current actor.
    if (phase == kClosingState) {
        if (pressCmd->isOpen()) {
            pressCmd->show();
            pressCmd->close();
        }
        return;
    }
    BattleCharWork* actor = getCurrentActor();
    if (actor == nullptr) {
        return;
    }
    if (commandStage() == -1) {
        pressCmd->close();
        return;
    }
    pressCmd->show();
    // Runs before the switch, so in stage 0 the reset follows the button refresh and the open() it
    // ends with.
    if (commandStage() >= 0 && commandStage() <= 2) {
        setCommandButtons(*actor);
    }
    switch (commandStage()) {
    case 0:
    case 26:
    case 27:
    case 28: pressCmd->reset(); return;
    case 1:
    case 3:
    case 5:
    case 7:
    case 9:
    case 20:
        if (miniMeters != nullptr) {
            bool anyEmpty = false;
            for (const BattleCharWork* c : chars) {
                anyEmpty = anyEmpty || c == nullptr;
            }
            // One empty slot in chars replaces the calls per fighter with a single null call, so
            // the loop below never meets a null.
            if (anyEmpty) {
                miniMeters->clearPreviews(nullptr);
            } else {
                for (const BattleCharWork* c : chars) {
                    miniMeters->clearPreviews(c);
                }
            }
        }
        return;
    case 21:
        if (marker != nullptr && actor->magicWork != nullptr) {
            marker->setCursor(actor->magicWork->targetPoint, true, !actor->route.empty());
        }
        return;
    case 22: {
        const BattleAiWork* ai = actor->aiWork;
        // Until the AI waits for a target, and while actFlag is 1, the stage stays 22 and the test
        // is repeated next frame.
        if (ai == nullptr || ai->state != BattleAiWork::kStateWaitingForTarget || ai->actFlag == 1) {
            return;
        }
        // An x this far out differs from an ordinary target point, so the first previewAim below
        // redraws the marker even if the new aim equals the last one. Stage 23 then repeats
        // previewAim each frame.
        savedAimPoint = Zizuz::Math::Vector3(kNoAim, 0.0f, 0.0f);
        commandStage() = 23;
        // The marks of the last aim go; the widget stays up for the new one.
        if (marker != nullptr) {
            marker->hide();
            marker->show();
        }
        previewAim(actor);
        return;
    }
    case 23: previewAim(actor); return;
    default: return;
    }
}

// Starts from a fully enabled page and then takes buttons away, so a restriction that has ended
// disappears at the next call. Every path must end in menu.open(), the early returns included. The
// caller has already checked pressCmd.
void BattleProc::setCommandButtons(BattleCharWork& actor) {
    UIItem_BtlPressCmd& menu = *pressCmd;
    const KX3App* app = getApp();
    // Without an app every flag reads as unset, which also switches on the limits of battles 227
    // and 228 below.
    const auto flag = [&](std::uint16_t n) { return app != nullptr && app->checkFlag(n); };
    const std::uint32_t conditions = actor.magicWork != nullptr ? actor.magicWork->getConditionFlags(false) : 0u;
    const std::uint32_t conditions2 = actor.magicWork != nullptr ? actor.magicWork->getCond2Flags() : 0u;
    if (!isVardanBattle()) {
        menu.page = 0;
        enableRange(menu, 0, 8);
        hideRange(menu, 9, 24);
        // Modes 6 and 7 swap the two groups: keys 0 to 8 turn grey and 25 to 27 become available.
        // In other modes 25 to 27 are hidden and also greyed.
        const bool valiantMode = menu.mode == 6 || menu.mode == 7;
        for (std::int32_t key = 0; key <= 8; ++key) {
            if (valiantMode) {
                grey(menu, {key});
            }
        }
        for (std::int32_t key = 25; key <= 27; ++key) {
            Button* b = menu.findButton(key);
            if (b == nullptr) {
                continue;
            }
            if (valiantMode) {
                b->enable();
            } else {
                b->visible = 0;
                b->grey();
            }
        }
        if ((conditions2 & kIncapable2) != 0) {
            grey(menu, {0, 1, 2, 3, 5, 8});
        }
        if ((conditions & kSealed) != 0) {
            grey(menu, {0, 1});
        }
        if ((conditions & kMuted) != 0) {
            grey(menu, {5});
        }
        if ((battleFlags & kNoCraftFlag) != 0) {
            grey(menu, {3});
        }
        // Besides the battle flag, key 2 needs a model that has the item animation function; an
        // actor without a model loses it too.
        if ((battleFlags & kNoItemFlag) != 0 || actor.chara == nullptr || !actor.chara->hasAniFunction("AniBtlItem")) {
            grey(menu, {2});
        }
        if ((battleFlags & kNoArtsFlag) != 0) {
            grey(menu, {5});
        }
        if (!actor.isEnemy()) {
            // Counts able fighters in both lists, the actor included if listed. With one able and
            // one incapacitated fighter the count is 1, and key 7 turns grey.
            std::uint32_t able = 0;
            for (const BattleCharList* list : {&activeParty, &reserveParty}) {
                for (const BattleCharWork* c : *list) {
                    able += c != nullptr && !c->isIncapacitated(true) ? 1u : 0u;
                }
            }
            if ((battleFlags & kNoChangeFlag) != 0 || able < 2) {
                grey(menu, {7});
            }
        }
        menu.valiantMarker = testValiantMarker() ? 1 : 0;
        const float sub = testValiantCommand() ? 1.0f : kValiantGrey;
        menu.valiantSubItemColour[0] = menu.valiantSubItemColour[1] = menu.valiantSubItemColour[2] = sub;
        menu.valiantSubItemColour[3] = 1.0f;
        // Kind k belongs to key 25 + k, so an unusable slot 1 greys key 26. This comes after the
        // mode handling above, which would otherwise enable the key again.
        for (std::uint32_t kind = 0; kind < 3; ++kind) {
            if (!ValiantRageMgr::slotUsable(&actor, kind)) {
                grey(menu, {25 + static_cast<std::int32_t>(kind)});
            }
        }
    } else {
        hideRange(menu, 0, 24);
        // The work flag picks the page: 2 shows keys 17 to 24, 1 shows keys 9 to 16. The sealed
        // condition greys keys on page 1 only.
        menu.page = (actor.workFlags & kSupportFighter) != 0 ? 2 : 1;
        if (menu.page == 2) {
            enableRange(menu, 17, 24);
        } else {
            enableRange(menu, 9, 16);
            if ((conditions & kSealed) != 0) {
                grey(menu, {9, 10});
            }
        }
    }
    // Until the flag is set, these two battles leave only key 8 of keys 0 to 8 untouched here.
    if ((battleId == 227 || battleId == 228) && !flag(kTutorialFlag)) {
        block(menu, {0, 1, 5});
        grey(menu, {2, 3, 4, 6, 7});
    }
    if (isVardanBattle() && menu.page == 2) {
        grey(menu, {17, 18, 21});
        Zizuz::PArray<std::uint16_t> partners;
        listPartners(partners, false);
        // Key 23 stays available only in stage 2 with at least one partner listed; in stages 0 and
        // 1 it is grey.
        if (!(commandStage() == 2 && partners.count() != 0)) {
            grey(menu, {23});
        }
        if (!flag(kPartnerFlag)) {
            menu.open();
            return;
        }
        grey(menu, {19});
    } else if (isVardanBattle()) {
        // Keys 16 and 12 need a non-enemy actor and the link flag; the partner flag takes key 11
        // away instead.
        if (actor.isEnemy()) {
            grey(menu, {16, 12});
        } else {
            if (!flag(kRobotLinkFlag)) {
                grey(menu, {16, 12});
            }
            if (flag(kPartnerFlag)) {
                grey(menu, {11});
            }
        }
        grey(menu, {14});
        bool reserveCanAct = false;
        for (const BattleCharWork* c : reserveParty) {
            reserveCanAct = reserveCanAct || (c != nullptr && !c->isIncapacitated(true));
        }
        // Key 15 survives only with an able reserve fighter, in stage 2, for a character other
        // than 836. An incapacitated reserve does not count.
        if (reserveCanAct && commandStage() == 2 && actor.getCharId() != kLoneUnit) {
            menu.open();
            return;
        }
        grey(menu, {15});
    } else {
        const bool reserve = !reserveParty.empty();
        // All of these must hold for key 6 to stay available. Unlike key 15 above, it asks only
        // that the reserve is not empty, not that someone in it can act.
        if (reserve && commandStage() == 2 && actionThisTurn == 0 && inputBlocks[0] == 0 && inputBlocks[2] == 0 &&
            inputBlocks[3] == 0 && (actor.stateFlags & kNoSwapState) == 0 && autoMode == 0) {
            menu.open();
            return;
        }
        grey(menu, {6});
    }
    menu.open();
}

// Shows what the current aim would do: gauges, area marker, panel, target marks. It runs every
// frame of stage 23, so the marker is redrawn only on a change, while the gauges and marks are
// sent again each time.
void BattleProc::previewAim(BattleCharWork* actor) {
    BattleMagic* work = actor != nullptr ? actor->magicWork : nullptr;
    if (work == nullptr) {
        return;
    }
    const MagicData& action = work->action;
    // 1. Gauge previews of every target.
    const std::uint32_t bits = classifyStatEffects(&action);
    const auto preview = [&](BattleCharWork* target) {
        if (target == nullptr || miniMeters == nullptr) {
            return;
        }
        // Bit g of bits stands for gauge g. With bits 5 (gauges 0 and 2) an enemy previews only
        // gauge 0, since showsGauge refuses it gauge 2.
        for (std::uint32_t gauge = 0; gauge < 4; ++gauge) {
            if ((bits & (1u << gauge)) != 0 && showsGauge(*target, gauge)) {
                miniMeters->showPreview(target, static_cast<std::uint8_t>(gauge), 0, 0);
            }
        }
    };
    if (!isVardanBattle()) {
        for (BattleCharWork* target : work->targets) {
            preview(target);
        }
    } else {
        // Here the targets are found through the marked characters, and the preview goes to the
        // owner's entry rather than to the target itself.
        for (BattleCharWork* c : markedChars) {
            if (work->targets.contains(c)) {
                preview(c->getOwnerEntry());
            }
        }
    }
    // 2. The area marker, redrawn when the point moved or the panel closed.
    const Zizuz::Math::Vector3 point = work->targetPoint;
    const std::uint8_t kind = action.targetKind();
    const bool samePoint = point.getX() == savedAimPoint.getX() && point.getY() == savedAimPoint.getY() &&
                           point.getZ() == savedAimPoint.getZ();
    // Exact comparison works because savedAimPoint is a plain copy of the last point drawn.
    // Without a targetInfo the marker is redrawn on every call.
    if (!(samePoint && targetInfo != nullptr && targetInfo->isPanelShowing())) {
        savedAimPoint = point;
        if (marker != nullptr) {
            // With a route the cursor sits on its last point; without one it is sent far off along
            // x.
            if (!actor->route.empty()) {
                const BattleRoutePoint& last = actor->route.last();
                marker->setCursor(Zizuz::Math::Vector3(last.x, last.y, last.z), true, true);
            } else {
                marker->setCursor(Zizuz::Math::Vector3(kClearedMarker, 0.0f, 0.0f), true, false);
            }
            bool targeted = !work->targets.empty();
            // For these kinds a positive chargeAt counts as targeted even when the target list is
            // empty.
            if (oneOf(kind, {15, 17, 20}) && actor->aiWork != nullptr && actor->aiWork->current != nullptr &&
                actor->aiWork->chargeAt > 0) {
                targeted = true;
            }
            const bool takeIn = work->currentTarget != nullptr && work->takenIn.contains(work->currentTarget) &&
                                (action.hasEffect(245) || action.hasEffect(246));
            marker->setMainTarget(point, targeted, oneOf(kind, {16, 18}), takeIn);
        }
        if (isVardanBattle() && targetInfo != nullptr) {
            std::uint32_t units = 0;
            for (const BattleCharWork* c : chars) {
                units += c != nullptr && (c->stateFlags & BattleCharWork::kVardanUnit) != 0 && !c->isParked() ? 1u : 0u;
            }
            // Set only inside the redraw branch, so it keeps its value while the aim rests. It
            // takes two unparked units or more: with one it is 0 whatever the action's flags.
            targetInfo->multi = kind != 51 && kind != 53 && units >= 2 && (action.flags & 0x2) != 0 ? 1 : 0;
        }
    }
    // 3. The aimed character's panel and the target marks.
    if (targetInfo != nullptr) {
        if (!markedChars.empty() && kind >= 29 && kind <= 32) {
            targetInfo->clearPanel();
        } else {
            BattleCharWork* shown = work->currentTarget;
            if (shown == nullptr) {
                for (BattleCharWork* c : markedChars) {
                    if (c == nullptr || c->chara == nullptr) {
                        continue;
                    }
                    // Both points are copied because circleOverlapXZ writes 0 into the heights it
                    // is given. With a character radius of 0.5 the aim must be less than 0.75
                    // away, and the first match wins.
                    Zizuz::Math::Vector3 at = c->getPosition();
                    Zizuz::Math::Vector3 aim = point;
                    if (circleOverlapXZ(at, c->getRadius(), aim, kAimRadius, nullptr, nullptr)) {
                        shown = c;
                        break;
                    }
                }
            }
            if (shown != nullptr) {
                targetInfo->showPanel(shown, kind == 20 ? action.element : -1);
                // The panel is opened only when closed, as this is reached every frame while a
                // character is shown.
                if (targetInfo->panelOpen == 0) {
                    targetInfo->openPanel();
                }
            } else {
                targetInfo->clearPanel();
            }
        }
    }
    if (marker != nullptr) {
        // The marks are rebuilt from nothing on each call, so a target that has left the list
        // loses its mark; the current target gets none here.
        marker->clearSubTargets();
        for (BattleCharWork* target : work->targets) {
            if (target != nullptr && target != work->currentTarget) {
                marker->addSubTarget(target->getPosition());
            }
        }
    }
}
