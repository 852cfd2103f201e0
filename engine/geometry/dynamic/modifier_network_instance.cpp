// Network instances, modifier user data and render streams, with their reflection.
#include "engine/geometry/dynamic/modifier_network_instance.h"

#include <cstring>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PDynamicGeometry {

// Gives each drawn object its own side of a shared network: per-modifier user data, persistent
// state and the network pointer. setModifierNetwork sizes both arrays and has to run before
// setUserData, which rejects indices beyond the current size. getUserData answers null outside the
// array, so the morph weight writer and hasUserData can ask for any index. The describeClass
// functions list the members that reflection knows for these classes.
ZIZUZ_DEFINE_CLASS(PRenderStream, PClassDescriptorConcrete, Zizuz::PBase, "PRenderStream")
void PRenderStream::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PRenderStream, m_dataBlock, 0);
    ZIZUZ_DATA_MEMBER(PRenderStream, m_vertexStream, 0);
}

// Registered as abstract because clone is pure virtual and the class cannot be instantiated.
ZIZUZ_DEFINE_CLASS(PModifierUserData, PClassDescriptorAbstract, Zizuz::PBase, "PModifierUserData")
void PModifierUserData::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PMorphModifierWeightsUserDataObject, PClassDescriptorConcrete, PModifierUserData,
                   "PMorphModifierWeightsUserDataObject")
void PMorphModifierWeightsUserDataObject::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMorphModifierWeightsUserDataObject, m_weights, 0);
}

PModifierUserData* PMorphModifierWeightsUserDataObject::clone(PCluster* cluster) {
    if (cluster == nullptr) {
        return nullptr;
    }
    // The static_cast down from PBase applies whatever offset the base has inside the derived
    // object; reinterpreting the address would not.
    auto* copy = static_cast<PMorphModifierWeightsUserDataObject*>(static_cast<PBase*>(
        cluster->create(1, PMorphModifierWeightsUserDataObject::getStaticClassDescriptor(), 0)));
    if (copy == nullptr) {
        return nullptr;
    }
    if (copy->m_weights.assign(m_weights) != ZE_RESULT_NO_ERROR) {
        return copy;
    }
    return copy;
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInstance, PClassDescriptorConcrete, Zizuz::PBase, "PModifierNetworkInstance")
void PModifierNetworkInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstance, m_modifierNetwork, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstance, m_modifierUserData, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstance, m_persistentState, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInstanceInput, PClassDescriptorConcrete, PRenderStreamInput,
                   "PModifierNetworkInstanceInput")
void PModifierNetworkInstanceInput::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstanceInput, m_elementSize, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstanceInput, m_renderStream, 0);
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkInstancePacketInput, PClassDescriptorConcrete, Zizuz::PBase,
                   "PModifierNetworkInstancePacketInput")
void PModifierNetworkInstancePacketInput::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstancePacketInput, m_source, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkInstancePacketInput, m_list, 0);
}

namespace {

// Owned storage of n elements keeping the first ones; fresh ones zeroed.
// Borrowed storage is always replaced.
template <class T, std::uint32_t A>
PResult resizeKeeping(PArray<T, A>& array, std::uint32_t n) {
    // Compares the raw m_count, where the kept count below uses count(); borrowed storage must not
    // leave here, even at an equal size.
    if (n == array.m_count) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<T, A> fresh;
    if (fresh.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Going from 3 to 5 elements keeps 3 and leaves the last 2 zeroed; going from 5 to 2 keeps the
    // first 2. The bytewise copy needs an element type that can be copied that way, as pointers
    // and plain words can.
    const std::uint32_t kept = array.count() < n ? array.count() : n;
    if (n != 0) {
        std::memset(static_cast<void*>(fresh.m_els), 0, sizeof(T) * std::uint64_t{n});
    }
    if (kept != 0) {
        std::memcpy(static_cast<void*>(fresh.m_els), array.m_els, sizeof(T) * std::uint64_t{kept});
    }
    array.adopt(fresh.m_els, fresh.m_count);
    // The array now holds this storage, so fresh must let go of it before its destructor runs.
    fresh.m_els = nullptr;
    fresh.m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PModifierNetworkInstance::setModifierNetwork(PModifierNetwork* network) {
    const std::uint32_t modifiers = network != nullptr ? network->m_modifiers.count() : 0;
    const std::uint32_t stateSize = network != nullptr ? network->m_totalPersistentStateSize : 0;
    if (resizeKeeping(m_modifierUserData, modifiers) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Rounds bytes up to 16-byte units: a state size of 20 gives 35 / 16 = 2 units, and 0 gives
    // none.
    if (resizeKeeping(m_persistentState, (stateSize + 15) / 16) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Set last, so a failed resize leaves the previous network in place.
    m_modifierNetwork = network;
    return ZE_RESULT_NO_ERROR;
}

PModifierUserData* PModifierNetworkInstance::getUserData(std::uint32_t index) const {
    return index < m_modifierUserData.count() ? m_modifierUserData[index] : nullptr;
}

PResult PModifierNetworkInstance::setUserData(std::uint32_t index, PModifierUserData* userData) {
    if (index >= m_modifierUserData.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Only the pointer is replaced; the previous object is not destroyed here, as its cluster owns
    // it.
    m_modifierUserData[index] = userData;
    return ZE_RESULT_NO_ERROR;
}

bool PModifierNetworkInstance::hasUserData() const {
    if (m_modifierNetwork == nullptr) {
        return false;
    }
    for (std::uint32_t index = 0; index < m_modifierNetwork->m_modifiers.count(); ++index) {
        if (getUserData(index) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
