// Input actions: combination of their sources, press detection, destruction
// through the owning cluster, the script copy and the reflection description.
#include "engine/scene/input_action.h"

#include <cmath>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/input_source.h"
#include "engine/scene/input_source_value.h"

namespace Zizuz {
namespace PInputs {

// Holds the actions' behaviour: getValue reduces the sources to one number, and detectPress
// compares that number with zero and keeps the outcome in m_toggleLatch between calls. The
// destructor and assign handle the source pointers, which are deleted only when an owning cluster
// is set. The two script methods go through sourceAt, which turns an index beyond the sources into
// null.
PInputAction::~PInputAction() {
    if (m_owningCluster != nullptr) {
        std::uint32_t count = m_inputSources.count();
        for (std::uint32_t index = 0; index < count; ++index) {
            PInputSource* source = m_inputSources[index];
            // A source listed twice is deleted once.
            bool listedBefore = false;
            for (std::uint32_t earlier = 0; earlier < index && !listedBefore; ++earlier) {
                listedBefore = m_inputSources[earlier] == source;
            }
            if (source != nullptr && !listedBefore) {
                m_owningCluster->deleteObject(static_cast<PBase*>(source));
            }
        }
    }
    m_inputSources.reset();
    PString::release(m_name.m_buffer);
}

void PInputAction::assign(const PInputAction& other) {
    if (&other == this) {
        return;
    }
    // The copy goes into a local array first, so a failure there returns before the name or any
    // other member is touched.
    PArray<PInputSource*> sources;
    if (sources.assign(other.m_inputSources) != ZE_RESULT_NO_ERROR ||
        PString::assign(m_name.m_buffer, other.m_name.c_str()) != ZE_RESULT_NO_ERROR) {
        return;
    }
    m_inputSources.adopt(sources.m_els, sources.m_count);
    // The storage now belongs to m_inputSources; the local lets go of it so that its own cleanup
    // cannot release it.
    sources.m_els = nullptr;
    sources.m_count = 0;
    m_owningCluster = other.m_owningCluster;
    m_toggleLatch = other.m_toggleLatch;
}

float PInputAction::getValue(const PInputDeviceState& devices) const {
    float result = 0.0f;
    for (PInputSource* source : m_inputSources) {
        float value = getSourceValue(source, devices);
        // The strict comparison keeps the earlier of equal magnitudes, sign included: values 0.3,
        // -0.8 and 0.8 give -0.8, which detectPress then treats as not pressed.
        if (std::fabs(value) > std::fabs(result)) {
            result = value;
        }
    }
    return result;
}

bool PInputAction::detectPress(const PInputDeviceState& devices) {
    if (getValue(devices) > 0.0f) {
        // Read the latch before setting it: the values 0, 0.5, 0.7, 0, 0.2 on successive calls
        // answer false, true, false, false, true.
        bool pressed = !m_toggleLatch;
        m_toggleLatch = true;
        return pressed;
    }
    m_toggleLatch = false;
    return false;
}

PInputSource* PInputAction::sourceAt(std::uint32_t index) const {
    return index < m_inputSources.count() ? m_inputSources[index] : nullptr;
}

PTypedObject PInputAction::getInputAt(std::uint32_t index) const {
    PInputSource* source = sourceAt(index);
    if (source == nullptr) {
        // The nil result still carries a class, PBase, whereas getInputType answers a null class
        // for the same index.
        return PTypedObject(nullptr, getPBaseClassDescriptor());
    }
    return PTypedObject(source, source->m_classDescriptor);
}

PClassDescriptor* PInputAction::getInputType(std::uint32_t index) const {
    PInputSource* source = sourceAt(index);
    return source != nullptr ? source->m_classDescriptor : nullptr;
}

ZIZUZ_DEFINE_CLASS(PInputAction, PClassDescriptorConcrete, PBase, "PInputAction")
void PInputAction::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputAction, m_name, 0);
    ZIZUZ_DATA_MEMBER(PInputAction, m_inputSources, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInputAt", &PInputAction::getInputAt);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInputType", &PInputAction::getInputType);
}

}  // namespace PInputs
}  // namespace Zizuz
