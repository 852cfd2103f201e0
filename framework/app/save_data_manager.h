// The save-data manager: the texts and buffers of the next save, save, load
// and delete jobs that the save menu drives once per frame, and the direct
// writes and reads of one save, each file operation on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "framework/app/save_slot_files.h"

// Called with the success of a file operation (file callback) or of the job
// (finish callback) and the job's user data.
using FSaveDataCallback = void (*)(bool result, void* userData);

class FSaveDataManagerBase : public Zizuz::PMemoryBase {
public:
    FSaveDataManagerBase() = default;
    FSaveDataManagerBase(const FSaveDataManagerBase&) = delete;
    FSaveDataManagerBase& operator=(const FSaveDataManagerBase&) = delete;
    virtual ~FSaveDataManagerBase();

    virtual int getJobKind() const { return m_jobKind; }
    virtual int getSlotCount() const { return m_slotCount; }
    virtual int getSlotBase() const { return m_slotBase; }
    virtual const char* getSaveTitle() const { return m_saveTitle.c_str(); }
    virtual const char* getSlotTitle() const { return m_slotTitle.c_str(); }
    virtual const char* getSlotSubtitle() const { return m_slotSubtitle.c_str(); }
    virtual const char* getSlotDetail() const { return m_slotDetail.c_str(); }
    virtual const std::uint8_t* getThumbnail() const { return m_thumbnail; }
    virtual std::uint32_t getThumbnailSize() const { return m_thumbnailSize; }
    virtual const std::uint8_t* getIcon() const { return m_icon; }
    virtual std::uint32_t getIconSize() const { return m_iconSize; }
    virtual void setSlotCount(int count) { m_slotCount = count; }
    virtual void setSlotBase(int base) { m_slotBase = base; }
    virtual void setSaveTitle(const char* text) { Zizuz::PString::assign(m_saveTitle.m_buffer, text); }
    virtual void setSlotTitle(const char* text) { Zizuz::PString::assign(m_slotTitle.m_buffer, text); }
    virtual void setSlotSubtitle(const char* text) { Zizuz::PString::assign(m_slotSubtitle.m_buffer, text); }
    virtual void setSlotDetail(const char* text) { Zizuz::PString::assign(m_slotDetail.m_buffer, text); }
    // The caller keeps the bytes for as long as jobs may write them.
    virtual void setThumbnail(const std::uint8_t* data, std::uint32_t size) {
        m_thumbnail = data;
        m_thumbnailSize = size;
    }
    virtual void setIcon(const std::uint8_t* data, std::uint32_t size) {
        m_icon = data;
        m_iconSize = size;
    }
    virtual bool isBusy() { return false; }
    virtual bool getResult() const { return false; }
    virtual int initialize();
    virtual int terminate();
    virtual int update();
    virtual int startSave(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                          void* userData);
    virtual int startLoad(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                          void* userData);
    virtual int startDelete(FSaveDataCallback finish, FSaveDataCallback file, void* userData);
    virtual int writeSlotFile(int saveNumber, const void* buffer, std::int32_t size);
    virtual int readSlotFile(int saveNumber, void* buffer, std::int32_t size);

    // The per-user folder the save files live in (copied, 259 characters).
    void setFolder(const char* path);
    const char* folder() const { return m_folder; }
    bool isRunning() const { return m_running; }

protected:
    int m_jobKind = 0;
    void* m_jobBuffer = nullptr;
    std::int32_t m_jobSize = 0;
    FSaveDataCallback m_finishCallback = nullptr;
    FSaveDataCallback m_fileCallback = nullptr;
    void* m_userData = nullptr;
    int m_slotCount = kSaveSlotCount;
    int m_slotBase = 0;
    Zizuz::PString m_saveTitle;
    Zizuz::PString m_slotTitle;
    Zizuz::PString m_slotSubtitle;
    Zizuz::PString m_slotDetail;
    const std::uint8_t* m_thumbnail = nullptr;
    std::uint32_t m_thumbnailSize = 0;
    const std::uint8_t* m_icon = nullptr;
    std::uint32_t m_iconSize = 0;

private:
    char m_folder[kSaveFolderSize] = {};
    bool m_running = false;
};

class FSaveDataManager : public FSaveDataManagerBase {
public:
    enum JobState { kIdle = 0, kWaitingForCommand = 1, kRunning = 3, kSucceeded = 5, kFinishing = 6 };
    enum Command { kNoCommand = 0, kGiveUp = 1, kRunFileOperation = 2 };

    FSaveDataManager();
    ~FSaveDataManager() override;

    // False also while a finished worker waits to be joined: this call joins it.
    bool isBusy() override;
    bool getResult() const override { return m_result; }
    int terminate() override;
    int update() override;
    // Each refuses with 9 while a job or a file operation is under way.
    int startSave(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                  void* userData) override;
    int startLoad(void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                  void* userData) override;
    int startDelete(FSaveDataCallback finish, FSaveDataCallback file, void* userData) override;
    // Direct operations on save numbers 0-319; 9 for other numbers, while
    // busy, or when the worker cannot be started. The caller waits with
    // isBusy and reads getResult.
    int writeSlotFile(int saveNumber, const void* buffer, std::int32_t size) override;
    int readSlotFile(int saveNumber, void* buffer, std::int32_t size) override;

    void setSaveFolder(const char* path) { setFolder(path); }
    const char* getSaveFolder() const { return folder(); }
    // The records of "sdslot.dat" as last read or written (count 0 when the
    // table could not be allocated).
    const std::uint8_t* getSlotTable() const { return m_slotTable; }
    int getSlotTableCount() const { return m_slotTable != nullptr ? kSaveSlotCount : 0; }
    void setSlotIndex(int index) { m_slotIndex = index; }
    void setCommand(int command) { m_command = command; }
    int getJobState() const { return m_jobState; }
    // Blocks until a running file operation has ended and takes its result
    // over (the next update moves the job on): under a fixed time step the
    // frame a job ends on must not depend on the worker's speed.
    void waitForWorker() { reapWorker(true); }
    // 0, or 9 when "sdslot.dat" cannot be opened (the table then reads empty).
    int reloadSlotFile();

private:
    int startJob(int kind, void* buffer, std::int32_t size, FSaveDataCallback finish, FSaveDataCallback file,
                 void* userData);
    // 0, or 9 when the worker is not started.
    int startWorker(int kind, int saveNumber, void* buffer, std::int32_t size);
    // Joins a worker that has ended (or, with wait, waits for it) and takes
    // over its result and slot table.
    void reapWorker(bool wait);
    static std::uint64_t workerMain(void* self);

    int m_jobState = kIdle;
    int m_slotIndex = 0;
    int m_command = kNoCommand;
    std::uint8_t* m_slotTable = nullptr;
    bool m_result = false;

    FSaveWorkerJob m_workerJob;
    Zizuz::PThread m_workerThread;
    bool m_workerStarted = false;
    bool m_workerResult = false;
    // Set by the main thread before the worker starts, cleared by the worker
    // as its last act (release), read by the main thread (acquire).
    std::atomic<bool> m_workerBusy{false};
};
