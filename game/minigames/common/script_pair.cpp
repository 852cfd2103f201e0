/*
 * Wraps a script object and its thread so that callers can load, start, update and release them
 * without checking for null.
 */
#include "game/minigames/common/script_pair.h"

#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

bool ScriptPair::load(const char* path) {
    // Both objects are reused on a second load(), and reset() runs only on a newly made script.
    if (thread == nullptr) {
        thread = new ScriptScnThread();
    }
    if (script == nullptr) {
        script = new ScriptScn();
        if (script != nullptr) {
            script->reset();
        }
    }
    return script != nullptr && thread != nullptr && Script::Load(script, path, 0, true) != nullptr;
}

bool ScriptPair::startFunction(const char* name) {
    return script != nullptr && thread != nullptr && startScriptFunction(script, thread, name, true, true, true, true);
}

void ScriptPair::update(float dt) {
    if (thread != nullptr) {
        thread->update(dt);
    }
}

bool ScriptPair::isRunning() const { return thread != nullptr && thread->isRunning(); }

void ScriptPair::release() {
    delete script;
    script = nullptr;
    delete thread;
    thread = nullptr;
}
