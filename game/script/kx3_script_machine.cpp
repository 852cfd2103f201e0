// What the application drives of the script machine: the shared state, the
// system script and functions run to their end.
#include "game/script/kx3_script_machine.h"

#include "game/app/script_machine.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace {

class KX3ScriptMachine final : public ScriptMachine {
public:
    void commonInit() override { KX3Script::CommonInit(); }
    void commonRelease() override { KX3Script::CommonRelease(); }

    KX3Script* loadSystemScript(const char* path) override {
        auto* script = new ScriptScn();
        if (script == nullptr) {
            return nullptr;
        }
        script->reset();
        script->m_frameTime = 1.0f;
        // A missing or damaged file is reported by the load; the script stays
        // empty, as the game runs without its system functions.
        (void)Script::Load(script, path, 3, true);
        return script;
    }

    void releaseScript(KX3Script* script) override { delete script; }

    bool runFunction(KX3Script* script, const char* name, std::uint16_t chrId) override {
        return runScriptFunction(script, name, chrId);
    }
};

// Constant-initialised and without a destructor: the application's static
// object may release its system script after main has returned.
KX3ScriptMachine g_machine;

}  // namespace

void installScriptMachine() { setScriptMachine(&g_machine); }
