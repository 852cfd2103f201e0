// The break-stance check of a linked attacker's hit: a critical hit breaks
// at once; a target under guard break breaks in its weakest attribute;
// otherwise the action's one roll against each weapon attribute's rate (the
// target's rate for it times the grade factor of the attacker's weapon, the
// action's own break rate added to one drawn attribute).
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"

namespace {

// One index runs through names, weapon grades, target rates and factors alike, and is also the
// value returned for a break, so all of them must keep the same attribute order.
constexpr std::uint32_t kAttributes = 4;
constexpr const char* kAttributeNames[kAttributes] = {"slash", "thrust", "shot", "strike"};
constexpr const char* kGradeNames[] = {"Z", "C", "B", "A", "S", "SS"};
constexpr std::uint32_t kNoBreakThisAction = 0x40000000u;
constexpr std::uint32_t kBossFlag = 0x80000u;
constexpr std::uint32_t kInsight = 0x200000u;
// Same bit as kNoBreakThisAction but read from a different word: this one is tested in the
// target's condition flags, the other in a character's workFlags.
constexpr std::uint32_t kDoubledRates = 0x40000000u;
constexpr std::uint32_t kDoubledRates2 = 0x4000u;
constexpr const char* kClosingLine = "└---------------------------------------------------------\n";

// Gives 0 when the app or the table is missing. Grade factors then become 0, which drops every
// attribute from the normal roll, and a boss scale of 0 makes every chance 0.
std::int32_t breakCalc(std::int32_t row) {
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->getBtCalc(row) : 0;
}

// Grades 1-5 read battle values 36 down to 32 in hundredths; 0 (and a
// grade past the table) gives 0.
float gradeFactor(std::uint8_t grade) {
    // The range test keeps other grades from reading unrelated rows. A grade of 3 reads row 34,
    // and a stored 2050 there gives a factor of 20.5.
    return grade >= 1 && grade <= 5 ? static_cast<float>(breakCalc(37 - grade)) / 100.0f : 0.0f;
}

const char* gradeName(std::uint8_t grade) { return grade < 6 ? kGradeNames[grade] : "?"; }

// Applied to the attacker and to each candidate partner alike, so either side can rule out the
// break.
bool blockedOrDown(const BattleCharWork& c) {
    return BattleLinkMgr::isBlocked(c) || c.isIncapacitated(true) || (c.workFlags & kNoBreakThisAction) != 0;
}

// The attacker's four weapon grades: a party member's status row in an
// unforced link, else the AI data's weapon entry; false when there are none.
bool weaponGrades(const BattleCharWork& attacker, const BattleLink* link, std::uint8_t out[kAttributes]) {
    // The two sources do not back each other up: a party member in an unforced link fails here
    // without the item manager, even if AI weapon data exists. In a forced link the same member
    // uses the AI data.
    if (!attacker.isEnemy() && (link == nullptr || link->forced == 0)) {
        const KX3App* app = getApp();
        const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
        return items != nullptr && items->getStatusRow(linkIdOf(attacker), 2, out);
    }
    if (attacker.aiWork == nullptr || attacker.aiWork->hasWeaponAtt == 0) {
        return false;
    }
    for (std::uint32_t u = 0; u < kAttributes; ++u) {
        out[u] = attacker.aiWork->weaponAtt[u];
    }
    return true;
}

// Index of the one strictly highest value, or -1.
template <class T>
std::int32_t strictlyHighest(const T (&values)[kAttributes]) {
    // A later higher value clears an earlier tie: {50, 50, 60, 10} gives 2, while {30, 50, 50, 10}
    // gives -1. Four zeros also count as a tie.
    std::int32_t best = 0;
    bool tie = false;
    for (std::uint32_t u = 1; u < kAttributes; ++u) {
        if (values[u] > values[best]) {
            best = static_cast<std::int32_t>(u);
            tie = false;
        } else if (values[u] == values[best]) {
            tie = true;
        }
    }
    return tie ? -1 : best;
}

}  // namespace

// Returns the attribute index 0 to 3 of the break, kCriticalBreak or kNoBreak. The tests run from
// cheap exclusions to partner choice, then critical hit, guard break and finally the roll. Each
// successful path records the attacker and the chosen partner through addBreakCharacter before
// returning.
std::uint32_t BattleLinkMgr::checkBreakStance(BattleCharWork* attacker, const BattleCharWork* target, bool critical) {
    if (breakStanceEnabled == 0 || attacker == nullptr || target == nullptr) {
        return kNoBreak;
    }
    const BattleLink* link = findLink(attacker);
    if (link == nullptr) {
        return kNoBreak;
    }
    BattleCharWork* partner = link->otherOf(attacker);
    const std::uint32_t aiState = attacker->aiWork != nullptr ? attacker->aiWork->state : 0;
    if (aiState == 5 || aiState == 9 || aiState == 10 || attacker->taskId == 8 || attacker->taskId == 21 ||
        attacker->taskId == 22 || (attacker->magicWork != nullptr && attacker->magicWork->breakOccurred != 0)) {
        return kNoBreak;
    }
    // The candidates: an enemy's three-person link tries the partner it
    // broke with least recently first.
    BattleCharList candidates;
    if (attacker->isEnemy() && getChainPartners(attacker, candidates) == 2) {
        bool decided = false;
        // Walks the history from its last entry to its first and stops at the first one pairing
        // the attacker with either candidate, in either role. If that was candidate 0, the two
        // swap; if it was candidate 1, the order already puts the other one first.
        for (std::uint32_t n = breakHistory.count(); n-- > 0 && !decided;) {
            const BreakHistoryEntry& e = *breakHistory[n];
            for (std::uint32_t k = 0; k < 2; ++k) {
                const BattleCharWork* g = candidates[k];
                if ((e.actor == attacker && e.partner == g) || (e.actor == g && e.partner == attacker)) {
                    if (k == 0) {
                        candidates.swap(0, 1);
                    }
                    decided = true;
                    break;
                }
            }
        }
        // The coin toss applies only to an empty history. Entries that match neither candidate
        // leave the order as it came.
        if (!decided && breakHistory.count() == 0 && randomUint() % 100 < 50) {
            candidates.swap(0, 1);
        }
    } else {
        // Drops whatever getChainPartners may have filled in, so that the direct partner added
        // below is the only candidate.
        candidates.clear();
    }
    clearBreakPair();
    (void)candidates.appendOnce(partner);
    BattleCharWork* chosen = nullptr;
    // A blocked attacker leaves chosen null and ends the check. Otherwise the first able candidate
    // wins, which in a three-person link need not be the direct partner.
    if (!blockedOrDown(*attacker)) {
        for (BattleCharWork* g : candidates) {
            if (g != nullptr && !blockedOrDown(*g)) {
                chosen = g;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        return kNoBreak;
    }
    const BattleLink* own = findLink(attacker);
    // A forced link needs no link ability; in any other link the attacker must have it.
    if (own == nullptr || (own->forced == 0 && !hasLinkAbility(attacker, 0))) {
        return kNoBreak;
    }
    const BattleActionRow* action = attacker->aiWork != nullptr ? attacker->aiWork->current : nullptr;
    // A negative break rate marks an action that cannot break. Tested before the critical branch,
    // it also stops critical hits; a rate of 0 passes.
    if (action == nullptr || action->breakRate < 0) {
        return kNoBreak;
    }
    std::int32_t techniqueRate = action->breakRate;
    Zizuz::logPrintf(2,
                     "┌checkBreakStance::崩しチェック( リンク chrid:%d - chrid:%d ) (クリティカル:%d)"
                     "---------------------------\n",
                     static_cast<int>(linkIdOf(*attacker)), static_cast<int>(linkIdOf(*chosen)), critical ? 1 : 0);
    // Decided before the weapon grades are read, so a critical hit breaks even for an attacker
    // without any.
    if (critical) {
        addBreakCharacter(attacker);
        addBreakCharacter(chosen);
        Zizuz::logPrintf(2, "│ クリティカルで崩し発生\n");
        Zizuz::logPrintf(2, "%s", kClosingLine);
        return kCriticalBreak;
    }
    std::uint8_t grades[kAttributes] = {};
    if (!weaponGrades(*attacker, own, grades)) {
        Zizuz::logPrintf(2, "%s", kClosingLine);
        return kNoBreak;
    }
    const std::uint16_t* rates = target->getCharData().words;
    float factors[kAttributes] = {};
    for (std::uint32_t u = 0; u < kAttributes; ++u) {
        factors[u] = gradeFactor(grades[u]);
    }
    // This branch always ends in a break. The roll, the action's break rate, the boss scale and
    // the doubled rates play no part; only the choice of attribute is open.
    if (target->hasKind16Condition()) {
        std::int32_t chances[kAttributes] = {};
        for (std::uint32_t u = 0; u < kAttributes; ++u) {
            // Truncation to whole numbers can create ties: a rate of 150 with factor 20.5 gives
            // 30.75, cut to 30, the same as with factor 20. Ties then go to the comparison of the
            // factors alone.
            chances[u] = static_cast<std::int32_t>(rates[u] * 0.01f * factors[u]);
        }
        std::int32_t result = strictlyHighest(chances);
        if (result >= 0) {
            Zizuz::logPrintf(2, "│ ガードブレイク中(%s, 確率:%d) (より高い崩し率)\n", kAttributeNames[result],
                             chances[result]);
        } else if ((result = strictlyHighest(factors)) >= 0) {
            Zizuz::logPrintf(2, "│ ガードブレイク中(%s, 確率:%d) (最も得意な武器属性)\n", kAttributeNames[result],
                             chances[result]);
        } else {
            float top = 0.0f;
            for (const float f : factors) {
                top = f > top ? f : top;
            }
            std::uint32_t tied[kAttributes] = {};
            std::uint32_t count = 0;
            for (std::uint32_t u = 0; u < kAttributes && top > 0.0f; ++u) {
                // Exact float comparison works here because top is a copy of one of these factors.
                if (factors[u] == top) {
                    tied[count++] = u;
                }
            }
            if (count > 0) {
                result = static_cast<std::int32_t>(tied[randomUint() % count]);
            } else {
                Zizuz::logPrintf(2, "│ 武器属性無視のランダム発生：「武器属性」か「体勢崩し有効率」に問題あり。"
                                    "全てが0だと判定出来ません。\n");
                // The mask gives 0 to 3, which fits only while there are exactly four attributes.
                result = static_cast<std::int32_t>(randomUint() & 3);
            }
            Zizuz::logPrintf(2, "│ ガードブレイク中(%s) (同確率なのでランダム選出)\n", kAttributeNames[result]);
        }
        Zizuz::logPrintf(2, "%s", kClosingLine);
        addBreakCharacter(attacker);
        addBreakCharacter(chosen);
        return static_cast<std::uint32_t>(result);
    }
    std::int32_t roll = -1;
    if (attacker->magicWork != nullptr) {
        // A negative storedRoll means not drawn yet. Keeping the draw on the magic work lets later
        // checks with the same work reuse it, so repeated hits do not get fresh chances. Without a
        // magic work each check draws anew. The roll is 0 to 99.
        if (attacker->magicWork->storedRoll < 0) {
            attacker->magicWork->storedRoll = static_cast<std::int32_t>(randomUint() % 100);
        }
        roll = attacker->magicWork->storedRoll;
    } else {
        roll = static_cast<std::int32_t>(randomUint() % 100);
    }
    Zizuz::logPrintf(2, "│ ランダム値(%1.0f)\n", static_cast<double>(roll));
    if (attacker->magicWork != nullptr && (attacker->magicWork->getConditionFlags(false) & kInsight) != 0) {
        const std::int32_t bonus = breakCalc(38);
        techniqueRate += bonus;
        Zizuz::logPrintf(2, "│ 「心眼」補正　崩され率 +%d\n", bonus);
    }
    float bossScale = 1.0f;
    if ((target->stateFlags & kBossFlag) != 0) {
        bossScale = static_cast<float>(breakCalc(39)) * 0.01f;
        Zizuz::logPrintf(2, "│ 「ボス」補正　崩され率 *%.2f\n", static_cast<double>(bossScale));
    }
    const bool doubled =
        target->magicWork != nullptr && ((target->magicWork->getConditionFlags(false) & kDoubledRates) != 0 ||
                                         (target->magicWork->getConditionFlags(true) & kDoubledRates2) != 0);
    std::uint32_t targetRates[kAttributes] = {};
    for (std::uint32_t u = 0; u < kAttributes; ++u) {
        targetRates[u] = rates[u];
        // Only these exact rates double, for example 100 to 200; a rate of 150 stays 150 even with
        // the condition.
        if (doubled && (rates[u] == 50 || rates[u] == 100 || rates[u] == 200)) {
            targetRates[u] = rates[u] * 2u;
        }
    }
    std::uint32_t listed[kAttributes] = {};
    float totals[kAttributes] = {};
    std::uint32_t count = 0;
    for (std::uint32_t u = 0; u < kAttributes; ++u) {
        // Packs the attributes with a positive factor to the front: factors {0, 20, 0, 30} give
        // listed {1, 3} and totals {20, 30}. From here totals is indexed by list position, not by
        // attribute.
        if (factors[u] > 0.0f) {
            listed[count] = u;
            totals[count++] = factors[u];
        }
    }
    // Without a usable attribute the modulus below would be by zero; the empty list then ends in
    // no break.
    if (count > 0) {
        const std::uint32_t draw = randomUint() % (count * 100);
        // Each listed attribute owns a block of 100: with three listed, a draw of 250 picks
        // position 2. Unlisted attributes can never receive the action's rate.
        const std::uint32_t l = draw / 100;
        totals[l] += static_cast<float>(techniqueRate);
        Zizuz::logPrintf(2, "│ [%s]に技の崩し率(%d)を加算\n", kAttributeNames[listed[l]], techniqueRate);
    }
    std::uint32_t succeeded[kAttributes] = {};
    std::uint32_t hits = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint32_t u = listed[n];
        // With target rate 150, factor 20, an added action rate of 10 and no boss scale, the
        // chance is 1.5 * 30 = 45, so rolls 0 to 44 break. Without the addition it would be 30.
        const float chance = static_cast<float>(targetRates[u]) * 0.01f * totals[n] * bossScale;
        const bool hit = chance > 0.0f && static_cast<float>(roll) < chance;
        // Both formats take the same four arguments in the same order and must stay matched.
        Zizuz::logPrintf(2, hit ? "│ 崩し発生！[%s][%s] (%.2f < %.2f)\n" : "│ 崩し失敗！[%s][%s] (%.2f < %.2f)\n",
                         kAttributeNames[u], gradeName(grades[u]), static_cast<double>(roll),
                         static_cast<double>(chance));
        if (hit) {
            succeeded[hits++] = u;
        }
    }
    Zizuz::logPrintf(2, "%s", kClosingLine);
    if (hits == 0) {
        return kNoBreak;
    }
    addBreakCharacter(attacker);
    addBreakCharacter(chosen);
    // All attributes are tested against the same roll, so several can succeed at once; one of them
    // is drawn with equal odds, whatever its chance was.
    return succeeded[randomUint() % hits];
}
