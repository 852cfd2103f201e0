// Running a network instance: the start on the world-update thread, the job
// on a worker, the writing of the results into the targets, the job pool,
// the slot element capacity and the batch.
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

#include "engine/animation/animation_set.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/key_data_type.h"
#include "engine/animation/network_plan.h"
#include "engine/core/caller.h"
#include "engine/core/class_member.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/rendering/preprocess_ring_buffer.h"

namespace Zizuz {
namespace PAnimation {
namespace {

constexpr std::uint32_t kJobsPerChunk = 128;

struct PSlotElementCapacity {
    PAnimationSlotElement* m_current = nullptr;
    std::uint32_t m_capacity = 0;
    PAnimationSlotElement* m_internal = nullptr;
    std::uint32_t m_internalCount = 0;
};

PSlotElementCapacity& capacity() {
    static PSlotElementCapacity value;
    return value;
}

PFixedBlockAllocator*& jobAllocator() {
    static PFixedBlockAllocator* allocator = nullptr;
    return allocator;
}

void kickDefaultPool(void*) { PThreadPool::getDefault()->kick(); }

std::uint32_t scratchSizeOf(PThreadPool* pool) {
    return pool->m_scratchSize != 0 ? pool->m_scratchSize : PThreadPool::getScratchSize();
}

void giveBack(PANIThreadPoolJob* job) {
    if (job == nullptr) {
        return;
    }
    job->~PANIThreadPoolJob();
    if (jobAllocator() != nullptr) {
        jobAllocator()->free(job);
    }
}

// Writes value's first bytes, at most 16, into a record that is no matrix.
void writeValue(const PAnimationNetworkInstanceTarget& record, const float* value) {
    switch (record.m_kind) {
    case kRecordWriteBytes:
        std::memcpy(record.m_address, value, record.m_byteLength < 16 ? record.m_byteLength : 16);
        break;
    case kRecordCallMethod:
    case kRecordCallFunction: {
        const PClassMethod* method = record.m_kind == kRecordCallMethod ? record.m_method : record.m_function;
        if (method != nullptr && method->m_caller != nullptr) {
            void* arguments[1] = {const_cast<float*>(value)};
            method->m_caller->callWithArguments(record.m_kind == kRecordCallMethod ? record.m_object : nullptr,
                                                arguments, nullptr);
        }
        break;
    }
    default:
        break;
    }
}

struct PTransformParts {
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    float m_translation[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t m_flags = 0;
};

// Four floats of m from first: a, b, c and the fourth as it stands, in one
// store. The pose and the node matrices are read four floats at a time
// right after the network ran (the pose palette, the node walk, the IK
// chains' saved pose); three scalar stores under such a load cannot be
// forwarded to it, and the load waits until they have retired.
void writeThree(float* m, int first, float a, float b, float c) {
    _mm_storeu_ps(m + first, _mm_set_ps(m[first + 3], c, b, a));
}

// The rows of the matrix a transform target receives; what was not written
// this time keeps its value.
void writeMatrix(float* m, const PTransformParts& parts) {
    const bool rotation = (parts.m_flags & 1) != 0;
    const bool scale = (parts.m_flags & 2) != 0;
    if (rotation) {
        float x = parts.m_rotation[0], y = parts.m_rotation[1], z = parts.m_rotation[2], w = parts.m_rotation[3];
        float rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                            {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                            {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
        for (int r = 0; r < 3; ++r) {
            float s = scale ? parts.m_scale[r] : 1.0f;
            writeThree(m, r * 4, rows[r][0] * s, rows[r][1] * s, rows[r][2] * s);
        }
    } else if (scale) {
        writeThree(m, 0, parts.m_scale[0], 0.0f, 0.0f);
        writeThree(m, 4, 0.0f, parts.m_scale[1], 0.0f);
        writeThree(m, 8, 0.0f, 0.0f, parts.m_scale[2]);
    }
    if ((parts.m_flags & 4) != 0) {
        writeThree(m, 12, parts.m_translation[0], parts.m_translation[1], parts.m_translation[2]);
    }
}

// A unit quaternion; a zero one stands for no rotation.
void normalised(const float* q, float* out) {
    float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        out[k] = q[k] / length;
    }
}

}  // namespace

PResult setSlotElementCapacity(std::uint32_t n) {
    PSlotElementCapacity& state = capacity();
    if (n <= state.m_capacity) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* buffer = static_cast<PAnimationSlotElement*>(
        PArrayBlock::allocate(std::uint64_t{n} * sizeof(PAnimationSlotElement), 16));
    if (buffer == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        buffer[i].clear();
    }
    if (state.m_internal != nullptr) {
        PArrayBlock::release(state.m_internal);
    }
    state.m_internal = buffer;
    state.m_internalCount = n;
    state.m_current = buffer;
    state.m_capacity = n;
    return ZE_RESULT_NO_ERROR;
}

void setSlotElementBuffer(PAnimationSlotElement* buffer, std::uint32_t n) {
    capacity().m_current = buffer;
    capacity().m_capacity = n;
}

std::uint32_t getSlotElementCapacity() { return capacity().m_capacity; }

void releaseSlotElementBuffer() {
    PSlotElementCapacity& state = capacity();
    if (state.m_current == state.m_internal) {
        state.m_current = nullptr;
        state.m_capacity = 0;
    }
    if (state.m_internal != nullptr) {
        PArrayBlock::release(state.m_internal);
    }
    state.m_internal = nullptr;
    state.m_internalCount = 0;
}

PResult createAnimationJobAllocator() {
    if (jobAllocator() != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* allocator = new PFixedBlockAllocator();
    if (allocator == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    allocator->initialize(sizeof(PANIThreadPoolJob), kJobsPerChunk, alignof(PANIThreadPoolJob), "ANIThreadPoolJobs");
    jobAllocator() = allocator;
    return ZE_RESULT_NO_ERROR;
}

void releaseAnimationJobAllocator() {
    delete jobAllocator();
    jobAllocator() = nullptr;
}

PANIThreadPoolJob::PANIThreadPoolJob(PAnimationNetworkInstance* instance, PPreprocessRingBufferBlock* ringBlock)
    : m_instance(instance), m_ringBlock(ringBlock), m_plan(instance->m_plan) {}

void PANIThreadPoolJob::execute(void* scratch, std::uint32_t scratchSize, std::uint32_t) {
    m_instance->evaluate(m_plan, scratch, scratchSize);
    if (m_ringBlock != nullptr) {
        m_ringBlock->release();
    }
}

void PAnimationNetworkInstance::releaseRingBlock() {
    if (m_ringBlock != nullptr) {
        m_ringBlock->release();
        m_ringBlock = nullptr;
    }
}

void PAnimationNetworkInstance::waitForJob() {
    if (m_runningJob == nullptr) {
        return;
    }
    PThreadPool::getDefault()->waitForJob(m_runningJob);
    forgetFinishedJob();
}

void PAnimationNetworkInstance::forgetFinishedJob() {
    if (m_runningJob == nullptr) {
        return;
    }
    giveBack(m_runningJob);
    m_runningJob = nullptr;
    m_ringBlock = nullptr;
}

PResult PAnimationNetworkInstance::prepareJob(PAnimationBeforeWait beforeWait, void* user) {
    if (m_targetBlender == nullptr || m_targetBlender->m_animationSet == nullptr || m_plan == nullptr ||
        m_targetBlender->m_animationSet != m_boundSet) {
        return ZE_RESULT_NO_ERROR;
    }
    waitForJob();
    releaseRingBlock();
    if (getSlotElementCapacity() < m_slotArrayElementsRequired) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PThreadPool* pool = PThreadPool::getDefault();
    if (getMinimumScratchSize() > scratchSizeOf(pool)) {
        logPrintf(3, "An animation network needs %u bytes of worker scratch and the pool gives %u; it is not evaluated\n",
                  getMinimumScratchSize(), scratchSizeOf(pool));
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PPreprocessRingBufferBlock* block = getPreprocessRingBuffer().allocate(
        m_preprocessBufferSize != 0 ? m_preprocessBufferSize : 16, beforeWait != nullptr ? beforeWait : &kickDefaultPool,
        user);
    if (block == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* preprocessSpace = static_cast<unsigned char*>(block->data());
    const std::uint32_t n = m_animationDataSources.count();
    const std::uint32_t arrays = m_slotArrays.count();
    std::uint8_t requiredFlags[256];
    std::uint8_t* required = arrays <= sizeof(requiredFlags) ? requiredFlags : nullptr;
    if (required != nullptr) {
        std::memset(required, 0, arrays);
        if (arrays != 0) {
            required[0] = 1;
        }
    }
    // Which nodes are needed, from the root down; without the flags every node is.
    std::uint8_t neededStorage[256];
    PArray<std::uint8_t> neededHeap;
    std::uint8_t* needed = neededStorage;
    if (n > sizeof(neededStorage)) {
        if (neededHeap.resize(n) != ZE_RESULT_NO_ERROR) {
            block->release();
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        needed = neededHeap.m_els;
    }
    for (std::uint32_t e = 0; e < n; ++e) {
        const PAnimationDataSourceListEntry& entry = m_animationDataSources[e];
        if (required == nullptr) {
            needed[e] = 1;
            continue;
        }
        needed[e] = required[entry.m_destSlotArray];
        required[entry.m_destSlotArray] = 0;
        if (needed[e] != 0) {
            entry.m_dataSource->markRequiredInputs(required, entry.m_inputIndex, entry.m_inputCount);
        }
    }
    auto* persistent = reinterpret_cast<unsigned char*>(m_persistentBuffer.m_els);
    for (std::uint32_t e = n; e > 0; --e) {
        const PAnimationDataSourceListEntry& entry = m_animationDataSources[e - 1];
        void* pre = preprocessSpace + entry.m_preprocessBufferOffset;
        void* state = persistent != nullptr ? persistent + entry.m_persistentBufferOffset : nullptr;
        PAnimationPlanStep& step = m_plan->steps()[n - e];
        step.m_preprocess = nullptr;
        if (needed[e - 1] != 0 || entry.m_dataSource->isAlwaysPreprocessed(required, pre, state)) {
            entry.m_dataSource->preprocess(this, pre, state);
            step.m_preprocess = needed[e - 1] != 0 ? pre : nullptr;
        }
    }
    // Mostly the same list as the last time: a line this thread writes is
    // taken away by the worker that reads it, and the header's other fields
    // are read here at every start.
    if (m_plan->m_slotList != m_boundSet->m_slotArrayIndices.m_els) {
        m_plan->m_slotList = m_boundSet->m_slotArrayIndices.m_els;
    }
    pointPlanAtSlotArrays();
    m_ringBlock = block;
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationNetworkInstance::startJob(PAnimationBeforeWait beforeWait, void* user) {
    PResult result = prepareJob(beforeWait, user);
    if (result != ZE_RESULT_NO_ERROR || m_ringBlock == nullptr) {
        return result;
    }
    result = queuePreparedJob();
    if (result != ZE_RESULT_NO_ERROR) {
        releaseRingBlock();
    }
    return result;
}

PResult PAnimationNetworkInstance::queuePreparedJob() {
    void* memory = jobAllocator() != nullptr ? jobAllocator()->allocate() : nullptr;
    if (memory == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* job = ::new (memory) PANIThreadPoolJob(this, m_ringBlock);
    if (PThreadPool::getDefault()->queueJob(job) != ZE_RESULT_NO_ERROR) {
        giveBack(job);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_runningJob = job;
    return ZE_RESULT_NO_ERROR;
}

void PAnimationNetworkInstance::pointPlanAtSlotArrays() {
    if (m_plan == nullptr) {
        return;
    }
    // Written only when it changes, as the slot list.
    PAnimationSlotArray* const slotArrays =
        m_slotArrays.count() >= m_plan->m_slotArrayCount ? m_slotArrays.m_els : nullptr;
    if (m_plan->m_slotArrays != slotArrays) {
        m_plan->m_slotArrays = slotArrays;
    }
}

void PAnimationNetworkInstance::runJob(void* scratch, std::uint32_t scratchSize) {
    pointPlanAtSlotArrays();
    evaluate(m_plan, scratch, scratchSize);
    releaseRingBlock();
}

void PAnimationNetworkInstance::evaluate(Plan* plan, void* scratch, std::uint32_t scratchSize) {
    if (plan == nullptr || plan->m_slotArrayCount == 0 || plan->m_slotArrays == nullptr) {
        return;
    }
    PAnimationSlotArray* const slotArrays = plan->m_slotArrays;
    const std::uint32_t slots = plan->m_slotsPerArray;
    const std::uint32_t arrays = plan->m_slotArrayCount;
    auto* bytes = static_cast<unsigned char*>(scratch);
    auto** inputTable = reinterpret_cast<PAnimationSlotElement***>(bytes);
    std::uint32_t used = (8 * plan->m_maxInputs + 7) & ~7u;
    auto* base0 = reinterpret_cast<PAnimationSlotElement*>(bytes + used);
    used += plan->m_slotArrayBytes;
    std::uint32_t chunk = slots;
    if (arrays > 1) {
        std::uint32_t remaining = scratchSize > used ? scratchSize - used : 0;
        std::uint32_t each = remaining / static_cast<std::uint32_t>(sizeof(PAnimationSlotElement)) / (arrays - 1);
        chunk = each < slots ? each : slots;
    }
    if (used > scratchSize || (chunk == 0 && slots != 0)) {
        // startJob refuses networks that do not fit; nothing is written then.
        return;
    }
    auto* others = base0 + slots;
    for (std::uint32_t first = 0; first < slots; first += chunk) {
        std::uint32_t count = slots - first < chunk ? slots - first : chunk;
        slotArrays[0].m_elements = base0 + first;
        for (std::uint32_t a = 1; a < arrays; ++a) {
            slotArrays[a].m_elements = others + (a - 1) * chunk;
        }
        PAnimationChunkContext context{plan->m_slotList + first, count, first};
        for (std::uint32_t s = 0; s < plan->m_stepCount; ++s) {
            PAnimationPlanStep& step = plan->steps()[s];
            PAnimationSlotElement* destination = slotArrays[step.m_destination].m_elements;
            for (std::uint32_t i = 0; i < count; ++i) {
                destination[i].clear();
            }
            if (step.m_preprocess == nullptr || step.m_evaluate == nullptr) {
                continue;
            }
            for (std::uint32_t j = 0; j < step.m_inputCount; ++j) {
                inputTable[j] = &slotArrays[step.m_inputs[j]].m_elements;
            }
            step.m_evaluate(&slotArrays[step.m_destination].m_elements, inputTable, step.m_inputCount,
                            step.m_preprocess, step.m_persistent, context);
        }
    }
    if (m_targetBlender != nullptr) {
        m_targetBlender->applyToTargets(*this, base0);
    }
}

void PAnimationTargetBlenderController::applyToTargets(PAnimationNetworkInstance& instance,
                                                       const PAnimationSlotElement* output) {
    const PAnimationSet* set = instance.m_boundSet;
    if (set == nullptr || output == nullptr) {
        return;
    }
    const std::uint32_t slots = set->getSlotCount();
    const PAnimationSlotListIndex* list = set->m_slotArrayIndices.m_els;
    const PAnimationKeyDataType* rotation = getKeyDataType(kKeyRotation);
    const PAnimationKeyDataType* translation = getKeyDataType(kKeyTranslation);
    const PAnimationKeyDataType* scale = getKeyDataType(kKeyScale);
    std::uint32_t k = 0;
    while (k < slots) {
        const std::uint32_t target = list[list[k].m_nodeCentricReIndex].m_targetIndex;
        PTransformParts parts;
        const PAnimationNetworkInstanceTarget* record =
            target < instance.m_instanceTargetNodes.count() ? &instance.m_instanceTargetNodes[target] : nullptr;
        for (; k < slots && list[list[k].m_nodeCentricReIndex].m_targetIndex == target; ++k) {
            const PAnimationSlotElement& element = output[list[k].m_nodeCentricReIndex];
            if (record == nullptr || record->m_kind == kRecordUnbound || element.m_semantic == nullptr) {
                continue;
            }
            if (element.m_semantic == rotation) {
                normalised(element.m_value, parts.m_rotation);
                parts.m_flags |= 1;
            } else if (element.m_semantic == translation) {
                std::memcpy(parts.m_translation, element.m_value, sizeof(parts.m_translation));
                parts.m_flags |= 4;
            } else if (element.m_semantic == scale) {
                std::memcpy(parts.m_scale, element.m_value, sizeof(parts.m_scale));
                parts.m_flags |= 2;
            } else {
                writeValue(*record, element.m_value);
            }
        }
        if (parts.m_flags == 0 || record == nullptr || record->m_kind != kRecordWriteBytes) {
            continue;
        }
        if (record->m_byteLength == 64) {
            writeMatrix(static_cast<float*>(record->m_address), parts);
            if (record->m_flags != nullptr) {
                *record->m_flags = parts.m_flags;
            }
        } else {
            // A member or parameter record holds one value of its own length, not a matrix.
            if ((parts.m_flags & 1) != 0) {
                writeValue(*record, parts.m_rotation);
            }
            if ((parts.m_flags & 2) != 0) {
                float value[4] = {parts.m_scale[0], parts.m_scale[1], parts.m_scale[2], 0.0f};
                writeValue(*record, value);
            }
            if ((parts.m_flags & 4) != 0) {
                float value[4] = {parts.m_translation[0], parts.m_translation[1], parts.m_translation[2], 0.0f};
                writeValue(*record, value);
            }
        }
    }
}

bool PAnimationNetworkInstance::runsHere() const {
    const Plan* plan = m_plan;
    if (plan == nullptr || plan->m_slotArrayCount == 0) {
        return false;
    }
    const std::uint64_t work = std::uint64_t{plan->m_slotsPerArray} * plan->m_stepCount;
    const std::uint64_t scratch = ((8 * std::uint64_t{plan->m_maxInputs} + 7) & ~std::uint64_t{7}) +
                                  plan->m_slotArrayBytes +
                                  std::uint64_t{sizeof(PAnimationSlotElement)} * plan->m_slotsPerArray *
                                      (plan->m_slotArrayCount - 1);
    return work <= kAnimationWorkRunHere && scratch <= kAnimationScratchRunHere;
}

bool PAnimationNetworkInstance::fitsHere() const {
    return m_plan != nullptr && getMinimumScratchSize() <= kAnimationScratchRunHere;
}

PResult PAnimationNetworkInstance::runHere(PAnimationBeforeWait beforeWait, void* user) {
    const PResult result = prepareJob(beforeWait, user);
    if (result != ZE_RESULT_NO_ERROR || m_ringBlock == nullptr) {
        return result;
    }
    runPreparedJobHere();
    return ZE_RESULT_NO_ERROR;
}

void PAnimationNetworkInstance::runPreparedJobHere() {
    alignas(16) unsigned char scratch[kAnimationScratchRunHere];
    runJob(scratch, sizeof scratch);
}

PAnimationNetworkBatch::PAnimationNetworkBatch(std::uint32_t capacity)
    : m_capacity(capacity == 0 ? 2 : (capacity > kMaxCapacity ? kMaxCapacity : capacity)) {}

void PAnimationNetworkBatch::kickPool(void*) { PThreadPool::getDefault()->kick(); }

PResult PAnimationNetworkBatch::add(PAnimationNetworkInstance* instance) {
    if (instance == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Queued before anything else takes ring space: a ring that waited for
    // space would otherwise wait on the held network's block for ever.
    queueHeld();
    // A network this small costs this thread more to hand over and wait for
    // than to evaluate: it runs here, while the workers run the others.
    const bool here = instance->runsHere();
    if (!here && m_pendingCount >= m_capacity / 2) {
        flush();
    }
    // The first network of a batch that would go to the workers is only
    // prepared: alone in its batch, the pool could add nothing but its
    // hand-off, and it runs here when the batch is flushed.
    const bool held = !here && m_pendingCount == 0 && m_inFlightCount == 0 && instance->fitsHere();
    for (;;) {
        PResult result = here   ? instance->runHere(&kickPool, this)
                         : held ? instance->prepareJob(&kickPool, this)
                                : instance->startJob(&kickPool, this);
        if (result == ZE_RESULT_NO_ERROR) {
            if (held && instance->isPrepared()) {
                m_held = instance;
            } else if (instance->isRunning()) {
                m_ring[(m_pendingStart + m_pendingCount) % m_capacity] = instance;
                ++m_pendingCount;
            }
            return ZE_RESULT_NO_ERROR;
        }
        if (result != ZE_RESULT_OUT_OF_MEMORY) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        if (m_pendingCount == 0 && m_inFlightCount == 0) {
            // Nothing left to free room: the instance waits for the next update.
            return ZE_RESULT_NO_ERROR;
        }
        flush();
    }
}

void PAnimationNetworkBatch::queueHeld() {
    PAnimationNetworkInstance* const held = m_held;
    if (held == nullptr) {
        return;
    }
    m_held = nullptr;
    if (held->queuePreparedJob() != ZE_RESULT_NO_ERROR) {
        // No job to hand it over in: it fits this thread's scratch.
        held->runPreparedJobHere();
        return;
    }
    m_ring[(m_pendingStart + m_pendingCount) % m_capacity] = held;
    ++m_pendingCount;
}

void PAnimationNetworkBatch::flush() {
    if (m_held != nullptr && m_pendingCount == 0 && m_inFlightCount == 0) {
        // A batch of one network: evaluated here instead of handed over.
        PAnimationNetworkInstance* const held = m_held;
        m_held = nullptr;
        held->runPreparedJobHere();
        return;
    }
    queueHeld();
    // The pending jobs start before the in-flight ones are waited for: the
    // workers then go on from one pool batch to the next without idling
    // while this thread notices the end of the first and kicks the second.
    // No two jobs of a batch share an instance, so the order of the two
    // steps changes no result.
    const bool starting = m_pendingCount != 0;
    if (starting) {
        PThreadPool::getDefault()->kick();
    }
    // The pool's wait for a job returns once every job of the job's batch has
    // run, so the jobs of a batch already waited for are only given back: the
    // in-flight window is usually one batch, waited for once.
    bool waited = false;
    std::uint32_t waitedBatch = 0;
    for (std::uint32_t i = 0; i < m_inFlightCount; ++i) {
        PAnimationNetworkInstance*& slot = m_ring[(m_inFlightStart + i) % m_capacity];
        // Every job is waited for, also of a network stopped while it ran.
        PANIThreadPoolJob* job = slot != nullptr ? slot->m_runningJob : nullptr;
        if (job != nullptr && waited && job->m_batch == waitedBatch) {
            slot->forgetFinishedJob();
        } else if (job != nullptr) {
            waitedBatch = job->m_batch;
            waited = true;
            slot->waitForJob();
        }
        slot = nullptr;
    }
    m_inFlightCount = 0;
    if (starting) {
        m_inFlightStart = m_pendingStart;
        m_inFlightCount = m_pendingCount;
        m_pendingStart = (m_pendingStart + m_pendingCount) % m_capacity;
        m_pendingCount = 0;
    }
}

}  // namespace PAnimation
}  // namespace Zizuz
