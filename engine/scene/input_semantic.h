// The named input semantics: the closed sets of names by which input sources
// name their source kind and their physical inputs (axes, pad, mouse and
// motion-controller buttons, keys), each name with its channel number.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {
namespace PInputs {

// Channel numbers, shared by every semantic: 0 is Empty, 1 to 10 axes, 11 to
// 29 pad, mouse and motion-controller buttons, 30 to 125 keyboard keys.
constexpr std::uint32_t kChannelEmpty = 0;
constexpr std::uint32_t kFirstButtonChannel = 11;
constexpr std::uint32_t kLastJoypadButtonChannel = 26;
constexpr std::uint32_t kLastButtonChannel = 29;
constexpr std::uint32_t kFirstKeyChannel = 30;
constexpr std::uint32_t kLastKeyChannel = 125;

// Lists the values of all seven semantics, once, in their tables' order. Runs
// before the program's main code and again, doing nothing, on every lookup,
// so that no static initialiser elsewhere finds an empty list.
void ensureInputSemanticsListed();

// What every semantic offers: lookups by exact name and enumeration, after
// the values are listed. find and first stand in for the list's own, so that
// the descriptor's lookups and listing also see the listed values.
template <class T>
class PInputSemanticType : public PNamedSemantic<T> {
public:
    explicit PInputSemanticType(const char* name) : PNamedSemantic<T>(name) {}

    // Null for a null name or a name the semantic does not hold.
    static T* find(const char* name) {
        ensureInputSemanticsListed();
        return PNamedSemantic<T>::find(name);
    }
    static T* findByName(const char* name) { return find(name); }
    static T* first() {
        ensureInputSemanticsListed();
        return PNamedSemantic<T>::first();
    }
    // Every value in list order; 13 when the buffer cannot be had, the array
    // unchanged then.
    static PResult enumerate(PArray<T*>& values) { return PNamedSemanticDescriptorOf<T>::listValues(values); }
};

// A semantic whose values carry channel numbers.
template <class T>
class PInputChannelSemanticType : public PInputSemanticType<T> {
public:
    PInputChannelSemanticType(const char* name, std::uint32_t channel)
        : PInputSemanticType<T>(name), m_channel(channel) {}
    virtual ~PInputChannelSemanticType() = default;

    virtual std::uint32_t getChannel() const { return m_channel; }

    std::uint32_t m_channel;
};

// The source kinds, in the order of the type semantic's table.
enum class PInputType : std::uint32_t {
    JoypadAxis,
    JoypadButton,
    Key,
    MotionAngularVelocityX,
    MotionAngularVelocityY,
    MotionAngularVelocityZ,
    MotionControllerButton,
    MotionLinearAccelerationX,
    MotionLinearAccelerationY,
    MotionLinearAccelerationZ,
    MotionQuatW,
    MotionQuatX,
    MotionQuatY,
    MotionQuatZ,
    MouseButton,
    MouseDeltaWheel,
    MouseDeltaX,
    MouseDeltaY,
    TouchDragX,
    TouchDragY,
    TouchPinch,
    TouchRotate,
    TouchTwoFingerDragX,
    TouchTwoFingerDragY,
    CameraTrackerX,
    CameraTrackerY,
    CameraTrackerZ,
    Count,
};

// The kind of a source; its values are compared by identity.
class PInputTypeSemantic : public PInputSemanticType<PInputTypeSemantic> {
public:
    explicit PInputTypeSemantic(const char* name) : PInputSemanticType(name) {}
    virtual ~PInputTypeSemantic() = default;

    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
    static PInputTypeSemantic* get(PInputType type);
    // The kind a value stands for; Count for null or a value of no kind.
    static PInputType typeOf(const PInputTypeSemantic* value);
};

class PInputAxisSemantic : public PInputChannelSemanticType<PInputAxisSemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
};

class PInputJoypadButtonSemantic : public PInputChannelSemanticType<PInputJoypadButtonSemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
    static PInputJoypadButtonSemantic* getEmpty();
};

class PInputKeySemantic : public PInputChannelSemanticType<PInputKeySemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
    static PInputKeySemantic* getEmpty();
};

class PInputMouseButtonSemantic : public PInputChannelSemanticType<PInputMouseButtonSemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
    static PInputMouseButtonSemantic* getEmpty();
};

class PInputMotionControllerButtonSemantic : public PInputChannelSemanticType<PInputMotionControllerButtonSemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
    static PInputMotionControllerButtonSemantic* getEmpty();
};

// Every button and key name of the other semantics under the same numbers,
// so that tools and scripts can name any button or key channel.
class PInputChannelSemantic : public PInputChannelSemanticType<PInputChannelSemantic> {
public:
    using PInputChannelSemanticType::PInputChannelSemanticType;
    static PNamedSemanticDescriptor* getNamedSemanticDescriptor();
};

// The channel of a semantic value, 0 for none.
template <class T>
std::uint32_t channelOf(const T* value) {
    return value != nullptr ? value->getChannel() : kChannelEmpty;
}

}  // namespace PInputs
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputTypeSemantic, PInputs::PInputTypeSemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputAxisSemantic, PInputs::PInputAxisSemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputJoypadButtonSemantic,
                          PInputs::PInputJoypadButtonSemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputKeySemantic, PInputs::PInputKeySemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputMouseButtonSemantic,
                          PInputs::PInputMouseButtonSemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputMotionControllerButtonSemantic,
                          PInputs::PInputMotionControllerButtonSemantic::getNamedSemanticDescriptor)
ZIZUZ_NAMED_SEMANTIC_TYPE(PInputs::PInputChannelSemantic, PInputs::PInputChannelSemantic::getNamedSemanticDescriptor)
