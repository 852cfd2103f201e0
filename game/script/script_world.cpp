/*
 * Holds the field map and event control that script commands ask for, and draws a random id from a
 * list: clear() empties it, add() fills it, pick() draws and picked() returns the last draw, or -1
 * after clear().
 */
#include "game/script/script_world.h"

#include "framework/core/math_helpers.h"
#include "game/script/random_pick.h"

namespace {

ScriptFieldMap* g_fieldMap = nullptr;
ScriptEventControl* g_eventControl = nullptr;

std::uint16_t g_pickIds[64];
std::uint32_t g_pickCount = 0;
std::int32_t g_picked = -1;

}  // namespace

ScriptFieldMap* getFieldMap() { return g_fieldMap; }
void setFieldMap(ScriptFieldMap* fieldMap) { g_fieldMap = fieldMap; }
ScriptEventControl* getEventControl() { return g_eventControl; }
void setEventControl(ScriptEventControl* control) { g_eventControl = control; }

namespace ScriptPickList {

void clear() {
    g_pickCount = 0;
    g_picked = -1;
}

void add(std::uint16_t id) {
    // Ids from 64 up and entries beyond the 64th are dropped. A repeated id is stored again and so
    // is drawn more often.
    if (id < 64 && g_pickCount < 64) {
        g_pickIds[g_pickCount++] = id;
    }
}

bool pick() {
    if (g_pickCount == 0) {
        return false;
    }
    g_picked = g_pickIds[randomUint() % g_pickCount];
    return true;
}

std::int32_t picked() { return g_picked; }

}  // namespace ScriptPickList
