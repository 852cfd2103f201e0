/*
 * Plays one script function at a time for a fighter: set ends the running one, keeps the names and
 * starts the new one on the thread, which update then carries on until it ends.
 */
#include "game/battle/battle_scene.h"

#include <cstdio>

#include "game/battle/battle_char_work.h"
#include "game/script/kx3_script.h"

void BattleScene::set(ScriptScn* script, const BattleCharWork* actor, const char* name, const char* value) {
    thread.finish();
    actorId = actor != nullptr ? actor->getCharId() : 0xFFFF;
    // A null name is kept as empty text, a long one is cut to 31 characters.
    std::snprintf(function, sizeof function, "%s", name != nullptr ? name : "");
    std::snprintf(argument, sizeof argument, "%s", value != nullptr ? value : "");
    if (script == nullptr || actor == nullptr || function[0] == '\0') {
        return;
    }
    thread.init();
    thread.m_chrId = actorId;
    if (!startScriptFunction(script, &thread, function, true, true, false, true)) {
        thread.finish();
    }
    thread.m_chrId = actorId;
}

void BattleScene::update(float dt) {
    if (thread.isRunning()) {
        thread.update(dt);
    }
}
