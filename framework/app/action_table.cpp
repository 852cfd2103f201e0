// The built-in bindings of the 26 actions.
#include "framework/app/action_table.h"

#include <array>

#include "framework/app/input_codes.h"

namespace {

using namespace FInput;

// Holds the bindings in two tables: this constant one and a working copy that callers may edit
// through actionTable. A row's position is its action's number, so rows must keep their order. The
// first 16 rows take pad codes 0 to 15 in turn; the last ten have no pad binding.
constexpr std::array<FActionBinding, kActionCount> kBuiltIn = {{
    {padCode(0), {Key_Tab, 0, 0}},
    {padCode(1), {Mouse_Right, Key_Escape, 0}},
    {padCode(2), {Mouse_Left, Key_Enter, 0}},
    {padCode(3), {Key_E, 0, 0}},
    {padCode(4), {Key_Z, Mouse_Extra1, 0}},
    {padCode(5), {Key_Left_Shift, Mouse_Extra2, 0}},
    {padCode(6), {Key_R, 0, 0}},
    {padCode(7), {Key_F, 0, 0}},
    {padCode(8), {Key_Q, 0, 0}},
    {padCode(9), {Key_Space, 0, 0}},
    {padCode(10), {Key_T, 0, 0}},
    {padCode(11), {Key_G, 0, 0}},
    {padCode(12), {Key_Up, 0, 0}},
    {padCode(13), {Key_Right, 0, 0}},
    {padCode(14), {Key_Down, 0, 0}},
    {padCode(15), {Key_Left, 0, 0}},
    {0, {Key_W, 0, 0}},
    {0, {Key_D, 0, 0}},
    {0, {Key_S, 0, 0}},
    {0, {Key_A, 0, 0}},
    {0, {Key_I, 0, 0}},
    {0, {Key_L, 0, 0}},
    {0, {Key_K, 0, 0}},
    {0, {Key_J, 0, 0}},
    {0, {Key_End, 0, 0}},
    {0, {Key_Delete, 0, 0}},
}};

std::array<FActionBinding, kActionCount> g_actions = kBuiltIn;

}  // namespace

FActionBinding* actionTable() { return g_actions.data(); }
const FActionBinding* builtInActionTable() { return kBuiltIn.data(); }
// Copies the rows in place, so pointers from actionTable stay valid but see their edits replaced.
void resetActionTable() { g_actions = kBuiltIn; }
