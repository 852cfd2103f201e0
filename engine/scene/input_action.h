// Input actions: named logical inputs whose value is the strongest of their
// sources' values, with a latch that turns a held input into one press.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PCluster;

namespace PInputs {

class PInputDeviceState;
class PInputSource;

class PInputAction : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PInputAction() = default;
    // With an owning cluster, deletes each source through it; frees the
    // array storage and the name when owned.
    virtual ~PInputAction();
    PInputAction(const PInputAction&) = delete;
    PInputAction& operator=(const PInputAction&) = delete;

    // The script copy: a fresh copy of the name, the same source objects,
    // the owning cluster and the latch. The action is unchanged when memory
    // runs short.
    void assign(const PInputAction& other);

    // The value of the source with the largest magnitude, the earlier one on
    // equal magnitudes; 0 without sources. Null entries count as 0.
    float getValue(const PInputDeviceState& devices) const;
    // True on the first request that sees a positive value after one that saw
    // 0 or less; the latch is shared by every caller of the action.
    bool detectPress(const PInputDeviceState& devices);

    // Script methods: the source at index (nil for a null entry or an index
    // beyond the sources) and its class.
    PTypedObject getInputAt(std::uint32_t index) const;
    PClassDescriptor* getInputType(std::uint32_t index) const;

    PString m_name;
    PArray<PInputSource*> m_inputSources;
    // When set, the cluster that holds the sources.
    PCluster* m_owningCluster = nullptr;
    // Set while the action is held after a press was reported.
    bool m_toggleLatch = false;

private:
    PInputSource* sourceAt(std::uint32_t index) const;
};

}  // namespace PInputs
}  // namespace Zizuz
