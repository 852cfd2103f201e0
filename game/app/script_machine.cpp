// The script machine as it installs itself.
#include "game/app/script_machine.h"

namespace {
ScriptMachine* g_scriptMachine = nullptr;
}

ScriptMachine* getScriptMachine() { return g_scriptMachine; }
void setScriptMachine(ScriptMachine* machine) { g_scriptMachine = machine; }
