// Address-space reservation on Linux.
// Implements: private anonymous mappings without swap reservation (zero pages
// on first touch) that ask for transparent huge pages, release by unmapping.
// Does not: commit or decommit parts of a range, change page protection.
#include "platform/os/virtual_memory.h"

#include <sys/mman.h>

namespace Platform {

void* reserveVirtualMemory(std::uint64_t size) {
    if (size == 0) {
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (address == MAP_FAILED) {
        return nullptr;
    }
    // The engine heap's arena: passes that stream megabytes of it every
    // update (the world matrices of 100,000 nodes read 15 MB) took a
    // translation miss every 4 KB on small pages, which a virtual machine's
    // nested page tables make dear; on 2 MB pages a lone worker's pass over
    // them ran a third quicker and steadier. A hint only: where the system
    // gives no huge pages the range stays as it was.
    (void)::madvise(address, size, MADV_HUGEPAGE);
    return address;
}

void releaseVirtualMemory(void* address, std::uint64_t size) {
    if (address != nullptr && size != 0) {
        ::munmap(address, size);
    }
}

}  // namespace Platform
