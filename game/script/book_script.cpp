#include "game/script/book_script.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/script/kx3_script.h"

bool BookScriptSlot::loadBookScript(const char* scriptName, ScriptScn** bookScriptField) {
    if (m_bookScript == nullptr) {
        m_bookScript = new ScriptScn();
        if (m_bookScript == nullptr) {
            *bookScriptField = nullptr;
            return true;
        }
    }
    const char* name = scriptName != nullptr ? scriptName : "";
    if (std::strcmp(name, m_bookScript->m_name) != 0) {
        char path[64];
        snprintf_s(path, sizeof path, "data/scripts/book/dat/%s.dat", name);
        frameworkLog(2, "本スクリプト読込 [%s]\n", path);
        m_bookScript->unload();
        if (Script::Load(m_bookScript, path, -1, true) == nullptr) {
            *bookScriptField = nullptr;
            releaseBookScript();
            return false;
        }
    }
    *bookScriptField = m_bookScript;
    return true;
}

void BookScriptSlot::releaseBookScript() {
    if (m_bookScript == nullptr) {
        return;
    }
    frameworkLog(2, "本スクリプト破棄 [%s]\n", m_bookScript->m_name);
    m_bookScript->unload();
    delete m_bookScript;
    m_bookScript = nullptr;
}
