// A playing instance of a loaded effect, as far as the manager's pools and
// finders reach into it: its effect, its state bits, its live node instances
// and its child works.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class EffectNodeWork;
class KX3EffectData;

class EffectPlayWork : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kStateFrozen = 0x01;
    static constexpr std::uint32_t kStateEnding = 0x02;
    static constexpr std::uint32_t kStateHidden = 0x04;
    static constexpr std::uint32_t kStatePlaying = 0x18;
    static constexpr std::uint32_t kStateFinished = 0x20;
    static constexpr std::uint32_t kChildCount = 16;

    EffectPlayWork() = default;
    EffectPlayWork(const EffectPlayWork&) = delete;
    EffectPlayWork& operator=(const EffectPlayWork&) = delete;

    // Back to free: state 0, no effect, no nodes, no children.
    void reset();
    // It has an effect and plays, or one of its children does.
    bool isBusy() const;
    // The first node instance whose node sits at that index of the effect's
    // node table.
    EffectNodeWork* findNodeByIndex(std::int32_t index) const;

    KX3EffectData* effect = nullptr;
    std::uint32_t state = 0;
    EffectNodeWork* nodes = nullptr;
    EffectPlayWork* children[kChildCount] = {};
};
