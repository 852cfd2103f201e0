// The character-controller classes.
#include "engine/statemachine/character_controller.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/animation/animatable_component.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/core/log.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/scene/instances_component.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCharacter {

// Moves a scene target by script and blends a character's animation clips by its speed. The
// controller reads the target's transform, changes it and writes it back, through a node if one is
// set, else through a world matrix. The animation component is wired by setConfig, which
// bindScript calls before it binds the blend tree to scene instances. From then on updateSpeed
// samples the motion into a smoothed speed, and update turns that speed into gait weights, a clock
// rate and the weight of one extra clip source, shared by idle and one-shot clips.
Math::Matrix4 PCharacterController::getTargetTransform() const {
    if (m_targetNode != nullptr) {
        if (const PWorldMatrix* own = m_targetNode->getLocalToWorldMatrix(); own != nullptr) {
            return own->getMatrix().toMatrix4();
        }
        PMatrix4 world;
        return m_targetNode->computeWorldMatrix(world).toMatrix4();
    }
    if (m_targetWorldMatrix != nullptr) {
        return m_targetWorldMatrix->getMatrix().toMatrix4();
    }
    return Math::Matrix4::identity();
}

// Writes to the target getTargetTransform reads from, in the same order of preference, so a read,
// change and write stays on one object. Without a target the transform is dropped.
void PCharacterController::setTargetTransform(const Math::Matrix4& transform) {
    if (m_targetNode != nullptr) {
        m_targetNode->setMatricesForWorldMatrix(PMatrix4(transform));
    } else if (m_targetWorldMatrix != nullptr) {
        m_targetWorldMatrix->setMatrix(transform);
    }
}

namespace {

void moveAlong(PCharacterController& controller, int axis, float distance) {
    if (!controller.hasTarget()) {
        return;
    }
    const Math::Matrix4 m = controller.getTargetTransform();
    // The step runs along the target's own axis, and the column is not normalized, so scale
    // counts: an axis of length 2 and a distance of 3 move the target by 6.
    const Math::Vector3 translation = m.getTranslation() + m.getCol(axis).getXYZ() * distance;
    controller.setTargetTransform(Math::Matrix4(m.getCol(0), m.getCol(1), m.getCol(2), Math::Vector4(translation, 1.0f)));
}

}  // namespace

void PCharacterController::setRight(float distance) {
    // The distance is kept even without a target, and it is a step, not a position: two calls with
    // 1 move the target by 2 while m_right stays 1. setUp and setForward work the same way on
    // columns 1 and 2.
    m_right = distance;
    moveAlong(*this, 0, distance);
}

void PCharacterController::setUp(float distance) {
    m_up = distance;
    moveAlong(*this, 1, distance);
}

void PCharacterController::setForward(float distance) {
    m_forward = distance;
    moveAlong(*this, 2, distance);
}

// Turns the target about its own up axis by an angle in radians, added to the present heading.
// Position, facing and up are all that go into the new matrix, so a scale in the old one is not
// passed on.
void PCharacterController::setRotate(float angle) {
    m_rotate = angle;
    if (!hasTarget()) {
        return;
    }
    const Math::Matrix4 m = getTargetTransform();
    const Math::Vector3 up = Math::normalize(m.getCol(1).getXYZ());
    // Facing is the negative third column, the direction the look-at matrix below is aimed along.
    const Math::Vector3 facing = Math::normalize(-m.getCol(2).getXYZ());
    // A transform without an up or a facing axis has no turn to make.
    if (Math::lengthSqr(up) == 0.0f || Math::lengthSqr(facing) == 0.0f) {
        return;
    }
    const Math::Vector3 eye = m.getTranslation();
    // A unit quaternion holds the half angle: for a turn of pi the parts are up * 1 and 0, which
    // flips the facing direction.
    const Math::Quat turn = Math::normalize(Math::Quat(up * std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
    const Math::Vector3 turned = Math::rotate(turn, facing);
    setTargetTransform(makeLookAtMatrix(eye, eye + turned, up));
}

// Puts back the transform bindScript stored. The recorded distances and the angle keep their last
// values.
void PCharacterController::reset() {
    if (hasTarget()) {
        setTargetTransform(m_resetTransform.getMatrix().toMatrix4());
    }
}

void PCharacterController::resetToPoint(const Math::Point3& point) {
    if (!hasTarget()) {
        return;
    }
    // Just the position changes; the three axis columns, and so rotation and scale, carry over.
    const Math::Matrix4 m = getTargetTransform();
    setTargetTransform(Math::Matrix4(m.getCol(0), m.getCol(1), m.getCol(2), Math::Vector4(point)));
}

void PCharacterController::resetToTransform(const PMatrix4& transform) {
    if (hasTarget()) {
        setTargetTransform(transform.toMatrix4());
    }
}

// Makes the entity's world matrix the target and its present value the one reset returns to. Both
// are set before startScript, so the script starts with a target in place. The result is
// startScript's; that of the base call is ignored.
PResult PCharacterControllerComponent::bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script,
                                                   lua_State* context) {
    (void)PScriptedComponent::bindScript(scheduler, script, context);
    PEntity* entity = getEntity();
    PWorldMatrix* world = entity != nullptr ? entity->m_worldMatrix : nullptr;
    // Replaces a target matrix set earlier, with null if there is no entity. A target node is left
    // alone and still takes precedence.
    m_controller.m_targetWorldMatrix = world;
    m_controller.m_resetTransform.setMatrix(world != nullptr ? world->getMatrix().toMatrix4()
                                                             : Math::Matrix4::identity());
    return startScript(nullptr);
}

ZIZUZ_DEFINE_CLASS(PCharacterController, PClassDescriptorConcrete, PBase, "PCharacterController")
void PCharacterController::describeClass(PClassDescriptor* descriptor) {
    // The reset transform is not registered, since bindScript takes it from the entity.
    ZIZUZ_DATA_MEMBER(PCharacterController, m_targetWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_targetNode, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_rotate, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_right, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_forward, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_up, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterControllerComponent, PClassDescriptorConcrete, PGameplay::PScriptedComponent,
                   "PCharacterControllerComponent")
void PCharacterControllerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterControllerComponent, m_controller, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRotate", &PCharacterControllerComponent::setRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRotate", &PCharacterControllerComponent::getRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRight", &PCharacterControllerComponent::setRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRight", &PCharacterControllerComponent::getRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setForward", &PCharacterControllerComponent::setForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getForward", &PCharacterControllerComponent::getForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setUp", &PCharacterControllerComponent::setUp);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getUp", &PCharacterControllerComponent::getUp);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PCharacterControllerComponent::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resetToPoint", &PCharacterControllerComponent::resetToPoint);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resetToTransform", &PCharacterControllerComponent::resetToTransform);
}

// ---- Character animation ----

PCharacterAnimationTransportConfig& PCharacterAnimationTransportConfig::operator=(
    const PCharacterAnimationTransportConfig& other) {
    if (this != &other) {
        (void)m_gaits.assign(other.m_gaits);
        (void)m_idleAnimClips.assign(other.m_idleAnimClips);
        m_gaitCount = other.m_gaitCount;
        m_idleClipCount = other.m_idleClipCount;
        m_motionAnimSpeedScale = other.m_motionAnimSpeedScale;
        // The sorted entries point into this object's own m_gaits. Copied over, they would point
        // into the other object's array, so they are cleared here and setConfig fills them again.
        for (const PCharacterMotionGait*& gait : m_sortedGaits) {
            gait = nullptr;
        }
    }
    return *this;
}

PCharacterAnimationConfig& PCharacterAnimationConfig::operator=(const PCharacterAnimationConfig& other) {
    // This case does occur: bindScript hands m_config itself to setConfig, which assigns it to
    // m_config.
    if (this != &other) {
        m_animationSet = other.m_animationSet;
        m_transportCount = other.m_transportCount;
        (void)m_transports.assign(other.m_transports);
        m_motionAnimBlendInterval = other.m_motionAnimBlendInterval;
        m_animIdleBlendInterval = other.m_animIdleBlendInterval;
        m_animIdleSpeedThreshold = other.m_animIdleSpeedThreshold;
        m_animIdleTimeout = other.m_animIdleTimeout;
    }
    return *this;
}

namespace {

// end - start of the clip's keys; false when it has no time range.
bool clipRange(const PAnimation::PAnimationClip* clip, float& start, float& end) {
    // Both ends are cleared first, so a null clip leaves a length of 0 for callers that ignore the
    // result.
    start = end = 0.0f;
    return clip != nullptr && clip->getTimeRange(start, end) == ZE_RESULT_NO_ERROR;
}

}  // namespace

PCharacterAnimationComponent::~PCharacterAnimationComponent() {
    // The wait comes first because the network was bound to m_rootBlender, a member that goes away
    // with this component.
    m_networkInstance.waitForJob();
    PString::release(m_callbackFunction.m_buffer);
    PString::release(m_callbackData.m_animationName.m_buffer);
}

PResult PCharacterAnimationComponent::bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script,
                                                  lua_State* context) {
    (void)PScriptedComponent::bindScript(scheduler, script, context);
    // Counts the clips of the first transport, since the counts are not registered fields. It must
    // happen before setConfig, which sizes the mixer by m_gaitCount and loops over
    // m_transportCount. Empty slots do not count: gaits with clips A, none and C give 2.
    if (m_config.m_transports.count() != 0) {
        PCharacterAnimationTransportConfig& first = m_config.m_transports[0];
        m_config.m_transportCount = 0;
        first.m_idleClipCount = 0;
        first.m_gaitCount = 0;
        for (std::uint32_t n = 0; n < 2 && n < first.m_idleAnimClips.count(); ++n) {
            first.m_idleClipCount += first.m_idleAnimClips[n] != nullptr ? 1 : 0;
        }
        for (std::uint32_t n = 0; n < 3 && n < first.m_gaits.count(); ++n) {
            first.m_gaitCount += first.m_gaits[n].m_animClip != nullptr ? 1 : 0;
        }
        m_config.m_transportCount = 1;
    }
    (void)setConfig(m_config);
    PEntity* entity = getEntity();
    if (m_config.m_animationSet != nullptr && entity != nullptr) {
        PInstancesComponent* instances = nullptr;
        for (PComponent* c = entity->m_firstComponent; c != nullptr && instances == nullptr; c = c->m_next) {
            // The descriptor has to be exactly that of PInstancesComponent; a derived class does
            // not match. The first match ends the search.
            if (c->m_componentType == PInstancesComponent::getStaticClassDescriptor()) {
                instances = static_cast<PInstancesComponent*>(c);
            }
        }
        if (instances != nullptr) {
            (void)PAnimation::bindToObjects(m_networkInstance, &m_rootBlender, m_config.m_animationSet,
                                            instances->m_instances.m_els, instances->m_instances.count());
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Resets playback, takes over the config and rebuilds the clip tables, clocks and mixer from it.
// It relies on the clip counts already being set in the config. The sources and blenders are
// members wired to each other by address.
PResult PCharacterAnimationComponent::setConfig(const PCharacterAnimationConfig& config) {
    m_idleTimer = m_clipBlendInInterval = m_clipBlendOutInterval = m_clipTimeRemaining = m_clipWeight = 0.0f;
    m_clipAnimation = nullptr;
    m_clipFinishedCallback = nullptr;
    m_clipFinishedData = nullptr;
    m_playState = Locomotion;
    m_previousPosition[0] = m_previousPosition[1] = m_previousPosition[2] = 0.0f;
    m_smoothedSpeed = 0.0f;
    m_isOnGround = true;
    // With no earlier sample, the next estimateSpeed call stores the position alone, so the
    // cleared position above is never measured against.
    m_hasPreviousSample = false;
    m_config = config;
    PAnimation::PAnimationSet* set = m_config.m_animationSet;

    std::uint32_t largestGaitCount = 0;
    for (std::uint32_t t = 0; t < m_config.m_transportCount && t < m_config.m_transports.count(); ++t) {
        PCharacterAnimationTransportConfig& transport = m_config.m_transports[t];
        const std::uint32_t gaits = transport.m_gaits.count() < 3 ? transport.m_gaits.count() : 3;
        std::uint32_t packed = 0;
        for (PAnimation::PAnimationClip*& clip : m_gaitClips) {
            clip = nullptr;
        }
        for (std::uint32_t n = 0; n < gaits; ++n) {
            if (transport.m_gaits[n].m_animClip != nullptr) {
                // Packs the clips without gaps: A, none, C becomes A, C, none. selectTransport
                // walks the gaits in the same order and skips the empty ones, so its counter
                // matches this table.
                m_gaitClips[packed++] = transport.m_gaits[n].m_animClip;
            }
        }
        for (std::uint32_t n = 0; n < 3; ++n) {
            transport.m_sortedGaits[n] = n < gaits ? &transport.m_gaits[n] : nullptr;
        }
        m_idleClips[0] = m_idleClips[1] = nullptr;
        packed = 0;
        for (std::uint32_t n = 0; n < 2 && n < transport.m_idleAnimClips.count(); ++n) {
            if (transport.m_idleAnimClips[n] != nullptr) {
                m_idleClips[packed++] = transport.m_idleAnimClips[n];
            }
        }
        float start = 0.0f;
        float end = 0.0f;
        // The first packed clip sets the cycle for the whole set; selectTransport scales the other
        // gait clips to it.
        m_gaitCycleDuration = clipRange(m_gaitClips[0], start, end) ? end - start : 0.0f;
        // Insertion sort by rising speed limit, which update needs to lay the speed bands end to
        // end. It moves pointers and not gaits, so positions in m_gaits stay valid: limits 6, 2, 4
        // give pointers to gaits 1, 2, 0. Equal limits keep their order.
        for (std::uint32_t a = 1; a < gaits; ++a) {
            for (std::uint32_t b = a; b > 0 && transport.m_sortedGaits[b]->m_animSpeedLimit <
                                                   transport.m_sortedGaits[b - 1]->m_animSpeedLimit;
                 --b) {
                const PCharacterMotionGait* swap = transport.m_sortedGaits[b];
                transport.m_sortedGaits[b] = transport.m_sortedGaits[b - 1];
                transport.m_sortedGaits[b - 1] = swap;
            }
        }
        largestGaitCount = transport.m_gaitCount > largestGaitCount ? transport.m_gaitCount : largestGaitCount;
    }
    m_speedClock.m_parent = &m_baseClock;
    m_motionBlender.m_animationSet = set;
    // Gait sources come first and the idle or one-shot clip follows them. Two gaits take sources 0
    // and 1, the clip takes 2, and the mixer gets 4 children, the last without a source here.
    m_clipSourceIndex = largestGaitCount < 3 ? largestGaitCount : 3;
    (void)m_motionBlender.setChildCount(0);
    (void)m_motionBlender.setChildCount(m_clipSourceIndex + 2);
    for (std::uint32_t j = 0; j < m_clipSourceIndex; ++j) {
        PCharacterAnimationClipSource& source = m_gaitSources[j];
        // Time passes from the base clock through the speed clock, then this source's scale and
        // offset, then its interval, to the animation. selectTransport may later hang the source
        // directly on the base clock.
        source.m_scaleOffset.m_parent = &m_speedClock;
        source.m_interval.m_parent = &source.m_scaleOffset;
        source.m_animation.m_animationSet = set;
        (void)source.m_animation.setTimeController(&source.m_interval);
        (void)m_motionBlender.setSource(j, &source.m_animation);
        (void)m_motionBlender.setWeight(j, j == 0 ? 1.0f : 0.0f);
    }
    PAnimation::PAnimationClip* first = nullptr;
    // Gives the clip source something to play before the first startClip: an idle clip if there is
    // one, else the first gait clip. Its weight of 0 keeps it out of the blend.
    if (m_config.m_transports.count() != 0 && m_config.m_transports[0].m_idleClipCount != 0) {
        first = m_idleClips[0];
    } else {
        first = m_gaitClips[0];
    }
    if (first != nullptr) {
        float start = 0.0f;
        float end = 0.0f;
        (void)clipRange(first, start, end);
        m_clipSource.m_scaleOffset.m_scale = 1.0f;
        m_clipSource.m_scaleOffset.m_parent = &m_baseClock;
        // The offset must be 0 while getTime is read, or the old offset would be counted in. If
        // the clock then reads 12 and the clip starts at 0, the offset becomes -12 and the clip
        // stands at its start now.
        m_clipSource.m_scaleOffset.m_offset = 0.0f;
        m_clipSource.m_scaleOffset.m_offset = start - m_clipSource.m_scaleOffset.getTime();
        m_clipSource.m_animation.m_animationSet = set;
        (void)m_clipSource.m_animation.setTimeController(&m_clipSource.m_scaleOffset);
        (void)m_clipSource.m_animation.setAnimationClip(first);
        (void)m_motionBlender.setSource(m_clipSourceIndex, &m_clipSource.m_animation);
        (void)m_motionBlender.setWeight(m_clipSourceIndex, 0.0f);
    }
    if (m_config.m_transports.count() != 0) {
        selectTransport(0);
    }
    if (set != nullptr) {
        m_rootBlender.m_animationSet = set;
        (void)m_rootBlender.setSource(&m_motionBlender);
    } else {
        m_rootBlender.m_animationSet = nullptr;
    }
    return ZE_RESULT_NO_ERROR;
}

// Points the gait sources at the clips and clocks of one transport and makes it the one update
// reads. An index out of range changes nothing.
void PCharacterAnimationComponent::selectTransport(std::uint32_t transport) {
    if (transport >= m_config.m_transports.count()) {
        return;
    }
    const PCharacterAnimationTransportConfig& t = m_config.m_transports[transport];
    // The time one loop of every gait clip takes on its clock: a first clip of 1.2 seconds at a
    // speed scale of 1.5 gives 0.8. The shared cycle lets clips of different lengths loop
    // together.
    const float cycle = m_gaitCycleDuration / t.m_motionAnimSpeedScale;
    if (cycle == 0.0f && t.m_gaitCount != 0) {
        logPrintf(1, "PCharacterAnimationComponent: the first gait clip has no length; the gait clips stand still\n");
    }
    std::uint32_t j = 0;
    for (std::uint32_t n = 0; n < t.m_gaits.count() && j < t.m_gaitCount && j < 3; ++n) {
        const PCharacterMotionGait& gait = t.m_gaits[n];
        if (gait.m_animClip == nullptr) {
            continue;
        }
        // A gait with speed adjust follows the speed clock and so the character's pace; the others
        // run at the base clock's rate however fast it moves.
        PAnimation::PTimeController* clock = gait.m_speedAdjust ? static_cast<PAnimation::PTimeController*>(&m_speedClock)
                                                                : &m_baseClock;
        (void)setupGaitSource(m_gaitSources[j], m_gaitClips[j], clock, cycle);
        (void)m_motionBlender.setWeight(j, j == 0 ? 1.0f : 0.0f);
        ++j;
    }
    m_currentTransport = transport;
}

// Makes the source loop over the clip's whole time range once per cycle. With a cycle of 0.8, a
// clip of 2 seconds gets a scale of 2.5.
PAnimation::PAnimationController* PCharacterAnimationComponent::setupGaitSource(PCharacterAnimationClipSource& source,
                                                                                PAnimation::PAnimationClip* clip,
                                                                                PAnimation::PTimeController* clock,
                                                                                float cycle) {
    float start = 0.0f;
    float end = 0.0f;
    (void)clipRange(clip, start, end);
    const float length = end - start;
    source.m_interval.m_localBase = start;
    source.m_interval.m_localRange = length;
    source.m_scaleOffset.m_offset = 0.0f;
    source.m_scaleOffset.m_parent = clock;
    // A first gait clip without length gives no cycle: the loop stands still
    // instead of dividing 0 by 0.
    source.m_scaleOffset.m_scale = cycle != 0.0f ? length / cycle : 0.0f;
    (void)source.m_animation.setAnimationClip(clip);
    return &source.m_animation;
}

// Restarts the shared clip source on a clip and returns how long it will play. A clip of 3 seconds
// at speed 2 gives 1.5. A speed of 0 gives an infinite time for a clip with length, so the
// countdown in update would not end.
float PCharacterAnimationComponent::startClip(PAnimation::PAnimationClip* clip, float speed) {
    float start = 0.0f;
    float end = 0.0f;
    (void)clipRange(clip, start, end);
    m_clipSource.m_scaleOffset.m_scale = speed;
    // Cleared before getTime, so that the time read holds the new scale but no old offset. At
    // speed 2 with the base clock at 10 it reads 20, and a clip starting at 0 gets -20.
    m_clipSource.m_scaleOffset.m_offset = 0.0f;
    const float now = m_clipSource.m_scaleOffset.getTime();
    m_clipSource.m_scaleOffset.m_offset = start - now;
    (void)m_clipSource.m_animation.setAnimationClip(clip);
    return (end - start) / speed;
}

// Estimates the speed along the motion's third axis, from the distance moved since the last
// sample. Sideways motion adds nothing, and moving against the axis gives a negative speed.
void PCharacterAnimationComponent::estimateSpeed(const Math::Matrix4& motion, float deltaTime) {
    const Math::Vector3 p = motion.getTranslation();
    const Math::Vector3 f = Math::normalize(motion.getCol(2).getXYZ());
    // The first sample has nothing to compare with, and a previous step of 0 would divide by zero;
    // both just store the new sample.
    if (m_hasPreviousSample && m_previousDeltaTime > 0.0f) {
        const Math::Vector3 previous(m_previousPosition[0], m_previousPosition[1], m_previousPosition[2]);
        const float v = Math::dot(p - previous, f) / m_previousDeltaTime;
        // Each sample closes half the gap to the measured speed: from 0 with a steady 4 the result
        // goes 2, 3, 3.5.
        m_smoothedSpeed = (v + m_smoothedSpeed) * 0.5f;
    }
    // Kept for the next call, which divides by this step and not by its own.
    m_previousDeltaTime = deltaTime;
    m_previousPosition[0] = p.getX();
    m_previousPosition[1] = p.getY();
    m_previousPosition[2] = p.getZ();
    m_hasPreviousSample = true;
}

// Samples the motion node if one is set, else the entity's world matrix. With neither, the last
// speed stays. Nothing in update takes samples, so this has to be called as well for the gaits to
// follow the motion.
PResult PCharacterAnimationComponent::updateSpeed(float deltaTime) {
    Math::Matrix4 motion;
    if (m_motionNode != nullptr) {
        PMatrix4 world;
        motion = m_motionNode->computeWorldMatrix(world).toMatrix4();
    } else if (const PEntity* entity = getEntity(); entity != nullptr && entity->m_worldMatrix != nullptr) {
        motion = entity->m_worldMatrix->getMatrix().toMatrix4();
    } else {
        return ZE_RESULT_NO_ERROR;
    }
    estimateSpeed(motion, deltaTime);
    return ZE_RESULT_NO_ERROR;
}

// Runs one step: picks the play state, fades the extra clip, then shares the remaining weight
// among the gaits and sets their clock.
PResult PCharacterAnimationComponent::update(float deltaTime) {
    if (m_currentTransport >= m_config.m_transports.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    const PCharacterAnimationTransportConfig& t = m_config.m_transports[m_currentTransport];
    const float speed = m_smoothedSpeed;
    const float a = std::fmin(std::fabs(speed), 10000.0f);
    // Fading out is the default. An interval of 0.5 gives -2 per second; an interval of 0 gets a
    // rate so large that the clamp below ends the fade in one step.
    float rate = m_clipBlendOutInterval != 0.0f ? -1.0f / m_clipBlendOutInterval : -1e20f;
    // A one-shot goes on at any speed, while an idle clip needs the character to stay under the
    // threshold. Reaching the threshold drops an idle clip in the last branch, where its finished
    // callback is not called.
    if (a < m_config.m_animIdleSpeedThreshold || m_playState == OneShot) {
        if (m_playState == Locomotion) {
            m_idleTimer += deltaTime;
            if (m_idleTimer > m_config.m_animIdleTimeout) {
                if (t.m_idleClipCount > 0) {
                    // Dividing drops the low eight bits of rand() before the remainder picks a
                    // clip. The check on k below keeps the index inside the two idle slots.
                    const std::uint32_t k = static_cast<std::uint32_t>(std::rand() / 256) % t.m_idleClipCount;
                    m_clipBlendInInterval = m_clipBlendOutInterval = m_config.m_animIdleBlendInterval;
                    m_clipFinishedCallback = &PCharacterAnimationComponent::onIdleClipFinished;
                    m_clipFinishedData = nullptr;
                    m_clipTimeRemaining = startClip(m_idleClips[k < 2 ? k : 0], 1.0f);
                    m_playState = IdleClip;
                }
                // Cleared even if there was no clip to play, so the full timeout has to pass
                // again.
                m_idleTimer = 0.0f;
            }
        } else {
            rate = m_clipBlendInInterval != 0.0f ? 1.0f / m_clipBlendInInterval : 1e20f;
            m_clipTimeRemaining -= deltaTime;
            if (m_clipTimeRemaining < 0.0f) {
                // The state changes before the callback runs, so a state set by the callback
                // stands. The clip's weight starts to fall in the next update, since this one
                // still uses the fade-in rate.
                m_playState = Locomotion;
                if (m_clipFinishedCallback != nullptr) {
                    m_clipFinishedCallback(this, m_clipFinishedData);
                }
            }
        }
    } else {
        m_playState = Locomotion;
        m_idleTimer = 0.0f;
    }
    const float weight = m_clipWeight + rate * deltaTime;
    m_clipWeight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
    (void)m_motionBlender.setWeight(m_clipSourceIndex, m_clipWeight);

    // What the clip does not take is left for the gaits: a clip weight of 0.25 scales the gait
    // weights by 0.75.
    const float m = 1.0f - m_clipWeight;
    const float interval = m_config.m_motionAnimBlendInterval;
    const float h = interval * 0.5f;
    // Each gait owns a band of speeds from the previous limit to its own, and neighbours
    // cross-fade over one interval centred on the limit. With a limit of 2, an interval of 1 and a
    // speed of 2.2, the slower gait gets (2.5 - 2.2) / 1 = 0.3 and the next (2.2 - 1.5) / 1 = 0.7.
    float lower = -10000.0f;
    float sumW = 0.0f;
    float sumM = 0.0f;
    for (std::uint32_t i = 0; i < t.m_gaitCount && i < 3; ++i) {
        const PCharacterMotionGait* g = t.m_sortedGaits[i];
        if (g == nullptr || g->m_animClip == nullptr) {
            continue;
        }
        // The last band is open at the top, so the limit of the fastest gait matters for sorting
        // alone.
        const float upper = i + 1 == t.m_gaitCount ? 10000.0f : g->m_animSpeedLimit;
        float w = 0.0f;
        if (a > lower - h && a < upper + h) {
            // With an interval of 0 both ramps are empty, so neither division is reached and the
            // gait is fully on inside its band.
            if (a < lower + h) {
                w = (a - (lower - h)) / interval;
            } else if (a > upper - h) {
                w = ((upper + h) - a) / interval;
            } else {
                w = 1.0f;
            }
        }
        // The bands run in sorted order, but the weight goes by the gait's position in m_gaits,
        // found from its address.
        const auto index = static_cast<std::uint32_t>(g - t.m_gaits.m_els);
        (void)m_motionBlender.setWeight(index, w * m);
        sumW += w;
        sumM += w * g->m_speedMultiplier;
        lower = upper;
    }
    if (sumW > 0.0f) {
        // Turns the sum into a weighted mean: weights 0.3 and 0.7 with multipliers 1 and 0.5 give
        // 0.65.
        sumM /= sumW;
    }
    // The speed keeps its sign here, so moving backward plays the speed-adjusted gaits in reverse.
    // If no gait has weight, the scale is 0 and they stand still.
    m_speedClock.setScale(sumM * speed);
    return ZE_RESULT_NO_ERROR;
}

namespace {

void reportMissingClip(const char* name) {
    char text[256];
    std::snprintf(text, sizeof text, "One shot animation clip '%s' not found in animation set.\n",
                  name != nullptr ? name : "NULL Pointer");
    // Passed as an argument and not as the format, so a percent sign in a clip name is printed as
    // it is. Long names are cut to fit the buffer.
    logPrintf(1, "%s", text);
}

}  // namespace

void PCharacterAnimationComponent::playOneShotAnim(const char* clipName, float speed, float blendIn, float blendOut,
                                                   const char* function) {
    // Has to run first, because it clears the finished callback that the next lines set.
    playOneShotAnimWithoutCallBack(clipName, speed, blendIn, blendOut);
    m_clipFinishedCallback = &PCharacterAnimationComponent::onOneShotFinished;
    m_clipFinishedData = this;
    (void)PString::assign(m_callbackFunction.m_buffer, function);
}

void PCharacterAnimationComponent::playOneShotAnimWithoutCallBack(const char* clipName, float speed, float blendIn,
                                                                  float blendOut) {
    PAnimation::PAnimationClip* clip = m_config.m_animationSet != nullptr && clipName != nullptr
                                           ? m_config.m_animationSet->findAnimationClip(clipName)
                                           : nullptr;
    if (clip == nullptr) {
        reportMissingClip(clipName);
    }
    m_clipFinishedCallback = nullptr;
    m_clipFinishedData = nullptr;
    m_clipBlendInInterval = blendIn;
    m_clipBlendOutInterval = blendOut;
    // Null for a clip that was not found, which makes onOneShotFinished return without a script
    // call.
    m_clipAnimation = clip;
    if (clip != nullptr) {
        m_clipTimeRemaining = startClip(clip, speed);
    }
    m_playState = OneShot;
}

// Queues the script function named in playOneShotAnim, with the finished clip's name in the
// callback data. The call goes through the scheduler, and without a script, clip or scheduler
// nothing is queued.
void PCharacterAnimationComponent::onOneShotFinished(PCharacterAnimationComponent* component, void*) {
    if (component == nullptr || component->getScript() == nullptr || component->m_clipAnimation == nullptr) {
        return;
    }
    PScripting::PScheduler* scheduler = component->getScheduler();
    if (scheduler == nullptr) {
        return;
    }
    const char* name = component->m_clipAnimation->getName().c_str();
    // The queued call gets the address of this data, so it lives in the component and not on the
    // stack. There is one such record, and the next clip to finish overwrites its name.
    POneShotAnimationCallbackData& data = component->m_callbackData;
    data.m_characterAnimationComponent = component;
    if (PString::assign(data.m_animationName.m_buffer, name != nullptr ? name : "") != ZE_RESULT_NO_ERROR) {
        return;
    }
    const PScripting::PScriptCallOwner owner{&data, POneShotAnimationCallbackData::getStaticClassDescriptor()};
    (void)scheduler->queueCall(component->getScript(), owner, component->m_callbackFunction.c_str(), nullptr);
}

void PCharacterAnimationComponent::onIdleClipFinished(PCharacterAnimationComponent* component, void*) {
    if (component != nullptr) {
        component->m_playState = Locomotion;
    }
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationConfig, PClassDescriptorConcrete, PBase, "PCharacterAnimationConfig")
void PCharacterAnimationConfig::describeClass(PClassDescriptor* descriptor) {
    // The transport count is not registered; bindScript sets it.
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_motionAnimBlendInterval, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleBlendInterval, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleSpeedThreshold, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleTimeout, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_transports, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationTransportConfig, PClassDescriptorConcrete, PBase,
                   "PCharacterAnimationTransportConfig")
void PCharacterAnimationTransportConfig::describeClass(PClassDescriptor* descriptor) {
    // The clip counts and the sorted pointers are left out, as bindScript and setConfig derive
    // them from these fields.
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_gaits, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_idleAnimClips, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_motionAnimSpeedScale, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterMotionGait, PClassDescriptorConcrete, PBase, "PCharacterMotionGait")
void PCharacterMotionGait::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_animClip, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_animSpeedLimit, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_speedAdjust, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_speedMultiplier, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationComponent, PClassDescriptorConcrete, PGameplay::PScriptedComponent,
                   "PCharacterAnimationComponent")
void PCharacterAnimationComponent::describeClass(PClassDescriptor* descriptor) {
    // Just the config and the motion node are registered; setConfig builds the playback state,
    // clocks and blenders from them.
    ZIZUZ_DATA_MEMBER(PCharacterAnimationComponent, m_config, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationComponent, m_motionNode, 0);
    using C = PCharacterAnimationComponent;
    ZIZUZ_SCRIPT_METHOD(descriptor, "update", &C::update);
    ZIZUZ_SCRIPT_METHOD(descriptor, "updateSpeed", &C::updateSpeed);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setIsOnGround", &C::setIsOnGround);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPlayingIdleAnim", &C::getPlayingIdleAnim);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPlayingOneShotInteruptableAnim", &C::getPlayingOneShotInteruptableAnim);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPlayingOneShotAnim", &C::getPlayingOneShotAnim);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCurrentSpeed", &C::getCurrentSpeed);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOneShotAnim", &C::playOneShotAnim);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOneShotAnimWithoutCallBack", &C::playOneShotAnimWithoutCallBack);
}

ZIZUZ_DEFINE_CLASS(POneShotAnimationCallbackData, PClassDescriptorConcrete, PBase, "POneShotAnimationCallbackData")
void POneShotAnimationCallbackData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POneShotAnimationCallbackData, m_characterAnimationComponent, 0);
    ZIZUZ_DATA_MEMBER(POneShotAnimationCallbackData, m_animationName, 0);
}

}  // namespace PCharacter

}  // namespace Zizuz
