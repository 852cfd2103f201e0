// The field's HUD maker: the root with its party panel and the charge
// gauge, built and placed in the field's UI script (items 2 and 4), which
// updates and draws them; taken out and deleted at the scene's exit.
#include "game/menu/hud/field_hud_maker.h"

#include "game/menu/hud/ui_item_active_charge_gauge.h"
#include "game/menu/hud/ui_item_active_menu.h"
#include "game/menu/hud/ui_item_item_explain.h"
#include "game/menu/hud/ui_item_place_window.h"
#include "game/menu/hud/ui_item_renda_window.h"
#include "game/ui/ui_script.h"

namespace {

constexpr std::int32_t kRootItem = 2;
constexpr std::int32_t kGaugeItem = 4;

FieldHudParts makeFieldHud(FieldScene*, UIScript* script) {
    auto* root = new UIItem_ActiveMenu();
    root->build();
    auto* gauge = new UIItem_ActiveChargeGauge();
    if (script != nullptr) {
        (void)script->setItem(kRootItem, root, -1, -1);
        (void)script->setItem(kGaugeItem, gauge, -1, -1);
    }
    FieldHudParts parts;
    parts.root = root;
    parts.gauge = gauge;
    return parts;
}

void releaseFieldHud(UIScript* script, FieldHudParts parts) {
    auto* root = static_cast<UIItem_ActiveMenu*>(parts.root);
    auto* gauge = static_cast<UIItem_ActiveChargeGauge*>(parts.gauge);
    if (script != nullptr) {
        if (script->getItem(kRootItem) == root) {
            (void)script->releaseItem(kRootItem);
        }
        if (script->getItem(kGaugeItem) == gauge) {
            (void)script->releaseItem(kGaugeItem);
        }
    }
    delete root;
    delete gauge;
}

ItemExplainView* makeItemExplain(FieldScene*) { return new UIItem_ItemExplainWindow(); }

}  // namespace

void installFieldHud() {
    setFieldHudMaker(&makeFieldHud, &releaseFieldHud);
    setItemExplainMaker(&makeItemExplain);
    installRendaWindow();
    installPlaceWindows();
}
