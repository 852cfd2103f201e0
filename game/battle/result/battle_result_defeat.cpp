// The three other ends of a battle, one frame a call: the defeat (its
// message, the game-over menu with the retry, the weakened retry, a give-up
// and the title; the retry restarts the battle from its first wave), the
// escape (its sound and voice) and the end a script orders.
#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/ui_btl_mini_status_meter.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/windows/list_menu.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_frame.h"

namespace {

// The flags below are bits of battleFlags, read by stepDefeat. kKeepMusic counts only together
// with kNoGameOverScreen: with the game-over screen the defeat music is started instead, and
// endActions stops the music on the way out whatever this bit says.
constexpr std::uint32_t kKeepMusic = 0x100;
constexpr std::uint32_t kNoWeakenedRetry = 0x800;
constexpr std::uint32_t kNoGameOverScreen = 0x1000;
constexpr std::uint32_t kGiveUpEntry = 0x2000;
constexpr std::uint32_t kAskBeforeWeakening = 0x4000;
constexpr std::uint32_t kFlaggedDefeat = 0x8000;
constexpr std::uint16_t kWeakeningAccepted = 1035;
constexpr std::int32_t kDefeatMusic = 6;
constexpr std::int32_t kEscapeSound = 35713;
constexpr std::int32_t kRetryRecord = 4;
constexpr std::int32_t kEscapeRecord = 3;
constexpr std::int8_t kWeakeningStep = 2;
constexpr std::int8_t kMostWeakening = 18;
constexpr float kDarkFade = 1.5f;
constexpr float kEndFade = 0.75f;
constexpr float kScriptEndWait = 1.0f;

// Each value is stored in a menu entry and comes back from getChoiceResult in state 6. The yes/no
// question answers through the same call with its own 0 and 1, so stepDone has to tell which
// dialog is being read.
enum DefeatChoice : std::int64_t { kRetry = 0, kWeakenedRetry = 1, kGiveUp = 2, kTitle = 3 };

KX3App* app() { return getApp(); }

bool confirmPressed(KX3App& a) { return a.checkAction(1000, 1) || a.checkAction(1001, 1); }

void fadeScreen(BattleProc& battle, float alpha, float time) {
    if (battle.fadeSprite != nullptr) {
        battle.fadeSprite->show();
        battle.fadeSprite->fadeTo(alpha, time, 0);
    }
}

// A fade has ended once the current alpha equals its target. With no sprite there is nothing to
// wait for, and returning true keeps the timed states from waiting forever.
bool screenFaded(const BattleProc& battle) {
    const UIItem* sheet = battle.fadeSprite;
    return sheet == nullptr || sheet->getColorValue().current.getW() == sheet->getColorValue().target.getW();
}

// A missing sprite counts as opaque, which lets state 1 of the defeat pass its 0.5 threshold.
float screenAlpha(const BattleProc& battle) {
    return battle.fadeSprite != nullptr ? battle.fadeSprite->getColorValue().current.getW() : 1.0f;
}

// The battle's HUD out of the way of an ending.
void hideBattleHud(BattleProc& battle) {
    if (battle.atManager != nullptr) {
        battle.atManager->hide();
    }
    if (battle.linkPoint != nullptr) {
        battle.linkPoint->hide(0.25f);
    }
    if (battle.popup != nullptr) {
        battle.popup->finish(1);
    }
    if (battle.turnCounter != nullptr) {
        battle.turnCounter->slideOut();
    }
}

// The result goes straight into text buffers, so a missing text is replaced here and the callers
// need no null check.
const char* text(std::int32_t id) {
    const char* t = getSystemText(id);
    return t != nullptr ? t : "";
}

}  // namespace

// ---- Defeat ----

std::int32_t BattleResultManager::stepDefeat(float dt) {
    // Returns 1 while the defeat is still running; 3, 13 or 16 ends it. Between calls, state holds
    // the step, timer the seconds left of a wait, and stepDone the phase of the menu answer in
    // state 6.
    BattleProc* battle = getBattleProc();
    KX3App* a = app();
    // Without the battle or the app no step can run, so the end is reported at once, with the same
    // choice between 16 and 3 that state 10 makes.
    if (battle == nullptr || a == nullptr) {
        return (battle != nullptr && (battle->battleFlags & kFlaggedDefeat) != 0) ? 16 : 3;
    }
    const std::uint32_t flags = battle->battleFlags;
    // The shared way out of the menu. The timer gets the same 1.5 s as the fade to black, and
    // states 7, 8 and 10 count it down before they act, so nothing changes while the picture is
    // still visible.
    const auto endActions = [&] {
        fadeScreen(*battle, 1.0f, kDarkFade);
        timer = kDarkFade;
        (void)a->stopBgm(1.0f, 0, 0);
        if (gameOverEffect != nullptr) {
            a->getEffectMgr().stopEffectsOfData(gameOverEffect, false);
        }
        a->closeSystemDialog(false);
    };
    switch (state) {
    case 0:
        hideBattleHud(*battle);
        if (promptBar != nullptr) {
            promptBar->fadeTo(0.0f, 0.0f, 0);
        }
        stepDone = 0;
        // Without the game-over screen the message and the menu are skipped: the fade leads
        // straight to state 10, and no retry can be chosen.
        if ((flags & kNoGameOverScreen) != 0) {
            if ((flags & kKeepMusic) == 0) {
                (void)a->stopBgm(1.0f, 0, 0);
            }
            fadeScreen(*battle, 1.0f, kDarkFade);
            timer = kDarkFade;
            state = 10;
        } else {
            (void)a->playBgm(kDefeatMusic, 1.0f, 0.0f, 0, 0, false, 0.125f);
            fadeScreen(*battle, 0.5f, 1.75f);
            state = 1;
        }
        return 1;
    case 1:
        // The fade set in state 0 stops at 0.5, so the message waits until the screen is fully
        // dimmed.
        if (screenAlpha(*battle) >= 0.5f) {
            timer = 0.0f;
            state = 2;
        }
        return 1;
    case 2: {
        // A Vardan battle takes 1014 even when resultCode is 6; otherwise 6 picks 1007 and every
        // other code 1006.
        const std::int32_t id = battle->isVardanBattle() ? 1014 : resultCode == 6 ? 1007 : 1006;
        // The message as the window holds it: 63 bytes, never inside a
        // character.
        BoundedText<64> message(text(id));
        (void)messageWindow.create(&a->windowLists[0]);
        (void)messageWindow.open(0.2f);
        (void)messageWindow.setNoInput(false);
        messageWindow.setSpeakerName("");
        messageWindow.setText(message.c_str());
        // The order counts: the size comes from the text set above, and centring needs that size.
        messageWindow.calcSize();
        messageWindow.buildFrame();
        messageWindow.centerOnScreen(true, true);
        state = 3;
        return 1;
    }
    case 3:
        // Presses are ignored while the window opens, so a button hit during those 0.2 s cannot
        // close the message unread.
        if ((messageWindow.m_flags & Window::kOpening) != 0) {
            return 1;
        }
        if (confirmPressed(*a)) {
            if (messageWindow.isShown()) {
                messageWindow.close(0.2f);
            }
            state = 4;
        }
        return 1;
    case 4:
        if ((messageWindow.m_flags & Window::kClosing) == 0) {
            state = 5;
        }
        return 1;
    case 5: {
        // Four slots are enough because the two give-up texts exclude each other: the longest list
        // is retry, weakened retry, one give-up and title. A further entry needs a larger array,
        // as add relies on this limit.
        BoundedText<128> labels[4];
        ListMenuEntry entries[4];
        std::uint32_t count = 0;
        const auto add = [&](std::int32_t textId, std::int64_t value) {
            labels[count].append(text(textId));
            entries[count].text = const_cast<char*>(labels[count].c_str());
            entries[count].value = value;
            ++count;
        };
        add(1009, kRetry);
        const std::int32_t difficulty = a->getDifficulty();
        // Offered on difficulties 0, 1 and 2 only; a 3 or a negative value leaves the entry out.
        if ((flags & kNoWeakenedRetry) == 0 && difficulty >= 0 && difficulty <= 2) {
            add(1010, kWeakenedRetry);
        }
        // Both texts carry kGiveUp and lead to state 10; 1011 wins if both bits are set. The code
        // returned there depends on kFlaggedDefeat alone, not on the text shown.
        if ((flags & kGiveUpEntry) != 0) {
            add(1011, kGiveUp);
        } else if ((flags & kFlaggedDefeat) != 0) {
            add(1012, kGiveUp);
        }
        add(1013, kTitle);
        a->showChoices(nullptr, false, entries, count, false, nullptr, -1, 675);
        if (gameOverEffect != nullptr) {
            (void)a->getEffectMgr().playEffect2D(nullptr, 960.0f, 540.0f, 0.0f, 1.0f, gameOverEffect, 16, 0);
        }
        stepDone = 0;
        state = 6;
        return 1;
    }
    case 6: {
        const std::int32_t answer = a->getChoiceResult(false);
        // In this state stepDone 0 waits for the menu, 1 waits for the yes/no question, and 2
        // means the weakened retry is settled. A yes sets 2 and runs on into the last block in the
        // same frame; a no goes back to state 5, which builds the menu again.
        if (stepDone == 1) {
            if (answer == 1) {
                a->closeSystemDialog(false);
                stepDone = 2;
            } else if (answer == 0) {
                a->closeSystemDialog(false);
                state = 5;
                return 1;
            } else {
                return 1;
            }
        } else if (stepDone == 0) {
            if (answer < 0) {
                return 1;
            }
            switch (answer) {
            case kWeakenedRetry:
                // The question is asked only while kWeakeningAccepted is unset; afterwards the
                // choice takes effect directly.
                if ((flags & kAskBeforeWeakening) != 0 && !a->checkFlag(kWeakeningAccepted)) {
                    a->closeSystemDialog(false);
                    a->showYesNo(text(1015), false, 3, false, nullptr, nullptr, 600);
                    stepDone = 1;
                    return 1;
                }
                stepDone = 2;
                break;
            case kGiveUp:
                endActions();
                state = 10;
                return 1;
            case kTitle:
                if (battle->fieldMap != nullptr) {
                    battle->fieldMap->setMapBgm(1);
                }
                endActions();
                state = 8;
                return 1;
            // The plain retry, 0, arrives here, as would any value without a case of its own. It
            // restarts the battle with difficultyStep unchanged.
            default:
                endActions();
                state = 7;
                return 1;
            }
        }
        if (stepDone == 2) {
            // The sum is taken in 32 bits and cut at 18 before it goes back into a byte: 4 becomes
            // 6, while 17 gives 19 and is stored as 18.
            const std::int32_t raised = std::min<std::int32_t>(battle->difficultyStep + kWeakeningStep, kMostWeakening);
            battle->difficultyStep = static_cast<std::uint8_t>(raised);
            a->setFlag(kWeakeningAccepted);
            endActions();
            stepDone = 0;
            state = 7;
        }
        return 1;
    }
    case 7:
        timer -= dt;
        // The return value stays 1 because the battle goes on. restartBattle puts state back to 0,
        // so a later defeat begins again at the first step.
        if (timer < 0.0f && screenFaded(*battle)) {
            restartBattle();
        }
        return 1;
    case 8:
        timer -= dt;
        return timer < 0.0f && screenFaded(*battle) ? 13 : 1;
    case 10:
        timer -= dt;
        if (timer < 0.0f && screenFaded(*battle)) {
            return (flags & kFlaggedDefeat) != 0 ? 16 : 3;
        }
        return 1;
    default:
        return 1;
    }
}

// Called from state 7, when the screen is black. The order counts: the party's status is restored
// before the meters are filled from it, and retryPending is set before nextBattle. Without a
// battle nothing is touched; without the app only the parts that need it are left out.
void BattleResultManager::restartBattle() {
    BattleProc* battle = getBattleProc();
    KX3App* a = app();
    if (battle == nullptr) {
        return;
    }
    // The controller back at its start sequence.
    battle->enterState(1);
    battle->phaseStep = 0;
    state = 0;
    timer = 0.0f;
    stepDone = 0;
    if (a != nullptr) {
        a->getEffectMgr().stopAllEffects(false);
    }
    for (BattleCharWork* c : battle->chars) {
        if (battle->linkMgr != nullptr) {
            (void)battle->linkMgr->removeFromLink(c, false);
        }
        if (c->chara != nullptr) {
            c->chara->stopAllEffects();
        }
        if (c->magicWork != nullptr) {
            // The mask has all 32 bits set, so no condition is left out; the two calls cover both
            // values of the second argument.
            c->magicWork->cureCondition(0xFFFFFFFFu, false);
            c->magicWork->cureCondition(0xFFFFFFFFu, true);
        }
        c->stateFlags &= ~0x8000u;
        if (c->aiWork != nullptr) {
            c->aiWork->resetCurrentAction();
        }
        c->setTask(BattleCharWork::kNoTask);
        (void)c->playAni("AniBtlInit");
    }
    // The party's status as the game data keeps it: the fight is played again.
    if (a != nullptr && !battle->isVardanBattle()) {
        for (BattleCharWork* c : battle->partyChars) {
            const std::uint16_t id = c->getCharId();
            // Only ids 0 to 63 are looked up in the game data; a fighter with a higher id keeps
            // the status he has.
            if (id < 64) {
                KX3App::CharacterStatus saved;
                a->copyCharacterStatus(&saved, id);
                c->setStatus(&saved, true);
            }
        }
    }
    battle->restoreStatusWindows();
    // Every small meter at its fighter's restored values at once, its HP
    // marks cleared.
    if (BattleMiniStatusMeter* meters = battle->miniMeters) {
        for (BattleCharWork* c : battle->chars) {
            BattleMiniStatusMeter::Meter* meter = meters->findMeter(c);
            if (meter == nullptr) {
                continue;
            }
            const BattleCharWork::CharacterStatus& s = c->getStatus();
            // The row order has to match the gauge numbers, 0 for HP, 1 for EP and 2 for CP,
            // because the same index serves the meter's arrays and the set's gauges.
            const std::int64_t values[3][2] = {{s.hp, s.maxHp}, {s.ep, s.maxEp}, {s.cp, s.maxCp}};
            const UIBtlMiniStatusMeter* set = meters->findSet(c);
            for (std::int32_t gauge = 0; gauge < 3; ++gauge) {
                meter->value[gauge] = static_cast<std::int32_t>(values[gauge][0]);
                meter->maximum[gauge] = static_cast<std::int32_t>(values[gauge][1]);
                // The gauge takes unsigned values, so a negative one is raised to 0 first; -5
                // would otherwise turn into 4294967291. A fighter without a set still gets the
                // numbers in his meter.
                if (UiBtlStatusMeter* shown = set != nullptr ? set->gauge(gauge) : nullptr) {
                    (void)shown->setValue(static_cast<std::uint32_t>(std::max<std::int64_t>(values[gauge][0], 0)),
                                          static_cast<std::uint32_t>(std::max<std::int64_t>(values[gauge][1], 0)),
                                          true, 0.0f);
                    (void)shown->update(0.0f);
                }
            }
            BattleMiniStatusMeter::clearHpMark(meter, 2);
        }
    }
    if (expPanel != nullptr) {
        for (UIBtlResult_Exp* row : expPanel->rows) {
            // The character is read before clearRow so that the row can be set up for the same
            // fighter again. Rows without one are only cleared.
            BattleCharWork* c = row->character;
            row->clearRow();
            if (c != nullptr) {
                row->setRow(c);
            }
        }
    }
    if (shardelPanel != nullptr) {
        shardelPanel->resetCounts();
    }
    if (itemPanel != nullptr) {
        itemPanel->clear();
    }
    if (tacticalBonusPanel != nullptr) {
        tacticalBonusPanel->reset();
    }
    if (masterQuartzPanel != nullptr) {
        masterQuartzPanel->reset();
    }
    // State 2 of the defeat picks its message by this code, so the old one must not linger into
    // the replayed battle.
    resultCode = 1;
    turnCount = 0;
    // Lifts the black that endActions laid over the screen.
    fadeScreen(*battle, 0.0f, 1.0f);
    if (a != nullptr) {
        a->fadeIn(2, 0, 1.0f, 1.0f);
        a->clearLocalFlags();
    }
    battle->countBattleRecord(kRetryRecord);
    battle->retryPending = 1;
    battle->nextBattle(true);
}

// ---- Escape ----

std::int32_t BattleResultManager::stepEscape(float dt) {
    BattleProc* battle = getBattleProc();
    KX3App* a = app();
    if (battle == nullptr || a == nullptr) {
        return 4;
    }
    // Looked up again on each call, so every step has to cope with null: without a runner there is
    // no voice and no wait for one.
    BattleCharWork* runner = battle->atManager != nullptr ? battle->atManager->currentActor : nullptr;
    switch (state) {
    case 0:
        (void)a->playSe(static_cast<std::uint16_t>(kEscapeSound), 1.0f);
        fadeScreen(*battle, 1.0f, kEndFade);
        if (battle->turnCounter != nullptr) {
            battle->turnCounter->slideOut();
        }
        // The voice follows the sound after 0.125 s. State 2 then lasts at least another 0.5 s,
        // and longer while the runner's voice state is not 0.
        timer = 0.125f;
        state = 1;
        return 1;
    case 1:
        timer -= dt;
        if (timer < 0.0f) {
            if (runner != nullptr && !runner->isEnemy() && !battle->isVardanBattle()) {
                (void)runner->playAni("AniBtlEscapeVoice1");
            }
            timer = 0.5f;
            state = 2;
        }
        return 1;
    case 2:
        timer -= dt;
        if (timer < 0.0f &&
            (runner == nullptr || runner->chara == nullptr || a->getCharacterVoiceState(runner->chara->getId(), false) == 0)) {
            state = 3;
        }
        return 1;
    default:
        // State 3 lands here one call later. Clearing state and timer lets the next escape start
        // from its first step, and the record is counted once; the early return for a missing
        // battle or app counts nothing.
        state = 0;
        timer = 0.0f;
        battle->countBattleRecord(kEscapeRecord);
        return 4;
    }
}

// ---- A script's end ----

std::int32_t BattleResultManager::stepScriptEnd(float dt) {
    BattleProc* battle = getBattleProc();
    switch (state) {
    case 0:
        if (battle != nullptr) {
            fadeScreen(*battle, 1.0f, kEndFade);
        }
        // The wait of 1 s outlasts the 0.75 s fade, which leaves about 0.25 s of black before the
        // result is handed on.
        timer = kScriptEndWait;
        state = 1;
        return 1;
    case 1:
        timer -= dt;
        if (timer < 0.0f) {
            state = 2;
        }
        return 1;
    default:
        state = 0;
        timer = 0.0f;
        // The code is passed on unchanged. This step never sets it, so the wanted end must already
        // be in resultCode when the step runs out.
        return resultCode;
    }
}
