// Start-up and small builders shared by the animation tests: the animation
// module started once, and clips, channels and sets made in a cluster.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/animation/time_controller.h"
#include "engine/core/cluster.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// The scene start-up and the shared pool of four workers, then the animation
// module, the preprocess ring's memory and a slot element capacity.
void ensureAnimationTestsStarted();
constexpr std::uint32_t kTestSlotElementCapacity = 1 << 16;

// Puts the process-wide animation clock back as it was when the scope began,
// so that a test that advances it leaves later tests (and repeats) alone.
class GlobalClockScope {
public:
    GlobalClockScope() : m_saved(Zizuz::PAnimation::PTimeController::saveGlobalTime()) {}
    ~GlobalClockScope() { Zizuz::PAnimation::PTimeController::restoreGlobalTime(m_saved); }
    GlobalClockScope(const GlobalClockScope&) = delete;
    GlobalClockScope& operator=(const GlobalClockScope&) = delete;

private:
    double m_saved;
};

// Makes clips, channels and their times in one cluster.
class AnimationBuilder {
public:
    explicit AnimationBuilder(Zizuz::PCluster& cluster) : m_cluster(cluster) {}

    Zizuz::PAnimation::PAnimationChannelTimes* times(std::initializer_list<float> keys);
    // A keyed channel on a scene-node target of that name; the values are
    // keys x width floats.
    Zizuz::PAnimation::PAnimationChannel* channel(const char* target, std::uint32_t keyType,
                                                   Zizuz::PAnimation::PAnimationChannelTimes* times,
                                                   std::initializer_list<float> values,
                                                   std::int32_t interp = Zizuz::PAnimation::kInterpLinear);
    Zizuz::PAnimation::PAnimationClip* clip(const char* name,
                                             std::initializer_list<Zizuz::PAnimation::PAnimationChannel*> channels);
    // Appends a constant channel to the clip.
    void constant(Zizuz::PAnimation::PAnimationClip& clip, const char* target, std::uint32_t keyType,
                  std::initializer_list<float> value, std::int32_t interp = Zizuz::PAnimation::kInterpLinear);
    Zizuz::PAnimation::PAnimationSet* set(std::initializer_list<Zizuz::PAnimation::PAnimationClip*> clips);

    Zizuz::PCluster& m_cluster;
};

// Sets a target's kind, name and class (a scene node's unless given).
void nameTarget(Zizuz::PAnimation::PAnimationChannelTarget& target, const char* name,
                std::int32_t type = Zizuz::PAnimation::kTargetSceneNode, Zizuz::PClassDescriptor* objectType = nullptr);

}  // namespace ZizuzTest
