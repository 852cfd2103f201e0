// Animation channels: what a channel animates (its target), keyed channels
// with their shared key times, and constant channels.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationKeyDataType;

// How a sampler blends between two keys; 3 records no interpolation.
enum PAnimationInterp : std::int32_t {
    kInterpLinear = 0,
    kInterpRotation = 1,
    kInterpStep = 2,
    kInterpNone = 3,
};

// What a target names.
enum PAnimationTargetType : std::int32_t {
    kTargetNone = 0,
    kTargetSceneNode = 1,
    kTargetDataMember = 2,
    kTargetMethod = 3,
    kTargetFunction = 4,
    kTargetShaderParameter = 5,
};

class PAnimationChannelTarget : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // A new target names the root class.
    PAnimationChannelTarget();
    ~PAnimationChannelTarget();
    // Copies the plain members and duplicates the name (a name that cannot be
    // copied is left missing).
    PAnimationChannelTarget(const PAnimationChannelTarget& other);
    PAnimationChannelTarget& operator=(const PAnimationChannelTarget& other);

    const PClassDescriptor& getTargetObjectType() const { return *m_instanceObjectType; }
    const PClassDescriptor* getTargetBaseObjectType() const { return m_baseObjectType; }
    const char* getTargetName() const { return m_name.c_str(); }
    std::uint32_t getTargetIndex() const { return m_index; }
    // 13 when the copy cannot be made; the name is unchanged then.
    PResult setTargetName(const char* name) { return PString::assign(m_name.m_buffer, name); }

    PClassDescriptor* m_instanceObjectType;
    PBase* m_instanceObject = nullptr;
    PClassDescriptor* m_baseObjectType = nullptr;
    PBase* m_baseObject = nullptr;
    std::int32_t m_type = kTargetNone;
    PString m_name;
    std::uint32_t m_index = 0;
};

// Target order: index, kind, the four pointers, then the name's bytes (a
// missing name as the empty text). Negative, zero or positive.
int compareTargets(const PAnimationChannelTarget& a, const PAnimationChannelTarget& b);

class PAnimationChannelBase : public PAnimationChannelTarget {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationKeyDataType* m_keyType = nullptr;
    std::int32_t m_interp = kInterpLinear;
};

class PAnimationChannelTimes : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_keyCount = 0;
    // Ascending clip times.
    PArray<float> m_timeKeys;
};

class PAnimationChannel : public PAnimationChannelBase {
    ZIZUZ_REFLECTED_CLASS();

    // Several channels of a clip may share one times object.
    PAnimationChannelTimes* m_times = nullptr;
    // m_keyCount keys of the key type's width, key after key.
    PArray<float> m_valueKeys;
    std::uint32_t m_keyCount = 0;
};

class PAnimationConstantChannel : public PAnimationChannelBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationConstantChannel() = default;
    PAnimationConstantChannel(const PAnimationConstantChannel& other) = default;
    PAnimationConstantChannel& operator=(const PAnimationConstantChannel& other) = default;

    // Components past the key type's width carry no meaning.
    float m_value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace PAnimation
}  // namespace Zizuz
