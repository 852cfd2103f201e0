// Out-of-memory on request: makes the n-th AllocMem call of the calling
// thread from now on return null without a report, as an exhausted heap
// would (0: none). Tests walk a routine's out-of-memory paths with it; other
// threads are never touched. Returns how many calls the previous request
// still had to wait for: not 0 when its failure never came.
#pragma once

#include <cstdint>

std::uint32_t FailNthAllocationOnThisThread(std::uint32_t n);
