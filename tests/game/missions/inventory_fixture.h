// The item manager on a real application with fixture tables written by
// tools/tbl: items of every icon category, stack limits, unique items,
// quartz and master quartz, style-1 variants and item sets; a file-backed
// store client takes the achievements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/tables/table_fixture.h"

namespace InventoryTest {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// An item row: the fields the item code reads, the rest 0.
inline TblTool::Row item(N id, N category, N stackMax, TblTool::NamedValues more = {}, const char* kind = "item") {
    TblTool::NamedValues values = {{"id", id},           {"ownerId", N{0xFFFF}}, {"category", category},
                                   {"stackMax", stackMax}, {"name", S("item ") + std::to_string(id)}};
    for (auto& value : more) {
        bool replaced = false;
        for (auto& have : values) {
            if (have.first == value.first) {
                have.second = value.second;
                replaced = true;
            }
        }
        if (!replaced) {
            values.push_back(value);
        }
    }
    return row(kind, values);
}

inline TblTool::Row setMember(N set, N member, N count, N upper = 0) {
    return row("item_set", {{"setId", set}, {"itemId", member}, {"count", count}, {"third", upper}});
}

// Item ids of the fixture.
enum : std::uint16_t {
    kPotion = 100,        // plain, 99 to a stack, sort 5
    kTonic = 101,         // plain, 99 to a stack, sort 3
    kRareGem = 102,       // rarity 1
    kStarGem = 103,       // rarity 3, sort 40
    kUniqueFlagged = 110, // unique by its flag
    kOwnedByThree = 111,  // unique by its owner
    kSingle = 112,        // unique by its stack of 1
    kWeaponA = 150,       // category 150, sort 20
    kWeaponB = 151,       // category 150, sort 10
    kBook = 160,          // category 132
    kBook2 = 161,
    kCard = 170,          // category 134, card 5
    kFishLure = 171,      // category 135
    kOrb = 180,           // category 140
    kShardel2 = 312,
    kQuartzFire = 4000,   // element 3, rarity 2
    kQuartzSpace = 4001,  // element 14, rarity 3
    kQuartzMix = 4002,    // element 11
    kMaster = 3570,       // category 201, element 2
    kAccessoryGroup = 500,  // category 194 for group 0xF105
    kAccessoryOwn = 501,    // category 194 for character 3
    kVardanPart = 520,      // category 197, element 2
    kStyled = 600,          // category 150 with a style-1 row
    kAmulet1 = 530,         // category 194, element bit 1
    kAmulet2 = 531,         // category 194, element bit 2
    kAmulet6 = 532,         // category 194, element bits 2 and 4
    kRing = 540,            // category 192
    kBracelet = 541,        // category 193
    kBrooch = 542,          // category 195
    kCharm = 543,           // category 196
    kGroupA = 4010,         // quartz of line group 1, element 1
    kGroupB = 4011,         // quartz of line group 1, element 1
    kCompound12 = 4012,     // compound element 12 (3, 5, 1)
    kUniqueEffectA = 4013,  // element 2 with effect 334
    kUniqueEffectB = 4014,  // element 2 with effect 335
    kLonely = 4015,         // element 1, rarity 2, its stack of 1
    kNoRow = 777,
    kSetRange = 10000,    // kRareGem x2, kStarGem x1 (upper 3)
    kSetUnique = 10001,   // kUniqueFlagged, kSingle
    kSetMixed = 10002,    // kUniqueFlagged, kPotion
    kSetPlain = 10003,    // kPotion x2, kTonic x1
    kSetBroken = 10004,   // kPotion x1, kNoRow x1
};

class InventoryFixture : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableTest::TableFixture::SetUp();
        std::vector<TblTool::Row> rows = {
            item(kPotion, 0, 99, {{"aux1", N{5}}}),
            item(kTonic, 0, 99, {{"aux1", N{3}}}),
            item(kRareGem, 0, 99, {{"extraA", N{1}}}),
            item(kStarGem, 0, 99, {{"extraA", N{3}}, {"aux1", N{40}}}),
            item(kUniqueFlagged, 0, 99, {{"flags", S("2")}}),
            item(kOwnedByThree, 0, 99, {{"ownerId", N{3}}}),
            item(kSingle, 0, 1),
            item(kWeaponA, 150, 99, {{"aux1", N{20}}}),
            item(kWeaponB, 150, 99, {{"aux1", N{10}}}),
            item(kBook, 132, 9),
            item(kBook2, 132, 9),
            item(kCard, 134, 9, {{"aux2", N{5}}}),
            item(kFishLure, 135, 99),
            item(kOrb, 140, 99, {{"aux1", N{50}}}),
            item(kQuartzFire, 200, 99, {{"element", N{3}}, {"range", N{2}}}, "item_q"),
            item(kQuartzSpace, 200, 99, {{"element", N{14}}, {"range", N{3}}}, "item_q"),
            item(kQuartzMix, 200, 99, {{"element", N{11}}}, "item_q"),
            item(kMaster, 201, 1, {{"element", N{2}}}),
            item(kAccessoryGroup, 194, 9, {{"ownerId", N{0xF105}}}),
            item(kAccessoryOwn, 194, 9, {{"ownerId", N{3}}}),
            item(kVardanPart, 197, 9, {{"element", N{2}}}),
            item(kStyled, 150, 9, {{"status0", N{4}}}),
            item(kAmulet1, 194, 9, {{"area", N{1}}}),
            item(kAmulet2, 194, 9, {{"area", N{2}}}),
            item(kAmulet6, 194, 9, {{"area", N{6}}}),
            item(kRing, 192, 9),
            item(kBracelet, 193, 9),
            item(kBrooch, 195, 9),
            item(kCharm, 196, 9),
            item(kGroupA, 200, 9, {{"element", N{1}}, {"quartzKind", N{1}}}, "item_q"),
            item(kGroupB, 200, 9, {{"element", N{1}}, {"quartzKind", N{1}}}, "item_q"),
            item(kCompound12, 200, 9, {{"element", N{12}}}, "item_q"),
            item(kUniqueEffectA, 200, 9, {{"element", N{2}}, {"effect0Type", N{334}}}, "item_q"),
            item(kUniqueEffectB, 200, 9, {{"element", N{2}}, {"effect2Type", N{335}}}, "item_q"),
            item(kLonely, 200, 1, {{"element", N{1}}, {"range", N{2}}}, "item_q"),
            item(kStyled, 150, 9, {{"variant", N{1}}, {"status1", N{6}}}),
        };
        for (N id = 310; id <= 318; ++id) {
            rows.push_back(item(id, 0, 99999));
        }
        for (N id = 4148; id <= 4159; ++id) {
            rows.push_back(item(id, 200, 99, {{"element", N{1}}}, "item_q"));
        }
        writeRows("t_item", rows);
        writeRows("t_itemset", {setMember(kSetRange, kRareGem, 2), setMember(kSetRange, kStarGem, 1, 3),
                                setMember(kSetUnique, kUniqueFlagged, 1), setMember(kSetUnique, kSingle, 1),
                                setMember(kSetMixed, kUniqueFlagged, 1), setMember(kSetMixed, kPotion, 1),
                                setMember(kSetPlain, kPotion, 2), setMember(kSetPlain, kTonic, 1),
                                setMember(kSetBroken, kPotion, 1), setMember(kSetBroken, kNoRow, 1)});
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
    }
    void TearDown() override {
        m_app.getTables().item = nullptr;
        m_items.reset();
        TableTest::TableFixture::TearDown();
    }

    ItemManager& items() { return *m_app.getItemManager(); }
    ItemArea& area() { return m_app.getSaveAreas()->itemArea; }
    ItemList& party() { return area().partyItems; }
    // The list's {id, count} pairs in order.
    static std::vector<std::pair<std::uint16_t, std::uint32_t>> entries(const ItemList& list) {
        std::vector<std::pair<std::uint16_t, std::uint32_t>> out;
        for (const ItemStack& entry : list) {
            out.emplace_back(entry.itemId, entry.count);
        }
        return out;
    }
    std::uint32_t countLogged(std::uint32_t level, const std::string& text) {
        const std::vector<std::string> lines = m_log.lines();
        const std::vector<std::uint32_t> levels = m_log.levels();
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            n += levels[i] == level && lines[i] == text ? 1 : 0;
        }
        return n;
    }

    GameAppTest::StoreFixture m_store;
    std::unique_ptr<ItemTable> m_items;
};

}  // namespace InventoryTest
