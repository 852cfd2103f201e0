// The battle script command's sub-commands as the running battle carries
// them out: each group in its own file; here the fighters the operands name,
// the acting character's action work, and the hit tests, target cursor and
// conditions.
#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"

namespace {

constexpr std::uint16_t kNoId = 0xFFFF;
// Record flag bit 19: the fighter acts with its leader's action work.
constexpr std::uint32_t kActsWithLeader = 0x80000;
// Bit 0x10 of the second list's kinds.
constexpr std::uint32_t kCond2Bit = 0x10;
// What keeps a partner from acting.
constexpr std::uint32_t kPartnerBlocks = 0x900057D2;
constexpr std::uint32_t kPartnerBlocks2 = 0x23010;
constexpr std::uint32_t kMaxVariables = 64;

enum : std::uint8_t {
    kDamageAnime = 1,
    kSetSwayPoint = 180,
    kTargetBegin = 2,
    kTargetNext = 3,
    kInitHit = 9,
    kCheckHit = 10,
    kCheckNullify = 48,
    kHitResult = 123,
    kHasCond2Bit = 175,
    kCondition = 183,
    kCheckPartner = 186,
    kCheckReflect = 194,
    kClearConditions = 202,
    kRunAction = 17,
};

constexpr std::uint16_t kTargetsOfAction = 0xFFF9;
// The AI's step once an action is chosen and its task runs.
constexpr std::uint32_t kActionChosen = 12;

// Gives empty text in place of a null name, as the result is printed with %s. The fighter itself
// must not be null.
const char* nameOf(const BattleCharWork* c) {
    const char* name = c->getDisplayName();
    return name != nullptr ? name : "";
}

// Unlike nameOf this accepts a null fighter. It never returns null, which the _stricmp in
// kCheckPartner relies on.
const char* modelName(const BattleCharWork* fighter) {
    const char* name = fighter != nullptr && fighter->chara != nullptr ? fighter->chara->getModelName() : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace

// The fighter named by operand n, or null, which callers must test for. The operand's id is tried
// first and its raw value second; a raw 0xFFFF means nobody and is not looked up.
BattleCharWork* BattleProc::scriptFighter(const BattleScriptCall& call, std::uint32_t n) const {
    if (call.raw(n) == kNoId) {
        return nullptr;
    }
    if (BattleCharWork* fighter = fighterOf(call.id(n))) {
        return fighter;
    }
    return fighterOf(call.raw(n));
}

// The action work the acting character uses: its leader's when the record flag is set and the
// whole chain to that work exists, otherwise its own, which may be null.
BattleMagic* BattleProc::scriptActingMagic(const BattleScriptCall& call) const {
    BattleCharWork* acting = fighterOf(call.acting);
    if (acting == nullptr) {
        return nullptr;
    }
    if ((acting->workFlags & kActsWithLeader) != 0 && acting->aiWork != nullptr && acting->aiWork->source != nullptr &&
        acting->aiWork->source->magicWork != nullptr) {
        return acting->aiWork->source->magicWork;
    }
    return acting->magicWork;
}

// Turns a role id into a character id, 0xFFFF when nobody fills the role. The id ranges come first
// because they do not depend on the acting character, so they work even when it is not a fighter.
std::uint16_t BattleProc::scriptRoleCharacter(std::uint16_t id, std::uint16_t acting) const {
    auto idOf = [](const BattleCharWork* c) { return c != nullptr ? c->getCharId() : kNoId; };
    if (id >= 0xF020 && id <= 0xF023) {
        // The place in the list is the distance from the range's start: 0xF022 gives chars[2], and
        // 0xFFFF if fewer than three are present.
        const std::uint32_t n = id - 0xF020u;
        return n < chars.count() ? idOf(chars[n]) : kNoId;
    }
    if (id >= 0xF024 && id <= 0xF027) {
        const std::uint32_t n = id - 0xF024u;
        return n < activeParty.count() ? idOf(activeParty[n]) : kNoId;
    }
    if (id >= 0xF043 && id <= 0xF04B) {
        // The n-th fighter of the enemies' side in its usual form, parts
        // and summoned helpers aside.
        std::uint32_t n = id - 0xF043u;
        // n counts down over the fighters that pass the test, and those skipped do not use it up.
        // For 0xF045 n starts at 2, so two matching fighters are passed over and the third one's
        // id is returned.
        for (const BattleCharWork* c : chars) {
            const std::uint16_t charId = c->getCharId();
            if ((c->stateFlags & 0x1) == 0 || (c->stateFlags & 0x4000) != 0 || (charId >= 2800 && charId <= 3299)) {
                continue;
            }
            if (n-- == 0) {
                return charId;
            }
        }
        return kNoId;
    }
    if (id >= BattleResultManager::kFirstGroupRef && id <= 0xF0B7) {
        return resultManager != nullptr ? resultManager->getGroupVictoryChar(id) : kNoId;
    }
    // The roles below are relative to the acting character.
    const BattleCharWork* actor = fighterOf(acting);
    if (actor == nullptr) {
        return kNoId;
    }
    switch (id) {
        // A negative ownerId means no owner; it must not reach the cast, which would turn it into
        // some other id.
        case 0xFFE6: return actor->ownerId >= 0 ? static_cast<std::uint16_t>(actor->ownerId) : kNoId;
        case 0xFFF7: return idOf(getOwnerChar(const_cast<BattleCharWork*>(actor)));
        default: return kNoId;
    }
}

// Hands out a script the battle keeps, or null for an unknown selector. The magic and item scripts
// may themselves be null.
KX3Script* BattleProc::scriptOfSelector(std::int32_t selector) const {
    switch (selector) {
        case 17: return magicAniScript;
        case 26: return itemAniScript;
        case 28: return const_cast<ScriptScn*>(&script);
        default: return nullptr;
    }
}

// True means that the operation is known, even if a fighter was missing and nothing happened.
// Operations 0 and 24 read three entries of bytes; only 24 uses c, and only 11 writes result.
bool BattleProc::scriptLink(std::uint8_t op, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                            const std::uint8_t* bytes, std::int32_t& result) {
    if (linkMgr == nullptr) {
        return false;
    }
    BattleCharWork* first = fighterOf(a);
    switch (op) {
        case 0:
        case 24: {
            BattleCharWork* second = fighterOf(b);
            if (first == nullptr || second == nullptr) {
                return true;
            }
            linkMgr->makeLink(first, second, bytes[0], bytes[1] != 0, bytes[2] != 0, false, false);
            // Operation 24 links the first fighter to a third as well, after the second. Only this
            // call passes true as the last argument, and a missing third fighter leaves the first
            // link in place.
            if (op == 24) {
                if (BattleCharWork* third = fighterOf(c)) {
                    linkMgr->makeLink(first, third, bytes[0], bytes[1] != 0, bytes[2] != 0, false, true);
                }
            }
            return true;
        }
        case 1:
            if (first != nullptr) {
                (void)linkMgr->removeFromLink(first, false);
            }
            return true;
        case 11: {
            const BattleCharWork* partner = first != nullptr ? linkMgr->getLinkPartner(first, false) : nullptr;
            // No partner is reported as 0xFFFF, so a script can tell it from a fighter.
            result = partner != nullptr ? partner->getCharId() : kNoId;
            return true;
        }
        default: return false;
    }
}

LinkLevelData* BattleProc::scriptLinkLevels() { return linkMgr; }

bool BattleProc::runScriptCall(BattleScriptCall& call) {
    // The groups are asked in turn and the first that returns true ends the search. Each group
    // must therefore return false, with nothing done, for a sub-command that is not its own.
    return runScriptHitCall(call) || runScriptMoveCall(call) || runScriptStateCall(call) ||
           runScriptAnimationCall(call) || runScriptControllerCall(call) || runScriptLookCall(call) ||
           runScriptHudCall(call) || runScriptPlaceCall(call) || runScriptRouteCall(call) ||
           runScriptEffectCall(call);
}

// The character operand's fighter, or a copy of the action work's targets
// for 0xFFF9.
void BattleProc::scriptTargets(const BattleScriptCall& call, const BattleMagic* work, BattleCharList& out) const {
    // The callers loop over their own list, so a change to the work's targets while hits are dealt
    // does not upset the loop. The list stays empty when there is no work or no such fighter.
    if (call.raw(0) == kTargetsOfAction) {
        if (work != nullptr) {
            for (BattleCharWork* c : work->targets) {
                (void)out.append(c);
            }
        }
    } else if (BattleCharWork* one = scriptFighter(call, 0)) {
        (void)out.append(one);
    }
}

// True for each sub-command of this group, also when an operand names no usable fighter;
// call.result and call.count then keep the values they came with.
bool BattleProc::runScriptHitCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kDamageAnime: {
            BattleMagic* work = scriptActingMagic(call);
            if (work == nullptr) {
                return true;
            }
            BattleCharList hit;
            scriptTargets(call, work, hit);
            for (BattleCharWork* c : hit) {
                Zizuz::logPrintf(2, "bt_damage_anime(%d:%s)-------------------\n", static_cast<int>(c->getCharId()),
                                 nameOf(c));
                // In a Vardan battle the damage goes to the target's owner, or to the target
                // itself if it has none. The log line above names the target.
                BattleCharWork* struck = isVardanBattle() ? getOwnerChar(c) : c;
                work->damage(struck != nullptr ? struck : c, 0, call.number(0), call.number(1), call.integer(0) != 0,
                             false);
            }
            return true;
        }
        case kSetSwayPoint: {
            BattleCharList hit;
            // The work matters only for the operand 0xFFF9; a single fighter is pushed even when
            // the acting character has no action work.
            scriptTargets(call, scriptActingMagic(call), hit);
            for (BattleCharWork* c : hit) {
                c->setPushTarget(call.number(0), call.number(1), call.number(2), call.number(3));
            }
            return true;
        }
        case kTargetBegin: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            if (fighter != nullptr && fighter->magicWork != nullptr) {
                // The walk over the targets starts here. The cursor goes back to 0 even if the
                // variable number below is out of range.
                fighter->scriptValues.targetCursor = 0;
                // The operand is the script variable meant to take the count. Only 0 to 63 pass,
                // as a negative number becomes a large one.
                if (static_cast<std::uint32_t>(call.integer(0)) < kMaxVariables) {
                    call.count = static_cast<std::int32_t>(fighter->magicWork->targets.count());
                }
            }
            return true;
        }
        case kTargetNext: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            // The cursor stops one past the last target: with three targets it goes from 0 to 3
            // and stays there.
            if (fighter != nullptr && fighter->magicWork != nullptr &&
                fighter->scriptValues.targetCursor < fighter->magicWork->targets.count()) {
                ++fighter->scriptValues.targetCursor;
            }
            return true;
        }
        case kInitHit: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            Zizuz::logPrintf(2, "bt_init_hit( %d ) 命中判定初期化\n", static_cast<int>(call.raw(0)));
            if (fighter != nullptr && fighter->magicWork != nullptr) {
                (void)fighter->magicWork->hitRecords.reset();
            }
            return true;
        }
        case kCheckHit:
        case kCheckNullify:
        case kHitResult:
        case kCheckReflect: {
            BattleCharWork* attacker = scriptFighter(call, 0);
            BattleCharWork* target = scriptFighter(call, 1);
            // Only the attacker needs action work, since the tests run on it; the target just has
            // to exist.
            if (attacker == nullptr || target == nullptr || attacker->magicWork == nullptr) {
                return true;
            }
            BattleMagic& work = *attacker->magicWork;
            bool yes = false;
            switch (call.sub) {
                case kCheckNullify: yes = work.checkNullify(target, 0, 0); break;
                case kCheckReflect: yes = work.checkReflect(target, 0, 0); break;
                // Serves kCheckHit and kHitResult alike.
                default: yes = work.checkHit(target); break;
            }
            call.result = yes ? 1 : 0;
            return true;
        }
        case kHasCond2Bit: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            if (fighter != nullptr && fighter->magicWork != nullptr) {
                call.result = (fighter->magicWork->getCond2Flags() & kCond2Bit) != 0 ? 1 : 0;
            }
            return true;
        }
        case kCondition: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            if (fighter == nullptr || fighter->magicWork == nullptr) {
                return true;
            }
            BattleMagic& work = *fighter->magicWork;
            // Operand 0 picks the operation, 1 the condition bits, 2 the rate and 3 the turns. The
            // last two are used only when a condition is added.
            const auto bits = static_cast<std::uint32_t>(call.integer(1));
            const std::int32_t rate = call.integer(2);
            const std::int32_t turns = call.integer(3);
            // 0 and 1 add and cure on the first list, 2 and 3 on the second; 4 and 5 read the two
            // lists' flags into call.result. An added condition has no source fighter.
            switch (call.integer(0)) {
                case 0: work.addCondition(nullptr, fighter, bits, rate, turns, true, 100, false); break;
                case 1: (void)work.cureCondition(fighter, bits, false, true, false); break;
                case 2: work.addCond2(nullptr, fighter, bits, rate, turns, true, 100); break;
                case 3: (void)work.cureConditionCond2(fighter, bits, true, false); break;
                case 4: call.result = static_cast<std::int32_t>(work.getConditionFlags(false)); break;
                case 5: call.result = static_cast<std::int32_t>(work.getCond2Flags()); break;
                default: break;
            }
            return true;
        }
        case kCheckPartner: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            // The acting character is not its own partner, so naming it leaves call.result
            // untouched.
            if (fighter == nullptr || fighter->magicWork == nullptr || fighter->getCharId() == call.acting) {
                return true;
            }
            // A partner is fit with HP left and none of the blocking conditions in either list.
            const bool fit = fighter->getStatus().hp != 0 &&
                             (fighter->magicWork->getConditionFlags(false) & kPartnerBlocks) == 0 &&
                             (fighter->magicWork->getCond2Flags() & kPartnerBlocks2) == 0;
            // The model's name is compared without regard to case. An unfit partner writes 0,
            // while a missing one above writes nothing.
            call.result = fit && _stricmp(modelName(fighter), call.text(0)) == 0 ? 1 : 0;
            return true;
        }
        case kRunAction: {
            // The entry of the fighter's action table, aimed now: its action
            // task starts and its route is planned.
            BattleCharWork* fighter = scriptFighter(call, 0);
            BattleAiWork* ai = fighter != nullptr ? fighter->aiWork : nullptr;
            if (ai == nullptr) {
                return true;
            }
            // The row is taken before the aim, which may change the table.
            const auto entry = static_cast<std::uint32_t>(call.integer(0));
            // A negative entry becomes a large number and gives a null row, as does one past the
            // table's end.
            const AlgoRow* row = entry < ai->algoRows.count() ? ai->algoRows[entry] : nullptr;
            // If the aim fails, the step, the task and call.result are left alone, so the fighter
            // goes on with what it was doing.
            if (row == nullptr || !ai->tryRow(row, false, true)) {
                return true;
            }
            ai->state = kActionChosen;
            ai->setActFlag();
            fighter->setTask(BattleCharWork::kTaskAction);
            (void)battleMap.makeRoute(fighter, false, false, nullptr);
            // Tells the script that the action was chosen and its task set; the outcome of the
            // route planning is not part of it.
            call.result = 1;
            return true;
        }
        case kClearConditions: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            // Only in a Vardan battle; elsewhere the call counts as handled and changes nothing.
            if (!isVardanBattle() || fighter == nullptr || fighter->magicWork == nullptr) {
                return true;
            }
            // The first list is cured in two calls because the last argument differs: true for
            // bits 15 to 20, false for bits 0 to 14. Together they cover bits 0 to 20.
            BattleMagic& work = *fighter->magicWork;
            (void)work.cureCondition(fighter, 0x1F8000, false, true, true);
            (void)work.cureCondition(fighter, 0x7FFF, false, true, false);
            // The second list is cured in three calls, in this order: bits 2, 5, 14 and 18
            // together, then bit 16, then bit 4, the one kHasCond2Bit asks about.
            for (std::uint32_t kinds : {0x44024u, 0x10000u, 0x10u}) {
                (void)work.cureConditionCond2(fighter, kinds, true, false);
            }
            return true;
        }
        default: return false;
    }
}
