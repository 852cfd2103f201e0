// The recovery rule's kinds, sub-kinds and master-quartz multipliers.
#include "game/app/rules/heal_rules.h"

#include <algorithm>

#include "framework/core/text_helpers.h"

namespace CharacterRules {
namespace {

// Works out a recovery or a cost and applies it to the HP, EP and CP pools. calcHeal picks the
// rule for the request's kind; most recoveries go through single, which turns a kind and a value
// into a pool and an amount, and end in heal. There the quartz multipliers come first, then the
// log line, and the pool is written only when the request applies. The amount heal returns is the
// one before clamping, so it can exceed what the pool gained.
enum class Pool { Hp, Ep, Cp };

// An HP or EP amount with the quartz multipliers that apply to it.
std::int64_t withQuartzBonus(const HealRequest& request, Pool pool, std::int64_t amount) {
    // The multipliers of two quartzes compound, and the amount is cut to an integer after each:
    // 101 with 1.5 twice becomes 151, then 226.
    for (std::uint32_t n = 0; n < request.quartzCount && n < 2; ++n) {
        const HealQuartz& quartz = request.quartz[n];
        const char* name = quartz.name != nullptr ? quartz.name : "";
        if (pool == Pool::Hp && !request.skipHpBonus && request.sourceKind == 20 && quartz.craftHp > 0.0f) {
            amount = static_cast<std::int64_t>(static_cast<float>(amount) * quartz.craftHp);
            frameworkLog(0, "｜増加後：%d(%1.2f)\n", static_cast<int>(amount), static_cast<double>(quartz.craftHp));
            frameworkLog(0, "｜MasterQuartz(%s)(lv:%d)：★ＨＰ回復アーツの効果がアップ 回復量%1.2f倍\n", name,
                         quartz.level, static_cast<double>(quartz.craftHp));
        }
        // The skip switch holds back HP bonuses only, so EP from an item is still multiplied.
        // Source kind 20 and the kinds above 128 exclude each other, so a quartz multiplies an
        // amount at most once.
        const bool itemApplies = pool == Pool::Ep || !request.skipHpBonus;
        if (itemApplies && request.sourceKind > 128 && quartz.item > 0.0f) {
            amount = static_cast<std::int64_t>(static_cast<float>(amount) * quartz.item);
            frameworkLog(0, "｜増加後：%d(%1.2f)\n", static_cast<int>(amount), static_cast<double>(quartz.item));
            frameworkLog(0, "｜MasterQuartz(%s)(lv:%d)：★アイテムによるHP/EP回復量がアップ　回復量%1.2f倍\n", name,
                         quartz.level, static_cast<double>(quartz.item));
        }
    }
    return amount;
}

// Adds the amount to one pool, kept within 0 and its maximum (a negative
// maximum holds the pool at 0).
template <typename T>
void addClamped(T& value, T maximum, std::int64_t amount) {
    // Summing in 64 bits keeps a 16-bit pool from wrapping. The upper bound is raised to at least
    // 0 because std::clamp needs its bounds in order.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    value = static_cast<T>(std::clamp<std::int64_t>(sum, 0, std::max<std::int64_t>(maximum, 0)));
}

std::int32_t heal(const HealRequest& request, HealPools& target, Pool pool, std::int64_t amount, bool bonus) {
    if (bonus && pool != Pool::Cp) {
        amount = withQuartzBonus(request, pool, amount);
    }
    // The marker is the box-drawing bar, in the log's UTF-8.
    static const char* const kFinal[] = {"│ calcHeal::HP(%d)\n", "│ calcHeal::EP(%d)\n", "│ calcHeal::CP(%d)\n"};
    // The formats are indexed by the Pool value, so their order must match the enumerators.
    frameworkLog(0, kFinal[static_cast<int>(pool)], static_cast<int>(amount));
    if (request.apply) {
        if (pool == Pool::Hp) {
            addClamped(target.hp, target.maxHp, amount);
        } else if (pool == Pool::Ep) {
            addClamped(target.ep, target.maxEp, amount);
        } else {
            addClamped(target.cp, target.maxCp, amount);
        }
    }
    return static_cast<std::int32_t>(amount);
}

// A single kind of 100-108 with value v; sub-kinds never skip the HP bonus.
std::int32_t single(const HealRequest& request, HealPools& target, std::int32_t kind, std::int32_t v) {
    const std::int64_t value = v;
    switch (kind) {
        case 100:
            return heal(request, target, Pool::Hp, value, true);
        case 101:
            return heal(request, target, Pool::Ep, value, true);
        case 102:
            return heal(request, target, Pool::Cp, value, false);
        case 103:
            // The percentage is of the maximum, not of the current HP, and is taken before any
            // quartz bonus: 30 % of 250 is 75.
            return heal(request, target, Pool::Hp, static_cast<std::int64_t>(target.maxHp) * value / 100, true);
        case 104:
            return heal(request, target, Pool::Ep, static_cast<std::int64_t>(target.maxEp) * value / 100, true);
        case 105:
            return heal(request, target, Pool::Cp, static_cast<std::int64_t>(target.maxCp) * value / 100, false);
        default:
            return 0;
    }
}

// Kinds made of single kinds, each with the value of its position.
struct CombinedKind {
    std::int32_t kind;
    std::int32_t parts[3];
};
// A 0 part ends the list, so parts must be filled from the left. Kind 120 with values 30 and 10
// gives 30 EP and 10 CP.
constexpr CombinedKind kCombinedKinds[] = {
    {118, {100, 101, 0}}, {119, {100, 102, 0}}, {120, {101, 102, 0}}, {121, {100, 101, 102}}, {124, {103, 102, 0}},
};

}  // namespace

std::int32_t calcHeal(const HealRequest& request, HealPools& target) {
    const std::int32_t* v = request.values;
    // Combined kinds and the CP outcome of kind 122 use this copy, while plain kinds keep the
    // caller's skip switch.
    HealRequest sub = request;
    sub.skipHpBonus = false;
    for (const CombinedKind& combined : kCombinedKinds) {
        if (combined.kind == request.kind) {
            for (int n = 0; n < 3 && combined.parts[n] != 0; ++n) {
                single(sub, target, combined.parts[n], v[n]);
            }
            // The parts' amounts are not summed; the result shows only in the pools.
            return 0;
        }
    }
    switch (request.kind) {
        case 100:
        case 101:
        case 102:
        case 103:
        case 104:
        case 105:
            return single(request, target, request.kind, v[0]);
        case 106:
            return single(request, target, 100, v[0]);
        case 107:
        case 123:
            return single(request, target, 103, v[0]);
        case 108:
        case 116: {
            if (request.userAts == nullptr) {
                return 0;
            }
            // Values 100 and 50 with an ATS of 200 add 1000000 / 1000 = 1000, for 1100 HP in all.
            // The quartz bonus is switched off for these kinds.
            const std::uint32_t bonus = static_cast<std::uint32_t>(v[0]) * static_cast<std::uint32_t>(v[1]) *
                                        static_cast<std::uint32_t>(*request.userAts) / 1000u;
            return heal(request, target, Pool::Hp, static_cast<std::int64_t>(v[0]) + bonus, false);
        }
        case 122: {
            // Without a random source the roll is 0, which is the CP outcome. An odd roll instead
            // drops HP to 1 and returns 9999 as its result, even when the request does not apply.
            const std::uint32_t roll = request.random != nullptr ? request.random(request.randomState) : 0;
            if ((roll & 1u) != 0) {
                if (request.apply && target.hp > 1) {
                    target.hp = 1;
                }
                return 9999;
            }
            single(sub, target, 102, v[0]);
            return 0;
        }
        case 362:
            // The EP, CP and HP costs change the pool directly, without consulting the apply
            // switch. The full cost is returned even when the pool held less: 5 EP against a cost
            // of 20 leaves 0 and returns 20.
            target.ep = static_cast<std::uint16_t>(std::max<std::int64_t>(std::int64_t{target.ep} - v[0], 0));
            return v[0];
        case 363:
            target.cp = static_cast<std::uint16_t>(std::max<std::int64_t>(std::int64_t{target.cp} - v[0], 0));
            return v[0];
        case 364: {
            // The cost is a percentage of maximum HP with the fraction dropped: 5 % of 999 is 49.
            const auto loss = static_cast<std::int64_t>(static_cast<double>(target.maxHp) * v[0] * 0.01);
            // The cost never fells a character, nor raises one already down.
            if (target.hp > 1) {
                target.hp = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{target.hp} - loss, 1));
            }
            return static_cast<std::int32_t>(loss);
        }
        default:
            return 0;
    }
}

}  // namespace CharacterRules
