// Building a network instance: collecting the nodes under the target
// blender, giving each node's output a reusable slot array, laying out the
// persistent and preprocess buffers, binding the targets and writing the plan.
#include <cstring>

#include "engine/animation/animation_set.h"
#include "engine/animation/array_storage.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/fixup_descriptor.h"
#include "engine/animation/network_plan.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Deeper networks are taken for damaged data that runs in a circle.
constexpr std::uint32_t kMaxNetworkDepth = 64;

// Rounds up to a multiple of 16 and leaves multiples alone: 0 stays 0, 1 and 16 give 16, 17 gives
// 32. A node without state therefore takes no room in the buffers.
std::uint32_t roundUp16(std::uint32_t value) { return (value + 15) & ~15u; }

// Counts how often nodes are entered, not how many differ: a node reached along two paths counts
// twice. The total is thus an upper bound for the list that PAnimationHierarchyPopulateArrays
// fills. Data sources and time controllers share one depth.
class PAnimationHierarchyCountNodes : public PAnimationHierarchyVisitContext {
public:
    bool enterDataSource(PAnimationDataSource*, void*) override {
        ++m_dataSources;
        return enter();
    }
    bool enterTimeController(PTimeController*, void*) override {
        ++m_timeControllers;
        return enter();
    }
    void leaveDataSource(PAnimationDataSource*) override { --m_depth; }
    void leaveTimeController(PTimeController*) override { --m_depth; }

    std::uint32_t m_dataSources = 0;
    std::uint32_t m_timeControllers = 0;
    std::uint32_t m_depth = 0;
    // Stays set once a path was too deep, so a single such path rejects the whole network.
    bool m_tooDeep = false;

private:
    // Returning false refuses the node. Depth 64 is still entered, depth 65 is refused, which also
    // ends the walk of a network that runs in a circle.
    bool enter() {
        if (++m_depth > kMaxNetworkDepth) {
            m_tooDeep = true;
            return false;
        }
        return true;
    }
};

// Each data source once; one met again moves behind the others, so a shared
// node ends up after all its consumers.
class PAnimationHierarchyPopulateArrays : public PAnimationHierarchyVisitContext {
public:
    PAnimationHierarchyPopulateArrays(PAnimationDataSourceListEntry* entries, std::uint32_t capacity)
        : m_entries(entries), m_capacity(capacity) {}

    // Example for a node shared by two others: entering A, B, D, C, D first lists A, B, D, C, and
    // the second meeting with D gives A, B, C, D. The answer is true for a known node too, so that
    // its own inputs are met again and move behind it in turn. There is no depth limit here, so
    // the network must have passed PAnimationHierarchyCountNodes first.
    bool enterDataSource(PAnimationDataSource* node, void*) override {
        for (std::uint32_t i = 0; i < m_count; ++i) {
            if (m_entries[i].m_dataSource == node) {
                for (std::uint32_t j = i; j + 1 < m_count; ++j) {
                    m_entries[j].m_dataSource = m_entries[j + 1].m_dataSource;
                }
                m_entries[m_count - 1].m_dataSource = node;
                return true;
            }
        }
        // The capacity is the number of entries counted beforehand, which covers the distinct
        // nodes; the test keeps a longer walk from writing past the array.
        if (m_count < m_capacity) {
            m_entries[m_count++].m_dataSource = node;
        }
        return true;
    }

    PAnimationDataSourceListEntry* m_entries;
    std::uint32_t m_capacity;
    std::uint32_t m_count = 0;
};

// Linear search by address. The result -1 tells buildNetwork that a child is not part of the list
// and gives no input.
std::int32_t entryIndexOf(const PArray<PAnimationDataSourceListEntry, 8>& entries, const PAnimationDataSource* node) {
    for (std::uint32_t i = 0; i < entries.count(); ++i) {
        if (entries[i].m_dataSource == node) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Slot arrays of the optimiser: in use, ever used.
struct PBufferTable {
    // 1 while a consumer of the output in this buffer has still to be scheduled; buildNetwork sets
    // it back to 0.
    PArray<std::uint8_t> m_inUse;
    // Stays 1 from the first use on, which lets allocate prefer old buffers to new ones and keeps
    // the number of slot arrays low.
    PArray<std::uint8_t> m_used;
    std::uint32_t m_count = 0;

    // Takes the larger of double the size and 16 more: 0, 16, 32, 64, 128. Both new arrays are
    // obtained before either old one is replaced, so a failure leaves the table as it was.
    PResult grow() {
        std::uint32_t n = m_count * 2 > m_count + 16 ? m_count * 2 : m_count + 16;
        PArray<std::uint8_t> inUse;
        PArray<std::uint8_t> used;
        if (inUse.resize(n) != ZE_RESULT_NO_ERROR || used.resize(n) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            inUse[i] = i < m_count ? m_inUse[i] : 0;
            used[i] = i < m_count ? m_used[i] : 0;
        }
        replaceStorage(m_inUse, inUse);
        replaceStorage(m_used, used);
        m_count = n;
        return ZE_RESULT_NO_ERROR;
    }

    // A free buffer used before (all outputs have size 1, so the first of
    // them fits best), else the first never used, else a bigger table.
    PResult allocate(std::uint32_t& chosen) {
        // After a successful grow the second search is sure to succeed, because the added buffers
        // have never been used.
        for (;;) {
            for (std::uint32_t i = 0; i < m_count; ++i) {
                if (m_inUse[i] == 0 && m_used[i] != 0) {
                    chosen = i;
                    m_inUse[i] = 1;
                    return ZE_RESULT_NO_ERROR;
                }
            }
            for (std::uint32_t i = 0; i < m_count; ++i) {
                if (m_used[i] == 0) {
                    chosen = i;
                    m_inUse[i] = 1;
                    m_used[i] = 1;
                    return ZE_RESULT_NO_ERROR;
                }
            }
            if (grow() != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
    }
};

}  // namespace

// The wait inside clear matters here: a job still running would evaluate into buffers that are
// about to go.
PAnimationNetworkInstance::~PAnimationNetworkInstance() {
    clear();
}

void PAnimationNetworkInstance::processEvent(const PAnimationEvent& event, float previousTime, float currentTime) {
    if (m_eventProcessor != nullptr) {
        m_eventProcessor->processEvent(event, previousTime, currentTime);
    }
}

// Waiting comes first, since the running job uses the plan and the buffers released below. The
// event processor is kept. With m_boundSet null, the next build binds its targets again even for
// the same set.
PResult PAnimationNetworkInstance::clear() {
    waitForJob();
    releaseRingBlock();
    m_animationDataSources.reset();
    m_instanceTargetNodes.reset();
    m_persistentBuffer.reset();
    m_slotArrays.reset();
    releasePlan();
    m_boundSet = nullptr;
    m_targetBlender = nullptr;
    m_slotArrayElementsRequired = 0;
    m_preprocessBufferSize = 0;
    return ZE_RESULT_NO_ERROR;
}

// The plan and its steps are one block, so one release frees both. Without a plan this does
// nothing, so build and clear can call it in any state.
void PAnimationNetworkInstance::releasePlan() {
    if (m_plan != nullptr) {
        PArrayBlock::release(m_plan);
        m_plan = nullptr;
    }
}

// The pointer leads into m_persistentBuffer and holds only until buildNetwork replaces that buffer
// or clear drops it.
PAnimationEventControllerState* PAnimationNetworkInstance::findEventState(const PAnimationEventController* controller) {
    for (const PAnimationDataSourceListEntry& entry : m_animationDataSources) {
        if (entry.m_dataSource != controller) {
            continue;
        }
        // Computed in 64 bits so that a large offset cannot wrap round and pass the test. The
        // buffer is counted in units of 16 bytes.
        std::uint64_t end = std::uint64_t{entry.m_persistentBufferOffset} + sizeof(PAnimationEventControllerState);
        if (m_persistentBuffer.m_els == nullptr || end > std::uint64_t{m_persistentBuffer.count()} * 16) {
            return nullptr;
        }
        return reinterpret_cast<PAnimationEventControllerState*>(
            reinterpret_cast<unsigned char*>(m_persistentBuffer.m_els) + entry.m_persistentBufferOffset);
    }
    return nullptr;
}

PResult PAnimationNetworkInstance::build(PAnimationTargetBlenderController* targetBlender,
                                         PAnimationChannelTargetBind* const* binds, std::uint32_t bindCount) {
    // The job reads the plan that is released next, so it must have ended.
    waitForJob();
    // Whatever fails below leaves the instance skipped until the next build.
    releasePlan();
    // Set before the early return, so a build without a target blender or set also ends without a
    // plan and reports no error.
    m_targetBlender = targetBlender;
    if (targetBlender == nullptr || targetBlender->m_animationSet == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PAnimationSet* set = targetBlender->m_animationSet;
    // Without a top data source the present list is planned as it stands, for instance one that
    // adoptLoaded has checked.
    if (targetBlender->m_animDataSource != nullptr) {
        PResult result = buildNetwork(targetBlender->m_animDataSource);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Compared by address. For the set already bound, the records stay and the binds passed in are
    // not looked at.
    if (set != m_boundSet) {
        PResult result = bindTargets(set, binds, bindCount);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Needs the slot arrays of the new network, so it follows buildNetwork. Three slot arrays for
    // a set of 40 slots need 120 elements.
    m_slotArrayElementsRequired = m_slotArrays.count() * set->getSlotCount();
    return buildPlan(set);
}

// Works on local arrays and replaces the members only at the end, when nothing can fail any more;
// an error leaves the earlier list, slot arrays and state in place, though build has already
// released the plan.
PResult PAnimationNetworkInstance::buildNetwork(PAnimationDataSource* top) {
    PAnimationHierarchyCountNodes counter;
    top->visit(counter, nullptr);
    // Must be tested before the second walk, which has no depth limit of its own.
    if (counter.m_tooDeep) {
        logPrintf(3, "An animation network is deeper than %u nodes or runs in a circle; it is not built\n",
                  kMaxNetworkDepth);
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    PArray<PAnimationDataSourceListEntry, 8> entries;
    if (entries.resize(counter.m_dataSources) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::memset(static_cast<void*>(entries.m_els), 0, sizeof(PAnimationDataSourceListEntry) * entries.count());
    PAnimationHierarchyPopulateArrays populate(entries.m_els, entries.count());
    top->visit(populate, nullptr);
    // May be smaller than the counted number, because a shared node is listed once. From here on
    // nodes are known by their index below n.
    const std::uint32_t n = populate.m_count;

    // The graph: each node's inputs as entry indexes, in child order.
    PArray<std::uint32_t> inputCount;
    // One row of 32 places per node: input 2 of node 3 is at 3 * 32 + 2 = 98.
    PArray<std::uint32_t> inputs;
    PArray<std::int32_t> position;
    PArray<std::int32_t> buffer;
    PArray<std::uint8_t> live;
    if (inputCount.resize(n) != ZE_RESULT_NO_ERROR || inputs.resize(n * kMaxDataSourceInputs) != ZE_RESULT_NO_ERROR ||
        position.resize(n) != ZE_RESULT_NO_ERROR || buffer.resize(n) != ZE_RESULT_NO_ERROR ||
        live.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t e = 0; e < n; ++e) {
        PAnimationDataSource* node = entries[e].m_dataSource;
        std::uint32_t count = 0;
        for (std::uint32_t c = 0; c < node->getChildCount(); ++c) {
            std::int32_t producer = entryIndexOf(entries, node->getChild(c));
            // A child outside the list is left out and the inputs after it close up, so an input's
            // number can be lower than its child number.
            if (producer < 0) {
                continue;
            }
            // Tested before the write, so that a 33rd input cannot spill into the row of the next
            // node; 32 inputs are accepted.
            if (count == kMaxDataSourceInputs) {
                logPrintf(3, "An animation network node has more than %u inputs; the network is not built\n",
                          kMaxDataSourceInputs);
                return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
            }
            inputs[e * kMaxDataSourceInputs + count++] = static_cast<std::uint32_t>(producer);
        }
        inputCount[e] = count;
        // -1 means not yet scheduled; afterwards it is the node's place in the evaluation order.
        position[e] = -1;
        buffer[e] = -1;
        live[e] = 0;
    }

    // Schedule: the first ready node in entry order, its output in a free
    // buffer; outputs whose consumers have all run are freed.
    PBufferTable table;
    PArray<std::uint32_t> order;
    if (order.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t scheduled = 0;
    std::int32_t largest = -1;
    while (scheduled < n) {
        std::uint32_t ready = n;
        // The value n stands for "none found", and the loop ends at the first node that is ready.
        // A node without inputs is ready at once.
        for (std::uint32_t e = 0; e < n && ready == n; ++e) {
            if (position[e] >= 0) {
                continue;
            }
            bool allProduced = true;
            for (std::uint32_t j = 0; j < inputCount[e]; ++j) {
                allProduced &= position[inputs[e * kMaxDataSourceInputs + j]] >= 0;
            }
            ready = allProduced ? e : n;
        }
        // Nodes remain but none is ready, so they wait for one another; the test after the loop
        // reports it.
        if (ready == n) {
            break;
        }
        position[ready] = static_cast<std::int32_t>(scheduled);
        order[scheduled++] = ready;
        std::uint32_t chosen = 0;
        // The output gets its buffer while the node's inputs are still marked in use, so a node
        // does not write into a slot array it reads. In a chain where C feeds B and B feeds A, C
        // takes buffer 0, B takes 1, then C's buffer is freed and A takes 0: two buffers for three
        // nodes.
        if (table.allocate(chosen) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        buffer[ready] = static_cast<std::int32_t>(chosen);
        largest = static_cast<std::int32_t>(chosen) > largest ? static_cast<std::int32_t>(chosen) : largest;
        live[ready] = 1;
        // Runs after the new node has its position, so that node already counts as having read its
        // inputs. A producer with several consumers stays live until the last of them is
        // scheduled.
        for (std::uint32_t producer = 0; producer < n; ++producer) {
            if (live[producer] == 0) {
                continue;
            }
            bool consumed = true;
            for (std::uint32_t e = 0; e < n && consumed; ++e) {
                for (std::uint32_t j = 0; j < inputCount[e]; ++j) {
                    if (inputs[e * kMaxDataSourceInputs + j] == producer && position[e] < 0) {
                        consumed = false;
                    }
                }
            }
            if (consumed) {
                live[producer] = 0;
                table.m_inUse[static_cast<std::uint32_t>(buffer[producer])] = 0;
            }
        }
    }
    if (scheduled < n) {
        logPrintf(3, "An animation network runs in a circle; it is not built\n");
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    PArray<PAnimationSlotArray, 8> slotArrays;
    // Buffers are handed out from the lowest index up, so the largest index plus one is the number
    // needed, not the size the table grew to.
    if (slotArrays.resize(static_cast<std::uint32_t>(largest + 1)) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The root (scheduled last) writes slot array 0.
    std::int32_t rootBuffer = buffer[order[n - 1]];
    // Swaps buffer 0 with the root's buffer and leaves the others alone, so no two buffers merge.
    // If A and B feed root R, they take buffers 0, 1 and 2 in the order A, B, R; after the swap R
    // writes 0, A writes 2 and B still writes 1. Destinations and inputs must both go through it,
    // or a node would read the wrong slot array.
    auto renumber = [rootBuffer](std::int32_t b) {
        return static_cast<std::uint32_t>(b == rootBuffer ? 0 : (b == 0 ? rootBuffer : b));
    };
    PArray<PAnimationDataSourceListEntry, 8> rewritten;
    if (rewritten.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::memset(static_cast<void*>(rewritten.m_els), 0, sizeof(PAnimationDataSourceListEntry) * n);
    // Stores the order reversed: the root becomes entry 0 and the node evaluated first the last
    // entry. buildPlan turns it round again.
    for (std::uint32_t p = 0; p < n; ++p) {
        std::uint32_t node = order[p];
        PAnimationDataSourceListEntry& entry = rewritten[n - 1 - p];
        entry.m_dataSource = entries[node].m_dataSource;
        entry.m_destSlotArray = renumber(buffer[node]);
        entry.m_inputCount = inputCount[node];
        for (std::uint32_t j = 0; j < inputCount[node]; ++j) {
            entry.m_inputIndex[j] = renumber(buffer[inputs[node * kMaxDataSourceInputs + j]]);
        }
    }
    // Buffers, from the last entry to the first.
    std::uint32_t persistent = 0;
    std::uint32_t preprocess = 0;
    // Going backwards lays the state out in evaluation order. Persistent sizes of 20 and 8 bytes
    // give offsets 0 and 32 and a total of 48.
    for (std::uint32_t k = n; k > 0; --k) {
        PAnimationDataSourceListEntry& entry = rewritten[k - 1];
        entry.m_persistentBufferOffset = persistent;
        entry.m_preprocessBufferOffset = preprocess;
        persistent += roundUp16(entry.m_dataSource->getPersistentBufferSize());
        preprocess += roundUp16(entry.m_dataSource->getPreprocessBufferSize());
    }
    PArray<PQWord> persistentBuffer;
    // The division leaves no remainder, since the total is a sum of sizes rounded up to 16.
    if (persistentBuffer.resize(persistent / 16) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Nodes of a newly built network start from zeroed state; nothing is carried over from the
    // earlier buffer. An empty buffer has nothing to clear.
    if (persistent != 0) {
        std::memset(static_cast<void*>(persistentBuffer.m_els), 0, persistent);
    }
    auto take = [](auto& to, auto& from) {
        replaceStorage(to, from);
    };
    take(m_animationDataSources, rewritten);
    take(m_slotArrays, slotArrays);
    take(m_persistentBuffer, persistentBuffer);
    m_preprocessBufferSize = preprocess;
    return ZE_RESULT_NO_ERROR;
}

// Makes one record per target of the set, at the same index as the target, and lets the binds fill
// them in the order given.
PResult PAnimationNetworkInstance::bindTargets(PAnimationSet* set, PAnimationChannelTargetBind* const* binds,
                                               std::uint32_t bindCount) {
    PArray<PAnimationNetworkInstanceTarget, 8> records;
    std::uint32_t targets = set->m_targets.count();
    if (records.resize(targets) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // A record starts as kRecordUnbound and stays so when no bind fills it.
    for (std::uint32_t i = 0; i < targets; ++i) {
        records[i] = PAnimationNetworkInstanceTarget();
    }
    replaceStorage(m_instanceTargetNodes, records);
    m_boundSet = set;
    // A null array of binds is accepted whatever bindCount says, and null entries are passed over.
    for (std::uint32_t b = 0; b < bindCount && binds != nullptr; ++b) {
        if (binds[b] == nullptr) {
            continue;
        }
        PResult result = binds[b]->bind(m_instanceTargetNodes.m_els, set->m_targets.m_els, targets);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The plan holds plain pointers into m_persistentBuffer and m_slotArrays, so it must be made after
// both are settled and given up before either is replaced; build keeps that order.
PResult PAnimationNetworkInstance::buildPlan(PAnimationSet* set) {
    const std::uint32_t steps = m_animationDataSources.count();
    // The header and its steps share one block, the steps counted from the list.
    std::uint64_t bytes = sizeof(Plan) + std::uint64_t{steps} * sizeof(PAnimationPlanStep);
    auto* plan = static_cast<Plan*>(PArrayBlock::allocate(bytes, alignof(Plan)));
    if (plan == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Also starts m_maxInputs at 0 for the maximum taken in the loop.
    std::memset(static_cast<void*>(plan), 0, bytes);
    plan->m_persistent = m_persistentBuffer.m_els;
    plan->m_persistentSize = m_persistentBuffer.count() * 16;
    plan->m_slotsPerArray = set->getSlotCount();
    plan->m_slotArrayBytes = plan->m_slotsPerArray * static_cast<std::uint32_t>(sizeof(PAnimationSlotElement));
    plan->m_slotArrayCount = m_slotArrays.count();
    plan->m_slotArrays = m_slotArrays.m_els;
    plan->m_stepCount = steps;
    for (std::uint32_t k = 0; k < steps; ++k) {
        // Reads the list from its end, so step 0 is the node evaluated first and the last step is
        // the root, which writes slot array 0.
        const PAnimationDataSourceListEntry& entry = m_animationDataSources[steps - 1 - k];
        PAnimationPlanStep& step = plan->steps()[k];
        step.m_inputCount = entry.m_inputCount;
        std::memcpy(step.m_inputs, entry.m_inputIndex, sizeof(step.m_inputs));
        step.m_destination = entry.m_destSlotArray;
        step.m_evaluate = entry.m_dataSource->getEvaluateFunction();
        step.m_persistent = static_cast<unsigned char*>(plan->m_persistent) + entry.m_persistentBufferOffset;
        // The widest step decides the size of the input table in getMinimumScratchSize.
        plan->m_maxInputs = entry.m_inputCount > plan->m_maxInputs ? entry.m_inputCount : plan->m_maxInputs;
    }
    // Set only when the plan is complete, so hasPlan does not report a half-filled one.
    m_plan = plan;
    return ZE_RESULT_NO_ERROR;
}

// With 3 slot arrays, 40 slots and at most 2 inputs a step this is 8 * 2 + 8 = 24 bytes plus 40 +
// 2 = 42 slot elements. Without a plan the limit of 32 inputs is assumed, which gives 264 bytes
// before the elements.
std::uint32_t PAnimationNetworkInstance::getMinimumScratchSize() const {
    std::uint32_t slots = m_boundSet != nullptr ? m_boundSet->getSlotCount() : 0;
    std::uint32_t arrays = m_slotArrays.count();
    std::uint32_t maxInputs = m_plan != nullptr ? m_plan->m_maxInputs : kMaxDataSourceInputs;
    // The test keeps the unsigned subtraction from wrapping when there are no slot arrays.
    std::uint32_t others = arrays > 1 ? arrays - 1 : 0;
    return 8 * maxInputs + 8 + static_cast<std::uint32_t>(sizeof(PAnimationSlotElement)) * (slots + others);
}

PResult PAnimationNetworkInstance::adoptLoaded() {
    // Not evaluated until it is rebuilt, so it is bound afresh then.
    m_boundSet = nullptr;
    // These pointers are overwritten, not released, because what they hold came with the loaded
    // image. An instance that has built a plan or started a job must go through clear instead.
    m_plan = nullptr;
    m_runningJob = nullptr;
    m_eventProcessor = nullptr;
    m_ringBlock = nullptr;
    // A build without a top data source plans this list as it stands.
    std::uint32_t arrays = m_slotArrays.count();
    // In bytes. An offset equal to the size passes, as an entry without state can sit at the very
    // end of the buffer.
    std::uint64_t persistent = std::uint64_t{m_persistentBuffer.count()} * 16;
    for (const PAnimationDataSourceListEntry& entry : m_animationDataSources) {
        bool fits = entry.m_dataSource != nullptr && entry.m_inputCount <= kMaxDataSourceInputs &&
                    entry.m_destSlotArray < arrays && entry.m_persistentBufferOffset <= persistent;
        // Entered only while the earlier tests hold, so an input count above 32 cannot lead the
        // loop past m_inputIndex.
        for (std::uint32_t j = 0; fits && j < entry.m_inputCount; ++j) {
            fits = entry.m_inputIndex[j] < arrays;
        }
        if (!fits) {
            logPrintf(3, "A loaded animation network names slot arrays or state it does not have\n");
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Keeps the first error: once an instance has failed, the ones after it are passed over and not
// adopted.
PResult PAnimationNetworkInstance::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PAnimationNetworkInstance>(list, [&result](PAnimationNetworkInstance& instance) {
        if (result == ZE_RESULT_NO_ERROR) {
            result = instance.adoptLoaded();
        }
    });
    return result;
}

// Registers the whole entry, since a loaded list can be planned without another walk of the
// network.
ZIZUZ_DEFINE_CLASS(PAnimationDataSourceListEntry, PClassDescriptorConcrete, PBase, "PAnimationDataSourceListEntry")
void PAnimationDataSourceListEntry::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_dataSource, 0);
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_inputCount, 0);
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_inputIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_destSlotArray, 0);
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_persistentBufferOffset, 0);
    ZIZUZ_DATA_MEMBER(PAnimationDataSourceListEntry, m_preprocessBufferOffset, 0);
}

// No member is registered: the records hold addresses, which bindTargets fills in again after a
// load because adoptLoaded clears the bound set.
ZIZUZ_DEFINE_CLASS(PAnimationNetworkInstanceTarget, PClassDescriptorConcrete, PBase, "PAnimationNetworkInstanceTarget")
void PAnimationNetworkInstanceTarget::describeClass(PClassDescriptor*) {}

// Its one pointer is not registered, so reflection knows the class but none of its contents.
ZIZUZ_DEFINE_CLASS(PAnimationSlotArray, PClassDescriptorConcrete, PBase, "PAnimationSlotArray")
void PAnimationSlotArray::describeClass(PClassDescriptor*) {}

// The bound set, the plan, the running job, the event processor and the ring block are not
// registered; adoptLoaded sets these to null after a load. A new member that points to run-time
// data needs the same treatment there.
ZIZUZ_DEFINE_CLASS(PAnimationNetworkInstance, PAnimation::PClassDescriptorFixedUp, PBase, "PAnimationNetworkInstance")
void PAnimationNetworkInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_animationDataSources, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_instanceTargetNodes, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_targetBlender, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_slotArrayElementsRequired, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_persistentBuffer, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_preprocessBufferSize, 0);
    ZIZUZ_DATA_MEMBER(PAnimationNetworkInstance, m_slotArrays, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
