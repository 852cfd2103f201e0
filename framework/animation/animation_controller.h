// FAnimationController: the animation slots of one model. One clip sampler
// per layer, each timed by its own FTimeController, all feeding one weighted
// blender under a target blender, evaluated by one network instance that the
// model's mesh-instance poses and scene nodes are bound to. A slot plays one
// clip at a time; a new play moves the slot to its next layer and
// cross-fades from the old layer to it.
#pragma once

#include <cstdint>

#include "engine/animation/animation_data_source.h"
#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class FTimeController;

namespace Zizuz {
class PCluster;
namespace PAnimation {
class PAnimationClip;
class PAnimationController;
class PAnimationNetworkInstance;
class PAnimationSet;
class PAnimationTargetBlenderController;
class PAnimationWeightedBlenderController;
}  // namespace PAnimation
namespace PRendering {
class PMeshInstance;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

class FAnimationController : public Zizuz::PMemoryBase {
public:
    using EndCallback = void (*)(FAnimationController* controller, void* argument);

    struct ClipHistoryEntry {
        Zizuz::PAnimation::PAnimationClip* m_clip = nullptr;
        float m_time = 0.0f;
    };

    struct Slot {
        Zizuz::PArray<FTimeController*> m_timeControllers;
        Zizuz::PArray<Zizuz::PAnimation::PAnimationController*> m_animationControllers;
        Zizuz::PArray<float> m_weights;
        Zizuz::PArray<float> m_startWeights;
        Zizuz::PArray<std::uint8_t> m_played;
        std::uint32_t m_currentLayer = 0;
        float m_blendDuration = 0.0f;
        float m_blendElapsed = 0.0f;
        std::int32_t m_easing = 0;
        float m_baseBlendWeight = 1.0f;
        float m_speed = 1.0f;
        bool m_playing = false;
    };

    static constexpr std::uint32_t kClipHistorySize = 16;
    static constexpr std::uint32_t kNoClip = 0xFFFFFFFFu;

    FAnimationController() = default;
    FAnimationController(const FAnimationController&) = delete;
    FAnimationController& operator=(const FAnimationController&) = delete;
    // The engine objects must have gone with release first.
    virtual ~FAnimationController();

    // 0; 9 when the set has no clips (nothing changed) or an engine object
    // cannot be made (what was made is released again).
    int init(Zizuz::PCluster* cluster, Zizuz::PScene::PNode* rootNode,
             const Zizuz::PArray<Zizuz::PRendering::PMeshInstance*>& modelInstances,
             Zizuz::PAnimation::PAnimationSet* animationSet, std::uint32_t layersPerSlot, std::uint32_t slotCount);
    // Deletes the engine objects and the slots; stops at the first deletion
    // that fails and returns its result.
    int release();

    // Does nothing for an index past the set's clips or a null clip.
    void play(std::uint32_t clipIndex, float blendTime, std::int32_t easing, float startTime, float endTime,
              float initialTime, bool playOnce, bool reverse, bool pingPong, bool resume, std::uint32_t slot);
    void playInternal(Zizuz::PAnimation::PAnimationClip* clip, float blendTime, std::int32_t easing, float startTime,
                      float endTime, float initialTime, bool playOnce, bool reverse, bool pingPong, bool resume,
                      std::uint32_t slot);
    void stop(float fadeTime, std::uint32_t slot);
    // Slot 0: a looping clip plays on to the end time (below 0: its end) and stops there.
    void finishLoop(float endTime);
    void pause();
    void resume();
    // Slot -1 means every slot.
    void setSlotSpeed(float speed, std::int32_t slot);
    void setSlotFrameRate(std::uint32_t frameRate, std::int32_t slot);
    void setSlotBaseBlendWeight(std::uint32_t slot, float weight);
    // Times, weights and blender inputs, then the network evaluated and
    // written into its targets before returning.
    void update(float dt);

    float getCurrentTime(std::uint32_t slot) const;
    float getStartTimeOfCurrentClip(std::uint32_t slot) const;
    float getEndTimeOfCurrentClip(std::uint32_t slot) const;
    float getDurationOfCurrentClip(std::uint32_t slot) const;
    bool getIsReverse(std::uint32_t slot) const;
    bool getIsOneShot(std::uint32_t slot) const;
    float getOneShotExpirationTime(std::uint32_t slot) const;
    bool isAnimationFinished(std::uint32_t slot) const;
    // Null when the slot is not playing.
    const char* getCurrentClipName(std::uint32_t slot) const;
    bool isBlendingIn(std::uint32_t slot) const;

    // kNoClip for a null or unknown name.
    std::uint32_t findClipIndex(const char* name) const;
    bool getClipTimeExtents(std::uint32_t clipIndex, float& start, float& end) const;
    bool getClipTimeExtents(const char* name, float& start, float& end) const;

    std::uint32_t getSlotCount() const { return m_slots.count(); }
    const Slot& getSlot(std::uint32_t slot) const { return m_slots[slot]; }
    FTimeController* getCurrentLayer(std::uint32_t slot) const;
    Zizuz::PAnimation::PAnimationNetworkInstance* getNetworkInstance() const { return m_networkInstance; }
    Zizuz::PAnimation::PAnimationSet* getAnimationSet() const { return m_animationSet; }
    Zizuz::PAnimation::PAnimationWeightedBlenderController* getWeightedBlender() const { return m_weightedBlender; }

    Zizuz::PArray<FTimeController*> m_timeControllers;
    Zizuz::PArray<Zizuz::PAnimation::PAnimationController*> m_animationControllers;
    Zizuz::PAnimation::PAnimationWeightedBlenderController* m_weightedBlender = nullptr;
    Zizuz::PAnimation::PAnimationTargetBlenderController* m_targetBlender = nullptr;
    Zizuz::PAnimation::PAnimationNetworkInstance* m_networkInstance = nullptr;
    Zizuz::PCluster* m_cluster = nullptr;
    Zizuz::PAnimation::PAnimationSet* m_animationSet = nullptr;
    bool m_paused = false;
    // Set and cleared by the owner: while set, update does nothing.
    bool m_suspended = false;
    Zizuz::PArray<Slot> m_slots;
    // Set by the owner right after starting a one-shot clip in slot 0.
    EndCallback m_endCallback = nullptr;
    void* m_endCallbackArg = nullptr;
    ClipHistoryEntry m_clipHistory[kClipHistorySize];
    std::uint32_t m_clipHistoryNext = 0;

private:
    // Logs the out-of-range slot for the operation; true when it is in range.
    bool checkSlot(const char* operation, std::uint32_t slot) const;
    void freeSlots();
};

// The process-wide slot element buffer the framework hands the engine: grown
// to at least the count (never shrunk); a failed allocation keeps the old one.
void ensureSlotElementBuffer(std::uint32_t required);
// Frees the buffer and withdraws it from the engine; 0.
int releaseSlotElementBuffer();
std::uint32_t getSlotElementBufferCount();
