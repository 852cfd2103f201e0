// The help guide's pass: which of its thirteen button hints show for the
// battle's state and which are dimmed, and the tests behind them.
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/field/char_work.h"

namespace {

constexpr std::uint32_t kAutoOffHint = 1;
constexpr std::uint32_t kAutoOnHint = 2;
constexpr std::uint32_t kLinkHint = 3;
constexpr std::uint32_t kSCraftHint = 4;
constexpr std::uint32_t kCommandHint = 5;
constexpr std::uint32_t kStyleHint = 6;
constexpr std::uint32_t kSkipHelpItem = 7;
constexpr std::uint32_t kHiddenHint = 12;
constexpr std::uint16_t kLinkHelpFlag = 1024;
constexpr std::uint8_t kStyleChangeTaskId = 17;

void showItem(BattleHelp& help, std::uint32_t item) { help.showEntry(item); }

void showItemIf(BattleHelp& help, std::uint32_t item, bool shown) {
    if (shown) {
        showItem(help, item);
    } else {
        help.hideEntry(item);
    }
}

void lightItemIf(BattleHelp& help, std::uint32_t item, bool lit) {
    if (lit) {
        help.setEntryLit(item);
    } else {
        help.setEntryDim(item);
    }
}

}  // namespace

// Works in two passes: first which hints are shown, then which are lit. The second also sets hints
// that are hidden, so the two stay independent. While the guide is busy, nothing is changed.
void BattleProc::updateHelpGuide() {
    if (help == nullptr || help->busy != 0) {
        return;
    }
    const bool robot = isVardanBattle();
    const bool automatic = autoMode != 0;
    // Hidden first, so that the style and link hints show only if their tests below pass. The last
    // of the three is never shown again in this pass.
    for (const std::uint32_t item : {kLinkHint, kStyleHint, kHiddenHint}) {
        help->hideEntry(item);
    }
    showItemIf(*help, kCommandHint, phase == 3 && (robot || !automatic));
    // In a Vardan battle this block is skipped, so the S-craft and auto hints keep the visibility
    // they had.
    if (!robot) {
        // Asks only whether some party member has an S-break craft that is not sealed. Whether it
        // can be used right now decides the light further down, so the hint can show dimmed.
        bool sCraft = false;
        for (const BattleCharWork* c : activeParty) {
            if (c == nullptr || c->sBreakCraftId == BattleCharWork::kNoMagic) {
                continue;
            }
            bool sealed = false;
            for (const std::uint16_t id : c->sealedCraftIds) {
                sealed = sealed || id == c->sBreakCraftId;
            }
            if (!sealed) {
                sCraft = true;
                break;
            }
        }
        showItemIf(*help, kSCraftHint, sCraft);
        if (testCharacterItem()) {
            showItem(*help, kStyleHint);
        }
        showItemIf(*help, kAutoOnHint, automatic);
        showItemIf(*help, kAutoOffHint, !automatic);
        const KX3App* app = getApp();
        // Needs at least two members, no empty place and character ids below 64: ids 1 and 2 pass,
        // while 1, 2 and 70 fail.
        bool allParty = activeParty.count() >= 2;
        for (const BattleCharWork* c : activeParty) {
            allParty = allParty && c != nullptr && c->getCharId() < 64;
        }
        if (!automatic && app != nullptr && app->checkFlag(kLinkHelpFlag) && allParty) {
            showItem(*help, kLinkHint);
        }
    }
    showItemIf(*help, kSkipHelpItem, (phase == 2 || phase == 4) && (robot || !automatic));
    // Lit or dimmed.
    std::int32_t reason = 0;
    lightItemIf(*help, kSCraftHint, testSCraftInterrupt(&reason));
    lightItemIf(*help, kLinkHint, testLinkChange());
    lightItemIf(*help, kCommandHint, phase == 3);
    // The delay must lie above -1 and at or below 0: 0 lights the hint, while 0.5 and -1 dim it.
    lightItemIf(*help, kSkipHelpItem, (quickStage == 0 || quickStage == 1) && quickDelay > -1.0f && quickDelay <= 0.0f &&
                                      (battleFlags & kNeverSettled) == 0 && (robot || !automatic));
    // One answer serves both auto hints, since only the one matching the current mode was shown
    // above.
    const bool toggle = testAutoToggle();
    lightItemIf(*help, kAutoOffHint, toggle);
    lightItemIf(*help, kAutoOnHint, toggle);
    lightItemIf(*help, kStyleHint, testCharacterItem());
}

// In state 3 the switch is open only at command step 2. In other states that step does not matter,
// but the battle must still be settled.
bool BattleProc::testAutoToggle() const {
    return !isVardanBattle() && isSettled() && !(phase == 3 && commandStep != 2);
}

bool BattleProc::testLinkChange() const {
    const BattleCharWork* actor = getCurrentActor();
    return phase == 3 && commandStep == 2 && autoMode == 0 && actor != nullptr && !actor->isEnemy() &&
           actor->canTakeLink();
}

// True as soon as one member can use the S-break, with reason 0. Otherwise reason keeps the first
// code that is not 1: codes 1, 3 and 2 give 3, and an empty party gives 1. The pointer may be
// null.
bool BattleProc::testSCraftInterrupt(std::int32_t* reason) const {
    std::int32_t first = 1;
    for (const BattleCharWork* c : activeParty) {
        std::int32_t code = 0;
        if (c != nullptr && c->sBreakAvailability(code)) {
            if (reason != nullptr) {
                *reason = 0;
            }
            return true;
        }
        if (first == 1) {
            first = code;
        }
    }
    if (reason != nullptr) {
        *reason = first;
    }
    return false;
}

// updateHelpGuide uses this both to show the style hint and to light it, so the two agree within a
// pass.
bool BattleProc::testCharacterItem() const {
    if (isVardanBattle() || autoMode != 0 || commandStep != 2 || inputBlocks[0] != 0 || inputBlocks[2] != 0 ||
        inputBlocks[3] != 0 || menuHold != 0) {
        return false;
    }
    const BattleCharWork* actor = getCurrentActor();
    // An actor already in the style change task is refused, so the change is not offered again
    // while it runs.
    if (actor == nullptr || actor->chara == nullptr || actor->chara->getModel() == nullptr ||
        actor->taskId == kStyleChangeTaskId) {
        return false;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    return items != nullptr && items->hasStyleVariantEquip(actor->charNumber(true));
}

bool BattleProc::testValiantMarker() const { return canOfferValiantRage(); }

bool BattleProc::testValiantCommand() const { return canTriggerValiantRage(); }
