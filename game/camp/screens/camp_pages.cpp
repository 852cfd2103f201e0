/*
 * Gives the camp screens access to the application and its field, and installs or removes the
 * maker of the script save menu. Without an application the field is null and the presses read as
 * false.
 */
#include "game/camp/screens/camp_pages.h"

#include "game/app/kx3_app.h"
#include "game/camp/screens/scp_save_menu.h"
#include "game/field/field_map.h"

namespace {

// The cast is unchecked, so the field handed in must really be a FieldMap.
ScriptSaveMenuBase* makeScpSaveMenu(FieldScene* field) { return new ScpSaveMenu(static_cast<FieldMap*>(field)); }

}  // namespace

namespace CampScreens {

FieldMap* field() {
    KX3App* owner = app();
    return owner != nullptr ? static_cast<FieldMap*>(owner->getFieldMap()) : nullptr;
}

KX3App* app() { return getApp(); }

bool confirmPressed() {
    KX3App* owner = app();
    return owner != nullptr && owner->checkAction(kActionConfirm, 1);
}

bool cancelPressed() {
    KX3App* owner = app();
    return owner != nullptr && owner->checkAction(kActionCancel, 1);
}

}  // namespace CampScreens

void installCampScreens() {
    setScriptSaveMenuMaker(&makeScpSaveMenu);
}

void uninstallCampScreens() {
    setScriptSaveMenuMaker(nullptr);
}
