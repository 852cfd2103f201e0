// Mini-game 13's turn flow: the player's turn, the partner's, the result
// action, the result screen with the score lines, the best score and the
// partner's clear flag, and the offer to play again, each state on the main
// stack of the work block.
#include "framework/core/text_helpers.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/app/kx3_app.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/table_text_format.h"
#include "game/script/kx3_script.h"
#include "game/tables/text_tables.h"

namespace Mg13 {
namespace {

using Stack = StateStack<Work>;

// The work slot stateRetryMenu reads once its script hook has ended: 2 there means another round,
// and other values lead to kEnd.
constexpr std::int32_t kRetryWork = 246;
// The mission condition that stateResult sets to 1 when the total reaches rank 7 or better.
constexpr std::uint32_t kRankMission = 43;

void logState(std::int32_t level, const char* name) { frameworkLog(level, "%s", name); }

KX3App* app() { return getApp(); }

// Falls back to an empty string when the app, the table or the entry is missing, so callers can
// hand the result straight to appendf or a score line without a null check.
const char* text(std::int32_t id) {
    KX3App* a = app();
    const TextTable* texts = a != nullptr ? a->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

void setScriptVar(Work& w, std::uint32_t index, std::int32_t value) {
    if (w.script.script != nullptr) {
        w.script.script->setVar(index, value);
    }
}

// A function the script lacks is only logged. The calling state still goes on to poll hookDone,
// which asks whether the script is running and not whether this hook was found.
void startHook(Work& w, const char* name) {
    if (!w.script.startFunction(name)) {
        frameworkLog(1, "Mg13: the script has no \"%s\"; the step goes on\n", name);
    }
}

bool hookDone(const Work& w) { return !w.script.isRunning(); }

// A hook started on the first frame; the next state once it has finished.
void hookState(Work& w, Stack& stack, const char* trace, const char* hook, std::int32_t next) {
    if (stack.firstFrame()) {
        logState(2, trace);
        startHook(w, hook);
        return;
    }
    if (hookDone(w)) {
        stack.go(next);
    }
}

// Ends with pop and not go, so it names no successor: the state beneath it on the stack carries
// on. Without an app there is no fade to wait for, and it pops on its second frame.
void stateFadeIn(Work&, Stack& stack, float) {
    KX3App* a = app();
    if (stack.firstFrame()) {
        logState(0, "MG13: stateFadeIn\n");
        if (a != nullptr) {
            a->fadeIn(0, 0, 0.5f, 1.0f);
        }
        return;
    }
    if (a == nullptr || !a->isFadeState(0, 2)) {
        stack.pop();
    }
}

// stateRetryMenu pushes this over the state it has just chosen, so the fade runs to its end before
// the next round's setup or the end state gets control.
void stateFadeOut(Work&, Stack& stack, float) {
    KX3App* a = app();
    if (stack.firstFrame()) {
        logState(0, "MG13: stateFadeOut\n");
        if (a != nullptr) {
            a->fadeOut(0, 0, 0.5f, 1.0f);
        }
        return;
    }
    if (a == nullptr || !a->isFadeState(0, 1)) {
        stack.pop();
    }
}

void stateSetup(Work& w, Stack& stack, float) {
    if (stack.firstFrame()) {
        logState(2, "Mg13: stateSetup\n");
    }
    // There is no return on the first frame, so setup takes a single frame. A replay comes in here
    // too, and both words start again from 0.
    w.playerResult = 0;
    w.partnerResult = 0;
    stack.go(kPlayerStart);
}

void statePlayerStart(Work& w, Stack& stack, float) {
    hookState(w, stack, "Mg13: statePlayerStart\n", "Mg13_PlayerStart", kPlayerInput1);
}

// The dial for a side; its word, then the ring or (after a miss) straight
// to the after-input-2 state.
void dialState(Work& w, Stack& stack, bool partner, const char* trace, std::int32_t ring, std::int32_t after) {
    if (stack.firstFrame()) {
        logState(2, trace);
        w.roulette.startDial(partner);
        w.keyHelp.showPrompt(0);
        return;
    }
    if (!w.roulette.finished()) {
        return;
    }
    w.keyHelp.hidePrompt();
    std::uint32_t& word = partner ? w.partnerResult : w.playerResult;
    // Assigned and not ORed, which drops whatever the word held before. ringState later adds its
    // own bits to this value, so the dial has to run before the ring.
    word = w.roulette.result;
    // After a miss ringState does not run for this side, so the word reaches scoring with the
    // dial's bits alone.
    stack.go((word & kResultMiss) != 0 ? after : ring);
}

// Reached after a dial without a miss. The ring's bits are ORed into the side's word, because the
// direction bits from the dial are still needed for the script, the points and the result lines.
void ringState(Work& w, Stack& stack, bool partner, const char* trace, std::int32_t next) {
    if (stack.firstFrame()) {
        logState(2, trace);
        w.ring.startRing();
        w.keyHelp.showPrompt(1);
        return;
    }
    if (!w.ring.finished()) {
        return;
    }
    (partner ? w.partnerResult : w.playerResult) |= w.ring.result;
    w.keyHelp.index = 0;
    w.keyHelp.hidePrompt();
    stack.go(next);
}

void afterInput2(Work& w, Stack& stack, const char* trace, const char* hook, std::uint32_t word, std::int32_t next) {
    // hookState tests the same first frame again just below, so variable 0 holds the word before
    // the hook starts and can read it.
    if (stack.firstFrame()) {
        setScriptVar(w, 0, static_cast<std::int32_t>(word));
    }
    hookState(w, stack, trace, hook, next);
}

// The player's turn runs dial, hook, ring, hook. A hit goes through statePlayerInput1After to the
// ring, and a miss jumps to statePlayerInput2After, which both paths share.
void statePlayerInput1(Work& w, Stack& stack, float) {
    dialState(w, stack, false, "Mg13: statePlayerInput1\n", kPlayerInput1After, kPlayerInput2After);
}
void statePlayerInput1After(Work& w, Stack& stack, float) {
    hookState(w, stack, "Mg13: statePlayerInput1After\n", "Mg13_PlayerAfterInput1", kPlayerInput2);
}
void statePlayerInput2(Work& w, Stack& stack, float) {
    ringState(w, stack, false, "Mg13: statePlayerInput2\n", kPlayerInput2After);
}
void statePlayerInput2After(Work& w, Stack& stack, float) {
    afterInput2(w, stack, "Mg13: statePlayerInput2After\n", "Mg13_PlayerAfterInput2", w.playerResult, kPartnerStart);
}
// From here the partner's turn takes the same path as the player's, with the partner argument true
// so that the results land in partnerResult. It leads to the result action.
void statePartnerStart(Work& w, Stack& stack, float) {
    hookState(w, stack, "Mg13: statePartnerStart\n", "Mg13_PartnerStart", kPartnerInput1);
}
void statePartnerInput1(Work& w, Stack& stack, float) {
    dialState(w, stack, true, "Mg13: statePartnerInput1\n", kPartnerInput1After, kPartnerInput2After);
}
void statePartnerInput1After(Work& w, Stack& stack, float) {
    hookState(w, stack, "Mg13: statePartnerInput1After\n", "Mg13_PartnerAfterInput1", kPartnerInput2);
}
void statePartnerInput2(Work& w, Stack& stack, float) {
    ringState(w, stack, true, "Mg13: statePartnerInput2\n", kPartnerInput2After);
}
void statePartnerInput2After(Work& w, Stack& stack, float) {
    afterInput2(w, stack, "Mg13: statePartnerInput2After\n", "Mg13_PartnerAfterInput2", w.partnerResult,
                kResultAction);
}

// Without a table a word is worth 0 points, so the flow still reaches the result screen.
std::uint32_t pointsOf(const Work& w, std::uint32_t word) { return w.table != nullptr ? w.table->pointsOf(word) : 0; }

// The sum for the result screen. stateResultAction works out the same sum itself because it also
// needs the partner's points on their own.
std::int32_t totalOf(const Work& w) {
    return static_cast<std::int32_t>(pointsOf(w, w.playerResult) + pointsOf(w, w.partnerResult));
}

void stateResultAction(Work& w, Stack& stack, float) {
    if (stack.firstFrame()) {
        logState(2, "Mg13: stateResultAction\n");
        const std::uint32_t partnerPoints = pointsOf(w, w.partnerResult);
        const std::int32_t total = static_cast<std::int32_t>(pointsOf(w, w.playerResult) + partnerPoints);
        // The script's result action takes its input from three variables, which must be set
        // before Mg13_Result starts: 0 the merged result word, 1 the partner's points, 2 the rank
        // of the total.
        setScriptVar(w, 0, static_cast<std::int32_t>(combinedResult(w.playerResult, w.partnerResult)));
        setScriptVar(w, 1, static_cast<std::int32_t>(partnerPoints));
        setScriptVar(w, 2, rankOfTotal(w.game->resultScreen, total));
        startHook(w, "Mg13_Result");
        return;
    }
    // Testing for one exact frame count places the pair once, after the hook has started, and not
    // again on each frame of the action.
    if (stack.frames() == 2 && w.pairPose != nullptr) {
        // The two pose side by side at the stage while the script acts.
        w.pairPose->selectPair(w.player, w.partner);
        const Zizuz::Math::Vector3 at(kPairPoseAt[0] + w.stageShift[0], kPairPoseAt[1] + w.stageShift[1],
                                      kPairPoseAt[2] + w.stageShift[2]);
        w.pairPose->placeCharacters(BtlWinLink::kExplicitLayout, at, kPairPoseFacing);
    }
    if (hookDone(w)) {
        stack.go(kResult);
    }
}

// A side's direction and strength lines, labelled from the text table.
void addSideLines(MinigameResult& screen, const Work& w, std::uint32_t word, std::int32_t sideName) {
    // The miss bit is tested first and so wins over a direction bit in the same word. Text 647
    // stands when the word has none of the three bits.
    std::int32_t directionText = 647;
    if ((word & kResultMiss) != 0) {
        directionText = 650;
    } else if ((word & kResultLeft) != 0) {
        directionText = 648;
    } else if ((word & kResultRight) != 0) {
        directionText = 649;
    }
    BoundedText<256> label;
    // The direction text is itself the format string and receives the side's name as its argument.
    // The strength text below is used as it is.
    label.appendf(text(directionText), text(sideName));
    const auto points = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    (void)screen.addLabelScoreLine(2, label.c_str(),
                                   points(w.table != nullptr ? w.table->directionPoints(word) : 0));
    // Same pattern as the direction: a miss comes first, then near, best and top in that order,
    // and 654 remains for a word without any of them.
    std::int32_t strengthText = 654;
    if ((word & kResultMiss) != 0) {
        strengthText = 655;
    } else if ((word & kRingNear) != 0) {
        strengthText = 651;
    } else if ((word & kRingBest) != 0) {
        strengthText = 652;
    } else if ((word & kRingTop) != 0) {
        strengthText = 653;
    }
    (void)screen.addLabelScoreLine(2, text(strengthText),
                                   points(w.table != nullptr ? w.table->strengthPoints(word) : 0));
}

void stateResult(Work& w, Stack& stack, float) {
    MinigameResult* screen = w.game->resultScreen;
    KX3App* a = app();
    if (stack.firstFrame()) {
        logState(2, "Mg13: stateResult\n");
        // Without a result screen nothing is shown or stored, but the state does not hang: the
        // next frame passes the wait below, handles the clear flag and moves on.
        if (screen == nullptr) {
            return;
        }
        // The screen object is used again for each round, so the last round's lines have to go
        // before new ones are added. The lines are all in place before open.
        screen->clearLines();
        screen->resetValueColumns();
        screen->stage = 0;
        addSideLines(*screen, w, w.playerResult, 1429);
        (void)screen->addSeparator(98);
        addSideLines(*screen, w, w.partnerResult, 1430);
        const std::int32_t total = totalOf(w);
        if (rankOfTotal(screen, total) >= 7 && a != nullptr) {
            a->getMissionTracker().setCondValue(kRankMission, 1);
        }
        (void)screen->addSeparator(99);
        (void)screen->addScoreLine(MinigameResult::kTotalLine, 10, total);
        screen->placeContainer(100.0f);
        // The best score is read before this round's total is stored, so the screen shows the mark
        // to beat. With a best of 50 and a total of 70 it shows 50 and stores 70; an equal total
        // stores nothing.
        const std::uint32_t best = MiniGame13::storedBest();
        screen->bestScore = static_cast<std::int32_t>(best);
        if (static_cast<std::uint32_t>(total) > best) {
            MiniGame13::storeBest(static_cast<std::uint32_t>(total));
        }
        screen->open();
        return;
    }
    // Holds the flow while the screen is in any state other than idle or finished.
    if (screen != nullptr && screen->state != MinigameResult::kIdle && screen->state != MinigameResult::kFinished) {
        return;
    }
    // The partner's clear flag follows the player's direction alone.
    if ((w.playerResult & kResultMiss) == 0 && w.table != nullptr && a != nullptr) {
        const DataTable::CharaParam* row = w.table->findChara(w.partnerId);
        // A clearFlag of 0 means the row has no flag to set, and a flag already set is left alone.
        if (row != nullptr && row->clearFlag != 0 && !a->checkFlag(static_cast<std::uint16_t>(row->clearFlag))) {
            a->setFlag(static_cast<std::uint16_t>(row->clearFlag));
        }
    }
    stack.go(kRetryMenu);
}

void stateRetryMenu(Work& w, Stack& stack, float) {
    if (stack.firstFrame()) {
        logState(2, "Mg13: stateRetryMenu\n");
        startHook(w, "Mg13_RetryMenu");
        return;
    }
    if (!hookDone(w)) {
        return;
    }
    // The result screen stays open behind the retry hook and is closed once the choice has been
    // made.
    w.game->closeResult();
    KX3App* a = app();
    if (a != nullptr) {
        a->setWork(32, 0);
    }
    if (a != nullptr && a->getWork(kRetryWork) == 2) {
        stack.restart(kSetup);
    } else {
        stack.go(kEnd);
    }
    // Pushed last, so the fade lies on top of the chosen state. Pushed before go or restart, it
    // would be the state those calls act on.
    stack.push(kFadeOutState);
}

// Makes no transition, so the flow rests here once the player declines another round.
void stateEnd(Work&, Stack& stack, float) {
    if (stack.firstFrame()) {
        logState(2, "Mg13: stateEnd\n");
    }
}

// Indexed by the state numbers passed to go, push and restart, so the order must match those
// constants. A function added or moved here needs the same change there.
const Stack::StateFunction kMainTable[kMainStates] = {
    stateFadeIn,          stateFadeOut,           stateSetup,        statePlayerStart,       statePlayerInput1,
    statePlayerInput1After, statePlayerInput2,    statePlayerInput2After, statePartnerStart, statePartnerInput1,
    statePartnerInput1After, statePartnerInput2, statePartnerInput2After, stateResultAction, stateResult,
    stateRetryMenu,       stateEnd};

}  // namespace

Work::Work() : main(this, kMainTable, kMainStates) {}

// Returns 0 when the screen or its table is missing, which is below the rank 7 that the mission
// condition asks for.
std::int32_t rankOfTotal(const MinigameResult* screen, std::int32_t total) {
    return screen != nullptr && screen->table != nullptr
               ? screen->table->rankForScore(MiniGame13::kGameId, 0, total)
               : 0;
}

std::uint32_t combinedResult(std::uint32_t player, std::uint32_t partner) {
    std::uint32_t combined = player | partner;
    // The merged word counts as a miss only if both sides missed. With a miss for the player and
    // kResultLeft for the partner, the OR holds both bits, the AND lacks the miss, and kResultLeft
    // is left.
    if ((player & partner & kResultMiss) == 0) {
        combined &= ~kResultMiss;
    }
    return combined;
}

}  // namespace Mg13
