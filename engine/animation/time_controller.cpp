// The global clock, the time controllers and the base data-source pieces.
#include "engine/animation/time_controller.h"

#include <cmath>

#include "engine/animation/animation_set.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Written only by the world update, before networks start. Steps of 1/60 s
// added to a float would shrink after hours of play and stop counting after
// days: the clock is kept in double and handed out as float.
double g_globalTime = 0.0;

float globalTime() { return static_cast<float>(g_globalTime); }

// The end of each getTime recursion: a controller without a parent reads the global clock, one
// with a parent gets time already shaped by the whole chain above it.
float parentTime(const PTimeController* parent) { return parent != nullptr ? parent->getTime() : globalTime(); }

// Enters self, then walks up the parents with self as their caller, and leaves in reverse order. A
// refusal anywhere ends the walk at once: nodes already entered get no leave call, so a context
// must not count on paired calls after a false.
bool visitTimeChain(PTimeController* self, PTimeController* parent, PAnimationHierarchyVisitContext& context,
                    void* caller) {
    if (!context.enterTimeController(self, caller)) {
        return false;
    }
    if (parent != nullptr && !parent->visit(context, self)) {
        return false;
    }
    context.leaveTimeController(self);
    return true;
}

}  // namespace

// The defaults accept every node, so a context overrides just the calls it cares about and the
// walk runs to the end.
bool PAnimationHierarchyVisitContext::enterDataSource(PAnimationDataSource*, void*) { return true; }
bool PAnimationHierarchyVisitContext::enterTimeController(PTimeController*, void*) { return true; }
void PAnimationHierarchyVisitContext::leaveDataSource(PAnimationDataSource*) {}
void PAnimationHierarchyVisitContext::leaveTimeController(PTimeController*) {}

// Treats every input as needed. The values in inputs are indices into required, so {2, 5} sets
// required[2] and required[5]. Flags are only set here; prepareJob clears one when it reaches the
// node that writes that slot array.
void PAnimationDataSource::markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs,
                                              std::uint32_t count) const {
    for (std::uint32_t i = 0; i < count; ++i) {
        required[inputs[i]] = 1;
    }
}

// The same contract as visitTimeChain, for a data source with at most one child; a null child
// makes it a leaf.
bool visitWithChild(PAnimationDataSource* node, PAnimationHierarchyNode* child, PAnimationHierarchyVisitContext& context,
                    void* parent) {
    if (!context.enterDataSource(node, parent)) {
        return false;
    }
    if (child != nullptr && !child->visit(context, node)) {
        return false;
    }
    context.leaveDataSource(node);
    return true;
}

PResult PTimeController::advanceGlobalTime(float dt) {
    // A negative step is refused and leaves the clock as it was; zero is accepted.
    if (dt < 0.0f) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    g_globalTime += dt;
    return ZE_RESULT_NO_ERROR;
}

float PTimeController::getGlobalTime() { return globalTime(); }

// Hands out the full double, so a restore is exact. A float near 262144 s has steps of 1/32 s and
// would shift the clock.
double PTimeController::saveGlobalTime() { return g_globalTime; }

// Unlike advanceGlobalTime, this can move the clock backwards.
void PTimeController::restoreGlobalTime(double saved) { g_globalTime = saved; }

bool PTimeController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitTimeChain(this, nullptr, context, parent);
}

bool PTimeIntervalController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitTimeChain(this, m_parent, context, parent);
}

// Wraps the parent's time into the interval that starts at m_localBase. With m_parentBase 0,
// m_localBase 1 and m_localRange 2, parent time 4.5 gives fmod(3.5, 2) = 1.5 and returns 2.5. A
// range of -2 runs the other way and returns -0.5.
float PTimeIntervalController::getTime() const {
    float p = parentTime(m_parent);
    float sign = m_localRange < 0.0f ? -1.0f : 1.0f;
    float range = sign * m_localRange;
    float local = 0.0f;
    // A zero range would make fmod return NaN; the time stays at m_localBase instead.
    if (range != 0.0f) {
        local = std::fmod(p - m_parentBase - m_localBase, range);
        // fmod keeps the dividend's sign: with the numbers above, parent time 0 gives -1, which
        // becomes 1 and returns 2.
        if (local < 0.0f) {
            local += range;
        }
    }
    return local * sign + m_localBase;
}

bool PTimeScaleOffsetController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitTimeChain(this, m_parent, context, parent);
}

float PTimeScaleOffsetController::getTime() const { return parentTime(m_parent) * m_scale + m_offset; }

bool PTimeScaleOffsetController::isTimeIncreasing() const {
    // A stopped time counts as increasing, whatever the parent does.
    if (m_scale == 0.0f) {
        return true;
    }
    if (m_parent == nullptr) {
        return !(m_scale < 0.0f);
    }
    bool parentIncreasing = m_parent->isTimeIncreasing();
    // A negative scale flips the parent's direction, so two of them in a chain cancel out.
    return m_scale < 0.0f ? !parentIncreasing : parentIncreasing;
}

// Changes the speed without a jump in the current time. At parent time 10 with scale 1 and offset
// 0, a new scale of 2 turns 10 into 20, so the offset becomes -10 and getTime still gives 10. The
// first reading must come before m_scale changes.
void PTimeScaleOffsetController::setScale(float scale) {
    float before = getTime();
    m_scale = scale;
    float after = getTime();
    m_offset += before - after;
}

ZIZUZ_DEFINE_CLASS(PAnimationHierarchyNode, PClassDescriptorAbstract, PBase, "PAnimationHierarchyNode")
void PAnimationHierarchyNode::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PAnimationDataSource, PClassDescriptorAbstract, PAnimationHierarchyNode, "PAnimationDataSource")
void PAnimationDataSource::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationDataSource, m_animationSet, 0);
}

ZIZUZ_DEFINE_CLASS(PTimeController, PClassDescriptorConcrete, PAnimationHierarchyNode, "PTimeController")
void PTimeController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetGlobalTime", &PTimeController::getGlobalTime);
}

ZIZUZ_DEFINE_CLASS(PTimeIntervalController, PClassDescriptorConcrete, PTimeController, "PTimeIntervalController")
void PTimeIntervalController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTimeIntervalController, m_parent, 0);
    ZIZUZ_DATA_MEMBER(PTimeIntervalController, m_parentBase, 0);
    ZIZUZ_DATA_MEMBER(PTimeIntervalController, m_localBase, 0);
    ZIZUZ_DATA_MEMBER(PTimeIntervalController, m_localRange, 0);
}

ZIZUZ_DEFINE_CLASS(PTimeScaleOffsetController, PClassDescriptorConcrete, PTimeController, "PTimeScaleOffsetController")
void PTimeScaleOffsetController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTimeScaleOffsetController, m_parent, 0);
    // A direct write to m_scale, unlike setScale, leaves m_offset alone, so the current time can
    // jump.
    ZIZUZ_DATA_MEMBER(PTimeScaleOffsetController, m_scale, 0);
    ZIZUZ_DATA_MEMBER(PTimeScaleOffsetController, m_offset, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
