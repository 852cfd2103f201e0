// Giant-robot stances: the stance an enemy unit shows for its next turn and
// how the stances answer the attacks of the other side (counter, guard,
// broken), the end of a unit's stance turn, and the link follow-ups of
// giant-robot battles (rush, chase and link moves of both sides, the enemy
// side paying in brave points).
#include <cstdint>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/tables/magic_table.h"

namespace {

using BattleAiRules::aiFighterName;

// The owner entry's stance and reaction bits.
constexpr std::uint32_t kGuardReaction = 0x1;
constexpr std::uint32_t kCounterReaction = 0x2;
constexpr std::uint32_t kBrokenReaction = 0x4;
constexpr std::uint32_t kStanceShown = 0x10;
constexpr std::uint32_t kReactionExtra = 0x20;
constexpr std::uint32_t kCounterStance = 0x40;
constexpr std::uint32_t kGuardStance = 0x80;
// Wiped from a target's owner entry before a new answer is set, so no bit of an earlier blow
// lingers. The stance bits are left out of the mask on purpose of the logic below: a counter or
// guard stance outlasts the reaction it causes.
constexpr std::uint32_t kReactionBits = kGuardReaction | kCounterReaction | kBrokenReaction | kReactionExtra;
// The owner's state bit that makes it guard whatever the attack.
constexpr std::uint32_t kAlwaysGuards = 0x80000000u;
constexpr std::uint32_t kUntouchable = 0x10;
// Actions no counter stance answers: the two line kinds, effect 192 and
// the flag.
constexpr std::uint16_t kNoCounterEffect = 192;
constexpr std::uint32_t kNoCounterFlag = 0x1000000u;
constexpr std::uint16_t kFirstStance = 1000;
constexpr std::uint16_t kStanceTutorialStance = 1001;
// nextStanceId holds -1 while no stance is preset. Cut to 16 bits, -1 becomes 0xFFFF and so
// matches this value.
constexpr std::uint16_t kNoStance = 0xFFFF;
constexpr std::uint16_t kChaseMove = 15052;
constexpr std::uint8_t kStanceTask = 75;
constexpr std::uint8_t kChaseTask = 20;
constexpr std::uint8_t kRushTask = 21;
constexpr std::uint8_t kLinkTask = 22;
constexpr std::uint32_t kFollowUpState = 9;
constexpr std::uint32_t kLinkChoiceState = 7;
// The enemy side's brave points and what its moves take.
constexpr std::uint32_t kEnemyGauge = 1;
constexpr std::uint32_t kLinkMoveNeeds = 3;
constexpr std::uint32_t kLinkMoveCost = 22;
constexpr std::uint32_t kRushNeeds = 2;
constexpr std::uint32_t kRushCost = 2;
constexpr std::int32_t kRushPushBackRow = 16;
// Conditions that keep a party unit out of the count of able units.
constexpr std::uint32_t kCraftSeal = 0x2;
// Tested against the second condition list (getConditionFlags(true)), while kCraftSeal is tested
// against the first, so the two masks can't be merged.
constexpr std::uint32_t kUnableUnit2 = 0x1010;
// The two units of the game data whose link moves are their own.
constexpr std::uint16_t kPairUnitA = 835;
constexpr std::uint16_t kPairUnitB = 836;
constexpr std::uint16_t kPairMove = 15544;
constexpr std::uint16_t kPairTrioMove = 15545;
// Game flags of the stance tutorial.
constexpr std::uint16_t kStanceTutorialFlag = 768;
constexpr std::uint16_t kStanceTutorialSeenFlag = 981;
constexpr std::uint16_t kStanceTutorialShownFlag = 982;

// Looks at HP alone and stops at the first unit above 0. Once this is false, predictStance names
// no last or next stance.
bool anyoneStanding(const BattleProc& battle) {
    for (const BattleCharWork* c : battle.chars) {
        if (c->getStatus().hp > 0) {
            return true;
        }
    }
    return false;
}

// The first row with the id wins. Null means the unit has no row for that action, and
// predictStance then skips the trial.
const AlgoRow* rowOfAction(const BattleAiWork& ai, std::uint16_t id) {
    for (const AlgoRow* row : ai.algoRows) {
        if (row->actionId == id) {
            return row;
        }
    }
    return nullptr;
}

// The row's action aimed for the unit as its next stance; the action record
// of the rules work is left as it was.
bool stanceTrial(BattleAiWork& ai, const AlgoRow& row) {
    // The owner and its magicWork are used unchecked, so a caller has to make sure of them first,
    // as predictStance does for its unit.
    BattleMagic& work = *ai.owner->magicWork;
    const BattleActionRow* action = ai.findAction(row.actionId);
    if (action == nullptr) {
        return false;
    }
    // A copy by value, since the trial writes over the record. It is put back after a failed trial
    // as well as after a successful one.
    const MagicData saved = work.action;
    work.setTableData(action->data, true);
    // More than a test: testOnly is false, so a success goes through setAction and setActFlag, and
    // placeTarget is true, so the target list is filled for startStance to read. Callers that want
    // just the aim clear the act flag afterwards.
    const bool aimed = ai.tryRow(&row, false, true);
    work.setTableData(saved, false);
    return aimed;
}

// The stance move started on the first of the unit's targets: charging
// (AI state 2, true) when the move has a charge class, else at once.
bool startStance(BattleAiWork& ai, std::uint16_t id) {
    BattleCharWork* unit = ai.owner;
    const BattleActionRow* action = ai.findAction(id);
    // False is also the answer when nothing could be started, so a caller can't tell that apart
    // from a stance that began at once. The empty check guards the read of targets[0] below.
    if (action == nullptr || unit->magicWork->targets.empty()) {
        return false;
    }
    const bool charged = action->data.chargeClass() != 0;
    unit->startReaction(unit->magicWork->targets[0], id, charged ? BattleAiWork::kStateHeld : BattleAiWork::kStateIdle,
                        kStanceTask);
    return charged;
}

void logReaction(const char* format, const BattleCharWork* c) { frameworkLog(2, format, aiFighterName(c)); }

// The reactions of the targets of the unit's action: an enemy's blow meets
// the counter or guard stance of each target; a party unit's blow draws each
// target's attack kind.
void setUpTargetReactions(BattleCharWork& unit) {
    BattleMagic& work = *unit.magicWork;
    const MagicData& action = work.action;
    if (unit.isEnemy()) {
        const std::uint8_t kind = action.targetKind();
        // An uncounterable action skips the counter branch but still reaches the guard test. A
        // target with just the counter stance then shows no reaction at all, while one with the
        // guard stance guards as usual.
        const bool uncounterable = kind == 51 || kind == 53 || action.hasEffect(kNoCounterEffect) ||
                                   (action.flags & kNoCounterFlag) != 0;
        for (BattleCharWork* t : work.targets) {
            // Stances and reactions live on the owner entry, not on the target itself. Should two
            // targets share one entry, the clearing below makes the last of them decide.
            BattleCharWork* e = t->getOwnerEntry();
            e->ownerFlags &= ~kReactionBits;
            if ((e->ownerFlags & kCounterStance) != 0 && !uncounterable) {
                logReaction(" ■%sはカウンタするよ\n", t);
                e->ownerFlags |= kCounterReaction;
            } else if ((e->ownerFlags & kGuardStance) != 0) {
                logReaction(" ■%sはガードするよ\n", t);
                e->ownerFlags |= kGuardReaction;
            }
        }
        return;
    }
    // A party unit gives up its own counter and guard stances when it strikes. The enemy branch
    // above has returned by now, so an attacking enemy keeps its bits.
    unit.clearOwnerFlags(kCounterStance | kGuardStance);
    for (BattleCharWork* t : work.targets) {
        BattleCharWork* e = t->getOwnerEntry();
        // The action the target is holding right now, taken as the stance the blow met. An entry
        // without AI work counts as being in stance 1000.
        const std::uint16_t stanceAction = e->aiWork != nullptr ? e->aiWork->getCurrentActionId() : kFirstStance;
        // The lottery is held for category 1 alone; other categories get the fixed result 1.
        // Result 0 breaks the target, 2 makes it guard, 3 makes it counter, and 1 matches no
        // branch, so the blow simply lands without a reaction bit.
        const std::int32_t r = action.category == 1 ? t->attackKindLottery() : 1;
        e->ownerFlags &= ~kReactionBits;
        // The state bit outranks the lottery: a target that carries it and drew 0 or 3 still
        // guards.
        if ((e->stateFlags & kAlwaysGuards) != 0 || r == 2) {
            logReaction(" ■%sはガードするよ\n", t);
            e->ownerFlags |= kGuardReaction;
        } else if (r == 3) {
            logReaction(" ■%sはカウンタするよ\n", t);
            e->ownerFlags |= kCounterReaction;
        } else if (r == 0) {
            logReaction(" ■%sは崩されるよ\n", t);
            e->ownerFlags |= kBrokenReaction;
        }
        // Records which attack kind was used against which stance, whatever the reaction was.
        // Entries with a kind 16 condition are left out of this record.
        if (!e->hasKind16Condition()) {
            e->noteAttackKindSeen(stanceAction, t->attackKind);
        }
    }
}

bool isPairUnit(const BattleCharWork* c) {
    return c != nullptr && (c->getCharId() == kPairUnitA || c->getCharId() == kPairUnitB);
}

// The units linked with the assist unit, the assist unit left out.
void collectLinkUnits(const BattleProc& battle, const BattleCharWork* assist, BattleCharList& out) {
    // Emptied before the early return, so without a link manager or an assist unit the caller sees
    // a count of 0 and not stale entries.
    out.clear();
    if (battle.linkMgr == nullptr || assist == nullptr) {
        return;
    }
    for (BattleCharWork* c : battle.chars) {
        if (c != assist && battle.linkMgr->getLinkPartner(c, true) == assist) {
            (void)out.append(c);
        }
    }
}

// A party unit's link move: its own, the trio's with two others in the
// link, and the pair units' own moves.
std::uint16_t partyLinkMove(const BattleProc& battle, const BattleCharWork& unit) {
    const BattleCharWork* assist = battle.linkMgr != nullptr ? battle.linkMgr->getLinkPartner(&unit, true) : nullptr;
    // Without a link partner there is neither a trio nor a pair to look for, so the unit's own
    // move stands.
    if (assist == nullptr) {
        return unit.linkMoveId;
    }
    BattleCharList others;
    // The list holds whoever has the assist unit as link partner, which includes the acting unit
    // itself when it is among the battle's units. With X and Y both linked to the assist unit the
    // list is X, Y and the count 2, which makes a trio; X alone gives 1.
    collectLinkUnits(battle, assist, others);
    if (others.count() > 1) {
        // The assist unit must be one of the pair and the other must be among the first two
        // entries. Assist 835 with 836 and some third unit gives move 15545; assist 835 with two
        // ordinary units gives the unit's own trio move.
        const bool bothPairUnits =
            isPairUnit(assist) &&
            ((assist->getCharId() == kPairUnitA && (others[0]->getCharId() == kPairUnitB ||
                                                     others[1]->getCharId() == kPairUnitB)) ||
             (assist->getCharId() == kPairUnitB && (others[0]->getCharId() == kPairUnitA ||
                                                     others[1]->getCharId() == kPairUnitA)));
        return bothPairUnits ? kPairTrioMove : unit.linkMoveIdTrio;
    }
    // One linked unit: 835 assisted by 836, or the reverse, gives move 15544. The last test
    // demands two different ids, so both halves of the pair have to be there.
    if (others.count() == 1 && isPairUnit(assist) && isPairUnit(others[0]) &&
        assist->getCharId() != others[0]->getCharId()) {
        return kPairMove;
    }
    return unit.linkMoveId;
}

// Party units able to join an enemy's link move: neither craft-sealed nor
// broken or stopped.
std::uint32_t ablePartyUnits(const BattleProc& battle) {
    // Units without magicWork are not counted. The total matters as an exact number:
    // enemyLinkFollowUp accepts 2 or 3 and nothing else.
    std::uint32_t able = 0;
    for (const BattleCharWork* c : battle.activeParty) {
        const BattleMagic* work = c->magicWork;
        if (work != nullptr && (work->getConditionFlags(false) & kCraftSeal) == 0 &&
            (work->getConditionFlags(true) & kUnableUnit2) == 0) {
            ++able;
        }
    }
    return able;
}

// Without a link point object the answer is 0, which fails both the rush and the link move
// threshold and leaves the enemy its chase.
std::uint32_t enemyBravePoints(const BattleProc& battle) {
    return battle.linkPoint != nullptr ? battle.linkPoint->getBravePoints(kEnemyGauge) : 0;
}

void spendEnemyBravePoints(BattleProc& battle, std::uint32_t points) {
    if (battle.linkPoint != nullptr) {
        const std::uint32_t held = battle.linkPoint->getBravePoints(kEnemyGauge);
        // Clamped at zero because the values are unsigned and a move may take more than is held.
        // With 5 points and a cost of 22 the gauge ends at 0; with 30 it ends at 8.
        battle.linkPoint->setBravePoints(kEnemyGauge, held > points ? held - points : 0);
    }
}

// An enemy unit's follow-up: its link move, its rush, else the chase.
void enemyLinkFollowUp(BattleCharWork& unit, BattleCharWork* t) {
    BattleProc& battle = *unit.battle;
    // A missing or fallen target is replaced by the owner entry of the first unit among the
    // action's targets that can still act.
    if (t == nullptr || t->isIncapacitated(true)) {
        for (BattleCharWork* h : unit.magicWork->targets) {
            if (!h->isIncapacitated(true)) {
                t = h->getOwnerEntry();
                break;
            }
        }
    }
    const std::uint32_t points = enemyBravePoints(battle);
    frameworkLog(2, " ■敵側のリンクアタック BP:%u\n", static_cast<unsigned>(points));
    // The target is tested again, since the search above may have found nobody and since the owner
    // entry it picked is not the unit that was tested there.
    if (unit.aiWork == nullptr || unit.aiWork->actionRows.count() == 0 || t == nullptr || t->isIncapacitated(true)) {
        return;
    }
    bool started = false;
    for (const BattleActionRow* row : unit.aiWork->actionRows) {
        if (row->data.category != 11) {
            continue;
        }
        // The two moves exclude each other: a unit with a rush move is not considered for a link
        // move here, even when it is too poor for the rush. It chases instead.
        if (unit.rushMoveId == 0) {
            const std::uint32_t able = ablePartyUnits(battle);
            // The threshold and the price differ: 3 points open the move, while up to 22 are
            // taken. Two or three able party units are needed as well.
            if (unit.linkMoveId != 0 && row->data.id == unit.linkMoveId && (able == 2 || able == 3) &&
                points >= kLinkMoveNeeds) {
                spendEnemyBravePoints(battle, kLinkMoveCost);
                unit.startReaction(t, row->data.id, kFollowUpState, kLinkTask);
                started = true;
                break;
            }
        } else if (row->data.id == unit.rushMoveId && points >= kRushNeeds) {
            if (BattleAtManager* bar = battle.atManager) {
                const KX3App* app = getApp();
                const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
                // Without the app or its magic table the push is 0, and the icons are moved by
                // nothing.
                const std::int32_t push = magic != nullptr ? magic->getBtCalc(kRushPushBackRow) : 0;
                // The unit's own icons, first and second, are both pushed back by the same amount,
                // so the distance between them stays as it was. A slot without an icon is skipped.
                for (const bool second : {false, true}) {
                    if (bar->findIcon(&unit, second) != nullptr) {
                        bar->moveIcon(&unit, bar->getDelay(&unit, second) + push, second, true);
                    }
                }
            }
            spendEnemyBravePoints(battle, kRushCost);
            unit.startReaction(t, row->data.id, kFollowUpState, kRushTask);
            started = true;
            break;
        }
    }
    // Reached when no category 11 row fits or the points fall short. The chase costs nothing.
    if (!started) {
        unit.startReaction(t, kChaseMove, kFollowUpState, kChaseTask);
    }
    // Applies to whichever of the three moves was started. Guard is the one stance asked about
    // here, and reaction bits set earlier are added to, not cleared.
    for (BattleCharWork* h : unit.magicWork->targets) {
        if (!h->isIncapacitated(true) && (h->getOwnerEntry()->ownerFlags & kGuardStance) != 0) {
            h->setOwnerFlags(kGuardReaction);
            logReaction(" ■%sはガードするよ\n", h);
        }
    }
}

}  // namespace

// The result depends on the kind. For kStanceLast and kStanceNext, true means an id was found,
// written to stance if that is given; for kStanceGiven, stance is the input and true means the
// move started with a charge; for kStanceReactions the answer is false even though the work was
// done.
bool BattleAiWork::predictStance(std::int32_t kind, BattleCharWork* unit, std::int32_t* stance) {
    BattleCharWork* u = unit != nullptr ? unit : owner;
    BattleProc* battle = u != nullptr ? u->battle : nullptr;
    if (battle == nullptr || !battle->isVardanBattle() || u->aiWork == nullptr || u->magicWork == nullptr) {
        return false;
    }
    BattleAiWork& ai = *u->aiWork;
    if ((u->workFlags & BattleCharWork::kVardanPartner) != 0) {
        (void)u->callAniFunction("AniBtlVardanPartnerWait", 0);
        return false;
    }
    // Happens for each kind, before the kind is looked at, so even a call that then returns false
    // takes this bit away.
    u->clearOwnerFlags(kStanceShown);
    switch (kind) {
    case kStanceWait:
        u->clearOwnerFlags(kGuardStance | kCounterStance | kGuardReaction | kReactionExtra);
        (void)u->callAniFunction("AniBtlWait", 0);
        return false;
    case kStanceLast:
    case kStanceNext: {
        if (!u->isEnemy() || !anyoneStanding(*battle)) {
            return false;
        }
        std::int32_t id = 0;
        if (kind == kStanceLast) {
            // A unit that has not acted yet has no last action and yields id 0.
            id = ai.lastAction != nullptr ? ai.lastAction->data.id : 0;
        } else {
            (void)battle->runBattleScript("BattleTurnKamaeBefore");
            // Read after BattleTurnKamaeBefore has run, so whatever that script stores in
            // nextStanceId counts. A preset 1001 is taken as it is; -1 turns into 65535 and hands
            // the choice to the algorithm script.
            id = static_cast<std::uint16_t>(ai.nextStanceId);
            if (id == kNoStance) {
                id = ai.runAlgoScript();
            }
            // A script that could not be run now is queued instead, so the call is not lost.
            if (!battle->runBattleScript("BattleTurnKamae")) {
                battle->queueScriptCall(0, "BattleTurnKamae");
            }
        }
        if (stance != nullptr) {
            *stance = id;
        }
        frameworkLog(2, "  ■%s の次の構え(%d)\n", aiFighterName(u), static_cast<int>(id));
        return true;
    }
    case kStanceReAim: {
        if (!u->isEnemy()) {
            return false;
        }
        const AlgoRow* row = rowOfAction(ai, kFirstStance);
        if (row != nullptr && stanceTrial(ai, *row)) {
            battle->vardanAim(0.0f, u, 4.0f);
            // The trial raised the act flag through tryRow. This kind wants just the aim, so the
            // flag is taken down again; the result is true whether or not the aim worked.
            ai.clearActFlag();
        }
        return true;
    }
    case kStanceOfAction:
    case kStanceOfScript: {
        if (!u->isEnemy() || u->isIncapacitated(true)) {
            return false;
        }
        // Has to be read before the trial, which sets a new current action when it succeeds.
        const std::uint16_t id = kind == kStanceOfScript ? ai.runAlgoScript() : ai.getCurrentActionId();
        // Drops a preset stance, so the next kStanceNext asks the algorithm script unless
        // something sets the id anew.
        ai.nextStanceId = -1;
        const AlgoRow* row = rowOfAction(ai, id);
        if (row != nullptr && stanceTrial(ai, *row)) {
            battle->vardanAim(0.0f, u, 4.0f);
            // The script kind goes on to start the stance and reports whether it charges. The
            // action kind stops at the aim, and so lowers the act flag below.
            if (kind == kStanceOfScript && !u->magicWork->targets.empty()) {
                return startStance(ai, id);
            }
            if (kind == kStanceOfAction) {
                ai.clearActFlag();
            }
        }
        return true;
    }
    case kStanceGiven: {
        if (!u->isEnemy() || stance == nullptr) {
            return false;
        }
        const std::uint16_t id = static_cast<std::uint16_t>(*stance);
        const AlgoRow* row = rowOfAction(ai, id);
        if (row != nullptr && stanceTrial(ai, *row) && !u->magicWork->targets.empty()) {
            return startStance(ai, id);
        }
        return false;
    }
    case kStanceReactions:
        // Reset before the reactions are dealt out. This kind works on the unit's action and
        // targets as they stand and serves both sides, unlike the stance kinds above.
        u->magicWork->breakOccurred = 0;
        setUpTargetReactions(*u);
        return false;
    default:
        return false;
    }
}

void BattleAiWork::endStanceTurn(bool second) {
    BattleCharWork* u = owner;
    BattleProc* battle = u != nullptr ? u->battle : nullptr;
    if (battle == nullptr || !battle->isVardanBattle() || u->isIncapacitated(true)) {
        return;
    }
    // Stays 0 when no stance is found, as for a party unit; the kStanceGiven call further down
    // refuses party units anyway.
    std::int32_t s = 0;
    (void)predictStance(second ? kStanceLast : kStanceNext, u, &s);
    // The order matters: the preset and the last action have been read by now, so they can be
    // cleared, and the current action must be reset before kStanceGiven sets the new one.
    nextStanceId = -1;
    resetCurrentAction();
    (void)predictStance(kStanceGiven, u, &s);
    u->faceOpponent(true, true);
    KX3App* app = getApp();
    if (u->isEnemy() && app != nullptr) {
        // Lowered at the end of each enemy's stance turn, so after this method it is up just when
        // this same turn chose the tutorial stance.
        app->resetFlag(kStanceTutorialShownFlag);
    }
    if (app != nullptr && app->checkFlag(kStanceTutorialFlag) && !app->checkFlag(kStanceTutorialSeenFlag) &&
        !app->checkFlag(kStanceTutorialShownFlag) && u->isEnemy() && s == kStanceTutorialStance) {
        app->setFlag(kStanceTutorialShownFlag);
        battle->vardanAim(0.5f, u, 400.0f);
    } else if (u->isEnemy()) {
        battle->vardanAim(0.5f, u, 4.0f);
    }
    battle->rebuildVardanTurnLists();
}

void BattleAiWork::robotLinkFollowUp(std::int32_t choice, BattleCharWork* unit, BattleCharWork* linkTarget) {
    BattleCharWork* u = unit != nullptr ? unit : owner;
    if (u == nullptr || u->battle == nullptr || u->aiWork == nullptr || u->magicWork == nullptr) {
        return;
    }
    BattleCharWork* t = linkTarget != nullptr ? linkTarget->getOwnerEntry() : nullptr;
    // The enemy side ignores choice and can find a target of its own, which is why a null target
    // is refused only after this branch.
    if (u->isEnemy()) {
        enemyLinkFollowUp(*u, t);
        return;
    }
    if (t == nullptr) {
        return;
    }
    // Remembers whether the bit was set so that startReaction runs without it and the target gets
    // it back at the end. Flags 0x11 become 0x01 and then 0x11 again; flags 0x01 keep lifted at 0
    // and gain nothing.
    const std::uint32_t lifted = t->stateFlags & kUntouchable;
    t->stateFlags &= ~kUntouchable;
    // Ends the waiting for a link choice before the reaction starts. Other AI states are left
    // alone.
    if (u->aiWork->state == kLinkChoiceState) {
        u->aiWork->state = kStateIdle;
    }
    // 9 is the link move and 7 the rush; any other value falls through to the chase.
    if (choice == 9) {
        u->startReaction(t, partyLinkMove(*u->battle, *u), kFollowUpState, kLinkTask);
    } else if (choice == 7) {
        frameworkLog(2, "■[ラッシュ]発動 ターゲット [%d][%d]\n", static_cast<int>(u->getCharId()),
                     static_cast<int>(t->getCharId()));
        u->startReaction(t, u->rushMoveId, kFollowUpState, kRushTask);
    } else {
        frameworkLog(2, "■[追撃]発動 ターゲット [%d][%d]\n", static_cast<int>(u->getCharId()),
                     static_cast<int>(t->getCharId()));
        u->startReaction(t, kChaseMove, kFollowUpState, kChaseTask);
    }
    t->stateFlags |= lifted;
}
