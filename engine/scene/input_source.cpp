// The input source classes: construction, channel resolution, clones, the
// pass that resolves loaded sources, and their reflection descriptions.
#include "engine/scene/input_source.h"

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"

namespace Zizuz {
namespace PInputs {
namespace {

// A button semantic on a channel beyond lastChannel becomes Empty; a
// missing one stays missing.
template <class T>
T* buttonOrEmpty(T* button, std::uint32_t lastChannel) {
    // The null test has to come first, since getChannel is a virtual call on the button. The limit
    // itself is still accepted: with lastChannel 26, channel 26 is kept and channel 27 is
    // replaced. Nothing is tested at the low end, so a value on channel 0 passes through
    // unchanged.
    return button != nullptr && button->getChannel() > lastChannel ? T::getEmpty() : button;
}

// Replaces the two semantics as their kind requires and takes their channels.
template <class T, class Replace>
void resolvePair(PInputSource& source, T*& positive, T*& negative, Replace replace) {
    // Both pointers are references to the source's own members, so a replacement stays in the
    // source and is not just used for the numbers. The channels are read after the replacement;
    // read before it, they could name an input that the semantic no longer holds. A pointer that
    // stays null yields channel 0.
    positive = replace(positive);
    negative = replace(negative);
    source.m_firstChannel = channelOf(positive);
    source.m_secondChannel = channelOf(negative);
}

// The two members live in the PInputSourceMouseDelta template, which has no description of its
// own, so they are registered through each concrete class T.
template <class T>
void describeMouseDelta(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(T, m_modifierButtonSemantic, 0);
    ZIZUZ_DATA_MEMBER(T, m_modifierKeySemantic, 0);
}

}  // namespace

// Channel 29 and below count as no key, 30 and above are kept. The result is never a missing key
// as long as the semantic has its Empty value, and running a replaced key through again gives the
// same answer.
PInputKeySemantic* keyOrEmpty(PInputKeySemantic* key) {
    return key == nullptr || key->getChannel() < kFirstKeyChannel ? PInputKeySemantic::getEmpty() : key;
}

PInputMouseButtonSemantic* mouseButtonOrEmpty(PInputMouseButtonSemantic* button) {
    // channelOf turns a null button into 0, which falls outside the range below, so missing and
    // foreign buttons take the same path to Empty.
    std::uint32_t channel = channelOf(button);
    // The accepted channels are 11, 12 and 13; 10 and 14 are both rejected.
    bool isMouseButton = channel >= kFirstButtonChannel && channel <= kFirstButtonChannel + 2;
    return isMouseButton ? button : PInputMouseButtonSemantic::getEmpty();
}

// Channels start at 0 here and are not resolved: a virtual call made from this constructor would
// reach the empty base version, because the derived part does not exist yet. Kinds that must
// normalise their semantics therefore call resolveChannels in their own constructors.
PInputSource::PInputSource(PClassDescriptor* kind, PInputType type)
    : m_classDescriptor(kind), m_typeSemantic(PInputTypeSemantic::get(type)) {}

// Only the fields common to every kind are carried over. The caller, clone, casts the result to
// its own class, so kind must be that class's descriptor, and it then copies the semantics and
// resolves the channels.
PInputSource* PInputSource::createCopy(PCluster* cluster, PClassDescriptor* kind) const {
    if (cluster == nullptr) {
        return nullptr;
    }
    void* basePointer = cluster->create(1, kind, 0);
    if (basePointer == nullptr) {
        return nullptr;
    }
    // The untyped pointer is read as a PBase first and only then cast down. PInputSource has two
    // base classes, so the compiler may need to adjust the address, which a direct cast from void*
    // would not do.
    auto* copy = static_cast<PInputSource*>(static_cast<PBase*>(basePointer));
    copy->m_id = m_id;
    copy->m_invert = m_invert;
    copy->m_scale = m_scale;
    return copy;
}

// Reached through fixupInstances, where each concrete descriptor passes itself as kind. It reports
// success in every case, including a null or skipped list.
PResult resolveLoadedSourceChannels(PInstanceList* list, PClassDescriptor* kind) {
    // Lists of a class created at load that merely descends from the kind
    // hold no objects of it.
    if (list == nullptr || list->m_class != kind) {
        return ZE_RESULT_NO_ERROR;
    }
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        // Empty slots in the list are skipped and do not end the pass.
        if (basePointer != nullptr) {
            // The call is virtual, so each source applies its own kind's replacement rules. It
            // works from the semantic pointers, which must already hold their loaded values.
            static_cast<PInputSource*>(static_cast<PBase*>(basePointer))->resolveChannels();
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Both key members are null when the body runs, so a fresh source ends up with Empty for each and
// channel 0 for both.
PInputSourceKey::PInputSourceKey() {
    resolveChannels();
}

void PInputSourceKey::resolveChannels() {
    resolvePair(*this, m_positiveKeySemantic, m_negativeKeySemantic, &keyOrEmpty);
}

// The pointers are shared, not the values duplicated. The channel numbers are left out because
// clone recomputes them straight afterwards.
void PInputSourceKey::copySemanticsTo(PInputSourceKey& copy) const {
    copy.m_positiveKeySemantic = m_positiveKeySemantic;
    copy.m_negativeKeySemantic = m_negativeKeySemantic;
}

// Null buttons pass through the replacement untouched, so the channels come out as 0 without Empty
// being assigned.
PInputSourceJoypadButton::PInputSourceJoypadButton() {
    resolveChannels();
}

void PInputSourceJoypadButton::resolveChannels() {
    resolvePair(*this, m_positiveButtonSemantic, m_negativeButtonSemantic,
                [](PInputJoypadButtonSemantic* button) { return buttonOrEmpty(button, kLastJoypadButtonChannel); });
}

void PInputSourceJoypadButton::copySemanticsTo(PInputSourceJoypadButton& copy) const {
    copy.m_positiveButtonSemantic = m_positiveButtonSemantic;
    copy.m_negativeButtonSemantic = m_negativeButtonSemantic;
}

void PInputSourceJoypadAxis::resolveChannels() {
    // The axis is taken as it is, with no range test or replacement; a missing one gives 0. The
    // second channel is not written and keeps its initial 0.
    m_firstChannel = channelOf(m_joypadAxisSemantic);
}

void PInputSourceJoypadAxis::copySemanticsTo(PInputSourceJoypadAxis& copy) const {
    copy.m_joypadAxisSemantic = m_joypadAxisSemantic;
}

PInputSourceMouseButton::PInputSourceMouseButton() {
    resolveChannels();
}

void PInputSourceMouseButton::resolveChannels() {
    // The replacement is stored before the channel is read, so the two always agree. This kind has
    // a single button and leaves the second channel at 0.
    m_mouseButtonSemantic = mouseButtonOrEmpty(m_mouseButtonSemantic);
    m_firstChannel = channelOf(m_mouseButtonSemantic);
}

void PInputSourceMouseButton::copySemanticsTo(PInputSourceMouseButton& copy) const {
    copy.m_mouseButtonSemantic = m_mouseButtonSemantic;
}

PInputSourceMotionControllerButton::PInputSourceMotionControllerButton() {
    resolveChannels();
}

void PInputSourceMotionControllerButton::resolveChannels() {
    // The limit here is 29 rather than the pad's 26, so channels 27 to 29 are kept for this kind.
    resolvePair(*this, m_positiveButtonSemantic, m_negativeButtonSemantic,
                [](PInputMotionControllerButtonSemantic* button) { return buttonOrEmpty(button, kLastButtonChannel); });
}

// The negative button is copied as well, so a clone carries it even though the class description
// below names only the positive one.
void PInputSourceMotionControllerButton::copySemanticsTo(PInputSourceMotionControllerButton& copy) const {
    copy.m_positiveButtonSemantic = m_positiveButtonSemantic;
    copy.m_negativeButtonSemantic = m_negativeButtonSemantic;
}

ZIZUZ_DEFINE_CLASS(PInputSource, PClassDescriptorAbstract, PBase, "PInputSource")
void PInputSource::describeClass(PClassDescriptor* descriptor) {
    // The channels and the class descriptor are not registered: the first are derived from the
    // semantics by resolveChannels, the second is set by the constructor.
    ZIZUZ_DATA_MEMBER(PInputSource, m_typeSemantic, 0);
    ZIZUZ_DATA_MEMBER(PInputSource, m_id, 0);
    ZIZUZ_DATA_MEMBER(PInputSource, m_invert, 0);
    ZIZUZ_DATA_MEMBER(PInputSource, m_scale, 0);
}

// The concrete kinds use PInputSourceClassDescriptor because its fixupInstances override is what
// resolves channels after a load; with a plain concrete descriptor, loaded sources would miss that
// pass.
ZIZUZ_DEFINE_CLASS(PInputSourceKey, PInputs::PInputSourceClassDescriptor, PInputSource, "PInputSourceKey")
void PInputSourceKey::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputSourceKey, m_positiveKeySemantic, 0);
    ZIZUZ_DATA_MEMBER(PInputSourceKey, m_negativeKeySemantic, 0);
}

ZIZUZ_DEFINE_CLASS(PInputSourceJoypadButton, PInputs::PInputSourceClassDescriptor, PInputSource,
                   "PInputSourceJoypadButton")
void PInputSourceJoypadButton::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputSourceJoypadButton, m_positiveButtonSemantic, 0);
    ZIZUZ_DATA_MEMBER(PInputSourceJoypadButton, m_negativeButtonSemantic, 0);
}

ZIZUZ_DEFINE_CLASS(PInputSourceJoypadAxis, PInputs::PInputSourceClassDescriptor, PInputSource,
                   "PInputSourceJoypadAxis")
void PInputSourceJoypadAxis::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputSourceJoypadAxis, m_joypadAxisSemantic, 0);
}

ZIZUZ_DEFINE_CLASS(PInputSourceMouseButton, PInputs::PInputSourceClassDescriptor, PInputSource,
                   "PInputSourceMouseButton")
void PInputSourceMouseButton::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputSourceMouseButton, m_mouseButtonSemantic, 0);
}

ZIZUZ_DEFINE_CLASS(PInputSourceMotionControllerButton, PInputs::PInputSourceClassDescriptor, PInputSource,
                   "PInputSourceMotionControllerButton")
void PInputSourceMotionControllerButton::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PInputSourceMotionControllerButton, m_positiveButtonSemantic, 0);
}

// Kind is pasted into the class name and also turned into text, so MouseDeltaX defines
// PInputSourceMouseDeltaX under the name "PInputSourceMouseDeltaX". Renaming a class here
// therefore changes its registered name too.
#define ZIZUZ_MOUSE_DELTA_CLASS(Kind)                                                                      \
    ZIZUZ_DEFINE_CLASS(PInputSource##Kind, PInputs::PInputSourceClassDescriptor, PInputSource,             \
                       "PInputSource" #Kind)                                                               \
    void PInputSource##Kind::describeClass(PClassDescriptor* descriptor) {                                 \
        describeMouseDelta<PInputSource##Kind>(descriptor);                                                \
    }
ZIZUZ_MOUSE_DELTA_CLASS(MouseDeltaX)
ZIZUZ_MOUSE_DELTA_CLASS(MouseDeltaY)
ZIZUZ_MOUSE_DELTA_CLASS(MouseDeltaWheel)
#undef ZIZUZ_MOUSE_DELTA_CLASS

#define ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(Kind)                                                         \
    ZIZUZ_DEFINE_CLASS(PInputSource##Kind, PInputs::PInputSourceClassDescriptor, PInputSource,             \
                       "PInputSource" #Kind)                                                               \
    void PInputSource##Kind::describeClass(PClassDescriptor*) {}
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchRotate)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchPinch)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchTwoFingerDragX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchTwoFingerDragY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchDragX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(TouchDragY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionQuatX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionQuatY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionQuatZ)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionQuatW)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionAngularVelocityX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionAngularVelocityY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionAngularVelocityZ)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionLinearAccelerationX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionLinearAccelerationY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(MotionLinearAccelerationZ)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(CameraTrackerX)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(CameraTrackerY)
ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS(CameraTrackerZ)
#undef ZIZUZ_SOURCE_CLASS_WITHOUT_SEMANTICS

void getInputSourceClasses(PClassDescriptor** classes) {
    // Positions are not PInputType values: JoypadAxis is 0 in the enumeration, but its class sits
    // at index 3 here. A new kind needs both an entry and a higher kInputSourceClassCount; with
    // the count raised alone, the last entry would be null, and with the entry alone the array
    // would not compile.
    PClassDescriptor* const ordered[kInputSourceClassCount] = {
        PInputSource::getStaticClassDescriptor(),
        PInputSourceKey::getStaticClassDescriptor(),
        PInputSourceJoypadButton::getStaticClassDescriptor(),
        PInputSourceJoypadAxis::getStaticClassDescriptor(),
        PInputSourceMouseButton::getStaticClassDescriptor(),
        PInputSourceMouseDeltaX::getStaticClassDescriptor(),
        PInputSourceMouseDeltaY::getStaticClassDescriptor(),
        PInputSourceMouseDeltaWheel::getStaticClassDescriptor(),
        PInputSourceTouchRotate::getStaticClassDescriptor(),
        PInputSourceTouchPinch::getStaticClassDescriptor(),
        PInputSourceTouchTwoFingerDragX::getStaticClassDescriptor(),
        PInputSourceTouchTwoFingerDragY::getStaticClassDescriptor(),
        PInputSourceTouchDragX::getStaticClassDescriptor(),
        PInputSourceTouchDragY::getStaticClassDescriptor(),
        PInputSourceMotionQuatX::getStaticClassDescriptor(),
        PInputSourceMotionQuatY::getStaticClassDescriptor(),
        PInputSourceMotionQuatZ::getStaticClassDescriptor(),
        PInputSourceMotionQuatW::getStaticClassDescriptor(),
        PInputSourceMotionAngularVelocityX::getStaticClassDescriptor(),
        PInputSourceMotionAngularVelocityY::getStaticClassDescriptor(),
        PInputSourceMotionAngularVelocityZ::getStaticClassDescriptor(),
        PInputSourceMotionLinearAccelerationX::getStaticClassDescriptor(),
        PInputSourceMotionLinearAccelerationY::getStaticClassDescriptor(),
        PInputSourceMotionLinearAccelerationZ::getStaticClassDescriptor(),
        PInputSourceCameraTrackerX::getStaticClassDescriptor(),
        PInputSourceCameraTrackerY::getStaticClassDescriptor(),
        PInputSourceCameraTrackerZ::getStaticClassDescriptor(),
        PInputSourceMotionControllerButton::getStaticClassDescriptor(),
    };
    // The caller's array must have room for all 28 pointers; neither its size nor a null pointer
    // is checked.
    for (std::uint32_t index = 0; index < kInputSourceClassCount; ++index) {
        classes[index] = ordered[index];
    }
}

}  // namespace PInputs
}  // namespace Zizuz
