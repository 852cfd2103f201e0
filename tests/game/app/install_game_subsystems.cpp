// The field, its battle controller and the script machine installed before any test runs, as the
// program's start-up does.
#include "game/battle/battle_proc.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script_machine.h"

namespace {

const bool g_installed = [] {
    installFieldMap();
    installBattleProc();
    installScriptMachine();
    return true;
}();

}  // namespace
