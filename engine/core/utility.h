// Engine modules: one object per engine area with a start-up and a shutdown,
// kept in one process-wide list that engine start-up walks in order.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {

class PUtility : public PMemoryBase {
public:
    static constexpr std::uint32_t kDefaultPriority = 255;

    explicit PUtility(const char* name, std::uint32_t priority = kDefaultPriority)
        : m_name(name), m_priority(priority) {}
    PUtility(const PUtility&) = delete;
    PUtility& operator=(const PUtility&) = delete;
    // Leaves the module list if the module is in it.
    virtual ~PUtility();

    virtual PResult initialize() { return ZE_RESULT_NO_ERROR; }
    virtual PResult terminate() { return ZE_RESULT_NO_ERROR; }

    const char* getName() const { return m_name; }
    std::uint32_t getPriority() const { return m_priority; }
    PUtility* getNext() const { return m_next; }

    PUtility* m_next = nullptr;
    const char* m_name;
    std::uint32_t m_priority;
};

// Links the module in front of the first module whose priority is not lower
// than its own, so among equal priorities the module linked last stands first.
// A module already in the list is left where it is.
void linkUtility(PUtility& module);
// Takes the module out of the list; nothing happens when it is not in it.
void unlinkUtility(PUtility& module);
// The first module of the list, null when the list is empty.
PUtility* getFirstUtility();

}  // namespace Zizuz
