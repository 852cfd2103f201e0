// The link follow-up after a blow that broke its target's stance: the break
// stance's choice (link attack by the partner, rush, burst) started as the
// actor's and its partners' reactions on the link target, the giant-robot
// follow-ups, and the turn going on once the follow-up is over.
#include <cstdint>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/link/battle_link_mgr.h"

namespace {

// Carries out what was chosen in the break stance. startLinkFollowUpChoice opens the stance, and
// linkFollowUp later reads stance->result and turns it into reactions on breakTarget or lets the
// turn go on. The AI's state links the steps: 8 on entry means the action was already done and
// leads on to 3, other values lead to 12. When a choice has been handled, the stance and
// breakTarget are cleared so that it is not used twice.
constexpr std::uint16_t kNoRowAction = 0xFFFF;
constexpr std::uint8_t kLinkAttackCondition = 80;
constexpr std::uint8_t kRushCondition = 81;
constexpr std::uint8_t kBurstCondition = 82;
constexpr std::uint32_t kFollowingState = 9;
constexpr std::uint32_t kJoiningState = 10;
constexpr std::uint8_t kLinkAttackFollowTask = 20;
constexpr std::uint8_t kRushFollowTask = 21;
constexpr std::uint8_t kBurstFollowTask = 22;
constexpr std::uint8_t kJoinFollowTask = 25;
// The link attack, upgraded by the partner's abilities 37 and 17.
constexpr std::uint16_t kLinkAttack = 500;
constexpr std::uint16_t kLinkAttack37 = 537;
constexpr std::uint16_t kLinkAttack17 = 517;
constexpr std::uint8_t kLinkAttack37Task = 49;
constexpr std::uint8_t kLinkAttack17Task = 38;
// A burst cures its side's ailments and lowered stats.
constexpr std::uint32_t kBurstCure = 0x17FFu;
constexpr std::uint32_t kBurstCure2 = 0x3004u;
constexpr std::uint32_t kBurstStats = 0x1F8000u;

// The action of the fighter's first row of the condition, or none.
std::uint16_t rowAction(const BattleAiWork& ai, std::uint8_t condition) {
    // Rows are taken in list order, so an earlier row wins. A row with the right condition but
    // action id 0xFFFF does not end the search.
    for (const AlgoRow* row : ai.algoRows) {
        if (row != nullptr && row->condition == condition && row->actionId != kNoRowAction) {
            return row->actionId;
        }
    }
    return kNoRowAction;
}

}  // namespace

void BattleAiWork::startLinkFollowUpChoice() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    // Cleared even without a stance, so the same break is not taken up again.
    c->magicWork->breakOccurred = 0;
    if (battle != nullptr && battle->breakStance != nullptr) {
        battle->breakStance->begin(c);
    }
}

// Returns true when the choice was handled and the state has moved on, false when the fighter went
// idle instead.
bool BattleAiWork::linkFollowUp() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleBreakStance* stance = battle != nullptr ? battle->breakStance : nullptr;
    BattleLinkMgr* links = battle != nullptr ? battle->linkMgr : nullptr;
    // Without the prompt the follow-up is over at once.
    const std::uint32_t choice = stance != nullptr ? stance->result : BattleBreakStance::kNothing;
    BattleCharWork* target = c->magicWork->breakTarget;
    const bool fromActionDone = state == 8;
    if (choice < BattleBreakStance::kLinkAttack) {
        idle();
        return false;
    }
    if (choice <= BattleBreakStance::kBurstVariant) {
        BattleCharWork* partner = links != nullptr ? links->getLinkPartner(c, true) : nullptr;
        // A choice in this range comes from a stance, which in turn comes from a battle, so battle
        // needs no null test here.
        if (battle->isVardanBattle()) {
            robotLinkFollowUp(static_cast<std::int32_t>(choice), c, target);
        } else if (partner != nullptr && choice == BattleBreakStance::kLinkAttack) {
            // The partner's own row of condition 80 comes first, with the plain link attack task.
            // Without one, ability 37 is asked before 17, and each brings its own action and task;
            // if both fail, action 500 is used.
            std::uint16_t action = partner->aiWork != nullptr ? rowAction(*partner->aiWork, kLinkAttackCondition)
                                                              : kNoRowAction;
            std::uint8_t task = kLinkAttackFollowTask;
            if (action == kNoRowAction) {
                if (links->checkLinkAbilityReaction(partner, 37, 0, true)) {
                    action = kLinkAttack37;
                    task = kLinkAttack37Task;
                } else if (links->checkLinkAbilityReaction(partner, 17, 0, true)) {
                    action = kLinkAttack17;
                    task = kLinkAttack17Task;
                } else {
                    action = kLinkAttack;
                }
            }
            partner->startReaction(target, action, kFollowingState, task);
            // The partner alone carries the link attack, so the acting fighter's turn goes on at
            // once.
            state = fromActionDone ? 3 : 12;
        } else if (partner != nullptr) {
            const bool burst = choice >= BattleBreakStance::kBurst;
            // The finished action is restored before startReaction gives the fighter its
            // follow-up, and resumeFlag records that this was done.
            if (fromActionDone) {
                c->restoreAction();
                resumeFlag = 1;
            }
            std::uint16_t action = rowAction(*this, burst ? kBurstCondition : kRushCondition);
            if (action == kNoRowAction) {
                // The fallback id counts up from the link attack: a choice one above kLinkAttack
                // gives 501.
                action = static_cast<std::uint16_t>(500 + (choice - BattleBreakStance::kLinkAttack));
            }
            c->startReaction(target, action, kFollowingState, burst ? kBurstFollowTask : kRushFollowTask);
            if (!burst) {
                // In a rush both fighters use the same action: the actor leads in state 9 and the
                // partner joins in state 10.
                partner->startReaction(target, action, kJoiningState, kJoinFollowTask);
            } else {
                // An enemy burst uses burstMembers if there are some, else the whole battle list;
                // a party burst uses activeParty. The side test in the loop is what keeps
                // opponents in the battle list from being cured and joining in.
                const BattleCharList& side = c->isEnemy() && !battle->burstMembers.empty() ? battle->burstMembers
                                             : c->isEnemy()                                ? battle->chars
                                                                                           : battle->activeParty;
                for (BattleCharWork* m : side) {
                    if (m->isEnemy() != c->isEnemy() || m->magicWork == nullptr) {
                        continue;
                    }
                    m->magicWork->cureCondition(m, kBurstCure, false, true, false);
                    m->magicWork->cureCondition(m, kBurstCure2, true, true, false);
                    // The sign -1 limits this to lowered stats, so raised ones stay.
                    BattleMagic::cureStatChangesBySign(m, kBurstStats, -1);
                    // The actor is cured with its side but must not join, as it already leads the
                    // burst.
                    if (m != c) {
                        m->startReaction(target, action, kJoiningState, kJoinFollowTask);
                    }
                }
            }
        } else {
            // With no partner no reaction starts, and the turn goes on as after a link attack.
            state = fromActionDone ? 3 : 12;
        }
    } else {
        if (battle->isVardanBattle()) {
            // For choices beyond the bursts no follow-up starts, so knock-outs are allowed again
            // for everyone in the battle.
            for (BattleCharWork* o : battle->chars) {
                o->noKnockOut = 0;
            }
        }
        if (!fromActionDone) {
            // The target may have dropped to 0 HP from the blow itself, so its death is dealt with
            // before the turn goes on.
            if (target != nullptr && target->magicWork != nullptr && target->getStatus().hp <= 0) {
                deadCheck(target->magicWork, c);
            }
            state = 12;
        } else {
            state = 3;
        }
    }
    // The rush, burst and robot branches set no state here themselves. If it is still 7 or 8,
    // nothing took over and the fighter goes idle rather than wait in that state.
    if (state == 7 || state == 8) {
        idle();
        return false;
    }
    if (stance != nullptr) {
        stance->clear();
    }
    // Cleared last; the reactions above were given the local copy of the target.
    c->magicWork->breakTarget = nullptr;
    return true;
}
