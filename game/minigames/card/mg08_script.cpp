#include "game/minigames/card/mg08_script.h"

#include "game/app/kx3_app.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

bool Mg08Script::load() { return ScriptPair::load(kPath); }

bool Mg08Script::run(const char* name, std::uint16_t flag) {
    if (script == nullptr || thread == nullptr) {
        return false;
    }
    if (flag != 0) {
        KX3App* app = getApp();
        if (app == nullptr || app->checkFlag(flag)) {
            return false;
        }
        app->setFlag(flag);
    }
    // Started to run from the next step, so the caller's frame ends first. A
    // page that cannot start (no image, no such function) still counts as
    // run: the flag stays set and the match does not wait for it.
    (void)startScriptFunction(script, thread, name, false, true, true, true);
    return true;
}
