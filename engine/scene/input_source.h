// Input sources: one physical input each, named through the input semantics
// and resolved into channel numbers; the abstract source and its 27 kinds.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/scene/input_semantic.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PInputs {

class PInputSource : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PInputSource(PClassDescriptor* kind, PInputType type);
    virtual ~PInputSource() = default;

    // Recomputes the channel numbers from the semantic members; nothing for
    // the kinds without semantics.
    virtual void resolveChannels() {}
    // A new source of the same class in the cluster with this one's device
    // number, sign, scale and semantics, its channels resolved and its own
    // class's type value; null when the cluster cannot create it.
    virtual PInputSource* clone(PCluster* cluster) const = 0;

    // What the action's getInputType reports.
    PClassDescriptor* m_classDescriptor;
    // Selects the value rule, by identity.
    PInputTypeSemantic* m_typeSemantic;
    // Which keyboard, pad, touch or motion device or camera tracker.
    std::uint32_t m_id = 0;
    bool m_invert = false;
    float m_scale = 1.0f;
    // Kept here rather than in the kinds so that every value rule can read
    // them, whatever class the source has; 0 for kinds without semantics.
    std::uint32_t m_firstChannel = kChannelEmpty;
    std::uint32_t m_secondChannel = kChannelEmpty;

protected:
    // A default instance of kind in the cluster with this source's device
    // number, sign and scale, or null.
    PInputSource* createCopy(PCluster* cluster, PClassDescriptor* kind) const;
};

// Sources of a cluster keep their class default's channels when loaded, so
// the cluster's pass over each list of a source class resolves them.
PResult resolveLoadedSourceChannels(PInstanceList* list, PClassDescriptor* kind);

template <class T>
class PInputSourceClassDescriptor : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        return resolveLoadedSourceChannels(list, this);
    }
};

// The common part of the kinds: the type value and the clone. Self copies
// its semantic members in copySemanticsTo.
template <class Self, PInputType Type>
class PInputSourceOfKind : public PInputSource {
public:
    PInputSourceOfKind() : PInputSource(Self::getStaticClassDescriptor(), Type) {}

    PInputSource* clone(PCluster* cluster) const override {
        auto* copy = static_cast<Self*>(createCopy(cluster, Self::getStaticClassDescriptor()));
        if (copy != nullptr) {
            static_cast<const Self*>(this)->copySemanticsTo(*copy);
            copy->resolveChannels();
        }
        return copy;
    }
    void copySemanticsTo(Self&) const {}
};

class PInputSourceKey : public PInputSourceOfKind<PInputSourceKey, PInputType::Key> {
    ZIZUZ_REFLECTED_CLASS();

    PInputSourceKey();
    // A key that is missing or no key becomes Empty.
    void resolveChannels() override;
    void copySemanticsTo(PInputSourceKey& copy) const;

    PInputKeySemantic* m_positiveKeySemantic = nullptr;
    PInputKeySemantic* m_negativeKeySemantic = nullptr;
};

class PInputSourceJoypadButton : public PInputSourceOfKind<PInputSourceJoypadButton, PInputType::JoypadButton> {
    ZIZUZ_REFLECTED_CLASS();

    // Both buttons stay missing.
    PInputSourceJoypadButton();
    // A button beyond the pad's becomes Empty; a missing one stays missing.
    void resolveChannels() override;
    void copySemanticsTo(PInputSourceJoypadButton& copy) const;

    PInputJoypadButtonSemantic* m_positiveButtonSemantic = nullptr;
    PInputJoypadButtonSemantic* m_negativeButtonSemantic = nullptr;
};

class PInputSourceJoypadAxis : public PInputSourceOfKind<PInputSourceJoypadAxis, PInputType::JoypadAxis> {
    ZIZUZ_REFLECTED_CLASS();

    // The axis stays missing.
    PInputSourceJoypadAxis() = default;
    void resolveChannels() override;
    void copySemanticsTo(PInputSourceJoypadAxis& copy) const;

    PInputAxisSemantic* m_joypadAxisSemantic = nullptr;
};

class PInputSourceMouseButton : public PInputSourceOfKind<PInputSourceMouseButton, PInputType::MouseButton> {
    ZIZUZ_REFLECTED_CLASS();

    PInputSourceMouseButton();
    // A button that is missing or no mouse button becomes Empty.
    void resolveChannels() override;
    void copySemanticsTo(PInputSourceMouseButton& copy) const;

    PInputMouseButtonSemantic* m_mouseButtonSemantic = nullptr;
};

// The replacements of channel resolution: a key semantic that is missing or
// names no key, and a mouse-button semantic that is missing or names no
// mouse button, become the semantic's Empty.
PInputKeySemantic* keyOrEmpty(PInputKeySemantic* key);
PInputMouseButtonSemantic* mouseButtonOrEmpty(PInputMouseButtonSemantic* button);

// The mouse movements: a modifier button gates the value (first channel);
// the modifier key (second channel) is kept but not consulted.
template <class Self, PInputType Type>
class PInputSourceMouseDelta : public PInputSourceOfKind<Self, Type> {
public:
    PInputSourceMouseDelta() { resolveModifiers(); }

    void resolveChannels() override { resolveModifiers(); }
    void copySemanticsTo(Self& copy) const {
        copy.m_modifierButtonSemantic = m_modifierButtonSemantic;
        copy.m_modifierKeySemantic = m_modifierKeySemantic;
    }

    PInputMouseButtonSemantic* m_modifierButtonSemantic = nullptr;
    PInputKeySemantic* m_modifierKeySemantic = nullptr;

private:
    void resolveModifiers() {
        m_modifierButtonSemantic = mouseButtonOrEmpty(m_modifierButtonSemantic);
        m_modifierKeySemantic = keyOrEmpty(m_modifierKeySemantic);
        this->m_firstChannel = channelOf(m_modifierButtonSemantic);
        this->m_secondChannel = channelOf(m_modifierKeySemantic);
    }
};

class PInputSourceMouseDeltaX : public PInputSourceMouseDelta<PInputSourceMouseDeltaX, PInputType::MouseDeltaX> {
    ZIZUZ_REFLECTED_CLASS();
};
class PInputSourceMouseDeltaY : public PInputSourceMouseDelta<PInputSourceMouseDeltaY, PInputType::MouseDeltaY> {
    ZIZUZ_REFLECTED_CLASS();
};
class PInputSourceMouseDeltaWheel
    : public PInputSourceMouseDelta<PInputSourceMouseDeltaWheel, PInputType::MouseDeltaWheel> {
    ZIZUZ_REFLECTED_CLASS();
};

class PInputSourceMotionControllerButton
    : public PInputSourceOfKind<PInputSourceMotionControllerButton, PInputType::MotionControllerButton> {
    ZIZUZ_REFLECTED_CLASS();

    // Both buttons stay missing.
    PInputSourceMotionControllerButton();
    // A button beyond the controller's becomes Empty; a missing one stays missing.
    void resolveChannels() override;
    void copySemanticsTo(PInputSourceMotionControllerButton& copy) const;

    PInputMotionControllerButtonSemantic* m_positiveButtonSemantic = nullptr;
    // Held but not stored.
    PInputMotionControllerButtonSemantic* m_negativeButtonSemantic = nullptr;
};

// The kinds without semantics: touch gestures, motion sensors and camera trackers.
#define ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(Kind)                                       \
    class PInputSource##Kind : public PInputSourceOfKind<PInputSource##Kind, PInputType::Kind> { \
        ZIZUZ_REFLECTED_CLASS();                                                         \
    }
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchRotate);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchPinch);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchTwoFingerDragX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchTwoFingerDragY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchDragX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(TouchDragY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionQuatX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionQuatY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionQuatZ);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionQuatW);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionAngularVelocityX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionAngularVelocityY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionAngularVelocityZ);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionLinearAccelerationX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionLinearAccelerationY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(MotionLinearAccelerationZ);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(CameraTrackerX);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(CameraTrackerY);
ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS(CameraTrackerZ);
#undef ZIZUZ_INPUT_SOURCE_WITHOUT_SEMANTICS

// The descriptors of the abstract source and the 27 kinds, in their
// registration order (the source first, the motion-controller button last).
constexpr std::uint32_t kInputSourceClassCount = 28;
// Fills kInputSourceClassCount entries.
void getInputSourceClasses(PClassDescriptor** classes);

}  // namespace PInputs
}  // namespace Zizuz
