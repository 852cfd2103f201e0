// The shared pool of a machine with several processors: one worker per
// processor; a batch of jobs is split into equal contiguous slices, and each
// worker works through its own slice first, then takes jobs from the others.
// Batches alternate between two sets of arrays and semaphores, so the caller
// fills the next batch while the previous one runs. A thread that waits for
// a batch runs the passes of workers that have not yet started theirs.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/polling_semaphore.h"
#include "engine/core/profile_timeline.h"
#include "engine/core/semaphore.h"
#include "engine/core/worker_pool.h"

namespace Zizuz {

// On a cache line of its own: each worker takes its slice's jobs by
// compare-exchange, and slices sharing a line would make every take of one
// worker a miss for the others.
struct alignas(128) PThreadPoolSlice {
    PProfiling::PProcessorProfileTimelineCpu* m_timeline = nullptr;
    // The next job to take; workers advance it by compare-exchange.
    std::atomic<PThreadPoolJob**> m_cursor{nullptr};
    // One past the slice's last job.
    PThreadPoolJob** m_end = nullptr;
};

// The pool's semaphores: batches of a frame follow each other within
// microseconds, and waking a sleeping thread costs far more than a small
// batch takes to run. Each is on a cache line of its own: workers release
// them while the thread that fills the next batch writes its own fields and
// polls them.
struct alignas(64) PThreadPoolSemaphore : PPollingSemaphore {};

// What the workers count while they run a batch of one parity, on a line
// that neither the other parity's workers nor the filling thread write
// while it runs.
struct alignas(64) PThreadPoolBatchCounts {
    static constexpr std::uint64_t kOnePass = std::uint64_t{1} << 32;

    // Bits 0-31: jobs run; bits 32-63: passes over. Each pass adds its jobs
    // and itself in one addition at its end: an addition on this line per job
    // was a miss for every worker but the last to write it.
    std::atomic<std::uint64_t> m_finished{0};
    // Until its kick no batch of the parity has jobs running.
    std::atomic<bool> m_finishSignalled{true};
    // The batch's job count, set at its kick.
    std::uint32_t m_jobs = 0;
};

// Worker i's seat: what a pass in worker i's name uses (index i, scratch i)
// belongs to one thread at a time, and each batch gets exactly one pass per
// seat, taken by worker i or by a thread waiting for the batch.
struct alignas(64) PThreadPoolSeat {
    static constexpr std::uint64_t kTaken = std::uint64_t{1} << 32;

    // Takes the seat for its pass over the batch: false when the seat's next
    // pass is another batch's or is already taken.
    bool claim(std::uint32_t batch);
    // Gives the seat back with its pass over the batch done.
    void leave(std::uint32_t batch);

    // Released once per kicked batch; the worker takes one count per batch,
    // in order, whether or not its pass is still to run.
    PThreadPoolSemaphore m_start;
    // Bits 0-31: the batch whose pass in this seat is the next to take;
    // kTaken while a thread runs that pass. Passes of a seat are taken in
    // batch order, each once.
    std::atomic<std::uint64_t> m_pass{0};
    // The kick left this seat's sleeping worker asleep with its start count:
    // whoever clears the flag wakes it.
    std::atomic<bool> m_wakeOwed{false};
};

// One thread at a time fills, kicks and waits for batches, without a lock.
class PThreadPoolWorkStealing final : public PThreadPool {
public:
    // Worker i opens its profile scope "WorkerThread" with the id
    // kFirstWorkerScopeId + kWorkerScopeIdStep × i.
    static constexpr std::uint32_t kFirstWorkerScopeId = 10300;
    static constexpr std::uint32_t kWorkerScopeIdStep = 100;
    static constexpr std::uint32_t kTimelineCapacity = 8192;

    PThreadPoolWorkStealing(std::uint32_t workerCount, std::uint32_t jobCapacity) : PThreadPool(workerCount, jobCapacity) {}
    ~PThreadPoolWorkStealing() override;

    std::uint32_t workerMain(PThreadPoolWorker* worker) override;
    // 7 without workers or job capacity, 13 when memory runs short, 9 when a
    // semaphore or a thread cannot be made.
    PResult initialize() override;
    // Lets the kicked batches finish, then stops and joins the workers. Jobs
    // queued but never kicked do not run.
    void terminate() override;
    // 21 when the pool is not running, 9 when the previous batch of the same
    // parity could not be waited for, 14 when the batch is full.
    PResult queueJob(PThreadPoolJob* job) override;
    void queueJobAndKickIfFull(PThreadPoolJob* job) override;
    void kick() override;
    void waitForJob(PThreadPoolJob* job) override;

    // Set by initialize and only read while the pool runs.
    PProfiling::PProcessorProfileTimelineCpu* m_timelines = nullptr;
    // One per worker, made by initialize.
    PThreadPoolSeat* m_seats = nullptr;
    // The job array of odd batches.
    PThreadPoolJob** m_jobsB = nullptr;
    // Per parity, one slice per worker.
    PThreadPoolSlice* m_slices[2] = {nullptr, nullptr};

    // Seats whose wake is owed (m_wakeOwed), on a line of its own that
    // every worker reads after each wait and that changes only when workers
    // slept.
    alignas(64) std::atomic<std::uint32_t> m_wakesOwed{0};

    // The filling thread's own fields start a cache line of their own, so
    // that its writes for each queued job miss in no worker's reads.
    // The number of the batch being filled; bit 0 selects its arrays.
    alignas(64) std::uint32_t m_batchSequence = 0;
    std::uint32_t m_sequenceAtKick = 0;
    std::uint32_t m_jobCount = 0;
    std::uint32_t m_jobCountAtKick = 0;
    // Per parity: the last batch of that parity has been waited for.
    bool m_waited[2] = {true, true};
    // Per parity: the finished signal of its last batch has been taken.
    bool m_finishWaited[2] = {true, true};
    // Per parity: passes over the last kicked batch that waiting threads ran
    // in a worker's seat; the worker gives no done signal for those.
    std::uint32_t m_passesTaken[2] = {0, 0};

    // Per batch parity: each worker releases done once when it has finished
    // a pass of its own over a batch.
    PThreadPoolSemaphore m_doneSemaphores[2];
    // Per parity: released once when every job of the kicked batch has run,
    // by the worker that ends the last job (or its pass, where a null entry
    // left jobs unrun), so waitForJob need not wait for every worker to be
    // scheduled and pass over the batch: on a busy machine a worker kept off
    // its processor would hold up every batch. The arrays are reused only
    // after every pass (the done semaphores).
    PThreadPoolSemaphore m_finishedSemaphores[2];
    PThreadPoolBatchCounts m_counts[2];

private:
    // Every seat's pass over the batch (its arrays may be reused).
    PResult waitForBatch(std::uint32_t batch);
    // Runs here every pass of a batch up to the given one that no worker has
    // taken yet, seat by seat (not while profiling, whose worker scopes keep
    // their own passes).
    void takeOpenPasses(std::uint32_t upTo);
    PResult createSemaphore(PThreadPoolSemaphore& semaphore, std::uint32_t maximumCount);
    // Every job of the batch has run.
    PResult waitForJobsOf(std::uint32_t batch);
    // Some kicked batch has jobs that have not finished.
    bool jobsRunning() const;
    // Takes one count of a pool semaphore, polling as PPollingSemaphore::wait
    // does but for kIdleSpinNanoseconds and, while jobsRunning, on for up to
    // kBusySpinNanoseconds before it sleeps.
    PResult waitPolling(PThreadPoolSemaphore& semaphore) const;
    // Takes the finished signal of the parity's last batch once.
    PResult takeFinishSignal(std::uint32_t parity, std::uint32_t batch);
    // Releases the finished signal of the parity, once per batch.
    void signalFinished(std::uint32_t parity);
    PThreadPoolJob** jobsOf(std::uint32_t parity) const { return (parity & 1) == 0 ? m_jobsA : m_jobsB; }
    // The common start of both queue calls: 0 when the job may be stored.
    PResult prepareToQueue(PThreadPoolJob* job);
    // The slice's jobs in turn. A thief (owner not null: the seat whose
    // slice it is) leaves the slice's last job to the owner's pass when that
    // pass over the batch is under way and the thief's own seat has the start
    // of a later batch waiting.
    // Returns the number of jobs it ran.
    std::uint32_t runSlice(PThreadPoolSlice& slice, void* scratch, std::uint32_t workerIndex,
                           const PThreadPoolSeat* owner, std::uint32_t batch);
    // The seat's own slice first, then the following seats' slices; counts
    // the pass towards the finished signal.
    void runPass(std::uint32_t seat, std::uint32_t batch);
    // The worker's part for the batch it was woken for.
    void workOnBatch(PThreadPoolWorker* worker, PThreadPoolSeat& seat, std::uint32_t batch);
    // Wakes at most the given number of seats whose wake is owed, looking
    // from the given seat on: false when a wake failed.
    bool passOnWakes(std::uint32_t from, std::uint32_t most);
    void release();

    // Done signals already taken from the batch being waited for, so that a
    // wait that failed part-way resumes where it stopped. The filling
    // thread's, off the workers' lines as its other fields are.
    alignas(64) std::uint32_t m_doneSignalsTaken[2] = {0, 0};
    // Between a successful initialize and terminate.
    bool m_running = false;
};

}  // namespace Zizuz
