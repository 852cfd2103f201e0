// FSoundBank: every loaded sound in one fixed pool, found again by name.
// Sounds no channel uses are evicted oldest first when a load needs room.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/system_mutex.h"
#include "framework/core/intrusive_list.h"
#include "framework/core/mem_pool.h"

class FSoundData;

class FSoundBank : public Zizuz::PMemoryBase {
public:
    // The new bank becomes the current one, whose pool the readers use.
    FSoundBank();
    FSoundBank(const FSoundBank&) = delete;
    FSoundBank& operator=(const FSoundBank&) = delete;
    virtual ~FSoundBank();

    // The pool's result (13 without memory), else 0 after a level-2 line.
    int init(std::uint32_t poolSize);
    FSoundData* findSound(const char* name);
    // The first sound of that hash whose name matches without regard to case
    // (any name when name is null).
    FSoundData* findSoundByHash(std::uint32_t hash, const char* name);
    // 0 loaded or already there, 9 record or reader failed, 10 no such file
    // (or an Opus file that cannot be measured), 14 no room in the pool.
    int loadSoundData(const char* name, bool streaming);
    // Frees unused sounds, oldest first, until the pool can hold size bytes.
    bool makeRoom(std::uint32_t size);
    void unloadSoundData(FSoundData* data);

    FSoundData* firstSound() const { return m_sounds.first(); }
    std::uint32_t getResidentBytes() const { return m_residentBytes; }
    FMemPool& getPool() { return m_pool; }
    // Taken innermost by every walk and change of the list, so a BGM start
    // on the sound thread and a duration query on a game thread never meet
    // half-way.
    void lockList() { m_listLock.lock(); }
    void unlockList() { m_listLock.unlock(); }

private:
    void removeRecord(FSoundData* data);

    FMemPool m_pool;
    FList::TailList<FSoundData> m_sounds;
    std::uint32_t m_residentBytes = 0;
    bool m_poolReady = false;
    Zizuz::PSystemMutex m_listLock;
};

// The current bank's pool; null when there is no bank.
void* soundPoolAlloc(std::uint32_t size, std::uint32_t alignment);
void soundPoolFree(void* block);
FSoundBank* currentSoundBank();
