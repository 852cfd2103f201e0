// The victory sequence the battle controller steps once a frame after the
// battle is won, until it answers 2: the party staged in its formation, the
// victory script, the tactical bonus, the experience and link experience
// counted, the master quartz's level-ups, shardel and items, then each
// level-up and learned craft one character at a time, every result written,
// and the endless dungeon's special item. A giant-robot battle takes the
// short path from 39 to 51; a result-event battle (flag 0x20000) runs its
// script instead of the panels. The state numbers are the sequence's own
// and some (9, 10, 11, 54, 56) are never entered.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/battle_result_link_exp.h"
#include "game/battle/link/link_exp_window.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_level_up.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/battle_time.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/battle/result/ui_btl_result_total_exp.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_text.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint32_t kResultEvent = 0x20000;
constexpr std::uint32_t kWinKeepsMusic = 0x100;
// Holds two bits, 0x10000 and 0x100, and either one suppresses the victory music. The second is
// kWinKeepsMusic, so a battle that keeps its music never has the victory piece started over it.
constexpr std::uint32_t kNoVictoryMusic = 0x10100;
constexpr std::uint32_t kCountsEveryFall = 0x40000;
constexpr std::uint32_t kVictoryUncounted = 0x8000;
constexpr std::uint32_t kKnockedOut = 0x4000;
// These two bits live in a character's resultFlags, which state 29 clears for the whole party
// before the level-up states use them.
constexpr std::uint8_t kLevelledUp = 0x1;
constexpr std::uint8_t kPresented = 0x4;
constexpr std::int32_t kSkipAction = 8;
constexpr float kPanelFade = 0.125f;
// The black sheet of a skipped group victory's time skip.
constexpr float kGroupSkipFade = 1.0f / 12.0f;
constexpr std::uint32_t kLevelUpEffect = 2041;
constexpr std::uint32_t kCraftEffect = 2040;
constexpr std::uint32_t kExpEffect = 2042;
constexpr std::uint32_t kSpecialItemEffect = 2043;
constexpr std::uint32_t kStoppedAtStaging[] = {1020, 1028, 2000, 2001, 2002};
constexpr std::int32_t kVictoryMusic = 7;
constexpr std::uint16_t kLevelUpMessageSound = 14033;
constexpr std::uint16_t kCraftSound = 35756;
constexpr std::uint16_t kSCraftSound = 35016;
constexpr std::uint16_t kTutorialSeenFlag = 956;
constexpr std::uint16_t kSpecialItemFlag = 1038;
constexpr std::uint32_t kTacticalAchievement = 23;
constexpr std::uint16_t kNoItem = 9999;
constexpr std::uint16_t kBonusItem = 15;
constexpr std::uint8_t kSCraftKind = 31;
constexpr std::uint32_t kVictoryRecord = 1;
constexpr std::uint32_t kFormationPoints = 10;

// The formation: x, z and the wide variant's z.
constexpr float kFormation[kFormationPoints][3] = {
    {1.3f, -1.5f, -2.3f},  {-1.65f, -0.8f, -1.6f}, {-0.8f, -1.6f, -2.4f}, {1.0f, -1.6f, -2.4f},
    {2.0f, -2.0f, -2.8f},  {-2.5f, -2.0f, -2.8f},  {0.0f, -2.0f, -2.8f},  {2.0f, -3.0f, -3.8f},
    {0.0f, 0.0f, -0.8f},   {0.0f, 0.0f, -0.8f}};

bool winConfirmPressed(KX3App& app) { return app.checkAction(1000, 1) || app.checkAction(1001, 1); }

void winFadeScreen(BattleProc& battle, float alpha, float time) {
    if (battle.fadeSprite != nullptr) {
        battle.fadeSprite->show();
        battle.fadeSprite->fadeTo(alpha, time, 0);
    }
}

// The sheet counts as fading until its current alpha has reached the target, so a sheet already at
// its target, or no sheet at all, lets the sequence go on at once.
bool winScreenFading(const BattleProc& battle) {
    const UIItem* sheet = battle.fadeSprite;
    return sheet != nullptr && sheet->getColorValue().current.getW() != sheet->getColorValue().target.getW();
}

void fade(UIItem* item, float alpha, float time) {
    if (item != nullptr) {
        item->fadeTo(alpha, time, 0);
    }
}

const char* winText(std::int32_t id) {
    const char* t = getSystemText(id);
    return t != nullptr ? t : "";
}

// A formation point in the world: turned by the battle's facing about its centre.
Vector3 formationPoint(const BattleProc& battle, float x, float z) {
    // With a facing of 0 the turn changes nothing: about a centre of (100, 2, 50) the first
    // formation point, x 1.3 and z -1.5, comes out at (101.3, 2, 48.5). The height is the
    // centre's, and standAt settles the character on the ground afterwards.
    const Vector3 turned = Zizuz::Math::Matrix3::rotationY(battle.battleMap.facing) * Vector3(x, 0.0f, z);
    const Zizuz::Math::Vector4& c = battle.battleMap.centre;
    return Vector3(turned.getX() + c.getX(), c.getY() + turned.getY(), turned.getZ() + c.getZ());
}

void standAt(BattleCharWork* c, const Vector3& at) {
    if (c->chara != nullptr) {
        c->chara->setPosition(at);
        c->chara->snapToGround();
    }
}

bool isLarge(const BattleCharWork* c) { return c->getRadius() > 0.6f; }

void stopScriptThreads(BattleCharWork* c) {
    if (c->chara != nullptr) {
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(CharWork::kThreadCount); ++n) {
            c->chara->stopScriptThread(n);
        }
    }
}

// The link table's amount of a battle's link experience: none without the
// table in the game data.
std::uint32_t linkAmount(bool linked) {
    (void)linked;
    return 0;
}

}  // namespace

// Called once a frame; 1 means call again and 2 means the sequence is over. Most states do one
// thing, set the next state and return, so their effects are seen a frame later. Without a battle
// or an app it ends at once.
std::int32_t BattleResultManager::clcResutWin(float dt) {
    BattleProc* battle = getBattleProc();
    KX3App* app = getApp();
    if (battle == nullptr || app == nullptr) {
        return 2;
    }
    const bool vardan = battle->isVardanBattle();
    const std::uint32_t flags = battle->battleFlags;
    const std::int32_t kind = victoryKind();
    const auto confirm = [&] { return winConfirmPressed(*app); };
    const auto call = [&](const char* name) {
        return battle->fieldMap != nullptr && battle->fieldMap->callVictoryScript(name);
    };
    const auto victoryScriptRunning = [&] {
        return battle->fieldMap != nullptr && battle->fieldMap->isVictoryScriptRunning();
    };
    const auto finishThreads = [&] {
        if (battle->fieldMap != nullptr) {
            battle->fieldMap->finishResultThreads();
        }
    };

    // ---- Preamble ----
    hideConditionTickers = 1;
    // A skipped group victory runs its script in a time skip behind the
    // black sheet.
    if (kind == kVictoryGroup && skipping != 0) {
        // The time skip must not begin before the sheet is fully black, or the hurried script
        // would be seen.
        if (winScreenFading(*battle)) {
            return 1;
        }
        if (battle->timeSkipMode == BattleProc::kTimeSkipRunning) {
            if (victoryScriptRunning()) {
                return 1;
            }
            // groupSkipRunning marks a time skip started here, so a skip begun by something else
            // is not ended by this branch.
            if (groupSkipRunning != 0) {
                battle->endTimeSkip(0);
                groupSkipRunning = 0;
            }
        } else {
            battle->requestTimeSkip(0, kGroupSkipFade);
            battle->startTimeSkip();
            groupSkipRunning = 1;
        }
    }
    // Raises skipping once and clears the screen of panels. For a group victory the time skip
    // above then starts on a later frame, when the sheet has finished fading.
    if (!skipping && !vardan && isSkippableState() && app->checkAction(kSkipAction, 1)) {
        winFadeScreen(*battle, 1.0f, kPanelFade);
        for (UIItem* item : {static_cast<UIItem*>(frameStrip), static_cast<UIItem*>(promptBar),
                             static_cast<UIItem*>(battleTime), static_cast<UIItem*>(totalExpPanel)}) {
            fade(item, 0.0f, kPanelFade);
        }
        if (levelUpPanel != nullptr) {
            levelUpPanel->state = BattleResultLevelUp::kHide;
        }
        showPrompt(false, false, kPanelFade);
        skipping = 1;
        // An open message would hold state 18 on its timer and confirm. Closed, it lets that state
        // pass straight through while skipping.
        if (app->isSystemMessageOpen(false)) {
            app->closeSystemMessage();
        }
    }
    // Every state stands still while the skip's sheet is fading in, so nothing changes visibly
    // before the screen is dark.
    if (skipping != 0 && winScreenFading(*battle)) {
        return 1;
    }
    if (confirmHintText != nullptr) {
        // A confirm the script holds back shows dimmed.
        confirmHintText->colorTo(1.0f, 1.0f, 1.0f, confirmEnabled != 0 ? 1.0f : 0.5f, 0.0f, 0);
    }

    switch (state) {
    // ---- Start and staging ----
    case 0:
        active = 1;
        for (const BattleCharWork* c : battle->chars) {
            // Waits while a character is still in task 2, unless the 0x4000 condition is set on
            // it. One without condition data counts as still acting.
            if (c->taskId == 2 && (c->magicWork == nullptr || (c->magicWork->getConditionFlags(false) & kKnockedOut) == 0)) {
                return 1;
            }
        }
        if (battle->turnCounter != nullptr) {
            battle->turnCounter->slideOut();
        }
        Zizuz::logPrintf(2, "BattleResultManager:: 開始\n");
        if (battle->view != nullptr) {
            battle->view->setMode(-1);
        }
        if ((flags & kResultEvent) == 0 && tacticalBonusPanel != nullptr) {
            // Kinds 6 to 9 are the ones that pass by staying at or below a limit, so they can be
            // judged fairly only now, when no more events can raise their progress.
            for (const std::uint32_t bonus : {7u, 8u, 6u, 9u}) {
                (void)getTacticalPoint(bonus);
            }
        }
        if (battleTime != nullptr) {
            battleTime->stopped = 1;
        }
        battle->countBattleRecord(kVictoryRecord);
        fade(backdrop, 0.0f, 0.0f);
        timer = 0.0f;
        state = 1;
        return 1;
    case 1:
        timer = 0.0f;
        state = 2;
        return 1;
    case 2:
        timer -= dt;
        if (timer > 0.0f) {
            return 1;
        }
        // These effects belong to the level-up and craft states and are released in state 34. A
        // result event goes to state 52 and never passes there, so it does not load them.
        if ((flags & kResultEvent) == 0) {
            app->getEffectMgr().loadEffectFileWidtId(kLevelUpEffect, "battle_sys/levelup.eff");
            app->getEffectMgr().loadEffectFileWidtId(kCraftEffect, "battle_sys/craftget.eff");
            app->getEffectMgr().loadEffectFileWidtId(kExpEffect, "battle_sys/btexp.eff");
        }
        levelUpIndex = 0;
        // The same value serves as fade time and as wait, so state 3 stages the party just when
        // the sheet has become opaque: 2 seconds for a black victory, a quarter second otherwise.
        timer = kind == kVictoryBlack ? 2.0f : 0.25f;
        winFadeScreen(*battle, 1.0f, timer);
        if (battle->atManager != nullptr) {
            battle->atManager->hide();
        }
        if (battle->linkPoint != nullptr) {
            battle->linkPoint->hide(0.25f);
        }
        state = (flags & kResultEvent) != 0 ? 52 : 3;
        return 1;
    case 3:
        timer -= dt;
        if (timer > 0.0f) {
            return 1;
        }
        // Moves and cures characters at a stroke, which is why it runs behind the black sheet.
        // State 4 lights the screen only afterwards.
        stage(*battle, kind);
        timer = 2.0f;
        state = 4;
        return 1;
    case 4:
        winFadeScreen(*battle, 0.0f, 0.25f);
        if (vardan) {
            (void)call("BtlWinVardan");
        } else {
            static const char* const kScripts[] = {"BtlWin", "BtlWin", "BtlWinLink", "BtlWinBurst", "BtlWinBlack",
                                                   "BtlWinGroup"};
            (void)call(kScripts[kind >= 0 && kind <= kVictoryGroup ? kind : 0]);
        }
        state = kind == kVictoryGroup ? 55 : 5;
        timer = state == 55 ? 2.0f : 1.0f;
        stepDone = 0;
        winScriptRunning = 1;
        return 1;
    case 5:
    case 55: {
        const bool wasPositive = timer >= 0.0f;
        timer -= dt;
        // True only on the frame in which the timer passes zero, so the prompt is brought up once,
        // two seconds into a group victory, and not again on each later frame.
        if (kind == kVictoryGroup && wasPositive && timer < 0.0f) {
            showPrompt(true, true, kPanelFade);
        }
        // The timer goes on running while the script holds the confirm back, but the state cannot
        // be left, neither by time nor by a press.
        if (confirmEnabled == 0) {
            return 1;
        }
        // Link, burst and group victories last as long as their script does, while the others last
        // one second. A confirm cuts either short.
        const bool scripted = kind == kVictoryLink || kind == kVictoryBurst || kind == kVictoryGroup;
        const bool leave = scripted ? (!victoryScriptRunning() || confirm()) : (timer < 0.0f || confirm());
        if (!leave) {
            return 1;
        }
        fade(frameStrip, 1.0f, kPanelFade);
        fade(promptBar, 1.0f, kPanelFade);
        if (skipping == 0) {
            if (vardan) {
                fade(skipHintText, 0.0f, 0.0f);
                showPrompt(true, false, kPanelFade);
            } else {
                showPrompt(true, true, kPanelFade);
            }
            if (battleTime != nullptr) {
                battleTime->request = BattleTime::kFadeIn;
            }
        }
        timer = 0.0f;
        if (tacticalBonusPanel != nullptr) {
            tacticalBonusPanel->state = BattleResultTacticalBonus::kClose;
        }
        fade(totalExpPanel, 0.0f, kPanelFade);
        state = vardan ? 39 : 6;
        return 1;
    }

    // ---- Tactical bonus and experience ----
    case 6: {
        if (skipping == 0 && tacticalBonusPanel != nullptr) {
            tacticalBonusPanel->state = BattleResultTacticalBonus::kOpen;
        }
        const float total = tacticalBonusPanel != nullptr ? tacticalBonusPanel->bonusTotal : 1.0f;
        Zizuz::logPrintf(2, "タクティカルボーナス %0.1f\n", static_cast<double>(total));
        // The total is cut to one decimal, not rounded, and split into whole and tenth: 1.5 gives
        // 15, shown as 1 and 5, and 1.58 gives 15 as well.
        const std::int32_t tenths = static_cast<std::int32_t>(total * 10.0f);
        if (totalExpPanel != nullptr && totalExpPanel->number != nullptr) {
            totalExpPanel->number->setText("%d.%d", tenths / 10, tenths % 10);
        }
        fade(totalExpPanel, 1.0f, kPanelFade);
        if (total >= 3.0f) {
            app->unlockTrophy(kTacticalAchievement);
        }
        state = 7;
        return 1;
    }
    case 7:
        if (skipping == 0 && !confirm()) {
            return 1;
        }
        if (tacticalBonusPanel != nullptr) {
            tacticalBonusPanel->state = BattleResultTacticalBonus::kClose;
        }
        fade(totalExpPanel, 0.0f, kPanelFade);
        if (battleTime != nullptr) {
            battleTime->request = BattleTime::kFadeOut;
        }
        state = 8;
        return 1;
    case 8:
        // Waits for the list's fade to end, so the experience panels do not open over it. A
        // missing panel counts as hidden.
        if (tacticalBonusPanel == nullptr || tacticalBonusPanel->state == BattleResultTacticalBonus::kHiddenState) {
            state = 12;
        }
        return 1;
    case 12:
        expPanel->state = BattleResultExp::kLayOut;
        fade(totalExpPanel, 1.0f, kPanelFade);
        linkExpPanel->state = 1;
        // The bonus goes into the experience rows before the master quartz list is built from the
        // same panel, so the list is made from rows that already carry it.
        expPanel->applyTacticalBonus(tacticalBonusPanel != nullptr ? tacticalBonusPanel->bonusTotal : 1.0f);
        masterQuartzExpList->build(expPanel);
        masterQuartzExpList->state = BattleResultMasterQuartzExpList::kOpen;
        state = 13;
        return 1;
    case 13:
        // Both panels must have finished opening before the counts start, so experience, link
        // experience and master quartz begin counting on the same frame.
        if (expPanel->state == BattleResultExp::kWaiting && linkExpPanel->state == 3) {
            expPanel->state = BattleResultExp::kCounting;
            linkExpPanel->state = 4;
            masterQuartzExpList->state = BattleResultMasterQuartzExpList::kApply;
            state = 14;
        }
        return 1;
    case 14:
    case 15: {
        const bool pressed = skipping != 0 || confirm();
        // One press makes the counts run out at once. Leaving state 14 also asks for a press, or
        // for skipping, on a frame when both counts are complete, so the finished figures stay
        // until the player goes on.
        if (pressed) {
            expPanel->instant = 1;
            linkExpPanel->fastForward = 1;
        }
        // While either panel announces a level the sequence rests in state 15, and it returns to
        // 14 when both are done. This can happen several times in one count.
        const bool announcing = expPanel->state == BattleResultExp::kLevelUpPause || linkExpPanel->state == 5;
        if (state == 14) {
            if (announcing) {
                state = 15;
            } else if (expPanel->state == BattleResultExp::kCounted && linkExpPanel->state == 6 && pressed) {
                state = 21;
            }
        } else if (!announcing) {
            state = 14;
        }
        return 1;
    }

    // ---- Master quartz ----
    case 21:
        state = presentMasterQuartz() ? 22 : 24;
        return 1;
    case 22:
        if (masterQuartzPanel->state == BattleResultMasterQuartz::kFinished) {
            for (const MasterQuartzLevelUpEntry& entry : masterQuartzPanel->entries) {
                for (UIBtlResult_Exp* row : expPanel->rows) {
                    for (UIBtlResult_MasterQuartzExp* q : row->quartz) {
                        // Rows whose count is still unfinished take over the level just presented,
                        // matched by item id, so that they agree with what the player was shown.
                        if (q != nullptr && q->itemId == entry.itemId && q->countDone == 0) {
                            q->level = entry.newLevel;
                        }
                    }
                }
            }
            fade(backdrop, 0.0f, kPanelFade);
            state = 23;
        } else if (confirm()) {
            masterQuartzPanel->decidePressed = 1;
        }
        return 1;
    case 23:
        fade(backdrop, 0.0f, kPanelFade);
        state = 24;
        return 1;

    // ---- Link experience ----
    case 24:
    case 49:
        countLinkExperience();
        // States 24 to 26 and 49 to 51 are the same three steps, entered from the normal and the
        // giant-robot path. The state number alone remembers which path to return to.
        state = state == 49 ? 50 : 25;
        return 1;
    case 25:
    case 50:
        if (linkExpWindow->isIdle()) {
            state = state == 50 ? 51 : 26;
        }
        return 1;
    case 26:
    case 51:
        linkExpWindow->release();
        expPanel->state = BattleResultExp::kStartFadeOut;
        linkExpPanel->state = 7;
        masterQuartzExpList->state = BattleResultMasterQuartzExpList::kClose;
        fade(totalExpPanel, 0.0f, kPanelFade);
        // The normal path goes on to write the results. The giant-robot path already did so in
        // states 44 and 45, so it goes directly to the ending.
        state = state == 51 ? 33 : 16;
        return 1;

    // ---- Writing the results ----
    case 16:
    case 44:
        if (!vardan && expPanel->state != BattleResultExp::kIdle && linkExpPanel->state != 0) {
            return 1;
        }
        // The new status is written here and no earlier. The level-up states find who rose by
        // comparing it with savedStatus, which stage copied before any experience was committed.
        for (BattleCharWork* member : battle->partyChars) {
            UIBtlResult_Exp* row = expPanel->findRow(member);
            // A member without a row gains nothing. statusChanged remembers whether anyone's
            // status or crafts changed, and state 29 stops the victory poses only in that case.
            if (row != nullptr && row->commitStatus()) {
                statusChanged = 1;
            }
            if (!vardan && learnCrafts(member, true)) {
                statusChanged = 1;
            }
        }
        state = vardan ? 45 : 27;
        return 1;
    case 27:
        shardelPanel->state = BattleResultShardel::kOpen;
        itemPanel->state = BattleResultItem::kOpen;
        state = 28;
        return 1;
    case 28:
        if (shardelPanel->state == BattleResultShardel::kShowing && (skipping != 0 || confirm())) {
            shardelPanel->state = BattleResultShardel::kClose;
            itemPanel->state = BattleResultItem::kClose;
            showPrompt(false, false, kPanelFade);
            state = 29;
        }
        return 1;
    case 29:
    case 45:
        if (!vardan) {
            if (shardelPanel->state != BattleResultShardel::kIdle || itemPanel->state != BattleResultItem::kHidden) {
                return 1;
            }
            // Raises the shardel panel's own held amounts, so it must run exactly once. The wait
            // above returns before it, and the state changes to 57 in the same call.
            grantItemsAndShardel(*battle);
        }
        levelUpIndex = 0;
        craftIndex = 0;
        (void)levelUpList.reset();
        // The list is filled in partyChars order, the order in which stage filled savedStatus. The
        // level-up states rely on the same index meaning the same member in both.
        for (BattleCharWork* member : battle->partyChars) {
            member->resultFlags = 0;
            (void)levelUpList.pushBack(member);
        }
        finishThreads();
        if (statusChanged != 0) {
            winScriptRunning = 0;
            for (BattleCharWork* c : battle->chars) {
                stopScriptThreads(c);
            }
        }
        if (skipping != 0) {
            if (statusChanged != 0 && battle->fieldMap != nullptr) {
                battle->fieldMap->setGlobalColor(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
            }
            winFadeScreen(*battle, 0.0f, 0.25f);
            fade(frameStrip, 1.0f, 0.25f);
            fade(promptBar, 1.0f, 0.25f);
            // A skip reaches only as far as the results. The screen lights up again and the
            // level-ups are shown normally, unless the player skips once more.
            skipping = 0;
            showPrompt(true, false, kPanelFade);
        }
        if (kind == kVictoryGroup) {
            showPrompt(false, false, kPanelFade);
            // A group victory goes dark again, overriding the fade-in a skip may have just begun,
            // because its closing script in state 57 starts behind the sheet.
            winFadeScreen(*battle, 1.0f, 0.1f);
        }
        stepDone = 0;
        state = 57;
        return 1;
    case 57:
        if (kind == kVictoryGroup) {
            if (winScreenFading(*battle)) {
                return 1;
            }
            // The state is stepped every frame while it waits, so stepDone makes sure that the
            // closing script is called only on the first of them.
            if (stepDone == 0) {
                stepDone = 1;
                (void)call("BtlWinGroup_END");
                if (battle->fieldMap != nullptr) {
                    battle->fieldMap->closeMessageWindows();
                }
            }
            if (victoryScriptRunning()) {
                return 1;
            }
        }
        stepDone = 0;
        state = vardan ? 46 : 17;
        return 1;

    // ---- Level-ups and new crafts ----
    case 17:
        return presentNextLevelUp(*battle);
    case 18:
        // While skipping with no message open the wait is passed over. Otherwise a confirm counts
        // only once the timer is below zero, so with 1.0 set by state 17 a press within the first
        // second does nothing.
        if (!(skipping != 0 && !app->isSystemMessageOpen(false))) {
            timer -= dt;
            if (timer >= 0.0f || !confirm()) {
                return 1;
            }
        }
        if (app->isSystemMessageOpen(false)) {
            app->closeSystemMessage();
        }
        if (levelUpChar != nullptr) {
            levelUpChar->resultFlags |= kPresented;
        }
        state = 19;
        return 1;
    case 19:
        // States 19 and 20 go round once per learned craft. When craftIndex has reached the count,
        // the next member's turn comes; a member with a level-up and no craft passes through here
        // directly.
        if (craftIndex >= learnedCrafts.count()) {
            if (levelUpChar != nullptr) {
                stopScriptThreads(levelUpChar);
            }
            if (skipping == 0) {
                showPrompt(true, true, kPanelFade);
            }
            ++levelUpIndex;
            state = 17;
            return 1;
        }
        if (!announceCraft()) {
            // A craft that cannot be shown is stepped over here. Otherwise stepCraftWindows
            // advances the index, so each craft is counted once.
            ++craftIndex;
            return 1;
        }
        // Gives the two windows a third of a second before a confirm is looked at, so the press
        // that closed the last message does not close these too.
        timer = 0.33f;
        state = 20;
        [[fallthrough]];
    case 20:
        return stepCraftWindows(dt);
    case 30:
    case 31:
        timer -= dt;
        if (timer > 0.0f) {
            return 1;
        }
        (void)craftNameWindow.setNoInput(true);
        if (!craftNameWindow.isReady() || !confirm()) {
            return 1;
        }
        craftNameWindow.close(0.0f);
        // State 31 means the character's break craft was not among its listed ones before. The
        // tutorial then runs, provided its flag is unset and its script can be called; in every
        // other case the next craft follows.
        if (state == 31 && !app->checkFlag(kTutorialSeenFlag) && battle->fieldMap != nullptr &&
            battle->fieldMap->callBattleEventScript("BattleTutorial11")) {
            state = 32;
        } else {
            state = 19;
        }
        return 1;
    case 32:
        if (battle->fieldMap == nullptr || !battle->fieldMap->isBattleEventScriptRunning()) {
            state = 19;
        }
        return 1;

    // ---- Ending ----
    case 33:
        // A black victory's music is faded out over a second, except where the battle's flag asks
        // for the music to go on.
        if ((flags & kBlackVictory) != 0 && (flags & kWinKeepsMusic) == 0) {
            (void)app->stopBgm(1.0f, 0, 0);
        }
        winFadeScreen(*battle, 1.0f, kPanelFade);
        fade(frameStrip, 0.0f, kPanelFade);
        fade(promptBar, 0.0f, kPanelFade);
        if (battleTime != nullptr) {
            battleTime->request = BattleTime::kFadeOut;
        }
        showPrompt(false, false, kPanelFade);
        timer = 0.25f;
        state = 34;
        return 1;
    case 34:
        timer -= dt;
        // Both conditions are needed: the timer gives the panels time to fade and the second test
        // makes sure the sheet is fully black before the effects are released.
        if (timer > 0.0f || winScreenFading(*battle)) {
            return 1;
        }
        for (const std::uint32_t effect : {kLevelUpEffect, kCraftEffect, kExpEffect}) {
            app->getEffectMgr().releaseEffectById(effect);
        }
        app->setWork(68, kNoItem);
        app->setWork(110, kNoItem);
        app->setWork(111, 0);
        app->setWork(112, kNoItem);
        app->setWork(113, 0);
        if (app->getWork(68) == kNoItem) {
            return 2;
        }
        winFadeScreen(*battle, 1.0f, 1.0f);
        finishThreads();
        for (BattleCharWork* c : battle->chars) {
            stopScriptThreads(c);
        }
        (void)call("BtlWinSpecialItemPreMessage");
        winScriptRunning = 0;
        state = 35;
        return 1;
    case 35:
        if (victoryScriptRunning()) {
            return 1;
        }
        winScriptRunning = 0;
        finishThreads();
        (void)call("BtlWinSpecialItem");
        app->resetFlag(kSpecialItemFlag);
        app->getEffectMgr().loadEffectFileWidtId(kSpecialItemEffect, specialItemEffect(app->getWork(68)));
        timer = 1.0f;
        state = 36;
        return 1;
    case 36:
        winFadeScreen(*battle, 0.0f, 0.0f);
        timer -= dt;
        // The script may run to its end, or be cut short by a confirm once a second has passed.
        // Either way it is finished explicitly below, before the next script is called.
        if (victoryScriptRunning() && !(timer < 0.0f && confirm())) {
            return 1;
        }
        timer = 0.0f;
        if (battle->fieldMap != nullptr) {
            battle->fieldMap->finishVictoryScript();
        }
        (void)call("BtlWinSpecialItemEndMessage");
        state = 37;
        return 1;
    case 37:
        if (!victoryScriptRunning()) {
            winFadeScreen(*battle, 1.0f, kPanelFade);
            timer = 0.25f;
            state = 38;
        }
        return 1;
    case 38:
        timer -= dt;
        if (timer > 0.0f || winScreenFading(*battle)) {
            return 1;
        }
        app->getEffectMgr().stopEffectById(kSpecialItemEffect, true);
        app->getEffectMgr().releaseEffectById(kSpecialItemEffect);
        finishThreads();
        return 2;

    // ---- The giant-robot path ----
    case 39:
        if (skipping == 0 && !confirm()) {
            return 1;
        }
        state = 40;
        return 1;
    case 40:
        expPanel->state = BattleResultExp::kLayOut;
        // Giant-robot battles award no tactical bonuses, so the experience is multiplied by a
        // plain 1.0 whatever the panel holds.
        expPanel->applyTacticalBonus(1.0f);
        state = 41;
        return 1;
    case 41:
        if (expPanel->state == BattleResultExp::kWaiting) {
            expPanel->state = BattleResultExp::kCounting;
            linkExpPanel->state = 4;
            state = 42;
        }
        return 1;
    case 42:
    case 43: {
        const bool pressed = skipping != 0 || confirm();
        if (pressed) {
            expPanel->instant = 1;
        }
        if (state == 42) {
            if (expPanel->state == BattleResultExp::kLevelUpPause) {
                state = 43;
            } else if (expPanel->state == BattleResultExp::kCounted && pressed) {
                state = 44;
            }
        } else if (expPanel->state != BattleResultExp::kLevelUpPause) {
            state = 42;
        }
        return 1;
    }
    case 46:
        return presentRobotLevelUp();
    case 47:
        timer -= dt;
        // Accepts action 1000 only, after 0.2 seconds, unlike the other confirms, which take 1001
        // as well.
        if (!(timer < 0.0f && app->checkAction(1000, 1))) {
            return 1;
        }
        (void)app->playSe(35009, 1.0f);
        if (battle->fieldMap != nullptr) {
            battle->fieldMap->m_msgWindow.close(0.0f);
        }
        if (levelUpChar != nullptr) {
            levelUpChar->resultFlags |= kPresented;
        }
        ++levelUpIndex;
        state = 46;
        return 1;
    case 48:
        // Asks for the close on each frame until the window is really gone, so the link experience
        // window does not open over it.
        if (battle->fieldMap != nullptr && battle->fieldMap->m_msgWindow.isShown()) {
            battle->fieldMap->m_msgWindow.close(0.0f);
            return 1;
        }
        state = 49;
        return 1;

    // ---- The result event ----
    case 52:
        timer -= dt;
        if (!winScreenFading(*battle)) {
            if (!battle->script.hasFunction("BattleResultEvent")) {
                // Nothing to wait for: a battle flagged for its event without one.
                Zizuz::logPrintf(1, "BattleResultManager: the battle script has no \"BattleResultEvent\"\n");
                state = 53;
            } else if (battle->runBattleScript("BattleResultEvent")) {
                state = 53;
            }
        }
        // Falls through so that a script started on this frame is looked at immediately. If it
        // could not be started yet the state is still 52, and the test below sends it back to try
        // again next frame.
        [[fallthrough]];
    case 53:
        if (state != 53) {
            return 1;
        }
        if (battle->scriptThread.isRunning() ||
            (battle->fieldMap != nullptr &&
             (battle->fieldMap->isBattleEventScriptRunning() || battle->fieldMap->isEventScriptRunning()))) {
            return 1;
        }
        return 2;
    default:
        return 1;
    }
}

// ---- Staging (state 3) ----

void BattleResultManager::stage(BattleProc& battle, std::int32_t kind) {
    KX3App* app = getApp();
    const bool vardan = battle.isVardanBattle();
    for (const std::uint32_t effect : kStoppedAtStaging) {
        app->getEffectMgr().stopEffectById(effect, false);
    }
    for (BattleCharWork* c : battle.chars) {
        c->resetHairIfTransformed();
        if (!c->isEnemy()) {
            continue;
        }
        bool cured = false;
        if (c->isIncapacitated(false) && (c->stateFlags & BattleCharWork::kLinkedProxy) == 0 && c->magicWork != nullptr) {
            c->magicWork->cureCondition(COND_DEATH, false);
            cured = true;
        }
        // An enemy is credited when it had fallen and was just cured, or, with the 0x40000 flag,
        // whether it fell or not. Linked proxies and enemies marked 0x8000 give nothing in either
        // case.
        if (((battle.battleFlags & kCountsEveryFall) != 0 || cured) &&
            (c->stateFlags & (BattleCharWork::kLinkedProxy | kVictoryUncounted)) == 0) {
            for (UIBtlResult_Exp* row : expPanel->rows) {
                if (row->character != nullptr) {
                    row->creditEnemy(c);
                }
            }
        }
        if (c->chara != nullptr) {
            const Vector3 at = c->chara->getPosition();
            // Enemies are not removed but set far off along x, out of the victory scene. Their
            // height and z stay as they were.
            c->chara->setPosition(Vector3(10000.0f, at.getY(), at.getZ()));
        }
    }
    if (battle.view != nullptr) {
        battle.view->resetLookTargets();
        battle.view->setMode(-1);
        const Zizuz::Math::Vector4& c = battle.battleMap.centre;
        battle.view->setLookAt(Vector3(c.getX(), c.getY() + 1.2f, c.getZ()), 0.0f, 0);
    }
    std::uint32_t m = 0;
    for (BattleCharWork* member : battle.partyChars) {
        stopScriptThreads(member);
        if (member->magicWork != nullptr) {
            member->magicWork->cureCondition(0xFFFFFFFFu & ~COND_DEATH, false);
            member->magicWork->cureCondition(0xFFFFFFFFu, true);
        }
        member->subHP(0);
        member->setTask(71);
        if (!vardan) {
            (void)member->playAni("AniBtlWait");
        }
        // The status as it was before the rewards, stored by position in the party. Members beyond
        // the array have no copy, and the level-up states test the index for that reason.
        if (m < kSavedStatus) {
            savedStatus[m] = member->getStatus();
        }
        ++m;
    }
    if (kind == kVictoryBlack || vardan) {
        // Behind the black screen, and the robots' own stage: nobody moves.
    } else if (kind == kVictoryGroup || kind == kVictoryLink || kind == kVictoryBurst) {
        std::uint32_t point = 0;
        // A burst places only the active members, while link and group victories place the whole
        // party, reserves included. Nobody takes the centre in these formations.
        const BattleCharList& list = kind == kVictoryBurst ? battle.activeParty : battle.partyChars;
        for (BattleCharWork* member : list) {
            if (point < kFormationPoints) {
                standAt(member, formationPoint(battle, kFormation[point][0], kFormation[point][1]));
                ++point;
            }
        }
    } else {
        BattleCharWork* w = getWinner();
        Zizuz::logPrintf(2, "最後の行動者:::: %s\n",
                         w != nullptr && w->chara != nullptr ? w->chara->getModelName() : "???");
        // The wide column is used only when the winner is large and some other active member is
        // too. A single large character keeps the normal spacing.
        bool wide = false;
        if (w != nullptr && isLarge(w)) {
            for (const BattleCharWork* other : battle.activeParty) {
                wide = wide || (other != w && isLarge(other));
            }
        }
        const Vector3 ahead =
            formationPoint(battle, 0.0f, 1.0f);  // the point one unit ahead along the battle's facing
        std::uint32_t point = 0;
        for (BattleCharWork* member : battle.activeParty) {
            // The winner stands in the centre without using up a formation point. When no winner
            // is known nobody matches, the centre stays empty and everyone takes a point in turn.
            if (member == w) {
                standAt(member, formationPoint(battle, 0.0f, 0.0f));
            } else if (point < kFormationPoints) {
                standAt(member, formationPoint(battle, kFormation[point][0], kFormation[point][wide ? 2 : 1]));
                ++point;
                (void)member->playAni("AniBtlWinWait");
            } else {
                // Members beyond the tenth point keep their place and their facing.
                continue;
            }
            member->facePoint(ahead, true);
        }
    }
    if (battle.popup != nullptr) {
        battle.popup->finish(1);
    }
    if (kind != kVictoryGroup) {
        fade(battleTime, 1.0f, kPanelFade);
    }
    fillLinkExpRows(battle);
    if ((battle.battleFlags & kNoVictoryMusic) == 0) {
        (void)app->playBgm(kVictoryMusic, 1.0f, 0.0f, 0, 0, false, kPanelFade);
    }
}

void BattleResultManager::fillLinkExpRows(BattleProc& battle) {
    UIBtlResult_LinkExp* pairRows[2] = {linkExpPanel->pairRowA, linkExpPanel->pairRowB};
    for (UIBtlResult_LinkExp* row : {linkExpPanel->pairRowA, linkExpPanel->pairRowB, linkExpPanel->allRow}) {
        row->hide();
    }
    std::uint32_t filled = 0;
    if (battle.linkMgr != nullptr) {
        for (BattleCharWork* a : battle.activeParty) {
            BattleCharWork* b = battle.linkMgr->getLinkPartner(a, false);
            // A linked couple turns up twice, once from each side, and only the side with the
            // lower id is kept: ids 3 and 7 are taken from 3 and passed over from 7. Ids from 64
            // up are left out, as in countLinkExperience.
            if (b == nullptr || a->getCharId() >= 64 || b->getCharId() >= 64 || a->getCharId() > b->getCharId()) {
                continue;
            }
            const std::int32_t level = battle.linkMgr->getLinkLevelOrOne(a->getCharId(), b->getCharId());
            const std::int32_t exp = static_cast<std::int32_t>(battle.linkMgr->getLinkExp(a->getCharId(), b->getCharId()));
            pairRows[filled == 0 ? 0 : 1]->setPair(a, b, level, exp, linkAmount(true));
            ++filled;
        }
    }
    const std::uint32_t members = battle.partyChars.count();
    // The row for all other pairs is needed only if there are any. With two members the single
    // pair is either linked and shown already or not, with three or more some pair is always left
    // over, and one member has none.
    const bool others = members == 2 ? filled != 1 : members > 1;
    if (others) {
        linkExpPanel->allRow->setPair(nullptr, nullptr, 0, 0,
                                      linkAmount(false));
    }
}

// ---- Master quartz (state 21) ----

bool BattleResultManager::presentMasterQuartz() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    masterQuartzPanel->reset();
    if (items == nullptr) {
        return false;
    }
    struct Remembered {
        std::uint16_t id;
        std::uint32_t level;
    };
    Remembered remembered[BattleResultExp::kRows * 2] = {};
    std::uint32_t count = 0;
    bool any = false;
    for (UIBtlResult_MasterQuartzExp* entry : masterQuartzExpList->panels) {
        if (entry->levelledUp == 0 || entry->otherGroup != 0) {
            continue;
        }
        any = true;
        (void)masterQuartzPanel->addEntry(entry->itemId, entry->level, static_cast<std::int32_t>(entry->expCount.current));
        if (count < std::size(remembered)) {
            remembered[count++] = {entry->itemId, items->getMasterQuartzLevel(entry->itemId)};
        } else {
            Zizuz::logPrintf(2, "ERROR: BattleResultManager::clcResutWin: MasterQuartz\n");
        }
        items->setMasterQuartzLevel(entry->itemId, entry->level, false);
    }
    // The item manager carries the new levels only during this collection. The old ones are put
    // back before the panel starts, so writing the gain for good is left to the later commit.
    for (std::uint32_t n = 0; n < count; ++n) {
        items->setMasterQuartzLevel(remembered[n].id, remembered[n].level, false);
    }
    if (!any) {
        return false;
    }
    masterQuartzPanel->start();
    fade(backdrop, 0.6f, kPanelFade);
    return true;
}

// ---- Link experience (states 24 and 49) ----

void BattleResultManager::countLinkExperience() {
    linkExpWindow->reset();
    BattleProc* battle = getBattleProc();
    BattleLinkMgr* links = battle != nullptr ? battle->linkMgr : nullptr;
    if (links == nullptr) {
        return;
    }
    const BattleCharList& party = battle->partyChars;
    for (std::uint32_t i = 0; i < party.count(); ++i) {
        // Starting at i + 1 visits each pair once and never a member with itself: four members
        // give six pairs, not sixteen.
        for (std::uint32_t j = i + 1; j < party.count(); ++j) {
            const std::uint16_t a = party[i]->getCharId();
            const std::uint16_t b = party[j]->getCharId();
            if (a == b || a >= 64 || b >= 64 || links->getRestriction(a, b) != 0) {
                continue;
            }
            // Level and experience are read before addLinkExp changes them. The level decides
            // whether the pair rose, and the window entry needs both old values to show the gain
            // from its beginning.
            const std::int32_t before = links->getLinkLevelOrOne(a, b);
            const std::uint32_t exp = links->getLinkExp(a, b);
            const bool linked = links->getLinkPartner(party[i], false) == party[j];
            const std::uint32_t amount = linked ? linkAmount(true) : linkAmount(false);
            links->addLinkExp(a, b, amount, true, true, 0);
            if (links->getLinkLevelOrOne(a, b) > before) {
                (void)linkExpWindow->addEntry(a, b, static_cast<std::uint8_t>(before), exp, amount);
            }
        }
    }
    if (KX3App* app = getApp()) {
        (void)linkExpWindow->create(&app->windowLists[0]);
    }
    if (linkExpWindow->state == LinkExpList::kIdle) {
        linkExpWindow->state = LinkExpList::kStart;
    }
}

// ---- Items and shardel (state 29) ----

void BattleResultManager::grantItemsAndShardel(BattleProc& battle) {
    for (const BattleResultItem::Entry& entry : itemPanel->entries) {
        if (entry.itemId != static_cast<std::int16_t>(kNoItem) && entry.count > 0) {
            (void)battle.addResultItems(static_cast<std::uint16_t>(entry.itemId),
                                        static_cast<std::uint32_t>(entry.count), true);
        }
    }
    ItemManager* items = getApp() != nullptr ? getApp()->getItemManager() : nullptr;
    for (std::uint32_t k = 0; k < BattleResultShardel::kKinds; ++k) {
        // The cap is applied to the sum: 99500 held and 700 gained make 100200, which is stored as
        // 99999. The panel and the item manager receive the same figure.
        shardelPanel->held[k] = std::min(shardelPanel->held[k] + shardelPanel->gained[k], BattleResultShardel::kTotalCap);
        if (items != nullptr) {
            items->setShardel(k, shardelPanel->held[k]);
        }
    }
}

// ---- Level-ups (state 17) ----

std::int32_t BattleResultManager::presentNextLevelUp(BattleProc& battle) {
    KX3App* app = getApp();
    if (levelUpPanel != nullptr) {
        levelUpPanel->state = BattleResultLevelUp::kHide;
    }
    levelUpChar = nullptr;
    for (std::uint32_t k = levelUpIndex; k < levelUpList.count(); ++k) {
        BattleCharWork* member = levelUpList[k];
        const std::uint16_t level = member->getStatus().level;
        if (k < kSavedStatus && level != savedStatus[k].level) {
            member->resultFlags |= kLevelledUp;
        }
        const bool hadCrafts = (member->resultFlags & kLearnedCrafts) != 0;
        craftIndex = 0;
        (void)learnedCrafts.reset();
        if (!battle.isVardanBattle()) {
            (void)learnCrafts(member, false);
        }
        // One who only learned crafts comes after every level-up.
        if (!hadCrafts && (member->resultFlags & kLearnedCrafts) != 0 && (member->resultFlags & kLevelledUp) == 0 &&
            (member->resultFlags & kPresented) == 0) {
            // Moves the member to the end one swap at a time, which keeps the others in order:
            // from A, B, C with B moved comes A, C, B. savedStatus is swapped alongside, or the
            // levels would be compared with another member's.
            for (std::uint32_t n = k; n + 1 < levelUpList.count(); ++n) {
                std::swap(levelUpList[n], levelUpList[n + 1]);
                if (n + 1 < kSavedStatus) {
                    std::swap(savedStatus[n], savedStatus[n + 1]);
                }
            }
            member->resultFlags |= kPresented;
            // The member who slid into place k has not been looked at yet, so the index stays and
            // the unchanged state 17 resumes there next frame.
            levelUpIndex = k;
            return 1;
        }
        if (skipping != 0) {
            // While skipping, a level-up alone is no longer worth a stop. Members who also learned
            // crafts still go on to the craft windows.
            member->resultFlags &= ~kLevelledUp;
        }
        if ((member->resultFlags & (kLevelledUp | kLearnedCrafts)) == 0) {
            continue;
        }
        levelUpChar = member;
        levelUpIndex = k;
        const KX3App::CharacterStatus& before = savedStatus[k < kSavedStatus ? k : 0];
        const bool showSkip = skipping == 0 && isSkippableState();
        // Where no animation is to be seen, after a black victory or while skipping, the level-up
        // becomes a system message. With only crafts to tell, the message is left out and state 19
        // follows directly.
        if ((battle.battleFlags & kBlackVictory) != 0 || skipping != 0) {
            if ((member->resultFlags & kLevelledUp) == 0) {
                showPrompt(true, false, kPanelFade);
                state = 19;
            } else {
                (void)app->playSe(kLevelUpMessageSound, 1.0f);
                BoundedText<128> message;
                message.appendf(winText(1039), member->getDisplayName(), before.level, level);
                (void)app->showSystemMessage(message.c_str(), 3, false);
                timer = skipping != 0 ? 0.5f : 1.0f;
                showPrompt(true, showSkip, kPanelFade);
                state = 18;
            }
        } else {
            if (battle.isReserveMember(member)) {
                // A reserve member may have been left out of the formation, so it is brought to
                // the centre before its animation plays there.
                standAt(member, formationPoint(battle, 0.0f, 0.0f));
            }
            app->getEffectMgr().stopEffectById(kLevelUpEffect, false);
            app->getEffectMgr().stopEffectById(kCraftEffect, false);
            stopScriptThreads(member);
            (void)member->playAni("AniBtlLevelUp");
            timer = 1.0f;
            showPrompt(true, showSkip, kPanelFade);
            state = 18;
        }
        if (levelUpPanel != nullptr) {
            levelUpPanel->showStatus(member->getStatus(), before);
            levelUpPanel->state = BattleResultLevelUp::kShow;
        }
        return 1;
    }
    state = 33;
    return 1;
}

// ---- Learned crafts (states 19, 20) ----

bool BattleResultManager::announceCraft() {
    KX3App* app = getApp();
    const std::uint16_t id = learnedCrafts[craftIndex];
    const MagicRow* row = app->getTables().magic != nullptr ? app->getTables().magic->find(id, 0, 0xFFFF) : nullptr;
    if (row == nullptr) {
        Zizuz::logPrintf(1, "BattleResultManager: learned craft %u has no magic row; not shown\n",
                         static_cast<unsigned>(id));
        return false;
    }
    if (levelUpPanel != nullptr) {
        levelUpPanel->state = BattleResultLevelUp::kHide;
    }
    showPrompt(true, false, kPanelFade);
    (void)app->playSe(kCraftSound, 1.0f);
    BoundedText<256> name;
    name.appendf(winText(985), levelUpChar != nullptr ? levelUpChar->getDisplayName() : "-",
                 row->action.category == kSCraftKind ? 26 : 28, row->action.name.c_str());
    openCraftWindow(craftNameWindow, name.c_str(), 442.8f);
    openCraftWindow(craftInfoWindow, row->action.help.c_str(), 594.0f);
    // Kept for stepCraftWindows, which decides frames later, after the confirm, whether this craft
    // also becomes the break craft.
    m_craftKind = row->action.category;
    return true;
}

void BattleResultManager::openCraftWindow(TextWindow& window, const char* shown, float y) {
    KX3App* app = getApp();
    (void)window.create(&app->windowLists[0]);
    window.setText(shown);
    // The size is worked out from the text set just before, and centring and the frame depend on
    // that size, so these calls must keep their order, with the opening last.
    window.calcSize();
    window.m_position[1] = y;
    window.centerOnScreen(true, false);
    window.m_flags &= ~0x40u;
    window.buildFrame();
    (void)window.open(0.1f);
}

std::int32_t BattleResultManager::stepCraftWindows(float dt) {
    KX3App* app = getApp();
    if (timer > 0.0f) {
        timer -= dt;
        return 1;
    }
    (void)craftNameWindow.setNoInput(true);
    if (!craftNameWindow.isReady() || !winConfirmPressed(*app)) {
        return 1;
    }
    craftNameWindow.close(0.0f);
    craftInfoWindow.close(0.0f);
    // The id is read before the index moves on, because the rest of the function still speaks of
    // the craft just confirmed.
    const std::uint16_t id = learnedCrafts[craftIndex];
    ++craftIndex;
    // An ordinary craft is finished at this point. Only category 31 goes on to be set as the
    // character's break craft and to open a second window.
    if (m_craftKind != kSCraftKind || levelUpChar == nullptr) {
        state = 19;
        return 1;
    }
    // Must be tested before sBreakCraftId is overwritten below, since it asks about the old
    // choice: whether the character already had a listed break craft. That answer selects state 30
    // or state 31 with its tutorial.
    const bool listed = std::find(levelUpChar->sCraftIds.begin(), levelUpChar->sCraftIds.end(),
                                  levelUpChar->sBreakCraftId) != levelUpChar->sCraftIds.end();
    (void)app->playSe(kSCraftSound, 1.0f);
    levelUpChar->sBreakCraftId = id;
    const MagicRow* row = app->getTables().magic != nullptr ? app->getTables().magic->find(id, 0, 0xFFFF) : nullptr;
    BoundedText<256> set;
    set.appendf(winText(986), 26, row != nullptr ? row->action.name.c_str() : "-");
    // Reuses the name window closed a moment ago, with the text about the new break craft.
    // craftInfoWindow stays closed, so states 30 and 31 have only this one to wait for.
    openCraftWindow(craftNameWindow, set.c_str(), 442.8f);
    timer = 0.25f;
    state = listed ? 30 : 31;
    return 1;
}

// ---- Giant-robot level-ups (state 46) ----

std::int32_t BattleResultManager::presentRobotLevelUp() {
    BattleProc* battle = getBattleProc();
    KX3App* app = getApp();
    if (levelUpPanel != nullptr) {
        levelUpPanel->state = BattleResultLevelUp::kHide;
    }
    levelUpChar = nullptr;
    for (std::uint32_t k = levelUpIndex; k < levelUpList.count(); ++k) {
        BattleCharWork* member = levelUpList[k];
        const std::uint16_t level = member->getStatus().level;
        (void)learnedCrafts.reset();
        // Members without a saved status cannot be compared and are passed over, like those whose
        // level did not change.
        if (k >= kSavedStatus || level == savedStatus[k].level) {
            continue;
        }
        member->resultFlags |= kLevelledUp;
        levelUpChar = member;
        levelUpIndex = k;
        timer = 0.2f;
        stopScriptThreads(member);
        (void)member->playAni("AniBtlLevelUpVoice");
        const char* name = app->getCharacterName(member->getCharId(), 1);
        BoundedText<128> message;
        message.appendf(winText(1039), name != nullptr ? name : "---", savedStatus[k].level, level);
        if (battle != nullptr && battle->fieldMap != nullptr) {
            MsgWindow& window = battle->fieldMap->m_msgWindow;
            (void)window.create(&app->windowLists[0]);
            (void)window.open(0.2f);
            window.setText(message.c_str());
            window.calcSize();
            window.centerOnScreen(true, true);
            (void)window.setNoInput(true);
        }
        showPrompt(true, false, kPanelFade);
        state = 47;
        return 1;
    }
    state = 48;
    return 1;
}

// Ids 319 to 322 and 338 have their own crystals, 323 to 328 share one, and everything else gets
// the accessory file: 325 gives crystal_s, 329 gives crystal_acce. The result is never null.
const char* BattleResultManager::specialItemEffect(std::int32_t item) {
    switch (item) {
    case 319:
    case 338: return "infinity/crystal_w.eff";
    case 320: return "infinity/crystal_g.eff";
    case 321: return "infinity/crystal_r.eff";
    case 322: return "infinity/crystal_b.eff";
    default: return item >= 323 && item <= 328 ? "infinity/crystal_s.eff" : "infinity/crystal_acce.eff";
    }
}
