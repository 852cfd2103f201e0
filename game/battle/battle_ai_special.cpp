// An enemy's moves out of the ordinary choice: leaving the battle at low
// HP, an interrupt craft between turns, an S-break out of turn, the next
// move its AI script names, and handing its place to one it summoned.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

using namespace BattleAiRules;

// Decides and starts moves that bypass the normal choice of an action. checkRetreat,
// tryInterruptCraft and trySBreak walk algoRows for rows of their own kind. The two craft methods
// load a candidate into the fighter's magicWork, let tryRow judge it, and start it as a reaction
// of the fighter on itself. runAlgoScript just returns an id for the caller to act on.
// replaceWithSummoned exchanges two fighters, moving stats, place, turn order and meter from one
// to the other.
constexpr std::uint32_t kNoLeaving = 0x10000000u;
constexpr std::uint32_t kNoLeaving2 = 0x20000u;
constexpr std::uint32_t kNoSBreak = 0x900057D2u;
constexpr std::uint32_t kNoSBreak2 = 0x23010u;
constexpr std::uint32_t kShakenStatChanges = 0x1F8000u;
constexpr std::uint8_t kInterruptTask = 73;
constexpr std::uint8_t kSBreakTask = 16;
constexpr std::uint32_t kReactionState = 6;

bool supportsSBreakKind(std::uint8_t kind) {
    return kind == 11 || kind == 13 || kind == 15 || kind == 17 || kind == 20 || kind == 31;
}

// The removals and cures of a craft that shakes off the fighter's state.
void shakeOff(BattleMagic& work) {
    // Called with both values of the flag, as one call handles one kind of stat change; the two
    // cures below likewise differ in their flag.
    work.removeStatChanges(kShakenStatChanges, true);
    work.removeStatChanges(kShakenStatChanges, false);
    work.cureCondition(0x7FFF, false);
    work.cureCondition(0x44024 | 0x10000 | 0x10, true);
}

// A summoned enemy taking its summoner's place takes its notes too: what
// the party knows of the summoner is known of it, and it shows the
// summoner's name while the summoner shows none.
void inheritNotes(BattleProc& battle, BattleCharWork& summoner, BattleCharWork& summoned) {
    KX3App* app = getApp();
    // The battle's own book comes first, then the application's. With neither, just the display
    // names change.
    MonsDataInfoManager* book =
        battle.monsInfo != nullptr ? battle.monsInfo : app != nullptr ? app->getMonsDataInfoManager() : nullptr;
    if (book != nullptr) {
        if (const MonsInfo* known = book->getInfo(summoner.statusRow.name.c_str())) {
            // Works on a copy, so the summoner's own record stays as it is. The name is replaced
            // before setInfo, which files the knowledge under the summoned enemy.
            MonsInfo record = *known;
            std::memset(record.name, 0, sizeof record.name);
            // strncpy adds no terminator when the name fills the given length; the last byte,
            // zeroed above and left out of the count, provides it.
            std::strncpy(record.name, summoned.statusRow.name.c_str(), sizeof record.name - 1);
            book->setInfo(&record);
        }
    }
    if (summoned.chara != nullptr) {
        summoned.chara->setDisplayName(summoner.statusRow.name.c_str());
    }
    if (summoner.chara != nullptr) {
        summoner.chara->setDisplayName("");
    }
}

}  // namespace

// retreatState carries the decision between calls: 0 not rolled yet, 1 stays for good, 2 will
// leave once HP is low enough, 1000 or more the id of the leaving action. That id must therefore
// be at least 1000 for later calls to keep answering true.
bool BattleAiWork::checkRetreat() {
    BattleCharWork* c = owner;
    BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (c == nullptr || c->magicWork == nullptr || (battle != nullptr && battle->isVardanBattle()) ||
        (battle != nullptr && battle->leftChars.contains(c))) {
        return false;
    }
    if (retreatState >= 1000) {
        return true;
    }
    if (retreatState == 1) {
        return false;
    }
    // These conditions block leaving just while they last: the method returns before the roll, so
    // retreatState is unchanged.
    if ((c->magicWork->getConditionFlags(false) & kNoLeaving) != 0 ||
        (c->magicWork->getCond2Flags() & kNoLeaving2) != 0 || !c->magicWork->possessedChars.empty()) {
        return false;
    }
    const std::int64_t hp = c->getStatus().hp;
    const std::int64_t maxHp = c->getStatus().maxHp;
    const BattleMiniStatusMeter::Meter* meter =
        battle != nullptr && battle->miniMeters != nullptr ? battle->miniMeters->findMeter(c) : nullptr;
    for (const AlgoRow* row : algoRows) {
        if (findAction(row->actionId) == nullptr || (row->condition != 100 && row->condition != 101)) {
            continue;
        }
        if (retreatState == 0) {
            // The first usable row of condition 100 makes the roll, whatever the HP is. Rows of
            // condition 101 are passed over until then and need no roll afterwards.
            if (row->condition != 100) {
                continue;
            }
            // A rate of 30 gives 2 for rolls 0 to 29 and 1 for 30 to 99. The roll is made once per
            // fighter, not once per turn.
            retreatState = randomUint() % 100 < row->rate ? 2 : 1;
            if (retreatState == 1) {
                return false;
            }
        }
        std::int64_t p = row->param1;
        if (p == 0 && meter != nullptr) {
            // A row without a percentage of its own takes the first of the meter's two values that
            // is not negative. If both are negative p stays 0, and the test below needs HP of 0 or
            // less.
            p = meter->retreatValues[0] >= 0 ? meter->retreatValues[0] : meter->retreatValues[1] >= 0 ? meter->retreatValues[1] : 0;
        }
        // In 64 bits: a large percentage of a large maximum stays exact.
        if (hp <= maxHp * p / 100) {
            // Used for the log alone; rounding up shows 249 of 999 as 25 %.
            const int now = maxHp > 0 ? static_cast<int>(std::ceil(static_cast<double>(hp) * 100.0 / static_cast<double>(maxHp))) : 0;
            frameworkLog(2, "%d(%s):HPが%d％以下になったので戦線を離脱。(現在%d％)\n", static_cast<int>(c->getCharId()), aiFighterName(c),
                         static_cast<int>(p), now);
            retreatState = row->actionId;
            return true;
        }
    }
    return false;
}

// Tries the rows of category 30 and starts the first usable one as a reaction. Returns true if a
// craft was started.
bool BattleAiWork::tryInterruptCraft() {
    BattleCharWork* c = owner;
    BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (c == nullptr || c->magicWork == nullptr || battle == nullptr || battle->isVardanBattle() || algoRows.count() < 2) {
        return false;
    }
    BattleMagic& work = *c->magicWork;
    const BattleActionRow* keptAction = current;
    // A copy by value, because setTableData overwrites work.action during each trial.
    const MagicData keptData = work.action;
    BattleCharWork* keptTarget = work.currentTarget;
    const Zizuz::Math::Vector3 keptPoint = work.targetPoint;
    BattleCharList keptTargets;
    (void)keptTargets.copyFrom(work.targets);
    const std::uint32_t keptState = state;
    // Undoes a trial: the action, state, target, point and target list go back to what they were.
    const auto putBack = [&]() {
        current = keptAction;
        state = keptState;
        work.setTableData(keptData, false);
        work.currentTarget = keptTarget;
        work.setTargetPoint(keptPoint);
        (void)work.targets.copyFrom(keptTargets);
    };
    for (AlgoRow* row : algoRows) {
        const BattleActionRow* action = findAction(row->actionId);
        if (action == nullptr || !checkAlgoUse(row, true) || action->data.category != 30) {
            continue;
        }
        work.setTableData(action->data, true);
        const bool used = tryRow(row, false, true);
        // Runs after a successful trial too, so the interrupted action keeps its own data; the
        // craft is handed on by its id alone.
        putBack();
        if (!used) {
            continue;
        }
        // Counts down from 254 to 0; 0 and 255 are left as they are, so the counter cannot wrap
        // around.
        if (row->usesLeft >= 1 && row->usesLeft <= 254) {
            --row->usesLeft;
        }
        const char* ani = action->aniName.c_str();
        // Two crafts are known by their animation name, compared without regard to case. The first
        // also cancels and resets the current action, the second just shakes off the state. Both
        // take effect here, before the reaction is started.
        if (_stricmp(ani, "AniBtlTensionMax") == 0) {
            cancelAction();
            shakeOff(work);
            resetCurrentAction();
        } else if (_stricmp(ani, "AniBtlBluff") == 0) {
            shakeOff(work);
        }
        clearActFlag();
        frameworkLog(2, "★割り込みでクラフト [%s][%d]\n", aiFighterName(c), static_cast<int>(action->data.id));
        c->startReaction(c, action->data.id, kReactionState, kInterruptTask);
        return true;
    }
    work.setTableData(keptData, false);
    return false;
}

// Starts an S-break for a fighter that carries condition 0x40 of the second list and is not
// blocked by another condition or an S-craft reservation. Rows are tried in order, and a failed
// test moves on to the next.
bool BattleAiWork::trySBreak() {
    BattleCharWork* c = owner;
    BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (c == nullptr || c->magicWork == nullptr || battle == nullptr) {
        return false;
    }
    BattleMagic& work = *c->magicWork;
    const ConditionSlot* ready = work.findConditionSlot(kSBreakReady2, true, false);
    if ((c->workFlags & kSCraftReserved) != 0 || ready == nullptr || (work.getConditionFlags(false) & kNoSBreak) != 0 ||
        (work.getCond2Flags() & kNoSBreak2) != 0 || c->hasKind16Condition()) {
        return false;
    }
    const std::int64_t turn = battle->resultManager != nullptr ? battle->resultManager->turnCount : 0;
    // Turns since the ready condition was stamped. With stamp 12 and turn 15 this is 3, so a row
    // with param2 3 qualifies and one with 4 must wait.
    const std::int64_t since = turn - static_cast<std::int64_t>(ready->turnStamp);
    for (std::uint32_t n = 0; n < algoRows.count(); ++n) {
        const AlgoRow* row = algoRows[n];
        const BattleActionRow* action = row->condition == 15 ? findAction(row->actionId) : nullptr;
        if (action == nullptr || since < static_cast<std::int64_t>(row->param2)) {
            continue;
        }
        if (!supportsSBreakKind(action->data.targetKind())) {
            frameworkLog(1, "Not Support range type at SBREAK.\n");
            continue;
        }
        // CP is tested first, so a row the fighter cannot afford uses up no random number. Each
        // affordable row makes its own roll.
        if (c->getStatus().cp < action->cost || randomUint() % 100 >= row->rate) {
            continue;
        }
        work.setTableData(action->data, true);
        if (!tryRow(row, true, true)) {
            continue;
        }
        if (state == 2) {
            cancelAction();
        }
        work.resetAction();
        c->startReaction(c, 0xFFFF, kReactionState, kSBreakTask);
        // Holds the row's index in algoRows, not an action id; the reaction itself was started
        // with 0xFFFF. The rows must keep their order while this index is in use.
        c->reactionCraftId = static_cast<std::uint16_t>(n);
        frameworkLog(2, "★Sブレイク発動--------------------- %d %s  SS\n", static_cast<int>(c->getCharId()), action->aniName.c_str());
        return true;
    }
    return false;
}

// Returns the script's variable 0 cut to 16 bits, so -1 becomes 0xFFFF. Without a script, the
// function or a successful run the id stays 0.
std::uint16_t BattleAiWork::runAlgoScript() {
    KX3Script* script = owner != nullptr ? owner->scriptObject : nullptr;
    std::uint16_t id = 0;
    if (script != nullptr && script->hasFunction("AlgoScript") &&
        runScriptFunction(script, "AlgoScript", owner->getCharId())) {
        id = static_cast<std::uint16_t>(script->getVar(0));
    }
    const BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    // In this kind of battle both 0 and 0xFFFF count as no answer and become action 1000.
    if (battle != nullptr && battle->isVardanBattle() && (id == 0 || id == 0xFFFF)) {
        id = 1000;
    }
    return id;
}

// Puts the first fighter collected for the mask in the owner's place. The checks up front return
// before anything is changed, so an exchange that cannot start leaves both fighters as they were.
void BattleAiWork::replaceWithSummoned(std::uint32_t mask) {
    BattleCharWork* c = owner;
    BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (battle == nullptr) {
        return;
    }
    BattleCharList summoned;
    battle->collectSummonable(c, mask, summoned);
    if (summoned.empty() || summoned[0] == c || summoned[0]->aiWork == nullptr) {
        return;
    }
    BattleCharWork* n = summoned[0];
    BattleAiWork& next = *n->aiWork;
    // Tells going from coming back. When A gives way to B, B gets the mask; when B later gives way
    // to A, B's mask is cleared and A receives none.
    if (replaceMask != 0) {
        replaceMask = 0;
    } else {
        next.replaceMask = mask;
    }
    summonMask = mask;
    // After the exchange this fighter's summoner points at the one that took its place, while that
    // one's own is cleared.
    summoner = n;
    next.summonMask = mask;
    next.summoner = nullptr;
    battle->refreshCharHud(c);
    battle->refreshCharHud(n);
    bool entered = false;
    for (const SummonEntry* entry : next.summonRows) {
        entered = entered || (entry->mask & mask) != 0;
    }
    // An entry is added when no row shares a bit with the mask, so repeated exchanges do not pile
    // up entries. On success the list keeps the pointer; on failure the entry is deleted here, as
    // nothing else holds it.
    if (!entered) {
        auto* entry = new SummonEntry;
        entry->mask = mask;
        if (next.summonRows.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete entry;
        }
    }
    // Subtracting the difference brings the newcomer to the owner's value: 800 against 300
    // subtracts 500. The difference is negative when the owner has more.
    n->subHP(n->getStatus().hp - c->getStatus().hp);
    n->subEP(n->getStatus().ep - c->getStatus().ep);
    n->subCP(n->getStatus().cp - c->getStatus().cp);
    // Both positions are read before either fighter is moved; otherwise the second would be placed
    // where it already stands.
    const Zizuz::Math::Vector3 here = c->getPosition();
    const Zizuz::Math::Vector3 there = n->getPosition();
    if (c->chara != nullptr && n->chara != nullptr) {
        c->chara->place(there, false);
        n->chara->place(here, false);
    }
    n->facing = c->facing;
    if (battle->atManager != nullptr) {
        // The swap comes before the removal, so the newcomer takes over the turn position and the
        // owner leaves with the other one.
        battle->atManager->swapActors(c, n);
        battle->atManager->removeActor(c);
    }
    BattleMagic& work = *c->magicWork;
    // The owner's action now has the newcomer as its single target. The target point is the
    // newcomer's former position.
    work.currentTarget = n;
    work.targets.clear();
    (void)work.targets.append(n);
    work.setTargetPoint(there);
    work.actionTimer = 0.0f;
    if (c->isEnemy()) {
        inheritNotes(*battle, *c, *n);
    }
    // The summoned one's meter shows its new values; the summoner's own
    // meter (its place on the screen) goes over to it.
    if (BattleMiniStatusMeter* meters = battle->miniMeters) {
        BattleMiniStatusMeter::Meter* own = meters->findMeter(c);
        // The meter is handed over just when the newcomer has none, so it does not end up with
        // two.
        if (own != nullptr && meters->findMeter(n) == nullptr) {
            own->character = n;
        }
    }
    // Comes after the stats and the meter have changed hands, so that the refresh shows the new
    // values.
    battle->refreshMiniMeters(n, 1);
    battle->showActionMarkers(c);
    battle->updateCommandMenu();
}
