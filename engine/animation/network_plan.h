// The flat evaluation plan of a built network instance: shared by the build
// that writes it and the job that runs it.
#pragma once

#include <cstdint>

#include "engine/animation/network_instance.h"

namespace Zizuz {
namespace PAnimation {

struct PAnimationPlanStep {
    std::uint32_t m_inputCount;
    std::uint32_t m_inputs[kMaxDataSourceInputs];
    std::uint32_t m_destination;
    // This evaluation's block; null when the node is skipped.
    void* m_preprocess;
    PAnimationEvaluateFunction m_evaluate;
    void* m_persistent;
};

// One allocation: the header, then the steps in evaluation order.
struct alignas(16) PAnimationNetworkInstance::Plan {
    void* m_persistent;
    std::uint32_t m_persistentSize;
    std::uint32_t m_slotArrayBytes;
    std::uint32_t m_slotsPerArray;
    std::uint32_t m_slotArrayCount;
    const PAnimationSlotListIndex* m_slotList;
    std::uint32_t m_stepCount;
    std::uint32_t m_maxInputs;
    // The instance's slot-array records (m_slotArrays), null while they are
    // fewer than the plan's count: the job reaches them through the plan,
    // and reads no line of the instance that the starting thread writes.
    PAnimationSlotArray* m_slotArrays;

    PAnimationPlanStep* steps() { return reinterpret_cast<PAnimationPlanStep*>(this + 1); }
};

}  // namespace PAnimation
}  // namespace Zizuz
