// Address-space reservation on Linux.
// Implements: private anonymous mappings without swap reservation (zero pages
// on first touch), release by unmapping.
// Does not: commit or decommit parts of a range, change page protection.
#include "platform/os/virtual_memory.h"

#include <sys/mman.h>

namespace Platform {

void* reserveVirtualMemory(std::uint64_t size) {
    if (size == 0) {
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

void releaseVirtualMemory(void* address, std::uint64_t size) {
    if (address != nullptr && size != 0) {
        ::munmap(address, size);
    }
}

}  // namespace Platform
