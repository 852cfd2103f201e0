// The sound bank: loading by name into the pool, eviction, unloading.
#include "framework/sound/sound_bank.h"

#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/serialization/utf8_text.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_readers.h"

namespace {

// Keeps the loaded sounds in a mutex-guarded list and serves their memory from one pool, which the
// free functions reach through g_currentBank. A load looks the name up, checks the file, makes
// room unless it streams, runs the reader picked from the name, and only then appends the finished
// record. Removal goes through removeRecord, which keeps the list and the resident byte count in
// step. init must succeed before a load that does not stream can find room.
FSoundBank* g_currentBank = nullptr;

}  // namespace

FSoundBank* currentSoundBank() { return g_currentBank; }

void* soundPoolAlloc(std::uint32_t size, std::uint32_t alignment) {
    return g_currentBank != nullptr ? g_currentBank->getPool().allocMem(size, alignment) : nullptr;
}

void soundPoolFree(void* block) {
    if (block != nullptr && g_currentBank != nullptr) {
        g_currentBank->getPool().freeMem(block);
    }
}

FSoundBank::FSoundBank() {
    m_listLock.create(nullptr);
    g_currentBank = this;
}

FSoundBank::~FSoundBank() {
    // The records go while the pool and g_currentBank still stand, so a block given back through
    // soundPoolFree reaches a live pool; once the pointer is null that function does nothing.
    while (FSoundData* data = m_sounds.first()) {
        removeRecord(data);
    }
    if (m_poolReady) {
        m_pool.terminate();
    }
    if (g_currentBank == this) {
        g_currentBank = nullptr;
    }
    if (m_listLock.m_handle != nullptr) {
        m_listLock.destroy();
    }
}

int FSoundBank::init(std::uint32_t poolSize) {
    const int result = m_pool.initialize(poolSize, false);
    if (result != 0) {
        return result;
    }
    m_poolReady = true;
    frameworkLog(2, "FSoundBank::init(): allocate memory: %d\n", static_cast<int>(poolSize));
    return 0;
}

FSoundData* FSoundBank::findSound(const char* name) { return findSoundByHash(Zizuz::hashUTF8Name(name), name); }

FSoundData* FSoundBank::findSoundByHash(std::uint32_t hash, const char* name) {
    lockList();
    FSoundData* found = nullptr;
    for (FSoundData* data = m_sounds.first(); data != nullptr; data = data->m_next) {
        if (data->getNameHash() == hash && (name == nullptr || _stricmp(data->getName(), name) == 0)) {
            found = data;
            break;
        }
    }
    unlockList();
    return found;
}

void FSoundBank::removeRecord(FSoundData* data) {
    lockList();
    // loadSoundData never added streaming records to m_residentBytes, so subtracting them here
    // would make the unsigned total wrap.
    if (m_sounds.remove(data) && !data->isStreaming()) {
        m_residentBytes -= data->getSize();
    }
    delete data;
    unlockList();
}

void FSoundBank::unloadSoundData(FSoundData* data) {
    if (data != nullptr) {
        removeRecord(data);
    }
}

bool FSoundBank::makeRoom(std::uint32_t size) {
    if (!m_poolReady) {
        return false;
    }
    const std::uint32_t need = m_pool.roundSize(size, 16);
    // Room means one free block of the rounded size, not the sum of the free bytes, so a
    // fragmented pool may lose several sounds before a gap is large enough. If the rest are all in
    // use the result is false, and what was evicted on the way stays unloaded.
    if (m_pool.getLargestFree(16) >= need) {
        return true;
    }
    lockList();
    bool room = false;
    FSoundData* data = m_sounds.first();
    while (data != nullptr && !room) {
        // Read first, because removeRecord deletes data. It also takes the list mutex this walk
        // already holds, so that mutex has to let its owner enter again.
        FSoundData* next = data->m_next;
        if (data->getUseCount() == 0) {
            removeRecord(data);
            room = m_pool.getLargestFree(16) >= need;
        }
        data = next;
    }
    unlockList();
    return room;
}

namespace {

using Reader = int (*)(FSoundData*, const char*, bool);

struct ReaderChoice {
    const char* extension;
    Reader reader;
};

constexpr ReaderChoice kReaders[] = {
    {".wav", &loadWAV}, {".opus", &loadOPUS}, {".adp", &loadADP}, {".rfb", &loadRFB}, {".rfc", &loadRFC},
};

}  // namespace

int FSoundBank::loadSoundData(const char* name, bool streaming) {
    if (name == nullptr || findSoundByHash(Zizuz::hashUTF8Name(name), name) != nullptr) {
        return name == nullptr ? 10 : 0;
    }
    std::uint32_t fileSize = 0;
    if (!FFile::fileExists(name, 0, &fileSize)) {
        frameworkLog(1, "FSoundBank::loadSoundData(): file does not exist: %s\n", name);
        return 10;
    }
    auto noRoom = [&] {
        frameworkLog(1, "FSoundBank::loadSoundData(): failed to allocate memory: fname=%s size=%d free=%d\n", name,
                     static_cast<int>(fileSize), static_cast<int>(m_poolReady ? m_pool.getLargestFree(16) : 0));
        return 14;
    };
    if (!streaming && !makeRoom(fileSize)) {
        return noRoom();
    }
    auto* data = new FSoundData();
    if (data == nullptr) {
        return 9;
    }
    data->m_name = Zizuz::stringDuplicate(name);
    Reader reader = nullptr;
    for (const ReaderChoice& choice : kReaders) {
        // The extension may stand anywhere in the name and must match in case; the first matching
        // row of kReaders wins, so the row order counts.
        if (std::strstr(name, choice.extension) != nullptr) {
            reader = choice.reader;
            break;
        }
    }
    // Room for the file's own size does not cover the decoded size, so a resident Opus sound is
    // measured and room is made again. The size stays in 64 bits for the test below: 4294967296
    // cast to 32 bits would become 0 and seem to fit.
    if (reader == &loadOPUS && !streaming) {
        const std::int64_t decoded = measureOPUS(data, name);
        if (decoded < 0) {
            delete data;
            return 10;
        }
        if (decoded > 0xFFFFFFFFll || !makeRoom(static_cast<std::uint32_t>(decoded))) {
            delete data;
            return noRoom();
        }
    }
    if (reader != nullptr) {
        const int result = reader(data, name, streaming);
        if (result != 0) {
            frameworkLog(1, "FSoundBank::loadSoundData(): failed to load file: %s\n", name);
            delete data;
            return result;
        }
    }
    data->m_nameHash = Zizuz::hashUTF8Name(name);
    // Other threads search the list by hash and name, so the record joins it only when both are
    // set and the reader has finished.
    lockList();
    m_sounds.append(data);
    if (!data->isStreaming()) {
        m_residentBytes += data->getSize();
    }
    unlockList();
    return 0;
}
