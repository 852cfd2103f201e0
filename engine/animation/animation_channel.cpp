// Channel targets, channels, key times and constant channels.
#include "engine/animation/animation_channel.h"

#include <cstring>

#include "engine/animation/key_data_type.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PAnimation {

// Holds the identity of what a channel animates, with its copying and ordering, and registers the
// channel classes built on it. A target owns the buffer of its name, while its object and
// descriptor pointers are copied plainly and not released. compareTargets puts targets in a total
// order over the same fields that are copied. Keyed and constant channels both derive from the
// target through PAnimationChannelBase.
PAnimationChannelTarget::PAnimationChannelTarget() : m_instanceObjectType(PClassOf<PBase>::get()) {}

// Because the buffer is released by hand here, two targets must not share one; both copy
// operations go through PString::assign for that reason.
PAnimationChannelTarget::~PAnimationChannelTarget() { PString::release(m_name.m_buffer); }

PAnimationChannelTarget::PAnimationChannelTarget(const PAnimationChannelTarget& other)
    : m_instanceObjectType(other.m_instanceObjectType),
      m_instanceObject(other.m_instanceObject),
      m_baseObjectType(other.m_baseObjectType),
      m_baseObject(other.m_baseObject),
      m_type(other.m_type),
      m_index(other.m_index) {
    // The name is missing from the initializer list on purpose of ownership: it starts empty and
    // is then assigned, as copying the buffer pointer would have it released twice.
    PString::assign(m_name.m_buffer, other.m_name.c_str());
}

PAnimationChannelTarget& PAnimationChannelTarget::operator=(const PAnimationChannelTarget& other) {
    if (this != &other) {
        m_instanceObjectType = other.m_instanceObjectType;
        m_instanceObject = other.m_instanceObject;
        m_baseObjectType = other.m_baseObjectType;
        m_baseObject = other.m_baseObject;
        m_type = other.m_type;
        m_index = other.m_index;
        // If the name cannot be copied the old one is dropped, so the target does not pair its new
        // fields with the name of its former object.
        if (PString::assign(m_name.m_buffer, other.m_name.c_str()) != ZE_RESULT_NO_ERROR) {
            PString::release(m_name.m_buffer);
        }
    }
    return *this;
}

namespace {

template <class T>
int compareValues(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Integers have a defined order, while < on pointers to unrelated objects does not.
std::uint64_t addressOf(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

// The first difference decides: index, then type, then the four addresses, then the name. Index 1
// sorts before index 2 whatever the rest holds. Addresses change from run to run, so the order
// holds within one run and should not be stored.
int compareTargets(const PAnimationChannelTarget& a, const PAnimationChannelTarget& b) {
    if (int order = compareValues(a.m_index, b.m_index)) {
        return order;
    }
    if (int order = compareValues(a.m_type, b.m_type)) {
        return order;
    }
    // Both arrays must list the same fields in the same order, and the loop below must cover their
    // length.
    const void* left[] = {a.m_instanceObject, a.m_instanceObjectType, a.m_baseObject, a.m_baseObjectType};
    const void* right[] = {b.m_instanceObject, b.m_instanceObjectType, b.m_baseObject, b.m_baseObjectType};
    for (int i = 0; i < 4; ++i) {
        if (int order = compareValues(addressOf(left[i]), addressOf(right[i]))) {
            return order;
        }
    }
    const char* leftName = a.m_name.c_str();
    const char* rightName = b.m_name.c_str();
    // strcmp must not be given a null pointer, hence the replacement for targets without a name.
    int order = std::strcmp(leftName != nullptr ? leftName : "", rightName != nullptr ? rightName : "");
    // strcmp promises just the sign of its result, so it is brought to -1, 0 or 1 like the other
    // comparisons.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationChannelTarget, PClassDescriptorConcrete, PBase, "PAnimationChannelTarget")
void PAnimationChannelTarget::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_instanceObjectType, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_instanceObject, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_baseObjectType, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_baseObject, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_type, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_name, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTarget, m_index, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetObjectType", &PAnimationChannelTarget::getTargetObjectType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetBaseObjectType", &PAnimationChannelTarget::getTargetBaseObjectType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetName", &PAnimationChannelTarget::getTargetName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetIndex", &PAnimationChannelTarget::getTargetIndex);
}

// Registered as abstract: it carries the key type and interpolation that its two concrete kinds of
// channel share.
ZIZUZ_DEFINE_CLASS(PAnimationChannelBase, PClassDescriptorAbstract, PAnimationChannelTarget, "PAnimationChannelBase")
void PAnimationChannelBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationChannelBase, m_keyType, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelBase, m_interp, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationChannelTimes, PClassDescriptorConcrete, PBase, "PAnimationChannelTimes")
void PAnimationChannelTimes::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationChannelTimes, m_timeKeys, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannelTimes, m_keyCount, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationChannel, PClassDescriptorConcrete, PAnimationChannelBase, "PAnimationChannel")
void PAnimationChannel::describeClass(PClassDescriptor* descriptor) {
    // The key times sit in an object of their own, and the channel has its own key count beside
    // the one in PAnimationChannelTimes.
    ZIZUZ_DATA_MEMBER(PAnimationChannel, m_times, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannel, m_valueKeys, 0);
    ZIZUZ_DATA_MEMBER(PAnimationChannel, m_keyCount, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationConstantChannel, PClassDescriptorConcrete, PAnimationChannelBase,
                   "PAnimationConstantChannel")
void PAnimationConstantChannel::describeClass(PClassDescriptor* descriptor) {
    // A constant channel has one value and registers neither times nor a key count.
    ZIZUZ_DATA_MEMBER(PAnimationConstantChannel, m_value, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
