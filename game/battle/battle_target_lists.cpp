// The character lists the AI, the command phase, the battle scripts and the
// brave orders work on: an action's targets (with the master quartz that
// draws enemy attacks and the rules that put the preferred target first),
// the living members of each side, a summoner's summoned characters, and
// the brave orders the battle offers with the grants its scripts add.
#include <cstring>
#include <utility>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_targets.h"
#include "game/camp/team_support_slots.h"
#include "game/missions/item_manager.h"
#include "game/missions/magic_row_fields.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

// Effect type that drawChance looks for in a master quartz level; the first of that effect's
// values is then read as a chance in percent.
constexpr std::int32_t kDrawEffect = 32;
// The order collectBraveOrders appends for character -1 after all other sources, whatever the
// party, the grants or the support slots hold. Its source 4 is the highest used there, so the sort
// puts it behind the others.
constexpr std::uint16_t kFixedOrder = 580;

// The side members counted as the lists count them: the parked test off,
// standing, shown and not in the alternate form.
bool countsOnSide(const BattleProc& battle, const BattleCharWork* c, bool includeDown) {
    if (c == nullptr || battle.findCharInLists(c, false, false, false)) {
        return false;
    }
    // includeDown lifts only the incapacity test; a character without a shown model or in the
    // alternate form stays out either way.
    if (!includeDown && c->isIncapacitated(false)) {
        return false;
    }
    if (c->chara == nullptr || !isModelShown(c) || (c->stateFlags & BattleCharWork::kAlternateForm) != 0) {
        return false;
    }
    return true;
}

// Sorts ascending by sideOrder through a copy, then refills the list. Characters with equal
// sideOrder can change places: orders 2, 2, 1 swap the first with the last, which puts the former
// first behind the former second.
void sortBySideOrder(BattleCharList& list) {
    Zizuz::PArray<BattleCharWork*> items;
    for (BattleCharWork* c : list) {
        (void)items.pushBack(c);
    }
    // Written as i + 1 < count because the count is unsigned: count - 1 would wrap on an empty
    // list.
    for (std::uint32_t i = 0; i + 1 < items.count(); ++i) {
        for (std::uint32_t j = i + 1; j < items.count(); ++j) {
            if (items[j]->sideOrder < items[i]->sideOrder) {
                std::swap(items[i], items[j]);
            }
        }
    }
    list.clear();
    for (BattleCharWork* c : items) {
        (void)list.append(c);
    }
}

// The master quartz's draw chance for the slot (main: all three columns,
// sub: the first), or -1 when it has none or its level has no row.
float drawChance(const MasterQuartzTable& table, std::uint16_t id, std::uint32_t level, std::uint32_t slot) {
    const MasterQuartzRecord* record = table.find(id);
    if (record == nullptr) {
        return -1.0f;
    }
    const MasterQuartzLevel* entry = nullptr;
    for (const MasterQuartzLevel& candidate : record->levels) {
        if (candidate.level == level) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        Zizuz::logPrintf(1,
                         "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n"
                         "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n",
                         id, level, id, level);
        return -1.0f;
    }
    // The first slot looks through three effect columns, the second through one, so the same
    // quartz can draw from the first slot and do nothing in the second.
    const std::uint32_t columns = slot == 0 ? 3 : 1;
    for (std::uint32_t n = 0; n < columns; ++n) {
        const MasterQuartzEffect& effect = entry->effects[n];
        // An effect whose three values are all -1 or less counts as unset and the search goes on.
        // The result is the first value alone, so it can still be negative, which the caller
        // treats as no chance.
        if (effect.type == kDrawEffect &&
            (effect.values[0] > -1.0f || effect.values[1] > -1.0f || effect.values[2] > -1.0f)) {
            return effect.values[0];
        }
    }
    return -1.0f;
}

// The enemy draw: the first candidate whose master quartz wins its roll
// becomes the only target.
void applyEnemyDraw(BattleCharList& out) {
    KX3App* app = getApp();
    const MasterQuartzTable* table = app != nullptr ? app->getTables().masterQuartz : nullptr;
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (table == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < out.count(); ++n) {
        BattleCharWork* candidate = out[n];
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            const std::uint16_t id = candidate->getQuartzItem(slot);
            if (id == BattleCharWork::kNoItem) {
                continue;
            }
            // Without an item manager the quartz is taken as level 1 instead of being skipped, so
            // the draw still works from the table alone.
            const std::uint32_t level = items != nullptr ? items->getMasterQuartzLevel(id) : 1;
            const float chance = drawChance(*table, id, level, slot);
            if (chance < 0.0f) {
                continue;
            }
            const std::uint32_t roll = randomUint() % 100;
            // The roll runs from 0 to 99, so a chance of 30 wins on 0 to 29, which is 30 in 100; a
            // chance of 0 cannot win and one of 100 cannot lose.
            if (chance > static_cast<float>(roll)) {
                out.clear();
                (void)out.append(candidate);
                // The list now holds the winner alone. The inner loop may still roll the winner's
                // other slot, which can only put the same character back; then ++n gives 1, which
                // is not below the count of 1, and the search ends.
                n = 0;
            }
            const ItemData* row = items != nullptr ? items->getItemData(id) : nullptr;
            Zizuz::logPrintf(2, "MasterQuartz(%s)(lv:%d)：★敵を引き付ける 効果、確率(%1.0f％)\n",
                             row != nullptr ? row->action.name.c_str() : "", level, static_cast<double>(chance));
            Zizuz::logPrintf(2, "確率計算：%d < %1.0f\n", roll, static_cast<double>(chance));
        }
    }
}

// What a cure effect removes, as collectTargets tests it: first goes against
// getConditionFlags(false), second against getConditionFlags(true). With needsEntry set, a flag
// match is not enough and findConditionSlot must also find a slot for first.
struct CureMasks {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool needsEntry = false;
};

// A cure effect's masks; false for other kinds.
bool applyCureKind(std::uint16_t kind, CureMasks& masks) {
    // Indexed by kind - 50, so kind 58 gives 0x100. The last two entries leave the run of doubling
    // bits: kind 60 gives 0x1000 and kind 61 gives 0x4000, so the mask cannot be computed by a
    // shift.
    static constexpr std::uint32_t kFirst[12] = {0x1,  0x2,  0x4,   0x8,   0x10,   0x20,
                                                 0x40, 0x80, 0x100, 0x200, 0x1000, 0x4000};
    if (kind >= 50 && kind <= 61) {
        masks.first = kFirst[kind - 50];
    } else if (kind == 62) {
        masks.second = 0x20;
    } else if (kind == 74) {
        masks.second = 0x10;
    } else if (kind == 75) {
        masks.first = 0x17FF;
        masks.second = 0x3004;
    } else if (kind == 76) {
        masks.first = 0x1F8000;
        masks.needsEntry = true;
    } else if (kind == 77 || kind == 123) {
        // The union of the masks of kinds 75 and 76: 0x17FF | 0x1F8000 = 0x1F97FF. Kind 61's bit
        // 0x4000 is in neither of them.
        masks.first = 0x1F97FF;
        masks.second = 0x3004;
        masks.needsEntry = true;
    } else {
        return false;
    }
    return true;
}

// Tells which effect kinds make collectTargets sort the targets again. The range differs from
// classifyStatEffects, which also gives bits to 109, 110, 111 and 112.
bool isStatSortKind(std::uint16_t kind) {
    return kind >= 100 && kind <= 124 && kind != 109 && kind != 110 && kind != 111 && kind != 112 && kind != 114 &&
           kind != 117;
}

// Expects a kind that passed isStatSortKind; anything not listed falls to 1. A kind that
// classifyStatEffects gives several bits sorts by the lowest: 120 has bits 2 and 4 there and gets
// sort 2 here, 118 has 1 and 2 and gets sort 1.
std::uint8_t statSortKind(std::uint16_t kind) {
    if (kind == 101 || kind == 104 || kind == 120) {
        return 2;
    }
    if (kind == 102 || kind == 105 || kind == 115 || kind == 122) {
        return 3;
    }
    return 1;
}

// Puts c first and keeps the order of the rest. An index of 0 or less covers both a character
// already in front and one not in the list, so a preferred target that was filtered out is not
// brought back in.
void moveToFront(BattleCharList& list, BattleCharWork* c) {
    if (c == nullptr || list.indexOf(c) <= 0) {
        return;
    }
    (void)list.remove(c);
    Zizuz::PArray<BattleCharWork*> rest;
    for (BattleCharWork* other : list) {
        (void)rest.pushBack(other);
    }
    list.clear();
    (void)list.append(c);
    for (BattleCharWork* other : rest) {
        (void)list.append(other);
    }
}

// Compares only character and order among entries with mark 0. Source and value are ignored, so
// whichever source adds a pair first decides both for it.
bool sameEntryThere(const Zizuz::PArray<BattleProc::AvailableOrder>& out, std::int16_t charId, std::int16_t orderId) {
    for (const BattleProc::AvailableOrder& entry : out) {
        if (entry.charId == charId && entry.orderId == orderId && entry.mark == 0) {
            return true;
        }
    }
    return false;
}

// Adds the orders the item manager lists for id, tagged with the given source. The id 0xFFFF
// stands for no character and adds nothing. The order's reserved0 becomes the entry's value, which
// collectBraveOrders uses as its second sort key.
void appendOrdersOf(Zizuz::PArray<BattleProc::AvailableOrder>& out, const ItemManager* items, std::uint16_t id,
                    std::int32_t source, bool testDuplicates) {
    if (items == nullptr || id == 0xFFFF) {
        return;
    }
    Zizuz::PArray<BraveOrder> orders;
    items->getBraveOrderList(orders, id);
    for (const BraveOrder& order : orders) {
        const auto orderId = static_cast<std::int16_t>(order.magicId);
        const auto charId = static_cast<std::int16_t>(id);
        if (testDuplicates && sameEntryThere(out, charId, orderId)) {
            continue;
        }
        (void)out.pushBack({charId, orderId, 0, source, static_cast<std::int32_t>(order.reserved0)});
    }
}

}  // namespace

// Filters the battle's characters by the request, then arranges them in steps that depend on their
// order: enemy draw, sort, locked target to the front, and last the down or curable target, which
// goes ahead of the locked one. The request is not const because a stat effect writes its sort
// kind back into it.
void BattleProc::collectTargets(BattleCharList& out, TargetRequest& request) const {
    out.clear();
    BattleCharWork* actor = request.actor;
    const bool testSide = (request.flags & kTargetCountOffField) == 0;
    for (BattleCharWork* c : chars) {
        if (findCharInLists(c, false, false, testSide)) {
            continue;
        }
        // Without an actor each candidate is tested as if it were acting itself.
        if (isAcceptedTarget(actor != nullptr ? actor : c, c, request)) {
            (void)out.append(c);
        }
    }
    // The draw works for enemy actors only and runs after the filter, so a character the action
    // cannot target cannot draw it.
    if (actor != nullptr && actor->isEnemy()) {
        applyEnemyDraw(out);
    }
    sortChars(out, CharSortSpec{actor, request.sortKind});
    if ((request.flags & kTargetLockedFirst) != 0 && actor != nullptr && !actor->isEnemy() &&
        actor->magicWork != nullptr) {
        moveToFront(out, actor->magicWork->lockedTarget);
    }
    BattleCharWork* noted = nullptr;
    if ((request.flags & kTargetPreferDown) != 0) {
        for (BattleCharWork* c : out) {
            if (c->isIncapacitated(false)) {
                noted = c;
                break;
            }
        }
    }
    // Cure and stat effects are looked at only when no down target was noted, so a fallen
    // character wins over one with a curable condition.
    if (noted == nullptr && actor != nullptr && actor->magicWork != nullptr) {
        const MagicData& action = actor->magicWork->action;
        // Shared by the effects of the action, and applyCureKind sets only the fields its kind
        // uses. Kind 50 followed by kind 62 therefore tests first = 0x1 together with second =
        // 0x20.
        CureMasks masks;
        for (const MagicEffect& effect : action.effects) {
            if (!applyCureKind(effect.type, masks)) {
                continue;
            }
            for (BattleCharWork* c : out) {
                const BattleMagic* work = c->magicWork;
                if (work == nullptr) {
                    continue;
                }
                const bool firstMatch = (work->getConditionFlags(false) & masks.first) != 0;
                const bool secondMatch = (work->getConditionFlags(true) & masks.second) != 0;
                if (!firstMatch && !secondMatch) {
                    continue;
                }
                if (masks.needsEntry && work->findConditionSlot(masks.first, false, false) == nullptr) {
                    continue;
                }
                noted = c;
                // Leaves only the loop over the characters. The next cure effect searches again,
                // so when several effects find someone, the last of them decides.
                break;
            }
        }
        // Reached without a curable target: the first stat effect picks a new sort kind and the
        // list is sorted again. The return skips the final move to the front, since there is no
        // noted target.
        if (noted == nullptr) {
            for (const MagicEffect& effect : action.effects) {
                if (isStatSortKind(effect.type)) {
                    request.sortKind = statSortKind(effect.type);
                    sortChars(out, CharSortSpec{actor, request.sortKind});
                    return;
                }
            }
        }
    }
    moveToFront(out, noted);
}

// Resolves the bits one summon entry at a time, adding at most one character for each entry. If
// bits 0x5 are covered by entries with masks 0x1 and 0x4, two passes run and bits ends at 0. An
// entry must share a bit with bits, or the loop would not advance.
void BattleProc::collectSummoned(BattleCharWork* summoner, std::uint32_t bits, BattleCharList& out,
                                 bool fromAll) const {
    out.clear();
    if (summoner == nullptr || summoner->aiWork == nullptr) {
        return;
    }
    const BattleCharList& source = fromAll ? chars : leftChars;
    while (bits != 0) {
        const SummonEntry* entry = summoner->aiWork->findSummonEntry(bits);
        if (entry == nullptr) {
            return;
        }
        for (BattleCharWork* c : source) {
            // The mask alone does not identify a character, because two summoners can use the same
            // bits; the summoner must match as well.
            if (c->aiWork != nullptr && c->aiWork->summonMask == entry->mask && c->aiWork->summoner == summoner) {
                (void)out.append(c);
                break;
            }
        }
        bits &= ~entry->mask;
    }
}

// The first four are taken before the down test, so a fallen member is not replaced by the fifth:
// with one of four down the result has three. Sorting by side order likewise only rearranges those
// four.
void BattleProc::collectActiveMembers(BattleCharList& out) const {
    out.clear();
    BattleCharList front;
    for (std::uint32_t n = 0; n < activeParty.count() && n < 4; ++n) {
        (void)front.append(activeParty[n]);
    }
    if (isVardan != 0) {
        sortBySideOrder(front);
    }
    for (BattleCharWork* c : front) {
        if (!c->isIncapacitated(false)) {
            (void)out.append(c);
        }
    }
}

void BattleProc::collectLivingEnemies(BattleCharList& out) const {
    out.clear();
    for (BattleCharWork* c : chars) {
        // The limit applies in the order of chars, before the sort below, so sideOrder arranges
        // the eight enemies but does not choose them.
        if (out.count() >= 8) {
            break;
        }
        if (c->isEnemy() && countsOnSide(*this, c, false)) {
            (void)out.append(c);
        }
    }
    if (isVardan != 0) {
        sortBySideOrder(out);
    }
}

// Gives the others standing on the character's own side, so for an enemy these are enemies. Unlike
// collectLivingEnemies it sorts first and then cuts at eight, so the lowest side orders are the
// ones kept.
void BattleProc::collectAllies(BattleCharList& out, BattleCharWork* character) const {
    out.clear();
    if (character == nullptr) {
        return;
    }
    BattleCharList side;
    collectSide(side, character->isEnemy(), false);
    sortBySideOrder(side);
    for (BattleCharWork* c : side) {
        if (out.count() >= 8) {
            break;
        }
        if (c != character) {
            (void)out.append(c);
        }
    }
}

void BattleProc::collectSide(BattleCharList& out, bool enemies, bool includeDown) const {
    out.clear();
    for (BattleCharWork* c : chars) {
        if (!countsOnSide(*this, c, includeDown)) {
            continue;
        }
        // Enemies need only pass countsOnSide. The other side must also be in activeParty and not
        // be a linked proxy, which keeps out characters who merely fight along.
        if (enemies) {
            if (c->isEnemy()) {
                (void)out.append(c);
            }
        } else if (!c->isEnemy() && (c->stateFlags & BattleCharWork::kLinkedProxy) == 0 && activeParty.contains(c)) {
            (void)out.append(c);
        }
    }
}

// Merges the stat kinds into bits 1, 2 and 4, so kinds 101 and 102 together give 6. A null action
// or one without such effects gives 9, which no merge can reach since the highest is 7; 9 contains
// bit 1, so callers must compare for it before testing bits.
std::uint32_t BattleProc::classifyStatEffects(const MagicData* action) {
    if (action == nullptr) {
        return 9;
    }
    std::uint32_t bits = 0;
    for (const MagicEffect& effect : action->effects) {
        const std::uint16_t kind = effect.type;
        if (kind < 100 || kind > 124) {
            continue;
        }
        switch (kind) {
        case 101:
        case 104:
        case 110:
            bits |= 2;
            break;
        case 102:
        case 105:
        case 111:
        case 115:
        case 122:
            bits |= 4;
            break;
        case 118:
            bits |= 3;
            break;
        case 119:
        case 124:
            bits |= 5;
            break;
        case 120:
            bits |= 6;
            break;
        case 121:
            bits |= 7;
            break;
        case 114:
        case 117:
            break;
        default:
            bits |= 1;
            break;
        }
    }
    return bits != 0 ? bits : 9;
}

// ---- Brave-order grants ----

void BattleProc::grantInto(Zizuz::PArray<OrderGrant>& list, std::int16_t charId, std::int16_t orderId,
                           std::int32_t value) {
    if (orderId != -1) {
        // OrderGrant takes the order id first and AvailableOrder the character id first. Both are
        // 16-bit, so a swapped pair would compile unnoticed.
        if (list.pushBack({orderId, charId, value}) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "grantOrder: the grant list cannot grow\n");
        }
        return;
    }
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    // An order id of -1 grants every order the item manager lists for the character, each with the
    // same value. If the list cannot grow midway, the grants already added stay.
    Zizuz::PArray<BraveOrder> orders;
    items->getBraveOrderList(orders, static_cast<std::uint16_t>(charId));
    for (const BraveOrder& order : orders) {
        if (list.pushBack({static_cast<std::int16_t>(order.magicId), charId, value}) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "grantOrder: the grant list cannot grow\n");
            return;
        }
    }
}

// For either argument -1 matches anything, so two of them return the first grant. Only
// orderGrantsA is searched. The pointer leads into that list and must not be kept past
// clearOrderGrants.
const BattleProc::OrderGrant* BattleProc::findOrderGrant(std::int16_t charId, std::int16_t orderId) const {
    for (const OrderGrant& grant : orderGrantsA) {
        if ((charId == -1 || grant.charId == charId) && (orderId == -1 || grant.orderId == orderId)) {
            return &grant;
        }
    }
    return nullptr;
}

void BattleProc::clearOrderGrants() {
    (void)orderGrantsA.reset();
    (void)orderGrantsB.reset();
}

// Gathers from party (source 0), outsiders (1), grants A (2), grants B (1), support (3) and the
// fixed order (4), then sorts. Party and outsiders go in without a duplicate test; the grants and
// support orders are dropped when their pair is already there.
Zizuz::PArray<BattleProc::AvailableOrder>& BattleProc::collectBraveOrders(Zizuz::PArray<AvailableOrder>& out) const {
    (void)out.reset();
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (const BattleCharWork* c : partyChars) {
        appendOrdersOf(out, items, c->getCharId(), 0, false);
    }
    if (app != nullptr) {
        const CharacterList& outsiders = app->getVardanExcludedList();
        for (std::uint32_t n = 0; n < outsiders.m_count; ++n) {
            const std::uint16_t id = outsiders.at(n);
            if (app->check_menu_chr_flag(id, 0x1000000, -1)) {
                appendOrdersOf(out, items, id, 1, false);
            }
        }
    }
    for (const OrderGrant& grant : orderGrantsA) {
        if (!sameEntryThere(out, grant.charId, grant.orderId)) {
            (void)out.pushBack({grant.charId, grant.orderId, 0, 2, grant.value});
        }
    }
    // These share source 1 with the outsiders but are tested after grants A, so a pair granted in
    // both lists keeps source 2 and the value from A.
    for (const OrderGrant& grant : orderGrantsB) {
        if (!sameEntryThere(out, grant.charId, grant.orderId)) {
            (void)out.pushBack({grant.charId, grant.orderId, 0, 1, grant.value});
        }
    }
    Zizuz::PArray<std::uint16_t> support;
    for (std::uint16_t id : getTeamSupportIds(support)) {
        appendOrdersOf(out, items, id, 3, true);
    }
    (void)out.pushBack({-1, static_cast<std::int16_t>(kFixedOrder), 0, 4, 0});

    // An exchange sort by source, value and the order's sort priority; an
    // entry without its magic row keeps its place.
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    auto rowOf = [magic](const AvailableOrder& e) {
        return magic != nullptr ? magic->find(static_cast<std::uint16_t>(e.orderId)) : nullptr;
    };
    for (std::uint32_t i = 0; i + 1 < out.count(); ++i) {
        for (std::uint32_t j = i + 1; j < out.count(); ++j) {
            // Looked up again on each step because a swap puts another order into out[i].
            const MagicRow* a = rowOf(out[i]);
            const MagicRow* b = rowOf(out[j]);
            if (a == nullptr || b == nullptr) {
                continue;
            }
            const AvailableOrder& x = out[i];
            const AvailableOrder& y = out[j];
            // Value counts only within one source and the sort number only within one value:
            // source 1 with value 5 comes before source 2 with value 0.
            const bool before = y.source != x.source   ? y.source < x.source
                                : y.value != x.value   ? y.value < x.value
                                                       : MagicFields::sortNumber(*b) < MagicFields::sortNumber(*a);
            if (before) {
                std::swap(out[i], out[j]);
            }
        }
    }
    return out;
}

// Returns its own argument so that it can stand directly in a loop. The list is empty when there
// are no slots or the current team number is out of range.
Zizuz::PArray<std::uint16_t>& BattleProc::getTeamSupportIds(Zizuz::PArray<std::uint16_t>& out) const {
    (void)out.reset();
    KX3App* app = getApp();
    const TeamSupportSlots* slots = app != nullptr ? app->getTeamSupportSlots() : nullptr;
    if (slots == nullptr) {
        return out;
    }
    const std::int32_t team = app->getWork(TeamSupportSlots::kCurrentTeamWork);
    if (team < 0 || team >= static_cast<std::int32_t>(TeamSupportSlots::kTeams)) {
        return out;
    }
    std::uint16_t ids[TeamSupportSlots::kSlots];
    const std::uint32_t count = slots->getMembers(ids, team);
    // ids starts uninitialised, so only the reported members are read; the second bound keeps the
    // loop inside the array should the count exceed it.
    for (std::uint32_t n = 0; n < count && n < TeamSupportSlots::kSlots; ++n) {
        if (ids[n] != TeamSupportSlots::kNone) {
            (void)out.pushBack(ids[n]);
        }
    }
    return out;
}

void BattleProc::sealCraft(std::uint16_t charId, std::uint16_t craftId) {
    // An id with no character in this battle is ignored.
    if (BattleCharWork* c = findBattleChar(charId)) {
        c->sealCraft(craftId);
    }
}
