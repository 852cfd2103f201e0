// The file layer's shared state: the memory file registry, the queue of
// whole-file reads served by "CacheFileThread", and the file pool.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"

class FMemPool;

// One file held in memory, registered under its file-name part.
class FMemoryFile : public Zizuz::PSimpleListElement<FMemoryFile> {
public:
    // Drops one reference; the entry is unlinked and freed at 0.
    void release();

    char* m_name = nullptr;  // engine string: the file-name part
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_size = 0;
    bool m_fromPool = false;
    std::int32_t m_references = 0;
};

// One queued whole-file read.
struct FFileRequest : Zizuz::PSimpleListElement<FFileRequest> {
    std::uint32_t m_id = 0;
    char* m_path = nullptr;  // engine string
    std::int32_t m_flags = 0;
    std::int32_t m_state = 1;  // 1 pending, 0 done, -1 failed
    bool m_autoRelease = false;
    std::uint32_t m_serial = 0;  // unique among the queued requests
};

// 0, or the failing step's code (9 for an OS object, 13 for memory).
int initFileSystem();
// Entries still held elsewhere stay registered, and the registry stays
// usable until the last of them is released.
int termFileSystem();
bool isFileSystemRunning();
// The file-pool size applied by the next initFileSystem (0: no pool, the
// shipped setting).
void setFilePoolSize(std::uint64_t size);
FMemPool* getFilePool();

FMemoryFile* loadMemoryFile(const char* path, std::int32_t flags, std::uint32_t alignment);
void releaseMemoryFile(const char* path);
// The registry entry named name (a file-name part), with its size; no
// reference is taken.
const FMemoryFile* findMemoryFile(const char* name, std::uint32_t* sizeOut);
// The same with one reference taken, which the caller drops with
// FMemoryFile::release.
FMemoryFile* acquireMemoryFile(const char* name, std::uint32_t* sizeOut);

// The id (name hash of the unchanged path), or 0 when that id is queued or
// memory is short.
std::uint32_t requestAsyncFileLoad(const char* path, std::int32_t flags, bool autoRelease);
// 1 pending, 0 done, -1 failed, -2 no such request.
std::int32_t getAsyncFileState(std::uint32_t id);
// With keepLocked and a request found, the request mutex stays held and the
// caller unlocks it with unlockFileRequests.
FFileRequest* findFileRequest(std::uint32_t id, bool keepLocked);
void unlockFileRequests();
void releaseAsyncFileRequest(std::uint32_t id);
