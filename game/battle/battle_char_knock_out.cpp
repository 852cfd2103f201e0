// A fighter falling and leaving the field: the knock-out's statistics (the
// battle records, kill counters, tactical bonuses, enemy notes, missions and
// the achievement), its links, the dead state and condition, the follow-up
// knock-outs of what it summoned, then the dead task or, during an action,
// the mark the action task finishes.
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_drops.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"

namespace {

// Tested in the second condition word, the one getCond2Flags returns; a party member with this bit
// set falls without a party-down record.
constexpr std::uint32_t kPossessed2 = 0x20000;
constexpr std::uint32_t kNoPartyRecord = 0x4000000;
constexpr std::uint32_t kHoldsOthers = 0x2000;
constexpr std::uint32_t kMissionState = 0x80000;
constexpr std::uint16_t kPartyDownFlag = 1033;
constexpr std::uint16_t kLinkBreakSe = 35782;
constexpr std::uint32_t kAnalysingQuartzEffect = 339;
// Compared with the condition byte of an AlgoRow in enterDeadTask, where the row's param1 names
// the fighter whose fall it waits for.
constexpr std::uint8_t kRowOnKnockOut = 'A';
constexpr std::uint32_t kKillAchievement = 24;
constexpr std::uint32_t kKillsForAchievement = 7;
// The battle records of a fallen party member and a defeated enemy.
constexpr std::uint32_t kPartyDownRecord = 2;
constexpr std::uint32_t kEnemyDownRecord = 5;
// Tactical-bonus kinds and mission-event kinds the knock-out counts.
constexpr std::uint32_t kBonusDefeat = 0;
constexpr std::uint32_t kBonusDefeatB = 1;
constexpr std::uint32_t kBonusFinish = 4;
constexpr std::uint32_t kBonusCraftFinish = 11;
constexpr std::uint32_t kBonusAnalysed = 17;
constexpr std::uint32_t kEventCraft = 0;
constexpr std::uint32_t kEventSCraft = 2;
constexpr std::uint32_t kEventDungeonDefeat = 7;
constexpr std::uint32_t kEventLinkedPair = 11;
constexpr std::uint32_t kDungeonMissionCondition = 26;
// The members whose presence feeds mission counters 17, 18 and 19.
constexpr struct {
    std::uint16_t charId;
    std::uint32_t counter;
} kMemberCounters[] = {{29, 17}, {0, 18}, {44, 19}};

// The alias wins over the character's own id. With neither, the result is 0xFFFF, which fails the
// "below 64" test in knockOut, so a fighter without a character adds no party record.
std::uint16_t shownId(const BattleCharWork& c) {
    return c.aliasCharId != BattleCharWork::kNoCharacter ? c.aliasCharId
                                                         : (c.chara != nullptr ? c.chara->getId() : 0xFFFF);
}

// Gives an empty string in place of null, because the result goes straight into a %s of the log.
const char* nameOf(const BattleCharWork& c) {
    const char* name = c.chara != nullptr ? c.chara->getName() : nullptr;
    return name != nullptr ? name : "";
}

// Looks through the killer's quartz slots 2 to 8 and stops at the first whose item row carries the
// effect. An item without a table row is passed over, and without the item table the answer is no.
bool quartzAnalyses(const BattleCharWork& killer) {
    const KX3App* app = getApp();
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    if (items == nullptr) {
        return false;
    }
    for (std::uint32_t slot = 2; slot <= 8; ++slot) {
        const ItemData* row = items->find(killer.getQuartzItem(slot));
        if (row != nullptr && row->action.hasEffect(kAnalysingQuartzEffect)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The order matters: the statistics come first, while COND_DEATH is still unset, then the links
// and drops, then the dead state, the summoned fighters and last the task change. A null killer is
// allowed and means a fall that nobody is credited with.
void BattleCharWork::knockOut(BattleCharWork* killer) {
    // A fighter already in the dead task has been through all of this, so a repeated call ends
    // here before it counts or drops anything again.
    if (taskId == kTaskDead) {
        return;
    }
    Zizuz::logPrintf(2, "┌ 戦闘不能 (%d: %s) ---------------\n", static_cast<int>(getCharId()), nameOf(*this));
    KX3App* app = getApp();
    // Read up front, before the death condition is added below; a fighter without magic work
    // counts as having no such conditions.
    const std::uint32_t cond2 = magicWork != nullptr ? magicWork->getCond2Flags() : 0u;
    if (!isEnemy()) {
        if (shownId(*this) < 64 && (cond2 & kPossessed2) == 0 && battle != nullptr &&
            (battle->battleFlags & kNoPartyRecord) == 0 && (workFlags & kNoDefeatRecord) == 0) {
            battle->countBattleRecord(kPartyDownRecord);
        }
    } else if (magicWork != nullptr && (magicWork->getConditionFlags(false) & COND_DEATH) == 0 &&
               (stateFlags & kLinkedProxy) == 0 && battle != nullptr) {
        // The COND_DEATH test above must see the state before this fall. A fighter knocked out
        // during its action stays outside the dead task for a while, and a second call then finds
        // COND_DEATH set and does not count the enemy twice.
        countDefeat(killer);
    }
    // The links: an enemy leaves its link, a party member's is broken.
    if (battle != nullptr && battle->linkMgr != nullptr && battle->linkMgr->getLinkPartner(this, true) != nullptr) {
        // The two sides part differently: an enemy is taken out with removeFromLink, while a party
        // member goes through breakLinkVisual, and the sound plays when that call returns true.
        if (isEnemy()) {
            (void)battle->linkMgr->removeFromLink(this, true);
        } else if (battle->linkMgr->breakLinkVisual(this, false) && app != nullptr) {
            (void)app->playSe(kLinkBreakSe, 1.0f);
        }
    }
    // What the fall leaves for the result screen: its shardel and its item.
    if (battle != nullptr && battle->resultManager != nullptr) {
        generateShardel(battle->resultManager->shardelPanel, killer, this, true);
        addGetItem(battle->resultManager->itemPanel, killer, this, false);
    }
    stateFlags |= kKnockedOut;
    // Enemies leave this flag alone; it tells the rest of the game that a party member has fallen,
    // and nothing in the knock-out clears it again.
    if (!isEnemy() && app != nullptr) {
        app->setFlag(kPartyDownFlag);
    }
    CharacterStatus effective;
    // Both amounts are read once, before either subtraction, so the fighter loses exactly the
    // effective HP and CP it had when it fell.
    getBattleStatus(effective);
    subHP(effective.hp);
    subCP(effective.cp);
    workFlags &= ~kSBreakRequested;
    if (magicWork != nullptr) {
        // Set even when null, which replaces the name of any earlier killer with "nobody".
        magicWork->defeatedBy = killer;
        (void)magicWork->addCondition(COND_DEATH, false, static_cast<std::int32_t>(conditionDefaultTurns(COND_DEATH, false)),
                                      0, 100);
    }
    // Registered before the summoned fighters are visited. The isEntering test in that loop then
    // skips a fighter already on its way down, so two that would reach each other do not call back
    // and forth.
    if (battle != nullptr && !battle->isEntering(this)) {
        battle->registerEntering(this);
    }
    // Follow-up knock-outs: what this fighter summoned falls with it.
    if (battle != nullptr && aiWork != nullptr) {
        // The masks of the summon rows are merged into one set, so a single search finds all
        // groups. Rows with masks 0x1 and 0x4 give 0x5; a row whose extraByte is 0 adds nothing,
        // and its summons stay.
        std::uint32_t groups = 0;
        for (const SummonEntry* entry : aiWork->summonRows) {
            if (entry != nullptr && entry->extraByte != 0) {
                groups |= entry->mask;
            }
        }
        if (groups != 0) {
            // A list local to this call, since the nested knockOut may collect summons of its own
            // while this loop is still running.
            BattleCharList summoned;
            battle->collectSummonable(this, groups, summoned);
            for (BattleCharWork* c : summoned) {
                if (c != this && !battle->isEntering(c)) {
                    c->stateFlags |= kKnockedOut;
                    // With no killer, countDefeat stops after the battle record and the result
                    // manager: a summoned enemy falling this way brings no kill count, tactical
                    // bonus or mission event.
                    c->knockOut(nullptr);
                }
            }
        }
    }
    // Entering the dead task drops the current action and stops the scripts, which must not happen
    // beneath an action task still using them. The mark is left instead, and taskId stays as it is
    // until that task acts on it.
    if (taskId == kTaskAction || taskId == kTaskActionB) {
        workFlags |= kKnockOutAfterAction;
    } else {
        enterDeadTask();
    }
    Zizuz::logPrintf(2, "└----------------------------------\n");
}

// Counts in widening stages: the record for any counted enemy, the kill counters for any killer,
// and the rest for a killer of the party. Needs a battle; knockOut has checked that before
// calling.
void BattleCharWork::countDefeat(BattleCharWork* killer) {
    KX3App* app = getApp();
    if (battle->resultManager != nullptr) {
        battle->resultManager->onEnemyDefeated(this);
    }
    battle->countBattleRecord(kEnemyDownRecord);
    // A fall without a killer still has its record and its place in the results, noted above, but
    // nobody to credit.
    if (killer == nullptr) {
        return;
    }
    if (killer->magicWork != nullptr) {
        // All counters of the killer go up together, and before the side check, so an enemy that
        // defeats another enemy is counted too.
        for (std::uint32_t& kills : killer->magicWork->killCounts) {
            ++kills;
        }
    }
    if (killer->isEnemy()) {
        return;
    }
    BattleResultManager* result = battle->resultManager;
    // The kind of action the killer is carrying out at this moment, so the count has to happen
    // before that action is reset. Without magic work it is 0, which matches none of the
    // categories tested below.
    const std::uint8_t category = killer->magicWork != nullptr ? killer->magicWork->action.category : 0;
    if (result != nullptr) {
        result->tacticalBonusPanel->countEvent(kBonusDefeat, false);
        result->tacticalBonusPanel->countEvent(kBonusDefeatB, false);
        if (category == 2) {
            (void)result->getTacticalPoint(kBonusCraftFinish);
        }
        result->tacticalBonusPanel->countEvent(kBonusFinish, false);
        // The order of the tests matters: setFullInfo changes the monster notes, so it is reached
        // only when the killer's quartz allows it. The bonus follows when that call returns true.
        if (quartzAnalyses(*killer) && battle->monsInfo != nullptr &&
            battle->monsInfo->setFullInfo(getCharData().name.c_str())) {
            result->tacticalBonusPanel->countEvent(kBonusAnalysed, true);
        }
    }
    const std::uint16_t killerId = killer->getCharId();
    // Categories 30 and 31 count as one event and 20 and 21 as another; a defeat by an action of
    // any other category sends neither.
    if (category == 30 || category == 31) {
        battle->missionTracker.countEvent(kEventCraft, killerId, MissionTracker::kNone);
    } else if (category == 20 || category == 21) {
        battle->missionTracker.countEvent(kEventSCraft, killerId, MissionTracker::kNone);
    }
    // False also when there is no app, which is why the next condition tests app again while the
    // dungeon branch need not.
    const bool dungeon = app != nullptr && app->isInfinityActive();
    if ((stateFlags & kMissionState) != 0 && !dungeon && app != nullptr) {
        // Each listed member found in the battle adds one to its own counter, whoever struck the
        // blow. With characters 29 and 44 present, counters 17 and 19 each rise by 1 and 18 stays.
        for (const auto& member : kMemberCounters) {
            if (battle->findMemberByCharId(member.charId) != nullptr) {
                app->getMissionTracker().addCondValue(member.counter, 1);
            }
        }
    }
    if (dungeon) {
        battle->missionTracker.countEvent(kEventDungeonDefeat, killerId, MissionTracker::kNone);
        if ((stateFlags & kMissionState) != 0) {
            battle->missionTracker.checkMissionCondition(kDungeonMissionCondition, killerId, 0xFFFF);
        }
        if (battle->linkMgr != nullptr) {
            for (BattleCharWork* c : battle->partyChars) {
                BattleCharWork* partner = battle->linkMgr->getLinkPartner(c, false);
                // Each pair once: from its member listed first.
                if (partner != nullptr && battle->partyChars.contains(partner) &&
                    battle->partyChars.indexOf(c) < battle->partyChars.indexOf(partner) &&
                    (stateFlags & kMissionState) != 0) {
                    // With a pair at places 0 and 2, the visit to place 0 counts it (0 < 2) and
                    // the visit to place 2 does not (2 < 0 fails). The event carries both ids, the
                    // earlier member's first.
                    battle->missionTracker.countEvent(kEventLinkedPair, c->getCharId(), partner->getCharId());
                }
            }
        }
    }
    // The counter already includes this defeat, as it was raised near the top. At 7 the test
    // fails; the eighth kill is the first to pass, and later ones ask for the unlock again.
    if (killer->magicWork != nullptr && killer->magicWork->killCounts[0] > kKillsForAchievement && app != nullptr) {
        app->unlockTrophy(kKillAchievement);
    }
}

// Ends what the fighter was doing in order: scripts, task, action, AI, conditions' look and
// effects, then whatever in the battle depended on it. Each part is skipped when the fighter lacks
// it.
void BattleCharWork::enterDeadTask() {
    if (chara != nullptr) {
        for (std::uint32_t thread = 0; thread < CharWork::kThreadCount; ++thread) {
            chara->stopScriptThread(static_cast<std::int32_t>(thread));
        }
    }
    setTask(kTaskDead);
    if (magicWork != nullptr) {
        magicWork->dropAction();
    }
    if (aiWork != nullptr) {
        aiWork->resetCurrentAction();
        aiWork->state = BattleAiWork::kStateDown;
        aiWork->clearActFlag();
    }
    if (magicWork != nullptr) {
        // Runs while the flag still tells that this fighter holds others; without the release they
        // would stay held by someone who has fallen.
        if ((stateFlags & kHoldsOthers) != 0) {
            magicWork->releaseHeldChars();
        }
        magicWork->clearConditionLook();
    }
    if (chara != nullptr) {
        chara->stopAllEffects();
    }
    if (battle == nullptr) {
        return;
    }
    // A running brave order ends with the fighter who gave it; another fighter's order goes on.
    if (battle->isVardanBattle() && battle->braveOrder != nullptr && battle->braveOrder->isActive() &&
        battle->braveOrder->orderCharId(false) == getCharId()) {
        battle->braveOrder->end();
    }
    // Whoever waits for this fighter's fall takes its row as the next chance.
    const std::uint16_t id = getCharId();
    for (BattleCharWork* c : battle->chars) {
        if (c == nullptr || c->aiWork == nullptr) {
            continue;
        }
        for (const AlgoRow* row : c->aiWork->algoRows) {
            // The search does not stop at a match, so when several rows wait for the same id the
            // last one in algoRows wins. pendingAction points at the row itself, and a previous
            // pending action is replaced.
            if (row != nullptr && row->condition == kRowOnKnockOut && row->param1 == id) {
                c->pendingAction = row;
            }
        }
    }
}

// The bits go to the entry getOwnerEntry returns, not to a field read here directly. Without a
// battle the call does nothing.
void BattleCharWork::setOwnerFlags(std::uint32_t bits) {
    if (battle != nullptr) {
        getOwnerEntry()->ownerFlags |= bits;
    }
}

void BattleCharWork::clearOwnerFlags(std::uint32_t bits) {
    if (battle != nullptr) {
        // Takes away just the given bits: 0x6 with bits 0x2 leaves 0x4.
        getOwnerEntry()->ownerFlags &= ~bits;
    }
}

// Both tests must hold: the name begins with lower-case "chr", and the radius is at most 0.5. The
// radius includes roomWidening, so the answer can change with it; 0.5 passes and 0.51 does not.
bool BattleCharWork::isSmallCharModel() const {
    const char* name = getCharData().name.c_str();
    return name != nullptr && std::strncmp(name, "chr", 3) == 0 && getRadius() <= 0.5f;
}
