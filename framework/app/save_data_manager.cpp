// The save-data manager's job states, its worker hand-over and the base's
// stored texts and buffers.
#include "framework/app/save_data_manager.h"

#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "platform/os/local_time.h"

namespace {

// At most one file operation runs in the program at a time, whatever the
// number of managers: they share the slot file.
std::atomic<bool> g_fileOperationRunning{false};

}  // namespace

// The four texts belong to this object, so they are released here. The thumbnail and icon are only
// pointers to the caller's bytes and are left alone.
FSaveDataManagerBase::~FSaveDataManagerBase() {
    Zizuz::PString::release(m_saveTitle.m_buffer);
    Zizuz::PString::release(m_slotTitle.m_buffer);
    Zizuz::PString::release(m_slotSubtitle.m_buffer);
    Zizuz::PString::release(m_slotDetail.m_buffer);
}

int FSaveDataManagerBase::initialize() {
    m_running = true;
    return 0;
}

int FSaveDataManagerBase::terminate() {
    m_running = false;
    return 0;
}

int FSaveDataManagerBase::update() { return 0; }

// The base accepts each job and does nothing: no argument is kept and no callback is called, so
// code waiting for a callback needs the derived manager.
int FSaveDataManagerBase::startSave(void*, std::int32_t, FSaveDataCallback, FSaveDataCallback, void*) { return 0; }
int FSaveDataManagerBase::startLoad(void*, std::int32_t, FSaveDataCallback, FSaveDataCallback, void*) { return 0; }
int FSaveDataManagerBase::startDelete(FSaveDataCallback, FSaveDataCallback, void*) { return 0; }
int FSaveDataManagerBase::writeSlotFile(int, const void*, std::int32_t) { return 0; }
int FSaveDataManagerBase::readSlotFile(int, void*, std::int32_t) { return 0; }

void FSaveDataManagerBase::setFolder(const char* path) {
    // A null path stores an empty folder. At most 259 characters are copied, which leaves the last
    // byte of the 260 for the terminator.
    std::strncpy(m_folder, path != nullptr ? path : "", sizeof m_folder - 1);
    m_folder[sizeof m_folder - 1] = '\0';
}

FSaveDataManager::FSaveDataManager() {
    // One table is for readers on the main thread, the other for the worker to fill. The worker's
    // copy is not zeroed because readSaveSlotFile clears it before each use. If either allocation
    // fails the object still exists: reloadSlotFile or startWorker then returns 9.
    m_slotTable = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kSaveSlotFileSize, 2));
    m_workerJob.slotTable = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(kSaveSlotFileSize, 2));
    if (m_slotTable != nullptr) {
        std::memset(m_slotTable, 0, kSaveSlotFileSize);
    }
}

FSaveDataManager::~FSaveDataManager() {
    // The worker writes into this object and its slot table, so it must be joined before either
    // goes away.
    reapWorker(true);
    Zizuz::PMemoryBase::operator delete(m_slotTable);
    Zizuz::PMemoryBase::operator delete(m_workerJob.slotTable);
}

int FSaveDataManager::terminate() {
    reapWorker(true);
    return FSaveDataManagerBase::terminate();
}

// Polling has an effect: it joins an ended worker and takes over its result. A menu job stays busy
// from startJob until update returns it to kIdle, even while it waits for a command; a direct read
// or write is busy only until its worker is joined.
bool FSaveDataManager::isBusy() {
    reapWorker(false);
    return m_jobState != kIdle || m_workerStarted;
}

int FSaveDataManager::reloadSlotFile() {
    if (m_slotTable == nullptr) {
        return 9;
    }
    // What a running worker has staged is a save under way, not one a kill
    // left behind: recovery runs only while no file operation can run, and a
    // reload during one only reads.
    bool expected = false;
    // The flag is tried, not waited for. While recovery holds it, startWorker of another manager
    // is refused.
    if (g_fileOperationRunning.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
        finishInterruptedSave(folder());
        g_fileOperationRunning.store(false, std::memory_order_release);
    }
    return readSaveSlotFile(folder(), m_slotTable);
}

// This only records the job. The worker starts later, from update, once setCommand has passed
// kRunFileOperation.
int FSaveDataManager::startJob(int kind, void* buffer, std::int32_t size, FSaveDataCallback finish,
                               FSaveDataCallback file, void* userData) {
    if (isBusy()) {
        frameworkLog(1, "FSaveDataManager: a job is under way; job %d refused\n", kind);
        return 9;
    }
    m_result = false;
    // The result is ignored on purpose of the flow: with no slot file the table reads as empty and
    // the job still starts.
    reloadSlotFile();
    m_jobBuffer = buffer;
    m_jobSize = size;
    m_finishCallback = finish;
    m_fileCallback = file;
    m_userData = userData;
    // A command left from before must not act on the new job.
    m_command = kNoCommand;
    m_jobKind = kind;
    m_jobState = kWaitingForCommand;
    return 0;
}

int FSaveDataManager::startSave(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                                void* userData) {
    return startJob(0, buffer, size, finish, file, userData);
}

int FSaveDataManager::startLoad(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                                void* userData) {
    return startJob(1, buffer, size, finish, file, userData);
}

int FSaveDataManager::startDelete(FSaveDataCallback finish, FSaveDataCallback file, void* userData) {
    return startJob(2, nullptr, 0, finish, file, userData);
}

int FSaveDataManager::writeSlotFile(int saveNumber, const void* buffer, std::int32_t size) {
    // isBusy comes first, so a finished worker is joined here and its successor can start in the
    // same call. The job state stays kIdle throughout, so update does nothing for a direct
    // operation and no callback is called.
    if (isBusy() || !isValidSaveNumber(saveNumber)) {
        frameworkLog(1, "FSaveDataManager: direct write of save %d refused\n", saveNumber);
        return 9;
    }
    m_jobKind = 3;
    m_result = false;
    // The worker only reads the bytes of a write.
    return startWorker(3, saveNumber, const_cast<void*>(buffer), size);
}

int FSaveDataManager::readSlotFile(int saveNumber, void* buffer, std::int32_t size) {
    if (isBusy() || !isValidSaveNumber(saveNumber)) {
        frameworkLog(1, "FSaveDataManager: direct read of save %d refused\n", saveNumber);
        return 9;
    }
    m_jobKind = 4;
    m_result = false;
    return startWorker(4, saveNumber, buffer, size);
}

int FSaveDataManager::startWorker(int kind, int saveNumber, void* buffer, std::int32_t size) {
    if (m_workerJob.slotTable == nullptr) {
        return 9;
    }
    bool expected = false;
    // The claim lasts until reapWorker has joined the thread, not just until the file work ends.
    // Other managers are refused until this one is polled, waited for or destroyed.
    if (!g_fileOperationRunning.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
        frameworkLog(1, "FSaveDataManager: another file operation is running\n");
        return 9;
    }
    // The job is whole before the thread exists; the thread's start orders
    // these writes before everything the worker reads.
    FSaveWorkerJob& job = m_workerJob;
    job.kind = kind;
    job.saveNumber = saveNumber;
    // The folder is copied, so a later setFolder does not reach the running job. The data buffer
    // and thumbnail are passed as pointers and must stay valid until the worker is joined. Save 5
    // gets the name "save005.dat".
    std::snprintf(job.folder, sizeof job.folder, "%s", folder());
    std::snprintf(job.fileName, sizeof job.fileName, "save%03d.dat", saveNumber);
    job.buffer = buffer;
    job.length = size;
    job.thumbnail = getThumbnail();
    job.thumbnailSize = getThumbnailSize();
    Platform::LocalTime now = {};
    // A failed clock read does not stop the operation; whatever the call left in the struct is
    // dropped.
    if (!Platform::getLocalTime(&now)) {
        now = Platform::LocalTime{};
    }
    buildSaveSlotRecord(job.record, getSlotTitle(), getSlotSubtitle(), getSlotDetail(), now);
    job.slotTableWritten = false;
    m_workerResult = false;
    // Set before the thread is created: a quick worker could otherwise clear the flag first, and
    // setting it afterwards would leave it true for good, so that polling never joined the thread.
    m_workerBusy.store(true, std::memory_order_release);

    Zizuz::PThreadCreateParams params(&FSaveDataManager::workerMain);
    params.m_userData = this;
    params.m_name = "SaveDataThread";
    if (Zizuz::PThread::create(&m_workerThread, params) != 0) {
        // Both flags are taken back, or every later file operation in the program would be
        // refused. m_workerStarted is still false, so nothing tries to join a thread that does not
        // exist.
        m_workerBusy.store(false, std::memory_order_release);
        g_fileOperationRunning.store(false, std::memory_order_release);
        frameworkLog(1, "FSaveDataManager: the worker thread cannot be started\n");
        return 9;
    }
    m_workerStarted = true;
    return 0;
}

std::uint64_t FSaveDataManager::workerMain(void* self) {
    auto* manager = static_cast<FSaveDataManager*>(self);
    FSaveWorkerJob& job = manager->m_workerJob;
    bool result = false;
    switch (job.kind) {
    case 0:
    case 3:
        result = runSaveWrite(job);
        break;
    case 1:
    case 4:
        result = runSaveRead(job);
        break;
    case 2:
        result = runSaveDelete(job);
        break;
    default:
        break;
    }
    // The result must be stored before the flag is cleared, since the main thread may take it over
    // as soon as it sees the flag down.
    manager->m_workerResult = result;
    manager->m_workerBusy.store(false, std::memory_order_release);
    return 0;
}

// Must run on the thread that drives the manager, because m_workerStarted and m_result are plain
// members. Without wait it returns at once while the worker is busy.
void FSaveDataManager::reapWorker(bool wait) {
    if (!m_workerStarted || (!wait && m_workerBusy.load(std::memory_order_acquire))) {
        return;
    }
    Zizuz::PThread::join(&m_workerThread, nullptr);
    m_workerStarted = false;
    m_result = m_workerResult;
    // The table is taken over only if it reached the disk, so after a failed write the menu keeps
    // showing the old records.
    if (m_workerJob.slotTableWritten && m_slotTable != nullptr) {
        std::memcpy(m_slotTable, m_workerJob.slotTable, kSaveSlotFileSize);
    }
    g_fileOperationRunning.store(false, std::memory_order_release);
}

// Moves the job by at most one state per call. A good load goes from 1 to 3 on the command, to 5
// with the file callback when the worker ends, then to 6, then to 0 with the finish callback. A
// good save goes from 5 back to 1 and ends only on kGiveUp.
int FSaveDataManager::update() {
    switch (m_jobState) {
    case kWaitingForCommand:
        // The finish callback then gets the result of the last file operation: true after a good
        // save, false when none ran.
        if (m_command == kGiveUp) {
            m_command = kNoCommand;
            m_jobState = kFinishing;
        } else if (m_command == kRunFileOperation) {
            // With base 100 and index 5 this is save 105. A number out of range drops the command
            // but keeps the job waiting for another.
            const int number = m_slotBase + m_slotIndex;
            if (!isValidSaveNumber(number)) {
                frameworkLog(1, "FSaveDataManager: save number %d is outside 0-319\n", number);
                m_command = kNoCommand;
                return 9;
            }
            if (m_jobKind >= 0 && m_jobKind <= 2) {
                if (startWorker(m_jobKind, number, m_jobBuffer, m_jobSize) != 0) {
                    // The next update tries again.
                    return 9;
                }
            }
            m_command = kNoCommand;
            m_jobState = kRunning;
        }
        break;
    case kRunning: {
        // isBusy or waitForWorker may have joined the worker already, so the test is on
        // m_workerStarted and not on what this call did.
        reapWorker(false);
        if (m_workerStarted) {
            break;
        }
        if (m_jobKind < 0 || m_jobKind > 2) {
            m_result = false;
        }
        const bool result = m_result;
        // A failure returns to waiting, so the menu can try again or give up. The state is set
        // before the callback, which therefore sees the new one.
        m_jobState = result ? kSucceeded : kWaitingForCommand;
        if (m_fileCallback != nullptr) {
            m_fileCallback(result, m_userData);
        }
        break;
    }
    case kSucceeded:
        m_jobState = m_jobKind == 1 ? kFinishing : kWaitingForCommand;
        break;
    case kFinishing:
        // Idle is set before the callback so that the callback can start the next job; startJob
        // would refuse it otherwise.
        m_jobState = kIdle;
        if (m_finishCallback != nullptr) {
            m_finishCallback(m_result, m_userData);
        }
        break;
    default:
        break;
    }
    return 0;
}
