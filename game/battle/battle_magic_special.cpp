// The effect kinds that do more than inflict, cure or heal: the AT mark
// reset, full recovery, brave points, stances, the replay of a reflected
// action, summoning, leaving the battle, taking in and possessing, the
// marking, emptying a target and the S-craft and giant-robot kinds.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_effect_apply.h"
#include "game/battle/battle_form_state.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/script/kx3_script.h"
#include "game/tables/status_table.h"

namespace {

using EffectApply::Call;

// Icon flag bit that kind 73 clears twice, once under each value of the last argument of
// clearIconFlags.
constexpr std::uint32_t kAtMark = 8;
// With this bit set in battleFlags, kind 224 shows the text kAbortText and the battle state stays
// as it is. The change to kAbortState needs the bit clear.
constexpr std::uint32_t kAbortFlag = 0x1;
constexpr std::int32_t kAbortState = 7;
constexpr std::int32_t kAbortText = 1036;
// The party gauge's animation when an effect spends brave points.
constexpr float kSpendPulse = 0.25f;
// Passed twice to setGaugeAnimation, as its second and its third value.
constexpr float kSpendHold = 6.0f;

// Gives an empty string for a null fighter, so the result can go straight to a %s in a log line.
const char* specialName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.text() : ""; }

// Level 0 stands for a missing actor or AI work as well as for a real level of 0.
std::uint8_t specialSCraftLevel(const BattleCharWork* actor) {
    return actor != nullptr && actor->aiWork != nullptr ? static_cast<std::uint8_t>(actor->aiWork->sCraftLevel) : 0;
}

bool sCraftTwo(const Call& call) { return call.work.action.category == 31 && specialSCraftLevel(call.actor) == 2; }

// Kind 201: the actor's copy of the action the target once aimed at it,
// each kind filtered as bt_damage_enable allowed it then, replayed at its rate.
std::int32_t replay(Call& call) {
    // The search runs on the actor's own list with the target as the key. Without an entry the
    // result is -1 and nothing is applied.
    BattleTargetedAction* entry = call.actor->findTargetedAction(call.target, call.hit, false);
    if (entry == nullptr) {
        return -1;
    }
    // The filter below empties effects, so it works on a copy and the stored entry keeps its full
    // action.
    MagicData copy = entry->action;
    for (MagicEffect& e : copy.effects) {
        const std::uint32_t k = e.kind();
        if (k == 0) {
            continue;
        }
        auto listed = [k](const Zizuz::PArray<std::uint32_t>& ids) {
            for (std::uint32_t id : ids) {
                if (id == k) {
                    return true;
                }
            }
            return false;
        };
        // An empty firstIds lets each kind through, whatever secondIds holds. Otherwise either
        // list is enough: with firstIds {1} and secondIds {5}, kinds 1 and 5 stay and kind 9 is
        // dropped.
        const bool allowed = entry->firstIds.count() == 0 || listed(entry->firstIds) || listed(entry->secondIds);
        // A replay inside the copy would find this same entry again and
        // never end: it is dropped with the brave order and the mark.
        if (!allowed || k == 244 || k == 245 || k == 201) {
            e.type = 0;
        }
    }
    // Starts at -1 so that "no effect gave a result" stays distinct from a result of 0.
    std::int64_t sum = -1;
    for (const MagicEffect& e : copy.effects) {
        std::uint8_t took = 0;
        const std::int32_t r =
            call.work.applyEffect(call.target, copy.name.c_str(), e, copy.element, copy.flags, &took, call.hit, false);
        if (r >= 0) {
            // The inner max lifts the initial -1 to 0, so a first result of 40 gives 40 and not
            // 39. The addition is done in 64 bits and then held to the 32-bit range.
            sum = std::clamp<std::int64_t>(std::max<std::int64_t>(sum, 0) + r, 0, INT32_MAX);
        }
        if (took != 0) {
            call.took();
        }
    }
    if (sum > 0) {
        // words[0] is a percentage: a sum of 250 at 60 becomes 150, with fractions cut off. The
        // test for a positive sum keeps -1 out of the division, which at 50 percent would turn it
        // into 0.
        sum = std::min<std::int64_t>(sum * entry->words[0] / 100, INT32_MAX);
    }
    // A pass with hit unset leaves the entry unused, so a later pass with hit set can still find
    // it in that state.
    if (call.hit) {
        entry->used = 1;
    }
    return static_cast<std::int32_t>(sum);
}

// Gathers the fighters the mask allows, drops those whose summon count is used up, has the map
// place the rest, then enters each placed one into the battle. The action's targets are replaced
// by the fighters that entered, and the first becomes the current target.
void summon(Call& call) {
    BattleMagic& work = call.work;
    BattleCharWork* actor = call.actor;
    BattleProc* battle = call.battle();
    if (battle == nullptr || actor->aiWork == nullptr) {
        return;
    }
    std::uint32_t mask = static_cast<std::uint32_t>(call.p1);
    BattleCharList found;
    battle->collectSummonable(actor, mask, found);
    BattleCharList ready;
    for (BattleCharWork* c : found) {
        SummonEntry* entry = nullptr;
        for (SummonEntry* row : actor->aiWork->summonRows) {
            // Rows match on the whole mask, not on shared bits. A fighter that matches no row is
            // not limited by any count.
            if (row != nullptr && c->aiWork != nullptr && row->mask == c->aiWork->summonMask) {
                entry = row;
                break;
            }
        }
        if (entry != nullptr && entry->countLeft == 0) {
            // Taking the bits out of the mask also keeps this summon from placeSummons: 0x5 with
            // the row 0x1 used up becomes 0x4.
            mask &= ~entry->mask;
            continue;
        }
        (void)ready.append(c);
    }
    // The map is asked only if some mask bits and at least one ready fighter are left.
    const bool placed = mask != 0 && ready.count() != 0 &&
                        battle->battleMap.placeSummons(actor, mask, work.targetPoint, static_cast<float>(call.effect.param2()));
    // Cleared on both paths: a failed summon ends with no target and no aim point, a successful
    // one refills the list below.
    work.targets.clear();
    if (!placed) {
        work.currentTarget = nullptr;
        work.clearTargetPoint();
        return;
    }
    for (BattleCharWork* c : ready) {
        BattleAiWork* ai = c->aiWork;
        // A fighter without a reserved position is not moved or registered, and it costs no summon
        // count.
        if (ai == nullptr || !ai->hasReservedStandPos()) {
            continue;
        }
        // Kept as a copy, because the reservation is overwritten below before setStoredPos needs
        // the position.
        const Zizuz::Math::Vector3 at = ai->reservedStandPos;
        if (c->chara != nullptr) {
            c->chara->setPosition(at);
        }
        ai->reservedStandPos = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
        battle->registerEntering(c);
        c->setStoredPos(at);
        for (SummonEntry* row : actor->aiWork->summonRows) {
            // Lowers the first matching row that still has a count, so a count does not drop below
            // 0 here.
            if (row != nullptr && row->mask == ai->summonMask && row->countLeft > 0) {
                --row->countLeft;
                break;
            }
        }
        (void)work.targets.append(c);
    }
    if (work.targets.count() != 0) {
        work.currentTarget = work.targets[0];
        work.setTargetPoint(work.currentTarget->getPosition());
    }
}

// The battle's own manager goes before the application's. The result can be null, so callers test
// it.
MonsDataInfoManager* notesOf(const BattleProc* battle) {
    if (battle != nullptr && battle->monsInfo != nullptr) {
        return battle->monsInfo;
    }
    KX3App* app = getApp();
    return app != nullptr ? app->getMonsDataInfoManager() : nullptr;
}

// Kind 203: a party member's analysis of an enemy fills its notes.
void analyse(const Call& call) {
    // Does nothing when the actor is an enemy or the target is not one. The tactical bonus event
    // counts only if setFullInfo reports success.
    BattleProc* battle = call.battle();
    MonsDataInfoManager* notes = notesOf(battle);
    if (notes == nullptr || call.actor->isEnemy() || !call.target->isEnemy()) {
        return;
    }
    if (notes->setFullInfo(call.target->statusRow.name.c_str()) && battle != nullptr && battle->resultManager != nullptr) {
        battle->resultManager->tacticalBonusPanel->countEvent(17, true);
    }
}

// Kind 230: the actor set up again as the monster of the number (and
// variant), keeping its HP, EP and CP; an enemy's notes follow it.
void transform(const Call& call) {
    BattleCharWork* actor = call.actor;
    BattleProc* battle = call.battle();
    const KX3App* app = getApp();
    const StatusTable* table = app != nullptr ? app->getTables().status : nullptr;
    if (battle == nullptr) {
        return;
    }
    char name[32];
    // The low 16 bits are read as a signed number, and a negative one means no variant. Number 12
    // with 3 gives "mon012_c03"; with 0xFFFF, which reads as -1, it gives "mon012".
    const auto variant = static_cast<std::int16_t>(call.effect.param2() & 0xFFFF);
    if (variant < 0) {
        std::snprintf(name, sizeof name, "mon%03d", static_cast<int>(call.p1));
    } else {
        std::snprintf(name, sizeof name, "mon%03d_c%02d", static_cast<int>(call.p1), static_cast<int>(variant));
    }
    char path[64];
    std::snprintf(path, sizeof path, "data/scripts/battle/dat/al%s.dat", name);
    Zizuz::logPrintf(2, "BattleMagic transform: %s\n", path);
    const StatusData* row = table != nullptr ? table->findByName(name) : nullptr;
    // Leaves before the actor has been touched, so an unknown monster name changes nothing on it.
    if (row == nullptr) {
        Zizuz::logPrintf(1, "transform: no status row %s\n", name);
        return;
    }
    ScriptScn* script = new ScriptScn();
    // A script that fails to load does not stop the change: setup then gets a null script and
    // works with the status row.
    if (Script::Load(script, path, -1, false) == nullptr) {
        delete script;
        script = nullptr;
    }
    // Status and name must be taken before setupCharFromScript replaces them; the corrections and
    // the notes below need the old values.
    KX3App::CharacterStatus before;
    actor->getBattleStatus(before);
    const TableString oldName = actor->statusRow.name;
    KX3App::CharacterStatus level;
    actor->getBattleStatus(level);
    battle->setupCharFromScript(actor, script, *row, level.level, actor->baseScale, true);
    KX3App::CharacterStatus after;
    actor->getBattleStatus(after);
    // The new form's surplus is taken off again: 10000 HP after and 3000 before gives 7000 damage,
    // which leaves 3000. The subtraction is in 64 bits and clamped so that it cannot overflow.
    const std::int64_t hpDifference = std::int64_t{after.hp} - before.hp;
    actor->takeDamage(static_cast<std::int32_t>(std::clamp<std::int64_t>(hpDifference, INT32_MIN, INT32_MAX)));
    actor->subEP(static_cast<std::int32_t>(after.ep) - before.ep);
    actor->subCP(static_cast<std::int32_t>(after.cp) - before.cp);
    if (actor->isEnemy()) {
        if (MonsDataInfoManager* notes = notesOf(battle)) {
            // The old entry is copied by value, so the writes to the new entry cannot disturb what
            // is still to be read.
            if (const MonsInfo* old = notes->getInfo(oldName.c_str())) {
                const MonsInfo copy = *old;
                (void)notes->setAnalyzeBits(name, copy.analyzeBits, true);
                notes->setDefeatCount(name, copy.defeatCount);
            }
            // Stored under the new name even if the old name had no entry.
            notes->setValue(name, static_cast<std::uint16_t>(actor->getStatus().baseLevel));
        }
        (void)actor->formerModelName.assign(oldName.c_str());
    }
    // The script belongs to this function up to here, so a pointer kept from setup would dangle.
    // Deleting null after a failed load does nothing.
    delete script;
}

// Kind 224 in a battle that may not be aborted: its text in the field's
// message window, laid out, white and not taking input.
void showAbortText(BattleProc* battle) {
    // Without the text table, the text or the field map the call ends and shows nothing.
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(kAbortText) : nullptr;
    if (battle->fieldMap == nullptr || text == nullptr) {
        return;
    }
    MsgWindow& window = battle->fieldMap->m_msgWindow;
    window.setText(text);
    window.layoutText();
    (void)window.setNoInput(true);
    window.setColor(1.0f, 1.0f, 1.0f, 0.0f);
}

// Inflicts the condition first and lists the target only if it then really carries it, so takenIn
// and the actor's flag do not record a failed attempt.
void takeIn(Call& call) {
    BattleMagic& work = call.work;
    BattleCharWork* target = call.target;
    if (BattleRules::carries(target, COND_CLING, false)) {
        Zizuz::logPrintf(2, "addTakeInChar():すでに取り込まれています。\n");
        return;
    }
    call.inflict(COND_CLING, false, call.p1, 0);
    if (BattleRules::carries(target, COND_CLING, false)) {
        (void)work.takenIn.append(target);
        call.actor->stateFlags |= 0x2000;
    }
}

// A target that is already possessed is left alone, so its condition is not set again and it is
// not listed a second time.
void possess(Call& call) {
    if (BattleRules::carries(call.target, COND2_POSSESSED, true)) {
        return;
    }
    call.inflict(COND2_POSSESSED, true, call.p1, call.effect.param2());
    (void)call.work.possessedChars.append(call.target);
}

void emptyAndRetire(Call& call) {
    BattleCharWork* target = call.target;
    BattleProc* battle = call.battle();
    if (battle != nullptr) {
        // Set before the damage, so whatever takeDamage leads to already sees the bit.
        battle->battleFlags2 |= 0x2;
    }
    KX3App::CharacterStatus s;
    target->getBattleStatus(s);
    // The larger of current and maximum is removed: 500 HP of 800 takes 800 damage. The status was
    // read once before the draining, so the three amounts come from the same moment.
    target->takeDamage(std::max(s.hp, s.maxHp));
    target->subEP(std::max<std::int32_t>(s.ep, s.maxEp));
    target->subCP(std::max<std::int32_t>(s.cp, s.maxCp));
    target->stateFlags |= 0x10000;
    target->leaveField(false);
    BattleFormState(target).resetLook();
}

}  // namespace

namespace EffectApply {

// True means the kind belongs here, even if a condition kept it from acting; false leaves it
// unhandled. The result stays -1 for all kinds but 201. The helpers use actor and target without
// testing them and rely on the null check here.
bool applySpecial(Call& call, std::int32_t& result) {
    BattleCharWork* actor = call.actor;
    BattleCharWork* target = call.target;
    BattleMagic& work = call.work;
    BattleProc* battle = call.battle();
    const bool m = call.mayInflict;
    result = -1;
    if (actor == nullptr || target == nullptr) {
        return false;
    }
    switch (call.kind()) {
    case 73:
        if (battle != nullptr && battle->atManager != nullptr) {
            battle->atManager->cancelPending(target, true);
            (void)battle->atManager->clearIconFlags(target, kAtMark, false);
            (void)battle->atManager->clearIconFlags(target, kAtMark, true);
        }
        return true;
    case 93:
        target->recoverFully(call.effect.param2());
        return true;
    case 94:
        // An action that reaches four targets with p1 of 2 spends 2 points, not 8. Kind 125 uses
        // the same oncePerActionDone mark, so in an action holding both kinds the one applied
        // first blocks the other.
        if (call.hit && work.oncePerActionDone == 0 && battle != nullptr) {
            work.oncePerActionDone = 1;
            if (battle->linkPoint != nullptr) {
                // A negative p1 counts as 0, so this kind cannot add points: 3 gives -3, and -2
                // gives 0.
                battle->linkPoint->addBravePoints(BattleLinkPoint::kPartyGauge, -std::max(call.p1, 0));
                battle->linkPoint->setGaugeAnimation(kSpendPulse, kSpendHold, kSpendHold);
            }
        }
        return true;
    case 125:
        if (call.hit && work.oncePerActionDone == 0 && battle != nullptr) {
            work.oncePerActionDone = 1;
            // Unlike kind 94, the amount keeps its sign and is credited through the target.
            battle->addBravePoints(target, call.p1);
        }
        return true;
    case 190:
        Zizuz::logPrintf(2, "■ガード体勢  %s ← %s \n", specialName(target), specialName(actor));
        // The stance is set on the actor, not on the target named in the log; kind 191 does the
        // same with another bit.
        actor->setOwnerFlags(0x80);
        return true;
    case 191:
        Zizuz::logPrintf(2, "■Vardanカウンター体勢  %s ← %s \n", specialName(target), specialName(actor));
        actor->setOwnerFlags(0x40);
        return true;
    case 201:
        result = replay(call);
        return true;
    case 203:
        analyse(call);
        return true;
    case 230:
        transform(call);
        return true;
    case 204:
        target->workFlags |= 0x100000;
        return true;
    case 215:
        summon(call);
        return true;
    case 216:
        // A target with taskId 12 stays in the battle. The second argument is true exactly when p1
        // is 0.
        if (target->taskId != 12 && battle != nullptr) {
            (void)battle->removeFromBattle(target, call.p1 == 0);
        }
        return true;
    case 218:
        if (call.hit) {
            // One effect serves both sides: p1 drives kind 29 against the other side, while param2
            // and param3 drive kinds 102 and 78 on the actor's own side, the actor included.
            if (actor->isEnemy() != target->isEnemy()) {
                (void)call.nested(29, call.p1, 0, 0, call.flags);
            } else {
                (void)call.nested(102, call.effect.param2(), 0, 0, call.flags);
                (void)call.nested(78, call.effect.param3(), 0, 0, call.flags);
            }
        }
        return true;
    case 220:
        // Outside a category 31 action at S-craft level 2 the kind counts as handled but does
        // nothing.
        if (sCraftTwo(call)) {
            (void)call.nested(104, call.p1, 0, 0, call.flags);
        }
        return true;
    case 223:
        work.actionMode = 3;
        return true;
    case 224:
        if (battle != nullptr) {
            if ((battle->battleFlags & kAbortFlag) != 0) {
                showAbortText(battle);
            } else {
                battle->enterState(kAbortState);
            }
        }
        return true;
    case 235:
        // The list test here and the condition test in takeIn are separate: the first stops a
        // second entry, the second catches a target that already carries the condition for another
        // reason.
        if (m && !work.takenIn.contains(target)) {
            takeIn(call);
        }
        return true;
    case 236:
        // Works on the actor with p1. Kind 237 is the counterpart for the target, reads param2 and
        // also needs mayInflict.
        if (actor->magicWork != nullptr) {
            actor->magicWork->refreshConditionLook(call.p1 != 0 ? 2 : 1);
        }
        return true;
    case 237:
        if (m && target->magicWork != nullptr) {
            target->magicWork->refreshConditionLook(call.effect.param2() != 0 ? 2 : 1);
        }
        return true;
    case 238:
        if (actor->aiWork != nullptr) {
            actor->aiWork->replaceWithSummoned(static_cast<std::uint32_t>(call.p1));
        }
        return true;
    case 240:
        if (m && !work.possessedChars.contains(target)) {
            possess(call);
        }
        return true;
    case 242:
        if (m) {
            emptyAndRetire(call);
        }
        return true;
    case 244:
        // The tests run from left to right, so start is not called while an order is active, and
        // the value is set only on an order that has just started.
        if (m && battle != nullptr && battle->braveOrder != nullptr && !battle->braveOrder->isActive() &&
            battle->braveOrder->start(actor, work.action.id)) {
            battle->braveOrder->setValue(static_cast<std::uint32_t>(call.effect.param2()));
        }
        return true;
    case 245:
        // A target already marked keeps its present marking and its values.
        if (m && work.canAffectOther(target) && !BattleRules::carries(target, COND2_MARKING, true)) {
            (void)work.addMarking(target, call.p1, call.effect.param2());
        }
        return true;
    case 420:
        if (m && battle != nullptr) {
            battle->showPopup(target, 27, 0, 0);
        }
        return true;
    default:
        return false;
    }
}

}  // namespace EffectApply
