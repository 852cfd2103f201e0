// Animatable components: animation clips played in numbered slots from one
// animation set, blended by weight. What the spawner needs of animation:
// slots, their speeds and weights, looping play and the rebinding of the
// animation network; the clips' playback itself is the animation system's.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/scene/component.h"

namespace Zizuz {
namespace PAnimation {

// One slot: the bound clip, its playback speed and its weight.
class PAnimationSlot : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationClip* m_clip = nullptr;
    float m_speed = 1.0f;
    float m_weight = 0.0f;
    // Played from its beginning and looping since the last play.
    bool m_isLooping = false;
    float m_time = 0.0f;
};

// Blends the slots by weight; it keeps a weight per input of its own.
class PAnimationWeightedBlenderController : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // count inputs, the kept weights in order and new ones 0; 13 when the
    // weights cannot be had, nothing changed then.
    PResult setInputCount(std::uint32_t count);

    PAnimationSet* m_animationSet = nullptr;
    PArray<float> m_weights;
};

// The binding of the slots to the objects an entity animates.
class PAnimationNetworkInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    void tearDown() {
        m_linkedSlotCount = 0;
        m_boundObjectCount = 0;
    }

    std::uint32_t m_linkedSlotCount = 0;
    // The objects of the instances component it was last rebuilt against.
    std::uint32_t m_boundObjectCount = 0;
};

class PAnimatableComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatableComponent() : PComponent(getStaticClassDescriptor()) {}
    explicit PAnimatableComponent(const PClassDescriptor* componentType) : PComponent(componentType) {}

    // Exactly count slots, kept ones in order and new ones empty, after the
    // blender's inputs; the blender's failure is returned.
    PResult setMaximumClipCount(std::uint32_t count);
    std::uint32_t getMaximumClipCount() const { return m_animationClips.count(); }
    // 7 for a set without clips. Otherwise binds the set (null unbinds it):
    // slots keep only clips of the set, a slot without a clip weighs 0 in the
    // blender, and the network is rebound.
    PResult setAnimationSet(PAnimationSet* animationSet);
    PAnimationSet* getAnimationSet() const { return m_animationSet; }
    // 3 for a slot past the end.
    PResult setSpeedForSlot(std::uint32_t slot, float speed);
    float getSpeedForSlot(std::uint32_t slot) const;
    // 3 for a slot past the end; mirrored into the blender when it has the slot.
    PResult setWeightForSlot(std::uint32_t slot, float weight);
    float getWeightForSlot(std::uint32_t slot) const;
    PAnimationClip* getAnimationClipForSlot(std::uint32_t slot) const;
    // 3 for a slot past the end, 1 for no clip, 17 without a set, 19 for a
    // clip outside the set; otherwise the clip loops from its beginning.
    PResult playLoopingInSlot(std::uint32_t slot, PAnimationClip* clip);
    // 7 without a set. Links every slot to the network and rebuilds it
    // against the entity's first instances component when there is one.
    PResult updateNetworkInstance();

    PAnimationSet* m_animationSet = nullptr;
    PArray<PAnimationSlot> m_animationClips;
    PAnimationWeightedBlenderController m_animationWeightedBlenderController;
    // Blends towards targets; built by the animation system, not here.
    PBase* m_animationTargetBlenderController = nullptr;
    PAnimationNetworkInstance m_animationNetworkInstance;
};

}  // namespace PAnimation
}  // namespace Zizuz
