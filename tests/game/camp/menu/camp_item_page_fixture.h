// The item page on the demo field: a party of Tovin alone, a usable potion
// and a locked antidote on the first tab, a salve the menu never lists and a
// carried sword beside a worn one; the item rows the tests change are put
// back after each.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/field/char_lists.h"
#include "game/field/field_map.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_list.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_camp_stage.h"

namespace CampTest {

class CampItemPageOnDemo : public CampTest::CampFieldOnDemo {
protected:
    struct Saved {
        ItemData* row;
        std::uint8_t category;
        std::uint32_t flags;
    };
    void SetUp() override {
        CampTest::CampFieldOnDemo::SetUp();
        CharacterList party;
        (void)party.add(0);
        m_app->setPartyList(party);
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(0);
        ItemManager& items = *m_app->getItemManager();
        items.clearPartyItems();
        // Two potions of tab 0, one usable, and a salve the menu never lists.
        recategorise(DemoTool::kDemoPotion.id, 129, 0x20);
        recategorise(DemoTool::kDemoAntidote.id, 129, 0x0);
        recategorise(DemoTool::kDemoBattleSalve.id, 129, 0x800);
        for (const std::uint16_t id : {DemoTool::kDemoPotion.id, DemoTool::kDemoAntidote.id,
                                       DemoTool::kDemoBattleSalve.id, DemoTool::kDemoSecondSword.id}) {
            ASSERT_GT(items.addPartyItem(id, 2), 0u) << id;
        }
        // The first sword is worn, not carried.
        items.area().equipment[0][0] = DemoTool::kDemoFirstSword.id;
        m_app->clearPendingList();
    }
    void TearDown() override {
        // Latest first, so that a row changed twice gets its first values.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            saved->row->action.category = saved->category;
            saved->row->action.flags = saved->flags;
        }
        CampTest::CampFieldOnDemo::TearDown();
    }
    void recategorise(std::uint16_t id, std::uint8_t category, std::uint32_t flags) {
        auto* row = const_cast<ItemData*>(m_app->getItemManager()->getItemData(id));
        ASSERT_NE(row, nullptr) << id;
        m_saved.push_back({row, row->action.category, row->action.flags});
        row->action.category = category;
        row->action.flags = flags;
    }
    void tick() {
        m_app->getAssetLoader()->processAsyncLoads();
        step(kFrame);
    }
    void settle() {
        for (int n = 0; n < 60 && camp().isAnimating(); ++n) {
            tick();
        }
        tick();
    }
    void hold(std::uint32_t action) {
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    UIItem_List& list() { return *dynamic_cast<UIItem_List*>(camp().m_uiPanels[CampItemList::kListPanel]); }
    // The rows' item ids and states, in list order.
    std::vector<std::pair<std::int64_t, std::uint32_t>> rows() {
        std::vector<std::pair<std::int64_t, std::uint32_t>> out;
        for (std::int32_t n = 0; n < list().menu.getCount(); ++n) {
            out.emplace_back(list().menu.getEntry(n)->value, list().menu.getEntry(n)->flags);
        }
        return out;
    }
    std::vector<Saved> m_saved;
};

}  // namespace CampTest
