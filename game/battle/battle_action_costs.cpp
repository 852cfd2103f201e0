// Which action row an id means for a fighter, whether the fighter can pay
// for it, and the charge and wait AT values it costs: speed, master quartz,
// equipment and quartz factors and the brave order's percentages.
#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/link/battle_link_point.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_effect.h"
#include "game/tables/whole_numbers.h"

namespace {

// Values of the AT bonus that waive something. 16 removes the charge time in the arts branch of
// computeActionAt, 17 removes craft costs in canPayCost and the charge time of categories 1, 30
// and 31, and 18 removes the BP cost of category 32.
constexpr std::int32_t kBonusFreeArts = 16;
constexpr std::int32_t kBonusFreeCrafts = 17;
constexpr std::int32_t kBonusFreeOrder = 18;

std::uint16_t lookupCharId(const BattleCharWork* c) { return c != nullptr ? c->charNumber(true) : 0xFFFF; }

// The cost copied from epCost is the one number canPayCost later reads as EP, CP, BP or AP,
// depending on the category. Members not assigned here keep their defaults.
BattleActionRow toActionRow(const MagicRow& row) {
    BattleActionRow out;
    out.data = row.action;
    out.cost = row.epCost;
    out.damageClass = damageClassOf(row.action);
    return out;
}

// The factor chain of the AT rules: numerator and denominator in 64 bits,
// each multiplication held to the 32-bit range.
struct Factor {
    std::int64_t num = 1;
    std::int64_t den = 1;
    void multiply(std::int64_t n, std::int64_t d) {
        num = clampToInt32(saturatingMul64(num, n));
        den = clampToInt32(saturatingMul64(den, d));
    }
    // Multiplies before dividing so that precision is lost once, at the end, by truncation: 3/4 of
    // 50 is 150 / 4 = 37. A zero denominator leaves the value as it was.
    std::int32_t apply(std::int32_t value) const {
        return den == 0 ? value : clampToInt32(saturatingMul64(num, value) / den);
    }
};

// Master-quartz kind 73 on a physical action: its second value as a
// percentage reduced by the gcd with 100.
void applyStiffnessUp(const BattleMasterQuartz& slot, Factor& factor) {
    const MasterQuartzEffect* effect = slot.effect(73);
    if (effect == nullptr) {
        return;
    }
    // A second value of 1.5 gives 150, whose gcd with 100 is 50, so the factor gains 3/2. The
    // reduction keeps the chain's products further from the 32-bit limit.
    const std::int64_t percent = truncToInt32(static_cast<double>(effect->values[1]) * 100.0);
    const std::int64_t divisor = std::gcd(percent, std::int64_t{100});
    if (divisor == 0) {
        return;
    }
    Zizuz::logPrintf(2, "｜ MasterQuartz(%s)(lv:%d)：★通常攻撃・攻撃クラフトのダメージアップ 与ダメージ+%1.0f％ 硬直時間%1.1f倍\n",
                     slot.name(), static_cast<int>(slot.level), static_cast<double>(effect->values[0]),
                     static_cast<double>(effect->values[1]));
    factor.multiply(percent / divisor, 100 / divisor);
}

struct ElementKind {
    std::int32_t kind;
    std::uint8_t element;
    const char* name;
};
// Space, wind, time, mirage, earth, water and fire arts.
constexpr ElementKind kElementKinds[] = {{42, 6, "空"}, {40, 4, "風"}, {43, 7, "時"}, {41, 5, "幻"},
                                         {37, 1, "地"}, {38, 2, "水"}, {39, 3, "火"}};

// The quartz item's own element must match the action's, which is tested once before the loop.
// Each listed kind the slot has then multiplies in its two values as numerator and denominator, so
// 1 and 2 halve the wait.
void applyElementStiffness(const BattleMasterQuartz& slot, const MagicData& action, Factor& factor) {
    const ItemManager* items = BattleRules::items();
    const ItemData* item = items != nullptr ? items->getItemData(slot.itemId) : nullptr;
    if (item == nullptr || item->action.element != action.element) {
        return;
    }
    for (const ElementKind& entry : kElementKinds) {
        const MasterQuartzEffect* effect = slot.effect(entry.kind);
        if (effect == nullptr) {
            continue;
        }
        Zizuz::logPrintf(2, "MasterQuartz(%s)(lv:%d)：★%s属性アーツ(%s)使用後の硬直時間%1.0f／%1.0f\n", slot.name(),
                         static_cast<int>(slot.level), entry.name, action.name.c_str(),
                         static_cast<double>(effect->values[0]), static_cast<double>(effect->values[1]));
        factor.multiply(truncToInt32(effect->values[0]), truncToInt32(effect->values[1]));
    }
}

std::int32_t braveOrderPercent(const BattleCharWork* c, std::uint16_t first, std::uint16_t second, bool& found) {
    found = false;
    const BattleProc* battle = c != nullptr ? c->battle : nullptr;
    if (battle == nullptr || battle->braveOrder == nullptr || !battle->braveOrder->isActive()) {
        return 100;
    }
    std::int32_t percent = 100;
    // The second effect id is asked for only when the first is not found, so the two percentages
    // never stack.
    found = battle->braveOrder->queryPartyEffect(c, percent, first) ||
            battle->braveOrder->queryPartyEffect(c, percent, second);
    return percent;
}

std::int32_t applyBraveOrder(const BattleCharWork* c, std::int32_t value, std::uint16_t first, std::uint16_t second,
                             const char* line) {
    bool found = false;
    const std::int32_t percent = braveOrderPercent(c, first, second, found);
    if (!found) {
        return value;
    }
    std::int32_t result = clampToInt32(std::int64_t{value} * percent / 100);
    // Keeps a small value from vanishing through truncation: 1 at 50% would be 0 and becomes 1. A
    // value or a percentage that is already 0 still gives 0.
    if (result == 0 && value != 0 && percent != 0) {
        result = 1;
    }
    Zizuz::logPrintf(2, line, static_cast<int>(value), static_cast<int>(result), static_cast<int>(percent));
    return result;
}

}  // namespace

bool hasSupportingEffect(const MagicData& action) {
    bool supporting = false;
    for (std::uint32_t n = 0; n < 3; ++n) {
        const std::uint16_t kind = action.effects[n].type;
        if (kind == 0) {
            continue;
        }
        supporting = (kind >= 50 && kind <= 61) || (kind >= 65 && kind <= 70) || (kind >= 74 && kind <= 78) ||
                     kind == 80 || (kind >= 100 && kind <= 108) || kind == 116;
    }
    return supporting;
}

// Without a fighter, a battle or an AT manager the answer is 0, which matches none of the bonus
// constants above, so callers need no checks of their own.
std::int32_t atBonusOf(const BattleCharWork* c) {
    const BattleProc* battle = c != nullptr ? c->battle : nullptr;
    return battle != nullptr && battle->atManager != nullptr ? battle->atManager->getAtBonus(c) : 0;
}

// The fighter's own rows win over the magic table. A table row is converted once and kept in
// tableRows, so later lookups return the same pointer, which matters because setAction holds on to
// it. Null means that the row was not found, that the table or owner is absent, or that memory ran
// out.
const BattleActionRow* BattleAiWork::findAction(std::uint16_t id) const {
    for (const BattleActionRow* row : actionRows) {
        if (row->data.id == id) {
            return row;
        }
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    if (magic == nullptr || owner == nullptr) {
        return nullptr;
    }
    const std::uint16_t lookup = lookupCharId(owner);
    const ItemManager* items = app->getItemManager();
    const auto style = static_cast<std::uint8_t>(items != nullptr ? items->getChrStyle(lookup) : 0);
    const MagicRow* row = magic->find(id, style, lookup);
    if (row == nullptr) {
        return nullptr;
    }
    // While a power-up condition holds a craft is its enhanced row.
    row = owner->substituteCraft(lookup, row);
    // Compared by the row left after substitution, not by the id asked for. The same id can
    // therefore lead to two kept rows, the plain craft and its enhanced one, and the right one
    // comes back as the condition starts and ends.
    for (const BattleActionRow* kept : tableRows) {
        if (kept->data.id == row->action.id && kept->data.style() == row->action.style() &&
            kept->data.charId() == row->action.charId()) {
            return kept;
        }
    }
    auto* made = new (std::nothrow) BattleActionRow(toActionRow(*row));
    // Once pushBack succeeds the list holds the row. When either step fails the row is deleted
    // here, which does nothing for a null pointer.
    if (made == nullptr || tableRows.pushBack(made) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete made;
        return nullptr;
    }
    return made;
}

// Works out the price and compares it with what the fighter or party has; nothing is deducted. A
// null row, a missing owner or a category without a branch counts as payable at no cost. The costs
// are handed out even when the answer is false.
bool BattleAiWork::canPayCost(const BattleActionRow* row, ActionCosts* costs, std::int32_t epOption,
                              bool turnOrderMode) const {
    ActionCosts need;
    bool payable = true;
    if (row != nullptr && owner != nullptr) {
        const MagicData& action = row->data;
        const KX3App::CharacterStatus& status = owner->getStatus();
        const BattleProc* battle = owner->battle;
        const std::uint8_t category = action.category;
        const std::int32_t bonus = atBonusOf(owner);
        if (category == 20 || category == 21) {
            need.ep = owner->magicWork != nullptr ? owner->magicWork->epCost(row, epOption != 0) : row->cost;
            payable = status.ep >= need.ep;
        } else if (category == 22) {
            need.ep = owner->isEnemy() ? 0 : row->cost;
            payable = status.ep >= need.ep;
        } else if (BattleRules::isCraft(category) && row->costKind == 2) {
            // In this battle the row's plain cost applies, without the adjustment epCost may make.
            if (battle != nullptr && battle->isVardanBattle()) {
                need.ep = row->cost;
            } else {
                need.ep = owner->magicWork != nullptr ? owner->magicWork->epCost(row, epOption != 0) : row->cost;
            }
            if (!turnOrderMode && bonus == kBonusFreeCrafts && category != 23) {
                need.ep = 0;
            }
            payable = status.ep >= need.ep;
        } else if (BattleRules::isCraft(category)) {
            const ItemManager* items = BattleRules::items();
            std::int32_t cp = items != nullptr ? items->scaleCostInBattle(lookupCharId(owner), row->cost) : row->cost;
            // The result is stored in 16 bits below; without the clamp a cost of 65536 would wrap
            // to 0 and be free.
            cp = std::clamp(cp, 0, 0xFFFF);
            // Category 31 spends everything once its cost is reached: with a cost of 100, a
            // fighter holding 180 CP needs 180. One holding 80 still needs 100 and so cannot pay.
            if (category == 31 && status.cp >= cp) {
                cp = status.cp;
            }
            const BattleCharWork* head =
                battle != nullptr && battle->atManager != nullptr ? battle->atManager->currentActor : nullptr;
            // The fighter whose turn it is uses its own bonus and needs no CP at all. Another
            // fighter profits from the current actor's bonus only if neither is an enemy and it
            // could have paid anyway: at a cost of 30, one with 50 CP pays 0, while one with 20 CP
            // is still refused.
            if (head == owner) {
                if (bonus == kBonusFreeCrafts) {
                    cp = 0;
                }
            } else if (head != nullptr && atBonusOf(head) == kBonusFreeCrafts && !head->isEnemy() &&
                       !owner->isEnemy() && status.cp >= cp) {
                cp = 0;
            }
            need.cp = static_cast<std::uint16_t>(cp);
            payable = status.cp >= need.cp;
        } else if (category == 32) {
            // BP comes from the shared link points, not from the fighter's status. Without a link
            // point object the stock counts as 0, which still covers a cost of 0.
            need.bp = bonus == kBonusFreeOrder ? 0 : row->cost;
            const std::uint32_t points =
                battle != nullptr && battle->linkPoint != nullptr ? battle->linkPoint->getBravePoints(0) : 0;
            payable = points >= need.bp;
        } else if (category == 33) {
            need.ap = row->cost;
            const ItemManager* items = BattleRules::items();
            // Unlike the other branches, this one refuses the action when its source is missing,
            // even at a cost of 0.
            payable = items != nullptr && items->getAP() >= need.ap;
        }
    }
    if (costs != nullptr) {
        *costs = need;
    }
    return payable;
}

// The wait t and charge u start from the action's classes and the fighter's speed, pass through
// the equipment factors of their category, then the brave order, and last the -1 override of the
// wait. The order matters because each step truncates. Either output pointer may be null; a null
// row yields 0 for both.
void computeActionAt(const BattleCharWork* c, const BattleActionRow* row, std::int32_t* chargeOut,
                     std::int32_t* waitOut) {
    if (row == nullptr) {
        if (chargeOut != nullptr) {
            *chargeOut = 0;
        }
        if (waitOut != nullptr) {
            *waitOut = 0;
        }
        return;
    }
    const MagicData& action = row->data;
    KX3App::CharacterStatus status;
    if (c != nullptr) {
        c->getBattleStatus(status);
    }
    // Higher speed gives shorter times: class 10 at speed 50 is 10 * 100 / 50 = 20, and at speed
    // 100 it is 10. A speed of 0 or less gives 10000 whatever the class, which also avoids the
    // division by zero.
    const auto atValue = [&status](std::int32_t k) { return status.spd > 0 ? k * 100 / status.spd : 10000; };
    std::int32_t t = atValue(action.waitClass());
    std::int32_t u = atValue(action.chargeClass());
    const bool quartzOn = c != nullptr && c->magicWork != nullptr && c->magicWork->masterQuartzEnabled != 0;
    const std::int32_t bonus = atBonusOf(c);
    const std::uint8_t category = action.category;
    const bool fixedWait = action.id == 15057 || action.id == 15074 || action.id == 15081;
    // These ids take the wait class as it stands, independent of speed, and skip both equipment
    // branches. Their charge still depends on speed, and the brave order below still applies to
    // both values.
    if (fixedWait) {
        t = action.waitClass();
    } else if (c != nullptr && (category == 1 || category == 30 || category == 31)) {
        const std::int32_t charge = bonus == kBonusFreeCrafts ? 0 : u;
        Factor factor;
        const BattleActionRow* current = c->aiWork != nullptr ? c->aiWork->current : nullptr;
        for (const BattleMasterQuartz& slot : c->masterQuartz) {
            if (!quartzOn || slot.itemId == BattleMasterQuartz::kEmpty) {
                continue;
            }
            if (category == 31) {
                if (const MasterQuartzEffect* effect = slot.effect(36)) {
                    Zizuz::logPrintf(2, "MasterQuartz(%s)：★Ｓクラフト使用後の硬直時間減少%1.0f／%1.0f\n", slot.name(),
                                     static_cast<double>(effect->values[0]), static_cast<double>(effect->values[1]));
                    factor.multiply(truncToInt32(effect->values[0]), truncToInt32(effect->values[1]));
                }
            }
            if (action.isPhysicalAction() && current != nullptr && current->damageClass == 1) {
                applyStiffnessUp(slot, factor);
            }
        }
        // The wait is left alone when the chain is still 1/1 or either side has fallen below 1, so
        // a zero factor cannot wipe it out here.
        if (factor.num >= 1 && factor.den >= 1 && !(factor.num == 1 && factor.den == 1)) {
            const std::int32_t before = t;
            t = factor.apply(t);
            Zizuz::logPrintf(2, "待機AT：装備補正：%d -> %d(%d／%d)\n", static_cast<int>(before), static_cast<int>(t),
                             static_cast<int>(factor.num), static_cast<int>(factor.den));
        }
        u = charge;
    } else if (c != nullptr && (category == 23 || (category >= 20 && category <= 22) ||
                                (category == 33 && action.id >= 605 && action.id <= 608))) {
        const bool arts = category != 23;
        // The bonus frees every action of this branch from its charge, category 23 included, while
        // the work flag does so for the others only.
        const bool freeCharge = bonus == kBonusFreeArts || (arts && (c->workFlags & 0x40000u) != 0);
        const std::int32_t charge = freeCharge ? 0 : u;
        Factor wait;
        Factor chargeFactor;
        const ItemManager* items = BattleRules::items();
        // One index runs over both kinds of slot: 0 and 1 are master quartz, 2 to 8 ordinary
        // quartz. The master quartz pass ends in a continue, so its slots never reach the item
        // lookup below.
        for (std::uint32_t n = 0; n < 9; ++n) {
            if (n < 2) {
                const BattleMasterQuartz& slot = c->masterQuartz[n];
                if (!quartzOn || slot.itemId == BattleMasterQuartz::kEmpty || items == nullptr ||
                    items->getItemData(slot.itemId) == nullptr) {
                    continue;
                }
                if (arts) {
                    applyElementStiffness(slot, action, wait);
                } else if (action.isPhysicalAction() && c->aiWork != nullptr && c->aiWork->current != nullptr &&
                           c->aiWork->current->damageClass == 1) {
                    applyStiffnessUp(slot, wait);
                }
                continue;
            }
            const std::uint16_t id = c->getQuartzItem(n);
            const ItemData* item = id != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(id) : nullptr;
            if (item == nullptr) {
                continue;
            }
            const MagicEffect& first = item->action.effects[0];
            // Effects 334 and 335 shorten or lengthen the wait only for an action of the item's
            // own element. Effect 213 changes the charge and needs no matching element.
            if (item->action.element == action.element && (first.type == 334 || first.type == 335)) {
                wait.multiply(first.values[0], first.values[1]);
            } else if (first.type == 213) {
                chargeFactor.multiply(first.values[0], first.values[1]);
            }
        }
        // Then the charge factors of the ten equipment slots.
        for (std::uint32_t n = 0; n < 10; ++n) {
            const std::uint16_t id = c->getEquipmentItem(n);
            const ItemData* item = id != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(id) : nullptr;
            if (item != nullptr && item->action.effects[0].type == 213) {
                chargeFactor.multiply(item->action.effects[0].values[0], item->action.effects[0].values[1]);
            }
        }
        if (wait.num > 0 && wait.den > 0 && (wait.num > 1 || wait.den > 1)) {
            const std::int32_t before = t;
            t = wait.apply(t);
            // Arts keep a wait of at least 1 if they had one: 1 at 1/2 truncates to 0 and is
            // raised again. Category 23 may drop to 0.
            if (arts && before != 0 && t < 1) {
                t = 1;
            }
            Zizuz::logPrintf(2, "待機AT：装備補正：%d -> %d(%d／%d)\n", static_cast<int>(before), static_cast<int>(t),
                             static_cast<int>(wait.num), static_cast<int>(wait.den));
        }
        if (chargeFactor.den >= 1) {
            u = chargeFactor.apply(charge);
            // The floor looks at the charge before the factor, so a charge already waived to 0
            // stays 0.
            if (arts && charge >= 1 && u < 1) {
                u = 1;
            }
            if (chargeFactor.num != 1 || chargeFactor.den != 1) {
                Zizuz::logPrintf(2, "溜めAT：装備補正：%d -> %d(%d／%d)\n", static_cast<int>(charge),
                                 static_cast<int>(u), static_cast<int>(chargeFactor.num),
                                 static_cast<int>(chargeFactor.den));
            }
        } else {
            u = charge;
        }
    }
    // A value nobody asked for skips its brave order step, and with it the log line.
    if (waitOut != nullptr) {
        t = applyBraveOrder(c, t, 304, 322, "待機AT：ブレイブオーダー補正後：%d -> %d(x%d％)\n");
    }
    if (chargeOut != nullptr) {
        u = applyBraveOrder(c, u, 305, 323, "溜めAT：ブレイブオーダー補正後：%d -> %d(x%d％)\n");
    }
    // Has to follow the brave order. Run through 50%, the -1 would truncate to 0 and then be
    // raised to 1, losing the marker.
    if (category == 32 || action.hasEffect(204)) {
        t = -1;
    }
    if (chargeOut != nullptr) {
        *chargeOut = u;
    }
    if (waitOut != nullptr) {
        *waitOut = t;
    }
}

void BattleAiWork::setAction(const BattleActionRow* row) {
    // Must be stored before computeActionAt runs, since that function reads the damage class for
    // the physical quartz factor from the fighter's current row and not from its argument. The
    // pointer is kept, so the row has to outlive its use here.
    current = row;
    prepareFlag = 0;
    decided = 0;
    if (row != nullptr) {
        computeActionAt(owner, row, &chargeAt, &waitAt);
    } else {
        chargeAt = 0;
        waitAt = 0;
    }
}

std::uint16_t BattleAiWork::getCurrentActionId() const {
    // 1000 stands in both for no action and for a row whose id is 0, so callers never see 0.
    return current == nullptr || current->data.id == 0 ? 1000 : current->data.id;
}

// Returns whether the row's select flags were overridden. On false with a valid row, flags still
// receives the row's own value; only a null row leaves it untouched. Bits 0x1 and 0x2 are swapped
// as a pair and the rest survive, so 0x6 becomes 0x5 for category 1.
bool BattleAiWork::getRestrictedSelectFlags(const BattleActionRow* row, std::uint32_t& flags) const {
    if (row == nullptr) {
        return false;
    }
    flags = row->data.flags;
    if (row->data.category == 1) {
        flags = (flags & ~0x2u) | 0x1u;
        return true;
    }
    if (row->data.category == 20 && hasSupportingEffect(row->data)) {
        flags = (flags & ~0x1u) | 0x2u;
        return true;
    }
    return false;
}

// Returns true while the character has to keep waiting. It takes one frame's time off the timer
// per call, so it is meant to be called once a frame.
bool BattleAiWork::waitBeforeAction(bool resetTask) {
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    // The quick display the character asked for ends first; the character
    // then waits while it still has work or runs on.
    if (battle != nullptr) {
        battle->endQuickDisplay(owner);
    }
    if (battle != nullptr && (battle->hasQuickDisplayWork(owner, true) || battle->quickStage > 1)) {
        // Refilled on every call while the display is busy, so the full second starts to run when
        // the work is over. At 60 frames a second that is about 60 further calls.
        waitTimer = 1.0f;
    } else {
        const KX3App* app = getApp();
        waitTimer -= app != nullptr ? app->getFrameTime() : 1.0f / 60.0f;
        if (waitTimer <= 0.0f) {
            return false;
        }
    }
    // Reached only on frames that still wait; the call that ends the wait has already returned and
    // leaves the owner's task and work time as they are.
    if (resetTask && owner != nullptr) {
        owner->setTask(0);
        owner->workTime = 1.0f / 60.0f;
    }
    return true;
}
