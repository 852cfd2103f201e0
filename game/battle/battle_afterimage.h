// The field's afterimages and dummies: sets of clone field characters of a
// source character. Afterimages are frozen copies of the source's pose that
// appear at intervals, fade and drift towards it; dummies are copies that
// act as battle characters of their own. The manager belongs to the field
// map (its m_afterimageMgr, made with the battle's sub-objects for the
// field's whole life) and is stepped by the field's and the battle's frames.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class CharWork;
class FieldMap;

struct AfterimageSet : Zizuz::PMemoryBase {
    static constexpr std::uint32_t kClones = 5;
    // What the clones were made from (the source's model name).
    const char* sourceModel = nullptr;
    // 1 afterimages, 0 dummies.
    std::uint8_t afterimageMode = 0;
    std::int32_t count = 0;
    CharWork* source = nullptr;
    CharWork* clones[kClones] = {};
    float life[kClones] = {};
    // The clones' life, the snapshot interval (below 0: none), the time
    // since the last snapshot, the fade time, the clones' alpha and the
    // drift time.
    float cloneLife = -1.0f;
    float interval = -1.0f;
    float sinceSnapshot = -1.0f;
    float fadeTime = 0.0f;
    float alpha = 0.0f;
    float driftTime = 0.0f;
    std::uint8_t nextClone = 0;
    // The clip last bound to the clones ("" none).
    char clip[32] = {};
};

class AfterimageMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kMaxAfterimages = 3;
    static constexpr std::uint32_t kMaxDummies = 5;
    static constexpr std::uint16_t kFirstCloneId = 2950;
    static constexpr std::uint16_t kLastCloneId = 2964;

    explicit AfterimageMgr(FieldMap* field) : field(field) {}
    ~AfterimageMgr() { release(nullptr); }
    AfterimageMgr(const AfterimageMgr&) = delete;
    AfterimageMgr& operator=(const AfterimageMgr&) = delete;

    // A set of count clones of the source (0 or too many: the most); none
    // for the battle's own ids (2800-3299, 61440 and above) or a source with
    // a set; a set that runs out of clone ids is dropped whole.
    void createAfterimages(CharWork* source, std::int32_t count) { create(source, count, 1); }
    void createDummies(CharWork* source, std::int32_t count) { create(source, count, 0); }
    // The afterimages of the source's set switched on with their timing.
    void setAfterimageOn(CharWork* source, float interval, float life, float fadeTime, float alpha, float driftTime);
    // The set (every set for null) at rest: no snapshots, clones put away.
    void setAfterimageOff(const CharWork* source);
    // No more snapshots for the set (every set for null).
    void stopSnapshots(const CharWork* source);
    // The clip bound to every clone of the source's set.
    void bindClip(const CharWork* source, const char* clip, const char* argument);
    // The source's set (every set for null) released with its clones.
    void release(const CharWork* source);
    // The source of the first set whose source has the id (none for -1).
    CharWork* findBySourceId(std::int32_t id) const;
    AfterimageSet* findSet(const CharWork* source) const;
    void update(float dt);

    // Every set holds a clone of the fifteen ids: fifteen sets at most.
    static constexpr std::uint32_t kMaxSets = kLastCloneId - kFirstCloneId + 1;
    FieldMap* field = nullptr;
    AfterimageSet* sets[kMaxSets] = {};
    std::uint32_t setCount = 0;

private:
    void create(CharWork* source, std::int32_t count, std::uint8_t mode);
    bool build(AfterimageSet& set, CharWork* source, std::int32_t count, std::uint8_t mode);
    std::uint16_t freeCloneId() const;
    void releaseClone(CharWork* clone);
    void releaseSet(AfterimageSet& set);
    void takeSnapshot(AfterimageSet& set);
    void updateSet(AfterimageSet& set, float dt);
};

// The scripts' names of the two makers.
inline void set_afterimage_create(AfterimageMgr* manager, CharWork* source, std::int32_t count) {
    if (manager != nullptr) {
        manager->createAfterimages(source, count);
    }
}
inline void set_afterimage_on(AfterimageMgr* manager, CharWork* source, float interval, float life, float fadeTime,
                              float alpha, float driftTime) {
    if (manager != nullptr) {
        manager->setAfterimageOn(source, interval, life, fadeTime, alpha, driftTime);
    }
}
// The mini-games' calls: a set of copies, a clip for them, every set (or
// the owner's) at rest.
void afterimageCreate(AfterimageMgr* manager, const CharWork* character, std::int32_t count);
void afterimageAddAnimeClip(AfterimageMgr* manager, const CharWork* character, const char* clipSet,
                            const char* secondName);
void afterimageReset(AfterimageMgr* manager, const CharWork* owner);
