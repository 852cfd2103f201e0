/*
 * Shows a script function as a menu over the field: opening starts it on the menu's own thread,
 * and stepping advances that thread until it goes idle, when the choice is read and the field
 * handed back.
 */
#include "game/minigames/boat/mg12_pause_menu.h"

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game_rules.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace Mg12 {

PauseMenu::PauseMenu(ScriptScn* gameScript) : script(gameScript), thread(new ScriptScnThread()) {}

PauseMenu::~PauseMenu() { delete thread; }

void PauseMenu::openOver(FieldMap& field) {
    clearSavedState();
    field.beginMenu(*this);
    if (script != nullptr && thread != nullptr) {
        (void)startScriptFunction(script, thread, kFunction, false, true, true, true);
    }
    active = true;
}

bool PauseMenu::step(FieldMap* field, float dt) {
    if (!active) {
        return false;
    }
    if (thread != nullptr) {
        thread->update(dt);
    }
    if (thread != nullptr && thread->isRunning()) {
        return true;
    }
    // The work value is read only after the thread has stopped; without an app, -1 is converted
    // instead.
    KX3App* app = getApp();
    choice = pauseChoice(app != nullptr ? app->getWork(246) : -1);
    if (field != nullptr) {
        field->endMenu(*this);
    }
    active = false;
    return false;
}

}  // namespace Mg12
