// Time controllers: the global animation clock and the interval and
// scale/offset mappings that turn it into clip time.
#pragma once

#include <cstdint>

#include "engine/animation/animation_data_source.h"

namespace Zizuz {
namespace PAnimation {

class PTimeController : public PAnimationHierarchyNode {
    ZIZUZ_REFLECTED_CLASS();

    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    virtual float getTime() const { return getGlobalTime(); }
    virtual bool isTimeIncreasing() const { return true; }

    // 3 for a negative step, the clock unchanged.
    static PResult advanceGlobalTime(float dt);
    static float getGlobalTime();
    // The clock as kept, and a kept value put back: for callers that must
    // leave the process as they found it (tests, tools). The game only
    // advances the clock.
    static double saveGlobalTime();
    static void restoreGlobalTime(double saved);
};

class PTimeIntervalController : public PTimeController {
    ZIZUZ_REFLECTED_CLASS();

    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    // Repeats over [local base, local base + range) (downwards for a negative range).
    float getTime() const override;
    bool isTimeIncreasing() const override { return m_parent != nullptr ? m_parent->isTimeIncreasing() : true; }

    PTimeController* m_parent = nullptr;
    float m_parentBase = 0.0f;
    float m_localBase = 0.0f;
    float m_localRange = 0.0f;
};

class PTimeScaleOffsetController : public PTimeController {
    ZIZUZ_REFLECTED_CLASS();

    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    float getTime() const override;
    bool isTimeIncreasing() const override;
    // A new rate without a jump in time.
    void setScale(float scale);

    PTimeController* m_parent = nullptr;
    float m_scale = 1.0f;
    float m_offset = 0.0f;
};

}  // namespace PAnimation
}  // namespace Zizuz
