// The field's share of a battle's end: the threads the result screen runs
// its victory scripts, its battle-event scripts and its result events on,
// the windows it closes, the map's shared colour and the special item the
// endless dungeon hands out.
#include "game/field/field_map.h"

bool FieldMap::startResultFunction(ResultThread which, const char* name) {
    ScriptScnThread& thread = m_resultThreads[which < kResultThreadCount ? which : kVictoryThread];
    for (const ScriptSlot slot : {kBattleSystemScript, kMapScript}) {
        KX3Script& script = m_scripts[slot];
        if (script.hasFunction(name)) {
            return startScriptFunction(&script, &thread, name, false, true, true, true);
        }
    }
    return false;
}

void FieldMap::finishResultThreads() {
    for (ScriptScnThread& thread : m_resultThreads) {
        thread.finish();
    }
}

void FieldMap::updateResultThreads(float dt) {
    for (ScriptScnThread& thread : m_resultThreads) {
        thread.update(dt);
    }
    (void)m_globalColor.update(dt);
}

void FieldMap::closeMessageWindows() {
    if (m_msgWindow.isShown()) {
        m_msgWindow.close(0.0f);
    }
    for (PopupMsgWindow& popup : m_popupWindows) {
        if (popup.isShown()) {
            popup.close(0.0f);
        }
    }
    for (ListMenu& menu : m_listMenus) {
        if (menu.isShown()) {
            menu.close(0.0f);
        }
    }
}

void FieldMap::setGlobalColor(const Zizuz::Math::Vector4& colour, float time) { m_globalColor.set(colour, time, 0); }
