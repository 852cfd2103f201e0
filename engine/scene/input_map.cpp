// Input maps and the game configuration: action lookups, evaluation by name
// and the reflection descriptions.
#include "engine/scene/input_map.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/scene/input_action.h"

namespace Zizuz {
namespace PInputs {

// Resolves actions by a linear search over the map's array and evaluates the one found. The two
// free functions share that path: a null map, a null name or an unknown name all end as a null
// action, which becomes 0 or false. Array order matters, because the first of two actions with the
// same name hides the other.
PInputAction* PInputMap::findAction(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (PInputAction* action : m_inputActions) {
        const char* actionName = action != nullptr ? action->m_name.c_str() : nullptr;
        if (actionName != nullptr && std::strcmp(actionName, name) == 0) {
            return action;
        }
    }
    return nullptr;
}

PInputAction* PInputMap::getAction(std::uint32_t index) const {
    return index < m_inputActions.count() ? m_inputActions[index] : nullptr;
}

float getActionValue(const PInputMap* map, const char* name, const PInputDeviceState& devices) {
    PInputAction* action = map != nullptr ? map->findAction(name) : nullptr;
    return action != nullptr ? action->getValue(devices) : 0.0f;
}

bool getActionToggled(const PInputMap* map, const char* name, const PInputDeviceState& devices) {
    PInputAction* action = map != nullptr ? map->findAction(name) : nullptr;
    // Although the map is const, this changes the action's latch: while the input is held, a
    // second query in the same frame answers false.
    return action != nullptr && action->detectPress(devices);
}

ZIZUZ_DEFINE_CLASS(PInputMap, PClassDescriptorConcrete, PBase, "PInputMap")
void PInputMap::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputMap, m_inputActions, 0);
}

}  // namespace PInputs

namespace PGame {

ZIZUZ_DEFINE_CLASS(PTessaly, PClassDescriptorConcrete, PBase, "PTessaly")
void PTessaly::describeClass(PClassDescriptor* descriptor) {
    // The selected map is described as well as the array, so both can be reached by member name.
    ZIZUZ_DATA_MEMBER(PTessaly, m_inputMap, 0);
    ZIZUZ_DATA_MEMBER(PTessaly, m_inputMaps, 0);
}

}  // namespace PGame
}  // namespace Zizuz
