// Animation network instances: a tree of data sources under a target blender
// built into a flat plan with reusable slot arrays, evaluated as one job on
// the worker pool per update and written into the bound targets; the batch
// through which the world update runs many instances.
#pragma once

#include <cstdint>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_data_source.h"
#include "engine/animation/animation_event.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/worker_pool_job.h"

namespace Zizuz {

class PClassMethod;
class PInstanceList;
class PThreadPool;
struct PPreprocessRingBufferBlock;

namespace PAnimation {

class PAnimationChannelTargetBind;
class PANIThreadPoolJob;
class PAnimationNetworkInstance;
class PAnimationTargetBlenderController;

// A network node has at most this many inputs.
inline constexpr std::uint32_t kMaxDataSourceInputs = 32;
// The largest evaluation (slots a slot array times plan steps) that runs on
// the thread that starts it: queueing a job, kicking the pool and waiting
// for it cost that thread more than the evaluation. Every network on the
// pool, 100 looping clips (3 steps) on 4 workers against all on this thread
// (medians of 9 turns, load 70-80): 24 channels 0.84x, 28 0.96x, 32 0.92x
// to 1.04x, 40 1.19x to 1.23x; with the workers asleep before each update
// the quickest updates 0.66x, 0.79x, 0.82x and 1.01x. Up to 32 channels a
// network runs here.
inline constexpr std::uint32_t kAnimationWorkRunHere = 96;
// The scratch area the starting thread gives a network it evaluates itself,
// on its stack: slot array 0 of a network of some 380 slots, a character's.
inline constexpr std::uint32_t kAnimationScratchRunHere = 16384;

class PAnimationDataSourceListEntry : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationDataSource* m_dataSource = nullptr;
    std::uint32_t m_inputCount = 0;
    // The slot array of each input, in the node's child order.
    std::uint32_t m_inputIndex[kMaxDataSourceInputs] = {};
    std::uint32_t m_destSlotArray = 0;
    std::uint32_t m_persistentBufferOffset = 0;
    std::uint32_t m_preprocessBufferOffset = 0;
};

// How the value of one target of the set is written.
enum PAnimationTargetRecordKind : std::int32_t {
    kRecordUnbound = 0,
    kRecordWriteBytes = 1,
    kRecordCallMethod = 2,
    kRecordCallFunction = 3,
};

class PAnimationNetworkInstanceTarget : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::int32_t m_kind = kRecordUnbound;
    void* m_address = nullptr;
    // At most 16 for members and shader parameters, 64 for matrices.
    std::uint32_t m_byteLength = 0;
    void* m_object = nullptr;
    PClassMethod* m_method = nullptr;
    PClassMethod* m_function = nullptr;
    // Joints only: receives which of rotation (1), scale (2), translation (4) were written.
    std::uint32_t* m_flags = nullptr;
};

class PAnimationSlotArray : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationSlotElement* m_elements = nullptr;
};

// Called before the preprocess ring first waits for room.
using PAnimationBeforeWait = void (*)(void* user);

class PAnimationNetworkInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationNetworkInstance() = default;
    // Waits for its job, then releases what it built.
    virtual ~PAnimationNetworkInstance();
    PAnimationNetworkInstance(const PAnimationNetworkInstance&) = delete;
    PAnimationNetworkInstance& operator=(const PAnimationNetworkInstance&) = delete;

    // Passes a fired event on to the event processor, when there is one.
    virtual void processEvent(const PAnimationEvent& event, float previousTime, float currentTime);

    // Builds the network under the target blender and, for a set other than
    // the bound one, binds the set's targets through the binds. 3 for a node
    // of more than 32 inputs, 6 for a network that runs in a circle or too
    // deep, 13 when memory runs short; a failed instance is skipped until it
    // is rebuilt.
    PResult build(PAnimationTargetBlenderController* targetBlender, PAnimationChannelTargetBind* const* binds,
                  std::uint32_t bindCount);
    // Waits for its job, then releases everything built.
    PResult clear();
    // Prepares one evaluation (events fire here) and queues its job without
    // starting it: 0 also when the instance is not evaluated (no set, no
    // plan); 17 when the slot element capacity or the pool's scratch is too
    // small; 13 when ring space, a job or a queue place is missing.
    PResult startJob(PAnimationBeforeWait beforeWait = nullptr, void* user = nullptr);
    // startJob without the queueing: the preprocess blocks filled for runJob
    // (which releases them); the same results.
    PResult prepareJob(PAnimationBeforeWait beforeWait = nullptr, void* user = nullptr);
    // The queueing half of startJob, after prepareJob: 13 when a job or a
    // queue place is missing, the preprocess blocks then kept for runJob.
    PResult queuePreparedJob();
    // The job's body: the plan chunk by chunk in the scratch area, then the targets.
    void runJob(void* scratch, std::uint32_t scratchSize);
    // True for a network whose evaluation costs less than handing it to a
    // worker and waiting for it (at most kAnimationWorkRunHere slots times
    // steps) and that fits a scratch area of kAnimationScratchRunHere bytes.
    bool runsHere() const;
    // prepareJob and runJob on the calling thread; the results of startJob.
    PResult runHere(PAnimationBeforeWait beforeWait = nullptr, void* user = nullptr);
    // True when the network can be evaluated chunk by chunk in a scratch area
    // of kAnimationScratchRunHere bytes (its minimum scratch fits).
    bool fitsHere() const;
    // runJob after prepareJob on the calling thread, in a scratch area of
    // kAnimationScratchRunHere bytes; the network must fit it.
    void runPreparedJobHere();
    // Waits for the running job, if any, and gives it back.
    void waitForJob();
    // The running job has run (its batch was waited for): gives it back and
    // forgets its preprocess block, which the job released.
    void forgetFinishedJob();

    // The event source's state in the persistent buffer, null when it is no node of this instance.
    PAnimationEventControllerState* findEventState(const PAnimationEventController* controller);
    void setEventProcessor(PAnimationNetworkInstanceEventProcessor* processor) { m_eventProcessor = processor; }
    PAnimationSet* getBoundSet() const { return m_boundSet; }
    bool isRunning() const { return m_runningJob != nullptr; }
    // Prepared (its preprocess blocks filled) and not yet evaluated, or running.
    bool isPrepared() const { return m_ringBlock != nullptr; }
    bool hasPlan() const { return m_plan != nullptr; }

    // Scratch bytes a worker needs for this instance: the input table, slot
    // array 0 in full and one element per other slot array.
    std::uint32_t getMinimumScratchSize() const;

    // After a load: every list entry's inputs and destination within the
    // slot arrays (6 otherwise); a loaded instance has no plan until rebuilt.
    static PResult fixupLoaded(PInstanceList* list);
    // The same for one loaded instance, free-standing or held by a component:
    // forgets the run-time links the image carried; 6 when the list names
    // slot arrays, state or data sources the instance does not have.
    PResult adoptLoaded();

    PArray<PAnimationDataSourceListEntry, 8> m_animationDataSources;
    PArray<PAnimationNetworkInstanceTarget, 8> m_instanceTargetNodes;
    PAnimationSet* m_boundSet = nullptr;
    PAnimationTargetBlenderController* m_targetBlender = nullptr;
    std::uint32_t m_slotArrayElementsRequired = 0;
    PArray<PQWord> m_persistentBuffer;
    std::uint32_t m_preprocessBufferSize = 0;
    PArray<PAnimationSlotArray, 8> m_slotArrays;

    struct Plan;
    Plan* m_plan = nullptr;
    PANIThreadPoolJob* m_runningJob = nullptr;
    PAnimationNetworkInstanceEventProcessor* m_eventProcessor = nullptr;
    // Not reflected: an owner that evaluates the instance itself keeps the
    // world update from evaluating it a second time.
    bool m_ownerEvaluated = false;

private:
    PResult buildNetwork(PAnimationDataSource* top);
    PResult bindTargets(PAnimationSet* set, PAnimationChannelTargetBind* const* binds, std::uint32_t bindCount);
    PResult buildPlan(PAnimationSet* set);
    void releasePlan();
    void releaseRingBlock();
    // The plan's slot-array records: the instance's, or null while they are
    // fewer than the plan needs.
    void pointPlanAtSlotArrays();
    // runJob without the release of the preprocess block, on the given plan
    // (the instance's own).
    void evaluate(Plan* plan, void* scratch, std::uint32_t scratchSize);
    friend class PANIThreadPoolJob;

    PPreprocessRingBufferBlock* m_ringBlock = nullptr;
};

// The job that evaluates one instance on a worker.
class PANIThreadPoolJob : public PThreadPoolJob {
public:
    PANIThreadPoolJob(PAnimationNetworkInstance* instance, PPreprocessRingBufferBlock* ringBlock);
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;

    const char* m_name = "PANIThreadPoolJob";
    std::uint32_t m_zero = 0;
    PAnimationNetworkInstance* m_instance;
    // The preprocess block of this evaluation, released here when the job
    // ends: the instance's own fields stay untouched by the worker (the
    // world-update thread reads them again at the next start, and a line the
    // worker wrote would cost it a miss there); the instance forgets the
    // block when the job is given back.
    PPreprocessRingBufferBlock* m_ringBlock;
    // The instance's plan, for the same reason: the instance's running job
    // and block share a line with its plan pointer, and a line the worker
    // reads is no longer in the starting thread's cache when it reads the
    // line again at the next start.
    PAnimationNetworkInstance::Plan* m_plan;
};

// The process-wide count of slot elements every network must fit.
PResult setSlotElementCapacity(std::uint32_t n);
void setSlotElementBuffer(PAnimationSlotElement* buffer, std::uint32_t n);
std::uint32_t getSlotElementCapacity();

// The pool of jobs, from the module's start to its end.
PResult createAnimationJobAllocator();
void releaseAnimationJobAllocator();
// Drops the internal slot element buffer (module end).
void releaseSlotElementBuffer();

// A ring of instances: at most half its capacity pending before they start.
// The first network of a batch bound for the workers is held, prepared,
// until a second network comes; a batch of that one alone evaluates it on
// the thread that flushes the batch.
class PAnimationNetworkBatch {
public:
    static constexpr std::uint32_t kMaxCapacity = 64;

    explicit PAnimationNetworkBatch(std::uint32_t capacity = 16);
    ~PAnimationNetworkBatch() { finish(); }
    PAnimationNetworkBatch(const PAnimationNetworkBatch&) = delete;
    PAnimationNetworkBatch& operator=(const PAnimationNetworkBatch&) = delete;

    // Starts the instance's job; on a full ring the pending jobs are flushed
    // first. 13 for a failure other than missing room.
    PResult add(PAnimationNetworkInstance* instance);
    // Waits for the jobs in flight, then starts the pending ones.
    void flush();
    void finish() {
        flush();
        flush();
    }

    // The held network counts as pending.
    std::uint32_t pendingCount() const { return m_pendingCount + (m_held != nullptr ? 1u : 0u); }
    std::uint32_t inFlightCount() const { return m_inFlightCount; }
    // The network prepared but not yet handed to the pool, if any.
    const PAnimationNetworkInstance* heldInstance() const { return m_held; }

private:
    static void kickPool(void* batch);
    // Hands the held network to the pool as a pending job, or runs it here
    // when no job can be had.
    void queueHeld();

    PAnimationNetworkInstance* m_ring[kMaxCapacity] = {};
    std::uint32_t m_capacity;
    std::uint32_t m_inFlightStart = 0;
    std::uint32_t m_inFlightCount = 0;
    std::uint32_t m_pendingStart = 0;
    std::uint32_t m_pendingCount = 0;
    PAnimationNetworkInstance* m_held = nullptr;
};

}  // namespace PAnimation
}  // namespace Zizuz
