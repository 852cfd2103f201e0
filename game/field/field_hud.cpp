// The field HUD's widgets for the scene: the installed maker builds the
// root and the charge gauge into the field's UI script (items 2 and 4),
// which updates and draws them every frame; at exit they are taken out
// again and deleted.
#include "game/camp/active_menu.h"
#include "game/camp/charge_gauge.h"
#include "game/camp/item_explain.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/tables/quest_tables.h"

void FieldMap::createActiveMenu() {
    const FieldHudMaker make = getFieldHudMaker();
    if (make == nullptr || m_actionMenu.getRoot() != nullptr) {
        return;
    }
    const FieldHudParts parts = make(this, m_heap.fieldUiScript);
    m_actionMenu.setRoot(parts.root);
    m_actionMenu.setMadeGauge(parts.gauge);
    setChargeGauge(parts.gauge);
}

void FieldMap::releaseActiveMenu() {
    FieldHudParts parts;
    parts.root = m_actionMenu.getRoot();
    parts.gauge = m_actionMenu.getMadeGauge();
    m_actionMenu.setRoot(nullptr);
    m_actionMenu.setMadeGauge(nullptr);
    if (getChargeGauge() == parts.gauge) {
        setChargeGauge(nullptr);
    }
    if (const FieldHudReleaser release = getFieldHudReleaser();
        release != nullptr && (parts.root != nullptr || parts.gauge != nullptr)) {
        release(m_heap.fieldUiScript, parts);
    }
}

void FieldMap::createItemExplain() {
    const ItemExplainMaker make = getItemExplainMaker();
    if (make != nullptr && m_itemExplainView == nullptr) {
        m_itemExplainView = make(this);
    }
}

void FieldMap::releaseItemExplain() {
    delete m_itemExplainView;
    m_itemExplainView = nullptr;
}

const char* FieldMap::getTodoNaviText(std::uint32_t index) const {
    const NaviTextTable* table = app != nullptr ? app->getTables().naviText : nullptr;
    const NaviTextTable::NaviTextData* row = ::getTodoNaviText(m_activeTodo, table, index);
    return row != nullptr ? row->text.c_str() : nullptr;
}
