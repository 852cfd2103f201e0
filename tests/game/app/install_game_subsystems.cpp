// The field and the script machine installed before any test runs, as the
// program's start-up does.
#include "game/field/field_map.h"
#include "game/script/kx3_script_machine.h"

namespace {

const bool g_installed = [] {
    installFieldMap();
    installScriptMachine();
    return true;
}();

}  // namespace
