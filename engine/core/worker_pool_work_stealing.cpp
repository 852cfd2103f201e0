// The work-stealing pool.
#include "engine/core/worker_pool_work_stealing.h"

#include <cstdio>
#include <new>

#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/profiler.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace {

constexpr std::uint32_t kWorkerScopeSampleFactor = 300;
constexpr float kWorkerScopeColour[3] = {0.0f, 0.5f, 0.0f};
constexpr std::uint32_t kTimelineNameSize = 32;
// Owed wakes a worker gives after its own: the first kick after the workers
// slept wakes one, and the wakes then double.
constexpr std::uint32_t kWakesPassedOn = 2;
// How long a thread of the pool polls before it sleeps, and how long while
// jobs of a kicked batch still run. A thread held up (preempted, or on a
// virtual machine its processor taken by the host, for 0.1 to 1.5 ms every
// few hundred updates of a busy batch) keeps the others waiting for its job
// or for the next kick; those that fall asleep meanwhile pay a wake through
// the kernel when it comes, and on a quiet virtual machine, whose idle
// processors the host hands elsewhere, such a wake takes milliseconds. Past
// the first 20 µs the waiters yield, so other threads still get the
// processors.
constexpr std::int64_t kIdleSpinNanoseconds = 500000;
constexpr std::int64_t kBusySpinNanoseconds = 2000000;

std::uint32_t batchOf(std::uint64_t pass) { return static_cast<std::uint32_t>(pass); }

// Takes at most most counts that are there, in one exchange: the number
// taken. The workers' done signals of a batch are mostly all given when the
// filling thread looks, and each exchange on their line costs it a miss.
std::uint32_t takeAvailable(PThreadPoolSemaphore& semaphore, std::uint32_t most) {
    std::int32_t available = semaphore.m_count.load(std::memory_order_acquire);
    while (available > 0) {
        const std::int32_t taken = available < static_cast<std::int32_t>(most) ? available : static_cast<std::int32_t>(most);
        // A failed exchange reloads the count.
        if (semaphore.m_count.compare_exchange_weak(available, available - taken, std::memory_order_acq_rel,
                                                    std::memory_order_acquire)) {
            return static_cast<std::uint32_t>(taken);
        }
    }
    return 0;
}

}  // namespace

PThreadPoolWorkStealing::~PThreadPoolWorkStealing() {
    release();
}

PResult PThreadPoolWorkStealing::createSemaphore(PThreadPoolSemaphore& semaphore, std::uint32_t maximumCount) {
    if (semaphore.initialize(0, maximumCount) != ZE_RESULT_NO_ERROR) {
        logPrintf(7, "PThreadPoolWorkStealing: unable to create the semaphores of %u workers\n", m_workerCount);
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PThreadPoolWorkStealing::initialize() {
    if (m_workerCount == 0 || m_jobCapacity == 0) {
        logPrintf(1, "PThreadPoolWorkStealing: %u workers and a capacity of %u jobs cannot run a batch\n", m_workerCount,
                  m_jobCapacity);
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }

    m_timelines = new PProfiling::PProcessorProfileTimelineCpu[m_workerCount];
    if (m_timelines == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        char name[kTimelineNameSize];
        std::snprintf(name, sizeof(name), "WorkerThread%d\n", static_cast<int>(index));
        PResult result = m_timelines[index].initialize(name, kTimelineCapacity);
        if (result == ZE_RESULT_NO_ERROR) {
            result = PProfiling::registerProcessorProfileTimeline(&m_timelines[index]);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }

    void* slices = memAlignedAlloc(std::uint64_t{2} * m_workerCount * sizeof(PThreadPoolSlice), alignof(PThreadPoolSlice));
    if (slices == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t parity = 0; parity < 2; ++parity) {
        m_slices[parity] = static_cast<PThreadPoolSlice*>(slices) + std::uint64_t{parity} * m_workerCount;
        for (std::uint32_t index = 0; index < m_workerCount; ++index) {
            ::new (&m_slices[parity][index]) PThreadPoolSlice();
            m_slices[parity][index].m_timeline = &m_timelines[index];
        }
    }

    void* seats = memAlignedAlloc(std::uint64_t{m_workerCount} * sizeof(PThreadPoolSeat), alignof(PThreadPoolSeat));
    if (seats == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_seats = static_cast<PThreadPoolSeat*>(seats);
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        ::new (&m_seats[index]) PThreadPoolSeat();
    }

    // Without its semaphores the pool could neither start a batch nor know
    // when one has finished, so a creation failure ends the start-up. A
    // worker whose passes waiting threads ran takes its start counts later,
    // so those may pile up beyond one per worker.
    PThreadPoolSemaphore* const semaphores[] = {&m_doneSemaphores[0], &m_doneSemaphores[1], &m_finishedSemaphores[0],
                                                &m_finishedSemaphores[1]};
    for (PThreadPoolSemaphore* semaphore : semaphores) {
        if (createSemaphore(*semaphore, m_workerCount) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        if (createSemaphore(m_seats[index].m_start, PSemaphore::kMaximumCount) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }

    m_jobsB = allocateJobArray(m_jobCapacity);
    if (m_jobsB == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // New workers wait for an even batch first, so numbering starts again
    // at 0: a pool stopped after an odd number of batches would otherwise
    // start its next batch on the half no worker waits on.
    m_batchSequence = 0;
    m_sequenceAtKick = 0;
    m_jobCountAtKick = 0;
    m_waited[0] = true;
    m_waited[1] = true;
    m_finishWaited[0] = true;
    m_finishWaited[1] = true;
    m_doneSignalsTaken[0] = 0;
    m_doneSignalsTaken[1] = 0;
    m_passesTaken[0] = 0;
    m_passesTaken[1] = 0;
    m_wakesOwed.store(0, std::memory_order_relaxed);
    // No batch has jobs running yet.
    m_counts[0].m_finishSignalled.store(true, std::memory_order_relaxed);
    m_counts[1].m_finishSignalled.store(true, std::memory_order_relaxed);

    const PResult result = initializeWorkers(getScratchSize(), getWorkerStackSize());
    m_running = result == ZE_RESULT_NO_ERROR;
    return result;
}

void PThreadPoolWorkStealing::terminate() {
    release();
}

void PThreadPoolWorkStealing::release() {
    if (m_running) {
        // Kicked jobs still run, and every worker is idle once they have.
        waitForBatch(m_batchSequence - 1);
        waitForBatch(m_batchSequence - 2);
        m_running = false;
    }
    if (m_jobCount != 0) {
        logPrintf(1, "PThreadPoolWorkStealing: stopped with %u queued jobs that were never kicked\n", m_jobCount);
        m_jobCount = 0;
    }

    delete[] m_timelines;
    m_timelines = nullptr;
    if (m_seats != nullptr && m_workers != nullptr) {
        // A worker still owed the wake of a kick would sleep through the
        // quit release, which finds no sleeper left to wake.
        (void)passOnWakes(0, m_workerCount);
        // A worker still taking the start counts of batches run without it
        // stops at the first one, as a worker waiting for the next batch
        // does at this one.
        for (std::uint32_t index = 0; index < m_workerCount; ++index) {
            m_workers[index].m_quit.store(true, std::memory_order_release);
            if (m_seats[index].m_start.m_created) {
                (void)m_seats[index].m_start.release(1);
            }
        }
    }
    releaseWorkers();

    const auto close = [](PThreadPoolSemaphore& semaphore) { semaphore.close(); };
    for (PThreadPoolSemaphore* semaphore :
         {&m_doneSemaphores[0], &m_doneSemaphores[1], &m_finishedSemaphores[0], &m_finishedSemaphores[1]}) {
        close(*semaphore);
    }
    if (m_seats != nullptr) {
        for (std::uint32_t index = 0; index < m_workerCount; ++index) {
            close(m_seats[index].m_start);
            m_seats[index].~PThreadPoolSeat();
        }
        PMemoryBase::operator delete(m_seats);
        m_seats = nullptr;
    }
    PMemoryBase::operator delete(m_jobsB);
    m_jobsB = nullptr;
    // Both parities share one block.
    PMemoryBase::operator delete(m_slices[0]);
    m_slices[0] = nullptr;
    m_slices[1] = nullptr;
}

PResult PThreadPoolWorkStealing::waitForBatch(std::uint32_t batch) {
    if (m_batchSequence - batch > 2) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t parity = batch & 1;
    if (m_waited[parity]) {
        return ZE_RESULT_NO_ERROR;
    }
    // Passes no worker has begun run here; only passes under way are waited
    // for. By the time a batch's arrays are wanted again its done signals
    // are mostly all given, and then no seat needs a look. A failed wait
    // proves nothing about the workers: the batch counts as running, and its
    // arrays are not handed out again.
    const auto missing = [this, parity] {
        return m_workerCount - m_doneSignalsTaken[parity] - m_passesTaken[parity];
    };
    m_doneSignalsTaken[parity] += takeAvailable(m_doneSemaphores[parity], missing());
    if (missing() != 0) {
        takeOpenPasses(batch);
    }
    while (missing() != 0) {
        std::uint32_t taken = takeAvailable(m_doneSemaphores[parity], missing());
        if (taken == 0) {
            if (waitPolling(m_doneSemaphores[parity]) != ZE_RESULT_NO_ERROR) {
                logPrintf(7, "PThreadPoolWorkStealing: waiting for batch %u failed; it still counts as running\n",
                          batch);
                return ZE_RESULT_UNKNOWN_ERROR;
            }
            taken = 1;
        }
        m_doneSignalsTaken[parity] += taken;
    }
    m_doneSignalsTaken[parity] = 0;
    // Every pass is over, so the finished signal has been given: taken here
    // when no wait for the jobs took it, the semaphore starts the parity's
    // next batch at zero.
    if (takeFinishSignal(parity, batch) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_waited[parity] = true;
    return ZE_RESULT_NO_ERROR;
}

PResult PThreadPoolWorkStealing::waitForJobsOf(std::uint32_t batch) {
    // The batch before it too: callers wait for their last job only, and a
    // worker still on a job of that batch has not passed on to this one.
    // Jobs no worker has taken yet run here first, unless both batches are
    // over already: the seats' lines are the workers', and looking at them
    // costs this thread a miss each.
    const auto running = [this](std::uint32_t waited) {
        return m_batchSequence - waited <= 2 && !m_waited[waited & 1];
    };
    bool over = true;
    for (const std::uint32_t waited : {batch - 1, batch}) {
        const std::uint32_t parity = waited & 1;
        if (running(waited) && !m_finishWaited[parity]) {
            m_finishWaited[parity] = m_finishedSemaphores[parity].tryWait();
            over = over && m_finishWaited[parity];
        }
    }
    if (!over) {
        takeOpenPasses(batch);
    }
    for (const std::uint32_t waited : {batch - 1, batch}) {
        if (!running(waited)) {
            continue;
        }
        if (takeFinishSignal(waited & 1, waited) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

bool PThreadPoolWorkStealing::jobsRunning() const {
    return !m_counts[0].m_finishSignalled.load(std::memory_order_relaxed) ||
           !m_counts[1].m_finishSignalled.load(std::memory_order_relaxed);
}

PResult PThreadPoolWorkStealing::waitPolling(PThreadPoolSemaphore& semaphore) const {
    PSpinWait spin;
    while (!semaphore.tryWait()) {
        if (spin.again(kIdleSpinNanoseconds)) {
            continue;
        }
        // Looked at only once the first spin is over: the counts' line is
        // written by every job's end.
        if (!jobsRunning() || !spin.again(kBusySpinNanoseconds)) {
            return semaphore.waitWithoutPolling();
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PThreadPoolWorkStealing::takeFinishSignal(std::uint32_t parity, std::uint32_t batch) {
    if (m_finishWaited[parity]) {
        return ZE_RESULT_NO_ERROR;
    }
    if (waitPolling(m_finishedSemaphores[parity]) != ZE_RESULT_NO_ERROR) {
        logPrintf(7, "PThreadPoolWorkStealing: waiting for the jobs of batch %u failed; it still counts as running\n",
                  batch);
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_finishWaited[parity] = true;
    return ZE_RESULT_NO_ERROR;
}

void PThreadPoolWorkStealing::signalFinished(std::uint32_t parity) {
    if (!m_counts[parity].m_finishSignalled.exchange(true, std::memory_order_acq_rel)) {
        (void)m_finishedSemaphores[parity].release(1);
    }
}

PResult PThreadPoolWorkStealing::prepareToQueue(PThreadPoolJob* job) {
    if (!m_running) {
        logPrintf(1, "PThreadPoolWorkStealing: the pool is not running; job %p is not queued\n", static_cast<void*>(job));
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The previous batch of the same parity must be over before its array
    // takes new jobs.
    if (waitForBatch(m_batchSequence - 2) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    job->m_batch = m_batchSequence;
    return ZE_RESULT_NO_ERROR;
}

PResult PThreadPoolWorkStealing::queueJob(PThreadPoolJob* job) {
    const PResult prepared = prepareToQueue(job);
    if (prepared != ZE_RESULT_NO_ERROR) {
        return prepared;
    }
    if (m_jobCount >= m_jobCapacity) {
        logPrintf(1, "PThreadPoolWorkStealing: batch %u is full (%u jobs); job refused\n", m_batchSequence, m_jobCapacity);
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    jobsOf(m_batchSequence)[m_jobCount++] = job;
    return ZE_RESULT_NO_ERROR;
}

void PThreadPoolWorkStealing::queueJobAndKickIfFull(PThreadPoolJob* job) {
    // A batch that queueJob filled up is started first, so the job never
    // lands past the end of its array.
    if (m_running && m_jobCount >= m_jobCapacity) {
        kick();
    }
    if (prepareToQueue(job) != ZE_RESULT_NO_ERROR) {
        return;
    }
    jobsOf(m_batchSequence)[m_jobCount++] = job;
    if (m_jobCount == m_jobCapacity) {
        kick();
    }
}

void PThreadPoolWorkStealing::kick() {
    const std::uint32_t count = m_jobCount;
    if (count == 0) {
        return;
    }
    const std::uint32_t parity = m_batchSequence & 1;
    // Every line written below was last written by a worker (its start count,
    // its slice's cursor, the batch counts): asked for together, the lines
    // come over side by side instead of one after another, each locked
    // release of a start count waiting for its own.
    PThreadPoolSlice* const slices = m_slices[parity];
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        prefetchForWrite(&m_seats[index].m_start.m_count);
        prefetchForWrite(&slices[index]);
    }
    prefetchForWrite(&m_counts[parity]);
    m_sequenceAtKick = m_batchSequence;
    m_jobCountAtKick = count;
    m_waited[parity] = false;
    // Every pass over the parity's previous batch is over (queueing waited
    // for them), so no worker reads these while they are set; the start
    // semaphore's release publishes them.
    m_finishWaited[parity] = false;
    PThreadPoolBatchCounts& counts = m_counts[parity];
    counts.m_jobs = count;
    counts.m_finished.store(0, std::memory_order_relaxed);
    counts.m_finishSignalled.store(false, std::memory_order_relaxed);
    m_passesTaken[parity] = 0;
    PThreadPoolJob** const jobs = jobsOf(parity);
    m_batchSequence += 1;
    m_jobCount = 0;

    // Worker k's slice runs from job k × n / W to job (k + 1) × n / W, so the
    // slices are contiguous and cover every job.
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        slices[index].m_cursor.store(jobs + std::uint64_t{index} * count / m_workerCount, std::memory_order_relaxed);
        slices[index].m_end = jobs + std::uint64_t{index + 1} * count / m_workerCount;
    }
    // A sleeping worker is woken through the kernel, which costs this thread
    // some microseconds a worker (tens on a busy virtual machine): it wakes
    // only the first, and each worker woken wakes up to two more, so the
    // wakes spread over the workers instead of delaying this batch's filler.
    std::uint32_t owed = 0;
    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        if (m_seats[index].m_start.releaseLeavingSleepers(1) != 0) {
            m_seats[index].m_wakeOwed.store(true, std::memory_order_relaxed);
            ++owed;
        }
    }
    bool started = true;
    if (owed != 0) {
        m_wakesOwed.fetch_add(owed, std::memory_order_release);
        started = passOnWakes(0, 1);
    }
    if (!started) {
        logPrintf(7, "PThreadPoolWorkStealing: unable to start batch %u on every worker\n", m_sequenceAtKick);
    }
}

bool PThreadPoolWorkStealing::passOnWakes(std::uint32_t from, std::uint32_t most) {
    bool woken = true;
    for (std::uint32_t step = 0; step < m_workerCount && most != 0; ++step) {
        if (m_wakesOwed.load(std::memory_order_acquire) == 0) {
            break;
        }
        PThreadPoolSeat& seat = m_seats[(from + step) % m_workerCount];
        if (seat.m_wakeOwed.load(std::memory_order_relaxed) &&
            seat.m_wakeOwed.exchange(false, std::memory_order_acq_rel)) {
            m_wakesOwed.fetch_sub(1, std::memory_order_relaxed);
            woken = seat.m_start.wakeSleepers(1) == ZE_RESULT_NO_ERROR && woken;
            --most;
        }
    }
    return woken;
}

void PThreadPoolWorkStealing::waitForJob(PThreadPoolJob* job) {
    if (!m_running) {
        return;
    }
    if (job->m_batch == m_batchSequence) {
        kick();
    }
    // Once its jobs have run the batch is done for the caller, whether or not
    // every worker has been scheduled to pass over it; with profiling on, the
    // wait also takes every pass, so the workers' scopes of the batch are
    // closed when the caller reads the profile.
    if (PProfiling::isProfilingEnabled()) {
        waitForBatch(job->m_batch);
    } else {
        waitForJobsOf(job->m_batch);
    }
}

std::uint32_t PThreadPoolWorkStealing::runSlice(PThreadPoolSlice& slice, void* scratch, std::uint32_t workerIndex,
                                                const PThreadPoolSeat* owner, std::uint32_t batch) {
    std::uint32_t ran = 0;
    PThreadPoolJob** cursor = slice.m_cursor.load(std::memory_order_acquire);
    while (cursor < slice.m_end) {
        // The last job of a slice whose own pass is under way is left to that
        // pass while the thief has the next batch to start: batches of a
        // frame come in the same order every frame, so the job then runs on
        // the processor that ran it the frame before, whose caches still hold
        // what it wrote. Taken by another worker it costs half as much again
        // (a network of 64 channels: 3.5 against 5.6 µs), and again on its way
        // back the next frame. A thief with nothing else to do takes it: the
        // processors of a virtual machine differ in speed by half, and a slow
        // one would otherwise hold every batch up.
        if (owner != nullptr && slice.m_end - cursor < 2 &&
            owner->m_pass.load(std::memory_order_acquire) == (std::uint64_t{batch} | PThreadPoolSeat::kTaken) &&
            m_seats[workerIndex].m_start.m_count.load(std::memory_order_relaxed) > 0) {
            return ran;
        }
        // On contention the exchange reloads the cursor and the loop retries.
        if (!slice.m_cursor.compare_exchange_weak(cursor, cursor + 1, std::memory_order_acq_rel,
                                                  std::memory_order_acquire)) {
            continue;
        }
        PThreadPoolJob* const job = *cursor;
        if (job == nullptr) {
            return ran;
        }
        // The filling thread wrote the next job too: its line comes over
        // while this one runs.
        if (cursor + 1 < slice.m_end) {
            prefetchForRead(cursor[1]);
        }
        job->execute(scratch, m_scratchSize, workerIndex);
        ++ran;
        cursor = slice.m_cursor.load(std::memory_order_acquire);
    }
    return ran;
}

void PThreadPoolWorkStealing::runPass(std::uint32_t seat, std::uint32_t batch) {
    const std::uint32_t parity = batch & 1;
    void* const scratch = m_workers[seat].m_scratch;
    PThreadPoolSlice* const slices = m_slices[parity];
    std::uint32_t ran = runSlice(slices[seat], scratch, seat, nullptr, batch);
    // The other slices' lines were last written by their owners: asked for
    // together, their cursors come over side by side, and a look at a slice
    // that has run dry (most, by the time a worker is done with its own)
    // costs no wait of its own.
    for (std::uint32_t step = 1; step < m_workerCount; ++step) {
        prefetchForRead(&slices[(seat + step) % m_workerCount]);
    }
    for (std::uint32_t step = 1; step < m_workerCount; ++step) {
        const std::uint32_t slice = (seat + step) % m_workerCount;
        ran += runSlice(slices[slice], scratch, seat, &m_seats[slice], batch);
    }
    // The jobs are done once all have run, or after every pass (each job
    // taken has run then; jobs a null entry left unrun would otherwise keep
    // the signal back for ever).
    PThreadPoolBatchCounts& counts = m_counts[parity];
    const std::uint64_t finished =
        counts.m_finished.fetch_add(PThreadPoolBatchCounts::kOnePass + ran, std::memory_order_acq_rel) +
        PThreadPoolBatchCounts::kOnePass + ran;
    if (static_cast<std::uint32_t>(finished) == counts.m_jobs || (finished >> 32) == m_workerCount) {
        signalFinished(parity);
    }
}

bool PThreadPoolSeat::claim(std::uint32_t batch) {
    std::uint64_t open = batch;
    return m_pass.compare_exchange_strong(open, open | kTaken, std::memory_order_acq_rel, std::memory_order_acquire);
}

void PThreadPoolSeat::leave(std::uint32_t batch) {
    // The seat's next owner sees everything this pass wrote to its scratch.
    m_pass.store(static_cast<std::uint32_t>(batch + 1), std::memory_order_release);
}

void PThreadPoolWorkStealing::takeOpenPasses(std::uint32_t upTo) {
    if (m_seats == nullptr || PProfiling::isProfilingEnabled()) {
        return;
    }
    for (std::uint32_t seat = 0; seat < m_workerCount; ++seat) {
        for (;;) {
            const std::uint64_t pass = m_seats[seat].m_pass.load(std::memory_order_acquire);
            const std::uint32_t batch = batchOf(pass);
            // Only kicked batches still running (the last two) and none after upTo.
            const bool kicked = m_batchSequence - batch - 1 < 2;
            if ((pass & PThreadPoolSeat::kTaken) != 0 || !kicked || static_cast<std::int32_t>(upTo - batch) < 0) {
                break;
            }
            if (m_seats[seat].claim(batch)) {
                runPass(seat, batch);
                m_seats[seat].leave(batch);
                m_passesTaken[batch & 1] += 1;
            }
        }
    }
}

void PThreadPoolWorkStealing::workOnBatch(PThreadPoolWorker* worker, PThreadPoolSeat& seat, std::uint32_t batch) {
    const std::uint32_t index = worker->m_index;
    std::uint32_t rounds = 0;
    for (;;) {
        const std::uint64_t pass = seat.m_pass.load(std::memory_order_acquire);
        const std::uint32_t next = batchOf(pass);
        if (static_cast<std::int32_t>(next - batch) > 0) {
            return;  // a waiting thread ran this batch's pass
        }
        if ((pass & PThreadPoolSeat::kTaken) != 0) {
            if (next == batch) {
                return;  // a waiting thread runs it now
            }
            // A waiting thread still runs an earlier pass in this seat: its
            // scratch is not this worker's until then.
            if (rounds++ < PSpinWait::kPauseRounds) {
                Platform::pauseProcessor();
            } else {
                Platform::yieldThread();
            }
            continue;
        }
        if (!seat.claim(next)) {
            continue;
        }
        PProfiling::PProfileScope* scope =
            PProfiling::beginProfileScope("WorkerThread", kWorkerScopeSampleFactor, kWorkerScopeColour,
                                          kFirstWorkerScopeId + kWorkerScopeIdStep * index, 0);
        runPass(index, next);
        if (scope != nullptr) {
            PProfiling::endProfileScope(scope);
        }
        seat.leave(next);
        (void)m_doneSemaphores[next & 1].release(1);
    }
}

std::uint32_t PThreadPoolWorkStealing::workerMain(PThreadPoolWorker* worker) {
    const std::uint32_t index = worker->m_index;
    // The worker keeps to its seat record from here on.
    PThreadPoolSeat& seat = m_seats[index];
    // One start count per kicked batch, taken in order: the count says which
    // batch this worker is on, whoever runs its pass.
    for (std::uint32_t batch = 0;; ++batch) {
        if (waitPolling(seat.m_start) != ZE_RESULT_NO_ERROR) {
            logPrintf(7, "PThreadPoolWorkStealing: worker %u cannot wait for work and stops\n", index);
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        if (worker->m_quit.load(std::memory_order_acquire)) {
            return 0;
        }
        if (!passOnWakes(index + 1, kWakesPassedOn)) {
            logPrintf(7, "PThreadPoolWorkStealing: worker %u could not wake another worker\n", index);
        }
        workOnBatch(worker, seat, batch);
    }
}

}  // namespace Zizuz
