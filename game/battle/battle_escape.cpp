// The escape command (steps 11 to 15 of the command phase): the question
// with its three choices (run, the escape item, back), the seeded roll, and
// on failure the darkened wait, the failure message and the lost turn;
// every failure raises the chance by 10 up to 100.
#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/draw/windows/list_menu.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_item.h"

namespace {

// The item spent by the second choice. Step 11 shows how many the party holds, and step 12 takes
// one.
constexpr std::uint16_t kEscapeItem = 38;
constexpr std::uint16_t kEscapePose = 6;
constexpr std::uint16_t kEscapeFailSe = 35713;
constexpr std::uint16_t kEscapeMessageSe = 35714;
// Written to phase both by the item and by a won roll. commandStep stays at 12 then, as the change
// of phase ends the command.
constexpr std::int32_t kEscaped = 7;
constexpr float kEscapeDarkFade = 0.75f;
constexpr float kEscapeLightFade = 0.25f;
constexpr float kEscapeWait = 1.6f;
constexpr std::int32_t kEscapeRaise = 10;
constexpr float kEscapeTyping = 0.2f;

const char* escapeText(std::int32_t id) { return BattleProc::findText(id, true); }

// Compares alpha alone, by exact equality. A missing sprite counts as reached, so steps 13 and 14
// go on without one.
bool fadeReached(const UIItem* sprite) {
    return sprite == nullptr || sprite->getColorValue().current.getW() == sprite->getColorValue().target.getW();
}

// value is the choice's own value, not its row: 2 for the item, 1 for back, and everything else is
// taken as run.
int escapeHelpCallback(ListMenu*, std::int64_t, std::int64_t value) {
    if (BattleProc* battle = getBattleProc()) {
        (void)battle->showEscapeHelp(value == 2 ? 2 : value == 1 ? 1 : 0);
    }
    return 0;
}

}  // namespace

// Advances the command by at most one step per call, since each case returns. Steps 12, 13 and 15
// poll and leave commandStep alone until their answer, wait or key press is there.
void BattleProc::runEscapeStep(BattleCharWork* actor, float dt) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    ItemManager* items = app->getItemManager();
    switch (commandStep) {
    case 11: {
        // A queued script call goes first. While it reports true, step 11 is tried again on the
        // next call and no question is opened.
        if (runQueuedScriptCall()) {
            return;
        }
        const std::int32_t chance = getEscapeChance();
        const std::uint32_t held = items != nullptr ? items->getPartyItemCount(kEscapeItem) : 0;
        ParamText question;
        question.appendf(escapeText(987), chance);
        ParamText run;
        run.appendf(escapeText(990), chance);
        ParamText item;
        item.appendf(escapeText(991), held);
        ParamText back;
        back.append(escapeText(992));
        // The entries point into the ParamText locals above, so those must stay alive until
        // showChoices has been called.
        ListMenuEntry choices[3];
        choices[0].text = const_cast<char*>(run.c_str());
        // Values do not follow row order: run is 0, the item 2 and back 1. Step 12 and the help
        // callback both rely on these numbers.
        choices[0].value = 0;
        choices[1].text = const_cast<char*>(item.c_str());
        choices[1].value = 2;
        choices[1].flags = held == 0 ? ListMenuEntry::kDimmed : 0;
        choices[2].text = const_cast<char*>(back.c_str());
        choices[2].value = 1;
        app->showChoices(question.c_str(), true, choices, 3, false, escapeHelpCallback, -1, -1);
        (void)takeAction(actor, kEscapePose);
        dropAction(actor);
        if (!actor->isEnemy() && !isVardanBattle()) {
            (void)actor->playAni("AniBtlEscapeVoice0");
        }
        commandStep = 12;
        return;
    }
    case 12: {
        const std::int32_t choice = app->getChoiceResult(true);
        if (choice == -1) {
            return;
        }
        app->closeSystemDialog(false);
        // The count is tested again here, since step 11 only dimmed the row. With none held,
        // choice 2 falls through to the back branch below.
        if (choice == 2 && items != nullptr && items->getPartyItemCount(kEscapeItem) != 0) {
            items->subPartyItem(kEscapeItem, 1, true);
            items->subItem(kEscapeItem, 1, resultItems, true);
            escapeRate = 100;
            phase = kEscaped;
            // The smoke is optional: phase is already set, so the escape stands even if the map
            // has no such function.
            if (fieldMap != nullptr && fieldMap->getSceneScript().hasFunction("AniBtlEscapeSmoke")) {
                (void)fieldMap->startEventFunction(&fieldMap->getSceneScript(), "AniBtlEscapeSmoke");
            }
            return;
        }
        if (choice == 0) {
            // The roll runs from 0 to 99 and must be strictly below the chance: at 30, rolls 0 to
            // 29 escape and 30 fails, while 100 cannot fail and 0 cannot succeed.
            const std::uint32_t roll = randomUint() % 100;
            const std::int32_t chance = getEscapeChance();
            Zizuz::logPrintf(2, "退却確率計算：%d < %d\n", static_cast<int>(roll), static_cast<int>(chance));
            if (static_cast<std::int32_t>(roll) < chance) {
                phase = kEscaped;
                return;
            }
            if (fadeSprite != nullptr) {
                fadeSprite->show();
                fadeSprite->fadeTo(1.0f, kEscapeDarkFade, 0);
            }
            (void)app->playSe(kEscapeFailSe, 1.0f);
            // Raised after the roll, so it counts only for a later try: 40 becomes 50, and 95
            // stops at 100 instead of 105.
            escapeRate = escapeRate + kEscapeRaise > 100 ? 100 : escapeRate + kEscapeRaise;
            phaseTime = kEscapeWait;
            commandStep = 13;
            return;
        }
        // Back, or any result not handled above, returns to command step 1 without costing the
        // turn.
        previewActionDelay();
        commandStep = 1;
        return;
    }
    case 13:
        phaseTime -= dt;
        // Both conditions must hold. The 1.6 wait starts together with the 0.75 fade, so the
        // screen normally stays dark for about 0.85 before it lifts.
        if (fadeReached(fadeSprite) && phaseTime <= 0.0f) {
            if (fadeSprite != nullptr) {
                fadeSprite->fadeTo(0.0f, kEscapeLightFade, 0);
            }
            commandStep = 14;
        }
        return;
    case 14: {
        if (!fadeReached(fadeSprite)) {
            return;
        }
        (void)app->playSe(kEscapeMessageSe, 1.0f);
        if (!actor->isEnemy() && !isVardanBattle()) {
            (void)actor->playAni("AniBtlEscapeVoice2");
        }
        TextWindow& window = app->messageWindow;
        window.setSecondsPerTwoUnits(kEscapeTyping);
        window.setText(escapeText(989));
        window.layoutText();
        (void)window.open(0.0f);
        window.resetTyping();
        (void)window.setNoInput(true);
        commandStep = 15;
        return;
    }
    case 15:
        if (!app->checkAction(1000, 1) && !app->checkAction(1001, 1)) {
            return;
        }
        app->messageWindow.close(0.0f);
        // The command state is cleared before state 2 is entered, so no escape step or old cursor
        // carries over into the next command.
        commandStep = -1;
        commandReturnStep = -1;
        commandCursor = lastCommand = 0;
        if (actor->aiWork != nullptr) {
            actor->aiWork->decided = 1;
        }
        // The question's preview took the icon off the bar: the lost turn
        // puts it back at its wait, else the actor would never act again.
        waitLostTurn(actor, "escape");
        enterState(2);
        return;
    default:
        return;
    }
}
