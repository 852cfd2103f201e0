// The list of script enumerations.
#include "engine/core/scripting/script_enumeration.h"

#include <cstring>

namespace Zizuz {
namespace PScripting {
namespace {

// Keeps the process-wide list of enumerations and finds them, and the values in them, by exact
// name. The list links the registered objects themselves through m_next and refers to their value
// tables by pointer, so both must outlive every lookup. The head is a local static, ready at the
// first call even during static initialization.
PScriptEnumeration*& listHead() {
    static PScriptEnumeration* head = nullptr;
    return head;
}

}  // namespace

bool PScriptEnumeration::lookupValue(const char* name, std::uint32_t& value) const {
    if (name == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_valueCount; ++i) {
        if (std::strcmp(m_values[i].name, name) == 0) {
            value = m_values[i].value;
            return true;
        }
    }
    return false;
}

void registerScriptEnumeration(PScriptEnumeration& enumeration, const PScriptEnumerationValue* values,
                               std::uint32_t count) {
    enumeration.setValues(values, count);
    // An enumeration that is registered again finds its own name here: its new values are already
    // stored, and it is not linked twice, which would turn the list into a loop.
    if (enumeration.m_name == nullptr || findScriptEnumeration(enumeration.m_name) != nullptr) {
        return;
    }
    enumeration.m_next = listHead();
    listHead() = &enumeration;
}

const PScriptEnumeration* firstScriptEnumeration() {
    return listHead();
}

const PScriptEnumeration* findScriptEnumeration(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const PScriptEnumeration* e = listHead(); e != nullptr; e = e->getNext()) {
        if (std::strcmp(e->getName(), name) == 0) {
            return e;
        }
    }
    return nullptr;
}

}  // namespace PScripting
}  // namespace Zizuz
