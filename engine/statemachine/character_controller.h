// The character-controller classes as the character module registers them:
// the controller's frame, its component, the animation configuration with
// its transports and gaits, the animation component and its one-shot
// callback record. Moving and animating characters is the character system's;
// these are the reflected shells it fills in, with the frame accessors scripts
// use.
#pragma once

#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/scene/scripted_component.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {

namespace PAnimation {
class PAnimationClip;
class PAnimationSet;
}  // namespace PAnimation

namespace PScene {
class PNode;
}

namespace PCharacter {

// A kinematic controller: it moves and turns its target (a node, else a world
// matrix) directly by the steps scripts give it, and records the last step
// of each kind.
class PCharacterController : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterController() = default;

    // The target's world transform; the identity without a target.
    Math::Matrix4 getTargetTransform() const;
    void setTargetTransform(const Math::Matrix4& transform);
    // Along the target's own (unnormalised) axes.
    void setRight(float distance);
    void setUp(float distance);
    void setForward(float distance);
    // Turns about the target's own up axis, from its current facing; the
    // rebuilt transform is rigid, so any scale goes.
    void setRotate(float angle);
    void reset();
    void resetToPoint(const Math::Point3& point);
    void resetToTransform(const PMatrix4& transform);
    bool hasTarget() const { return m_targetNode != nullptr || m_targetWorldMatrix != nullptr; }

    PWorldMatrix m_resetTransform;
    PWorldMatrix* m_targetWorldMatrix = nullptr;
    PScene::PNode* m_targetNode = nullptr;
    float m_rotate = 0.0f;
    float m_right = 0.0f;
    float m_forward = 0.0f;
    float m_up = 0.0f;
};

class PCharacterControllerComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterControllerComponent() : PScriptedComponent(getStaticClassDescriptor()) {}

    // Starts the script, binds the controller to the entity's world matrix
    // (capturing it as the reset transform) and starts the script once more.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;

    // Script methods, forwarded to the controller.
    void setRotate(float angle) { m_controller.setRotate(angle); }
    float getRotate() const { return m_controller.m_rotate; }
    void setRight(float distance) { m_controller.setRight(distance); }
    float getRight() const { return m_controller.m_right; }
    void setForward(float distance) { m_controller.setForward(distance); }
    float getForward() const { return m_controller.m_forward; }
    void setUp(float distance) { m_controller.setUp(distance); }
    float getUp() const { return m_controller.m_up; }
    void reset() { m_controller.reset(); }
    void resetToPoint(const Math::Point3& point) { m_controller.resetToPoint(point); }
    void resetToTransform(const PMatrix4& transform) { m_controller.resetToTransform(transform); }

    PCharacterController m_controller;
};

// One gait of a transport: its looping clip and the top of its speed band.
class PCharacterMotionGait : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimation::PAnimationClip* m_animClip = nullptr;
    float m_animSpeedLimit = 0.0f;
    bool m_speedAdjust = false;
    float m_speedMultiplier = 1.0f;
};

// One way of moving: up to three gaits and two idle clips.
class PCharacterAnimationTransportConfig : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterAnimationTransportConfig() = default;
    PCharacterAnimationTransportConfig(const PCharacterAnimationTransportConfig& other) { *this = other; }
    // Arrays copied element by element into new buffers; the sorted gaits
    // are rebuilt by the component.
    PCharacterAnimationTransportConfig& operator=(const PCharacterAnimationTransportConfig& other);

    const PCharacterMotionGait* m_sortedGaits[3] = {};
    std::uint32_t m_gaitCount = 0;
    PArray<PCharacterMotionGait> m_gaits;
    std::uint32_t m_idleClipCount = 0;
    PArray<PAnimation::PAnimationClip*> m_idleAnimClips;
    float m_motionAnimSpeedScale = 1.0f;
};

class PCharacterAnimationConfig : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterAnimationConfig() = default;
    PCharacterAnimationConfig(const PCharacterAnimationConfig& other) { *this = other; }
    // A deep copy of the transports.
    PCharacterAnimationConfig& operator=(const PCharacterAnimationConfig& other);

    PAnimation::PAnimationSet* m_animationSet = nullptr;
    std::uint32_t m_transportCount = 0;
    PArray<PCharacterAnimationTransportConfig> m_transports;
    float m_motionAnimBlendInterval = 1.0f;
    float m_animIdleBlendInterval = 1.0f;
    float m_animIdleSpeedThreshold = 0.5f;
    float m_animIdleTimeout = 1.0f;
};

class PCharacterAnimationComponent;

// What the script function of a finished one-shot receives.
class POneShotAnimationCallbackData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterAnimationComponent* m_characterAnimationComponent = nullptr;
    PString m_animationName;
};

enum PCharacterAnimationPlayState : std::uint32_t { Locomotion = 0, IdleClip = 1, OneShot = 2 };

// The controllers that play one clip.
struct PCharacterAnimationClipSource {
    PAnimation::PTimeScaleOffsetController m_scaleOffset;
    PAnimation::PTimeIntervalController m_interval;
    PAnimation::PAnimationController m_animation;
};

// Animates a character from its measured speed: up to three looping gait
// clips blended by speed, and one clip source for idle clips and one-shots.
class PCharacterAnimationComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    using PClipFinished = void (*)(PCharacterAnimationComponent* component, void* value);

    PCharacterAnimationComponent() : PScriptedComponent(getStaticClassDescriptor()) {}
    PCharacterAnimationComponent(const PCharacterAnimationComponent&) = delete;
    PCharacterAnimationComponent& operator=(const PCharacterAnimationComponent&) = delete;
    ~PCharacterAnimationComponent() override;

    // Starts the script, counts the first transport's gaits and idle clips,
    // rebuilds the wiring and binds the network to the entity's instances.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;
    PResult setConfig(const PCharacterAnimationConfig& config);
    void selectTransport(std::uint32_t transport);
    PAnimation::PAnimationController* setupGaitSource(PCharacterAnimationClipSource& source,
                                                      PAnimation::PAnimationClip* clip,
                                                      PAnimation::PTimeController* clock, float cycle);
    // The clip's playing time in seconds at that speed.
    float startClip(PAnimation::PAnimationClip* clip, float speed);
    void estimateSpeed(const Math::Matrix4& motion, float deltaTime);
    static void onOneShotFinished(PCharacterAnimationComponent* component, void* value);
    static void onIdleClipFinished(PCharacterAnimationComponent* component, void* value);

    // Script methods.
    PResult update(float deltaTime);
    PResult updateSpeed(float deltaTime);
    void setIsOnGround(bool onGround) { m_isOnGround = onGround; }
    bool getPlayingIdleAnim() const { return m_playState == Locomotion; }
    bool getPlayingOneShotInteruptableAnim() const { return m_playState == IdleClip; }
    bool getPlayingOneShotAnim() const { return m_playState == OneShot; }
    float getCurrentSpeed() const { return m_smoothedSpeed; }
    void playOneShotAnim(const char* clipName, float speed, float blendIn, float blendOut, const char* function);
    void playOneShotAnimWithoutCallBack(const char* clipName, float speed, float blendIn, float blendOut);

    PAnimation::PAnimationClip* m_gaitClips[3] = {};
    PAnimation::PAnimationClip* m_idleClips[2] = {};
    float m_gaitCycleDuration = 0.0f;
    float m_previousPosition[3] = {};
    float m_smoothedSpeed = 0.0f;
    bool m_isOnGround = true;
    bool m_hasPreviousSample = false;
    float m_previousDeltaTime = 0.0f;
    float m_idleTimer = 0.0f;
    float m_clipBlendInInterval = 0.0f;
    float m_clipBlendOutInterval = 0.0f;
    float m_clipTimeRemaining = 0.0f;
    float m_clipWeight = 0.0f;
    PAnimation::PAnimationClip* m_clipAnimation = nullptr;
    PString m_callbackFunction;
    PCharacterAnimationPlayState m_playState = Locomotion;
    PClipFinished m_clipFinishedCallback = nullptr;
    void* m_clipFinishedData = nullptr;
    std::uint32_t m_currentTransport = 0;
    std::uint32_t m_clipSourceIndex = 0;
    PCharacterAnimationClipSource m_gaitSources[3];
    PCharacterAnimationClipSource m_clipSource;
    PAnimation::PTimeController m_baseClock;
    PAnimation::PTimeScaleOffsetController m_speedClock;
    PAnimation::PAnimationWeightedBlenderController m_motionBlender;
    PAnimation::PAnimationTargetBlenderController m_rootBlender;
    PAnimation::PAnimationNetworkInstance m_networkInstance;
    PCharacterAnimationConfig m_config;
    PScene::PNode* m_motionNode = nullptr;
    // The record a finished one-shot's script function receives, with its
    // own copy of the clip's name; it lives as long as the component, so a
    // queued call never outlives it.
    POneShotAnimationCallbackData m_callbackData;
};

}  // namespace PCharacter

}  // namespace Zizuz
