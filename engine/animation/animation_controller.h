// Network nodes that are no blenders: the clip sampler, the event source and
// the slot filter; and the key search and interpolation the sampler uses.
#pragma once

#include <cstdint>

#include "engine/animation/animation_data_source.h"
#include "engine/core/array.h"
#include "engine/core/engine_string.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationClip;
class PAnimationEventList;
class PAnimationKeyDataType;

// The key at or before t in ascending times (key 0 before every key),
// searched from a cached index: a short window around it first (32, 16, 10
// or 8 keys for widths 1 to 4), binary search when t left the window.
std::uint32_t searchKey(const float* times, std::uint32_t keyCount, std::uint32_t cached, float t,
                        std::uint32_t width);
// Four components of a and b mixed at u by the interpolation mode (linear,
// rotation through the shorter way, step keeps a).
void interpolateKeys(const float* a, const float* b, float u, std::int32_t interp, std::uint32_t width, float* out);

class PAnimationController : public PAnimationDataSource {
    ZIZUZ_REFLECTED_CLASS();

    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    // A key-search cache entry per slot of the set (or per channel, when a
    // clip holds more channels than the set has slots).
    std::uint32_t getPersistentBufferSize() const override;
    std::uint32_t getPreprocessBufferSize() const override;
    std::uint32_t preprocess(PAnimationNetworkInstance* instance, void* block, void* persistent) override;
    PAnimationEvaluateFunction getEvaluateFunction() const override;

    PResult setTimeController(PTimeController* controller) {
        m_timeController = controller;
        return ZE_RESULT_NO_ERROR;
    }
    // 17 without a set, 19 for a null clip or one outside the set.
    PResult setAnimationClip(PAnimationClip* clip);

    PAnimationClip* m_animationClip = nullptr;
    PTimeController* m_timeController = nullptr;
};

// What the event source keeps between evaluations.
struct PAnimationEventControllerState {
    PAnimationNetworkInstance* m_instance;
    float m_previousTime;
    float m_currentTime;
};
static_assert(sizeof(PAnimationEventControllerState) == 16, "16 bytes of state");

class PAnimationEventController : public PAnimationDataSource {
    ZIZUZ_REFLECTED_CLASS();

    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    std::uint32_t getPersistentBufferSize() const override { return sizeof(PAnimationEventControllerState); }
    std::uint32_t getPreprocessBufferSize() const override { return 0; }
    bool isAlwaysPreprocessed(const std::uint8_t*, void*, void*) const override { return true; }
    // Fires the events passed since the previous evaluation; writes nothing.
    std::uint32_t preprocess(PAnimationNetworkInstance* instance, void* block, void* persistent) override;
    PAnimationEvaluateFunction getEvaluateFunction() const override;
    // Forgets the time passed, so a jump fires nothing.
    virtual void resetEventTime(PAnimationNetworkInstance* instance);

    PAnimationEventList* m_animationEventList = nullptr;
    PTimeController* m_timeController = nullptr;
};

class PAnimationSlotFilterDeferredLoad : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationSlotFilterDeferredLoad() = default;
    ~PAnimationSlotFilterDeferredLoad() { PString::release(m_nodeName.m_buffer); }
    PAnimationSlotFilterDeferredLoad(const PAnimationSlotFilterDeferredLoad& other)
        : m_keyType(other.m_keyType) {
        PString::assign(m_nodeName.m_buffer, other.m_nodeName.c_str());
    }
    PAnimationSlotFilterDeferredLoad& operator=(const PAnimationSlotFilterDeferredLoad& other) {
        if (this != &other) {
            m_keyType = other.m_keyType;
            PString::assign(m_nodeName.m_buffer, other.m_nodeName.c_str());
        }
        return *this;
    }

    PAnimationKeyDataType* m_keyType = nullptr;
    PString m_nodeName;
};

class PAnimationSlotFilter : public PAnimationDataSource {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getChildCount() const override { return 1; }
    PAnimationDataSource* getChild(std::uint32_t) const override { return m_animDataSource; }
    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    std::uint32_t getPreprocessBufferSize() const override;
    // The blocked slots of the set, ascending; entries past the set's slots are left out.
    std::uint32_t preprocess(PAnimationNetworkInstance* instance, void* block, void* persistent) override;
    PAnimationEvaluateFunction getEvaluateFunction() const override;

    PArray<std::uint32_t> m_slotBlockList;
    PAnimationDataSource* m_animDataSource = nullptr;
    // Carried and released; nothing resolves them into blocked slots.
    PArray<PAnimationSlotFilterDeferredLoad, 8> m_deferredLoad;
};

}  // namespace PAnimation
}  // namespace Zizuz
