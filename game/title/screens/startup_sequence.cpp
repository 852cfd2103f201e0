/*
 * Runs the boot sequence as a state machine that the field updates: logo movie, system data load,
 * DLC check, then the request for the title map. An active movie takes the whole update, so the
 * state after the logo waits until the player goes inactive. The save menu and the DLC dialog are
 * opened here and then driven from here until they report that they are done. If either is absent
 * its wait state passes straight on, so the sequence still reaches the title map.
 */
#include "game/title/screens/startup_sequence.h"

#include "engine/core/engine_string.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/movie_player.h"
#include "game/field/field_map.h"
#include "game/script/script_thread.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/save_menu.h"

void runTitleHook(FieldMap* field, const char* name) {
    // Callers pass their field unchecked, so a null one has to be accepted here.
    if (field == nullptr) {
        return;
    }
    KX3Script& script = field->getSceneScript();
    if (script.hasFunction(name)) {
        (void)runScriptFunction(&script, name, 0xFFFF);
    }
}

void StartupSequence::start() {
    FieldScreenBase::start();
    runTitleHook(m_field, "TITLE_START");
    m_state = kBegin;
    if (m_field != nullptr && m_field->getApp() != nullptr) {
        KX3App* app = m_field->getApp();
        app->setStateFlags(app->getStateFlags() | kTitleRunningFlag);
    }
}

void StartupSequence::update(float dt) {
    FieldScreenBase::update(dt);
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    if (app == nullptr) {
        return;
    }
    if (app->moviePlayer.isActive()) {
        app->moviePlayer.update(dt);
        return;
    }
    FieldHeapMembers& heap = m_field->getHeapMembers();
    // The cast gives null for an empty slot as well as for another type, and the states below test
    // for it.
    auto* saveMenu = dynamic_cast<SaveMenu*>(heap.saveMenu);
    auto* dlc = dynamic_cast<DlcCheckDialog*>(heap.dlcCheckDialog);
    switch (m_state) {
        case kBegin:
            m_state = app->getSettings().m_skipStartupLogo ? kLoadSystemData : kPlayLogo;
            break;
        case kPlayLogo:
            // A missing movie logs and ends on the player's next update.
            (void)playMovie(app->moviePlayer, "kx3_logo", 0, 0, 0);
            m_state = kLoadSystemData;
            break;
        case kLoadSystemData:
            // A failed read closes the menu quietly; the check follows.
            if (saveMenu != nullptr) {
                (void)saveMenu->open(SaveMenu::kLoadSystem, nullptr, nullptr);
            }
            m_state = kWaitSaveMenu;
            break;
        case kWaitSaveMenu:
            if (saveMenu != nullptr && saveMenu->isActive()) {
                saveMenu->update(dt);
            } else {
                // Only the state changes here; the dialog starts on the next update.
                m_state = kStartDlcCheck;
            }
            break;
        case kStartDlcCheck:
            if (dlc != nullptr) {
                dlc->start(0, nullptr, nullptr);
            }
            m_state = kWaitDlcCheck;
            break;
        case kWaitDlcCheck:
            if (dlc != nullptr && dlc->getState() != 0) {
                dlc->update(dt);
            } else {
                // This sets kFinished, which has no case above, so the map is requested once per
                // start.
                requestTitleMap();
            }
            break;
        default:
            break;
    }
}

void StartupSequence::requestTitleMap() {
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    if (app != nullptr) {
        // Stays null when the table gives no name, and "title00" is used then. The string is
        // released only after the request has read it.
        char* map = nullptr;
        (void)TitleTable::getTitleMapName(map);
        (void)app->requestMapChange(map != nullptr ? map : "title00", "DefaultEntry", 0, false, false);
        Zizuz::PString::release(map);
    }
    m_state = kFinished;
}
