#include "engine/rendering/context_switch.h"

#include <cstring>

namespace Zizuz {
namespace PRendering {
namespace {

// Switches are made during static construction, before any thread runs.
PContextSwitch*& firstSwitch() {
    static PContextSwitch* first = nullptr;
    return first;
}

}  // namespace

PContextSwitch::PContextSwitch(const char* name) : m_name(name) {
    m_next = firstSwitch();
    firstSwitch() = this;
}

PContextSwitch* PContextSwitch::find(const char* name) {
    getMultisliceVrSwitch();
    for (PContextSwitch* entry = firstSwitch(); entry != nullptr; entry = entry->m_next) {
        if (name != nullptr && std::strcmp(entry->m_name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

PContextSwitch& getMultisliceVrSwitch() {
    static PContextSwitch multisliceVr("MULTISLICE_VR");
    return multisliceVr;
}

namespace {
// Made at static construction, as the shaders expect it to exist.
[[maybe_unused]] PContextSwitch& s_multisliceVr = getMultisliceVrSwitch();
}  // namespace

}  // namespace PRendering
}  // namespace Zizuz
