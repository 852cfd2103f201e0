// The battle rules' tables on the AT bar's controller: items (a weapon, a
// delay accessory, quartz with their effects), the master-quartz table with
// its level curve and quartz rows the test fills, the magic table's
// constants, and helpers that equip a fighter and give its master quartz
// effects at a level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/battle_master_quartz.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace BattleTest {

class BattleRulesFixture : public AtBarFixture {
protected:
    using N = std::int64_t;
    using S = std::string;
    static constexpr std::uint16_t kMain = 3570;
    static constexpr std::uint16_t kSub = 3571;

    // Item rows a test adds to the fixture's own.
    virtual void moreItems(std::vector<TblTool::Row>&) {}
    virtual void moreMagic(std::vector<TblTool::Row>&) {}
    // The value of btcalc row 0-60 (58, the S-craft wait, 50; the others 1).
    virtual N btCalc(N serial) const { return serial == 58 ? 50 : 1; }

    void writeTables() override {
        std::vector<TblTool::Row> items = {
            // The two master quartz (category 201) and an S-craft wait quartz.
            TblTool::schemaRow("item", {{"id", N{kMain}}, {"category", N{201}}, {"name", S("Gale")}}),
            TblTool::schemaRow("item", {{"id", N{kSub}}, {"category", N{201}}, {"name", S("Ember")}}),
        };
        moreItems(items);
        writeRows("t_item", items);
        std::vector<TblTool::Row> magic;
        for (N serial = 0; serial <= 60; ++serial) {
            magic.push_back(TblTool::schemaRow("btcalc", {{"serial", serial}, {"value", btCalc(serial)}}));
        }
        moreMagic(magic);
        writeRows("t_magic", magic);
        // The level curve: master-quartz level i stands for character level 10 i.
        std::vector<TblTool::Row> quartz;
        for (N level = 1; level <= 15; ++level) {
            quartz.push_back(TblTool::schemaRow("MasterQuartzChrLv", {{"key", level}, {"value", 10 * level}}));
        }
        writeRows("t_mstqrt", quartz);
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
        m_quartz = std::make_unique<MasterQuartzTable>();
        m_app.getTables().masterQuartz = m_quartz.get();
    }
    void TearDown() override {
        AtBarFixture::TearDown();
        m_app.getTables().masterQuartz = nullptr;
        m_app.getTables().magic = nullptr;
        m_app.getTables().item = nullptr;
    }

    // The quartz row n of the id: every level row carries the effects
    // (kind, p1, p2, p3) in its entries.
    void quartzEffects(std::uint32_t n, std::uint16_t id, const std::vector<MasterQuartzEffect>& effects) {
        MasterQuartzRecord& record = m_quartz->quartz[n];
        record.id = id;
        for (std::uint16_t level = 0; level < 16; ++level) {
            record.levels[level].level = static_cast<std::uint16_t>(level + 1);
            for (std::uint32_t k = 0; k < 3; ++k) {
                record.levels[level].effects[k] = k < effects.size() ? effects[k] : MasterQuartzEffect{0, {-1, -1, -1}};
            }
        }
    }
    // The fighter's master quartz of the slot set from the item manager's
    // record of the id at the level (its experience that level's threshold).
    void equipMaster(BattleCharWork* c, std::uint16_t id, std::uint32_t slot, std::uint32_t level = 1) {
        ItemManager* items = m_app.getItemManager();
        items->area().findMasterQuartzRecord(id)->level = static_cast<std::uint8_t>(level);
        items->area().findMasterQuartzRecord(id)->exp = static_cast<std::uint32_t>(m_app.getExpDifference(
            static_cast<std::int32_t>(level)));
        c->quartz[slot] = id;
        c->masterQuartz[slot].setMasterQuartz(id, static_cast<std::uint16_t>(slot));
    }

    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<MagicTable> m_magic;
    std::unique_ptr<MasterQuartzTable> m_quartz;
};

}  // namespace BattleTest
