// Input maps: the actions of one input layout found by name, the game
// configuration that holds every map and selects one, and the evaluation of
// actions by name in the map in use.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PInputs {

class PInputAction;
class PInputDeviceState;

// The actions belong to whoever created them; the map releases only its array.
class PInputMap : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PInputMap() = default;
    PInputMap(const PInputMap&) = delete;
    PInputMap& operator=(const PInputMap&) = delete;

    // The first action of that exact name; null entries and nameless actions
    // are passed over. Null when none matches.
    PInputAction* findAction(const char* name) const;
    // Null for an index beyond the actions.
    PInputAction* getAction(std::uint32_t index) const;

    PArray<PInputAction*> m_inputActions;
};

// The value of the named action of the map; 0 without a map or such an action.
float getActionValue(const PInputMap* map, const char* name, const PInputDeviceState& devices);
// The named action's press detection; false without a map or such an action.
bool getActionToggled(const PInputMap* map, const char* name, const PInputDeviceState& devices);

}  // namespace PInputs

namespace PGame {

// The game configuration: every input map and the selected one. Engine code
// reaches it through the reflection only; the map in use is the input
// mapper's own.
class PTessaly : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTessaly() = default;
    PTessaly(const PTessaly&) = delete;
    PTessaly& operator=(const PTessaly&) = delete;

    PArray<PInputs::PInputMap*> m_inputMaps;
    PInputs::PInputMap* m_inputMap = nullptr;
};

}  // namespace PGame
}  // namespace Zizuz
