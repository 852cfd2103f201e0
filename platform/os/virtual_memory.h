// Reservation of large address ranges whose pages are committed on first touch.
#pragma once

#include <cstdint>

namespace Platform {

// Reserves size bytes of readable and writable address space, page aligned.
// Pages read as zero until written and take memory only once touched, in
// large pages where the system offers them. Null when the range cannot be
// reserved.
void* reserveVirtualMemory(std::uint64_t size);
// Returns a range from reserveVirtualMemory; size is the size it was reserved with.
void releaseVirtualMemory(void* address, std::uint64_t size);

}  // namespace Platform
