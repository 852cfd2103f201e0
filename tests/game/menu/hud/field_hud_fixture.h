// A running field with the HUD's maker installed: the root and the charge
// gauge made into the field's UI script on entering a map.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/camp/active_menu.h"
#include "game/camp/renda_window.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/hud/ui_item_active_charge_gauge.h"
#include "game/menu/hud/ui_item_active_menu.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/field_app_fixture.h"

namespace FieldHudTests {

// 20 of these steps make one second of HUD time.
constexpr float kStep = 0.05f;

class FieldHudTest : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n"); }
    void SetUp() override {
        // Both installers run before the base SetUp and so before enter(): the HUD is made on
        // entering a map, and a maker registered later would leave the root null.
        installFieldUiScriptStep();
        installFieldHud();
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        // The field hands out base pointers; the casts hold because the maker installed above
        // makes exactly these types. Both are checked for null before a test runs.
        m_root = static_cast<UIItem_ActiveMenu*>(m_field->getHudRoot());
        m_gauge = static_cast<UIItem_ActiveChargeGauge*>(m_field->getChargeGauge());
        ASSERT_NE(m_root, nullptr);
        ASSERT_NE(m_gauge, nullptr);
    }
    // The base takes the field down first, then the global makers are cleared so that they do not
    // carry over into other tests.
    void TearDown() override {
        FieldOnMaps::TearDown();
        setFieldHudMaker(nullptr, nullptr);
        setItemExplainMaker(nullptr);
        setRendaWindowMaker(nullptr);
    }
    // The party in order, every member at the front.
    void party(std::initializer_list<std::uint16_t> ids) {
        CharacterList list;
        for (const std::uint16_t id : ids) {
            (void)list.add(id);
            // Every member gets full health, 100 of 100, so none enters the panel as fallen.
            KX3App::CharacterStatus* status = m_app.getCharacterStatus(id);
            status->hp = status->maxHp = 100;
        }
        m_app.setPartyList(list);
    }
    // Steps the HUD root alone; the field and its timers stand still meanwhile.
    void frames(std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n) {
            (void)m_root->update(kStep);
        }
    }

    UIItem_ActiveMenu* m_root = nullptr;
    UIItem_ActiveChargeGauge* m_gauge = nullptr;
};

}  // namespace FieldHudTests
