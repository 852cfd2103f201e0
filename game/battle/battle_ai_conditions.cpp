// The AI row's use test: its uses, the AI script's "CheckAlgoUse" hook, the
// condition of the row with its chance roll, the action's cost and the map
// gimmick's hold on actions of kind 239; the turn and AT counters some
// conditions read, and the AI script's turn hook.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_ratios.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

using BattleAiRatios::cpAtLeast;
using BattleAiRatios::epAtLeast;
using BattleAiRatios::hpAtLeast;
using BattleAiRatios::hpAtMost;
using BattleAiRules::carriesSigned;

// The first-list condition that turns the counted side around.
constexpr std::uint32_t kConfusedSides = 0x400;
// The action effect a held map gimmick forbids.
constexpr std::uint16_t kGimmickEffect = 239;

// All counting rows share one counter field. This test and the next decide what it means for a
// row, and so which of the setters below may write it.
bool countsAt(const AlgoRow& row) { return row.condition == 1 || row.condition == 71; }
bool countsTurns(const AlgoRow& row) { return row.condition == 2 || row.condition == 72 || row.condition == 91; }

// abs of a stored 32-bit value in 64 bits: 0x80000000 stays a count no
// side reaches.
std::int64_t countOf(std::uint32_t value) { return std::llabs(static_cast<std::int64_t>(static_cast<std::int32_t>(value))); }

// Runs one of the AI script's functions for the character: true when the
// script has it and it ran.
bool runAiFunction(BattleCharWork* c, const char* name) {
    KX3Script* script = c != nullptr ? c->scriptObject : nullptr;
    return script != nullptr && script->hasFunction(name) && runScriptFunction(script, name, c->getCharId());
}

// "Check_Combi" / "Check_Trio": the function ran and left variable 0 at 1.
bool linkCheck(BattleCharWork* c, const char* name) {
    // Variable 0 is read only after the function has run, so a value left there by other script
    // code cannot pass for an answer when the function is missing.
    return runAiFunction(c, name) && c->scriptObject->getVar(0) == 1;
}

}  // namespace

namespace BattleAiRatios {

namespace {
// value x 100 against p x max in 64 bits; no maximum fails.
bool atMost(std::int64_t value, std::int64_t max, std::uint32_t p) {
    // Multiplying both sides avoids the rounding of a division: 505 of 1000 against 50 percent
    // compares 50500 with 50000 and fails. In 64 bits the product by 100 cannot overflow for
    // 32-bit values.
    return max > 0 && value * 100 <= static_cast<std::int64_t>(p) * max;
}
bool atLeast(std::int64_t value, std::int64_t max, std::uint32_t p) {
    // This is not the opposite of atMost: both hold when the value is exactly at the percentage,
    // and both fail without a maximum.
    return max > 0 && value * 100 >= static_cast<std::int64_t>(p) * max;
}
KX3App::CharacterStatus effective(const BattleCharWork& c) {
    KX3App::CharacterStatus s;
    c.getBattleStatus(s);
    return s;
}
}  // namespace

bool hpAtMost(const BattleCharWork& c, std::uint32_t p) {
    const KX3App::CharacterStatus s = effective(c);
    return atMost(s.hp, s.maxHp, p);
}
bool hpAtLeast(const BattleCharWork& c, std::uint32_t p) {
    const KX3App::CharacterStatus s = effective(c);
    return atLeast(s.hp, s.maxHp, p);
}
// EP and CP are read straight from getStatus, whereas the HP tests above go through
// getBattleStatus.
bool epAtMost(const BattleCharWork& c, std::uint32_t p) { return atMost(c.getStatus().ep, c.getStatus().maxEp, p); }
bool epAtLeast(const BattleCharWork& c, std::uint32_t p) { return atLeast(c.getStatus().ep, c.getStatus().maxEp, p); }
bool cpAtMost(const BattleCharWork& c, std::uint32_t p) { return atMost(c.getStatus().cp, c.getStatus().maxCp, p); }
bool cpAtLeast(const BattleCharWork& c, std::uint32_t p) { return atLeast(c.getStatus().cp, c.getStatus().maxCp, p); }

}  // namespace BattleAiRatios

bool BattleAiWork::runCheckAlgoUseScript(std::uint16_t actionId) {
    KX3Script* script = owner != nullptr ? owner->scriptObject : nullptr;
    if (script == nullptr || !script->hasFunction("CheckAlgoUse")) {
        // A missing script, a missing function and a failed run all allow the row. Once the
        // function has run, variable 1 decides, with 0 refusing; the action id is handed over in
        // variable 0.
        return true;
    }
    script->setVar(0, actionId);
    if (!runScriptFunction(script, "CheckAlgoUse", owner->getCharId())) {
        return true;
    }
    return script->getVar(1) != 0;
}

bool BattleAiWork::runCheckBattleTurnScript() {
    (void)runAiFunction(owner, "CheckBattleTurn");
    return true;
}

void BattleAiWork::addTurnToCounters(std::int32_t amount) {
    for (AlgoRow* row : algoRows) {
        // Rows without uses left no longer count turns, whereas setTurnCounters and setAtCounters
        // below write their rows whatever the uses.
        if (row->usesLeft != 0 && countsTurns(*row)) {
            row->counter = static_cast<std::uint16_t>(row->counter + amount);
        }
    }
}

void BattleAiWork::setAtCounters(std::uint16_t value) {
    for (AlgoRow* row : algoRows) {
        if (countsAt(*row)) {
            row->counter = value;
        }
    }
}

void BattleAiWork::setTurnCounters(std::uint16_t value) {
    for (AlgoRow* row : algoRows) {
        if (countsTurns(*row)) {
            row->counter = value;
        }
    }
}

// Tells whether the row's own condition is met, without the chance, cost or script checks that
// checkAlgoUse adds. What param1 and param2 mean depends on the condition: a percentage, a flag
// mask, a distance, a character id or a needed number. An unknown condition fails.
bool BattleAiWork::conditionHolds(const AlgoRow& row) {
    BattleCharWork* c = owner;
    BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (c == nullptr) {
        return false;
    }
    const std::uint32_t p1 = row.param1;
    const std::uint32_t p2 = row.param2;
    // The characters of the other side as the target collection gives them.
    const auto otherSide = [&](BattleCharList& out) { collectSelectable(2, 6, out); };
    // The count is kept in 64 bits so that comparing it with the unsigned parameters stays
    // correct. A required number of 0 is met even by an empty list.
    const auto countOther = [&](auto test) {
        BattleCharList list;
        otherSide(list);
        std::int64_t n = 0;
        for (BattleCharWork* o : list) {
            n += test(*o) ? 1 : 0;
        }
        return n;
    };
    const auto countSide = [&](auto test) {
        std::int64_t n = 0;
        if (battle == nullptr) {
            return n;
        }
        const bool turned = c->magicWork != nullptr && (c->magicWork->getConditionFlags(false) & kConfusedSides) != 0;
        // Flipping with 1 relies on kEnemySide being the lowest bit. A confused fighter with that
        // bit set gets 1 ^ 1 = 0 and so counts the opposite side.
        const std::uint32_t side = (c->stateFlags & BattleCharWork::kEnemySide) ^ (turned ? 1u : 0u);
        for (BattleCharWork* o : battle->chars) {
            // Fighters found in the searched lists are left out. The owner is not excepted, so it
            // counts itself when it is on the counted side.
            if (!battle->findCharInLists(o, false, true, true) && (o->stateFlags & BattleCharWork::kEnemySide) == side) {
                n += test(*o) ? 1 : 0;
            }
        }
        return n;
    };
    const auto named = [&]() -> BattleCharWork* {
        return battle != nullptr ? battle->findBattleChar(static_cast<std::uint16_t>(p1 & 0xFFFF)) : nullptr;
    };
    switch (row.condition) {
    case 0:
        return true;
    case 1:
    case 2:
        return row.counter >= p1;
    case 3:
        return atBonusOf(c) == static_cast<std::int32_t>(p1);
    case 5:
        return hpAtMost(*c, p1);
    case 6:
        return epAtLeast(*c, p1);
    case 7:
        return cpAtLeast(*c, p1);
    case 8:
        return carriesSigned(c, p1, p2, false);
    case 9:
        return carriesSigned(c, p1, p2, true);
    case 11:
        return c->getEdgeSide(p1 & 0xFF) == static_cast<std::int32_t>(p2);
    case 12:
        return (c->stateFlags & p1) != 0;
    case 13:
        return (c->stateFlags & p1) == 0;
    case 14: {
        if (battle == nullptr) {
            return false;
        }
        std::uint32_t n = 0;
        for (const BattleCharWork* o : battle->chars) {
            // The link is the summoner in the AI work, which afterimage and dummy clones also get
            // from their source, so such a clone counts here if it is among the battle's fighters.
            n += o->aiWork != nullptr && o->aiWork->summoner == c && !battle->findCharInLists(o, false, true, true) ? 1 : 0;
        }
        return n >= p1;
    }
    case 16:
        return hpAtLeast(*c, p1);
    case 20:
        return countOther([&](const BattleCharWork& o) { return hpAtMost(o, p1); }) >= p2;
    case 21:
        return countOther([&](const BattleCharWork& o) { return epAtLeast(o, p1); }) >= p2;
    case 22:
        return countOther([&](const BattleCharWork& o) { return cpAtLeast(o, p1); }) >= p2;
    case 23:
        // param2 does double duty: it goes to carriesSigned as stored, and its absolute value is
        // the number of fighters needed. A stored 0xFFFFFFFE is -2 and asks for at least two.
        return countOther([&](const BattleCharWork& o) { return carriesSigned(&o, p1, p2, false); }) >= countOf(p2);
    case 24:
        return countOther([&](const BattleCharWork& o) { return !carriesSigned(&o, p1, p2, false); }) >= countOf(p2);
    case 25:
    case 26: {
        // A fighter at exactly the given distance is not within it, so it counts for condition 26
        // and not for 25.
        const auto within = [&](const BattleCharWork& o) { return c->distanceTo(&o) < static_cast<float>(p1); };
        return countOther([&](const BattleCharWork& o) { return row.condition == 25 ? within(o) : !within(o); }) >= p2;
    }
    case 27:
        return countOther([](const BattleCharWork& o) { return o.taskId == 6; }) >= p2;
    case 40:
        // The first test leaves out fighters at 0 HP, who would otherwise meet every upper limit:
        // with a limit of 50 percent, 1 to 50 of 100 HP count and 0 does not.
        return countSide([&](const BattleCharWork& o) { return !hpAtMost(o, 0) && hpAtMost(o, p1); }) >= p2;
    case 41:
        return countSide([&](const BattleCharWork& o) { return epAtLeast(o, p1); }) >= p2;
    case 42:
        return countSide([&](const BattleCharWork& o) { return cpAtLeast(o, p1); }) >= p2;
    case 43:
    case 45:
        return countSide([&](const BattleCharWork& o) { return carriesSigned(&o, p1, p2, false); }) >= countOf(p2);
    case 44:
    case 46:
        return countSide([&](const BattleCharWork& o) { return !carriesSigned(&o, p1, p2, false); }) >= countOf(p2);
    case 60:
    case 61:
    case 62:
    case 63:
    case 66:
    case 67:
    case 68:
    case 69: {
        const BattleCharWork* o = named();
        // A named character that cannot be found fails all eight conditions, even 68, which asks
        // for flags to be absent.
        if (o == nullptr) {
            return false;
        }
        switch (row.condition) {
        case 60:
            return hpAtMost(*o, p2);
        case 61:
            return epAtLeast(*o, p2);
        case 62:
            return cpAtLeast(*o, p2);
        case 63:
            return carriesSigned(o, p2, 0, false);
        case 66:
            return o->getEdgeSide(p2 & 0xFF) != 0;
        case 67:
            return (o->stateFlags & p2) != 0;
        case 68:
            return (o->stateFlags & p2) == 0;
        default:
            return o->taskId == p2;
        }
    }
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75: {
        if (!linkCheck(c, row.condition <= 72 ? "Check_Combi" : "Check_Trio")) {
            return false;
        }
        // Conditions 70 and 73 need no more than the script's answer. The others also compare the
        // counter, and with param2, not with param1 as conditions 1 and 2 do.
        return row.condition == 70 || row.condition == 73 || row.counter >= p2;
    }
    case 90:
    case 91:
    case 92: {
        const KX3App* app = getApp();
        // For these three conditions param1 is the number of a game flag that must be set before
        // anything else is looked at.
        if (app == nullptr || !app->checkFlag(static_cast<std::uint16_t>(p1 & 0xFFFF))) {
            return false;
        }
        if (row.condition == 90) {
            return true;
        }
        if (row.condition == 91) {
            return row.counter >= p2;
        }
        // A whole-number percentage; no maximum fails.
        KX3App::CharacterStatus s;
        c->getBattleStatus(s);
        if (s.maxHp <= 0) {
            return false;
        }
        // The division cuts off the fraction, so this is looser than hpAtMost: 335 of 1000 HP
        // gives 33 and passes a limit of 33, while hpAtMost compares 33500 with 33000 and fails.
        return static_cast<std::int64_t>(s.hp) * 100 / s.maxHp <= static_cast<std::int64_t>(p2);
    }
    default:
        return false;
    }
}

// The checks run in a fixed order: uses, script hook, condition and roll, action, cost, gimmick.
// The row is only tested: neither usesLeft nor the counter changes here, so using it up is left to
// the caller.
bool BattleAiWork::checkAlgoUse(const AlgoRow* row, bool interrupt) {
    if (row == nullptr || owner == nullptr || row->usesLeft == 0) {
        return false;
    }
    if (!runCheckAlgoUseScript(row->actionId)) {
        return false;
    }
    std::uint32_t chance = 0;
    // An interrupt knows conditions 105 and 106 alone, and conditionHolds knows neither, so a row
    // can pass in one of the two modes but not in both.
    if (interrupt) {
        if (row->condition == 105) {
            KX3App::CharacterStatus s;
            owner->getBattleStatus(s);
            // The limit is rounded up in the row's favour: 30 percent of 101 HP is 30.3, which
            // becomes 31, so a fighter with 31 HP still qualifies.
            const double limit = std::ceil(static_cast<double>(row->param1) * static_cast<double>(s.maxHp) / 100.0);
            chance = static_cast<double>(s.hp) <= limit ? row->rate : 0;
        } else if (row->condition == 106) {
            chance = row->counter >= row->param1 ? row->rate : 0;
        }
    } else {
        chance = conditionHolds(*row) ? row->rate : 0;
    }
    // The roll is drawn for every row that comes this far: later draws of
    // the shared stream depend on it.
    const std::uint32_t roll = randomUint() % 100;
    const BattleActionRow* action = findAction(row->actionId);
    // The roll runs from 0 to 99, so a rate of 100 passes every time and a chance of 0, as after a
    // failed condition, does not pass at all.
    if (action == nullptr || roll >= chance) {
        return false;
    }
    const std::uint8_t category = action->data.category;
    // Only categories 20 to 23 and 30 to 32 are tested for cost; an action of another category
    // goes on without it. Category 32 is also refused while a brave order is running.
    if ((category >= 20 && category <= 23) || category == 30 || category == 31) {
        if (!canPayCost(action, nullptr, 0, false)) {
            return false;
        }
    } else if (category == 32) {
        const BattleProc* battle = owner->battle;
        const bool orderRuns = battle != nullptr && battle->braveOrder != nullptr && battle->braveOrder->isActive();
        if (!canPayCost(action, nullptr, 0, false) || orderRuns) {
            return false;
        }
    }
    const BattleProc* battle = owner->battle;
    // The gimmick blocks such an action only while it has an owner; without a battle or a gimmick
    // the row passes.
    if (action->data.hasEffect(kGimmickEffect) && battle != nullptr && battle->mapGimmick != nullptr &&
        battle->mapGimmick->m_owner != nullptr) {
        return false;
    }
    return true;
}
