// The check of the machine against the game's recommended specification.
#pragma once

#include "platform/ui/system_spec.h"

#include <cstdint>

namespace Platform::Ui {
class Dialog;
}

namespace Tessaly {

struct SystemFacts {
    Platform::Ui::SystemVersion version;
    bool memoryKnown = false;
    std::uint64_t physicalMemory = 0;
    // Video memory in MiB, -1 when no device reported it.
    std::int64_t videoMemoryMiB = -1;
};

// The video memory of the first graphics device in MiB (the remainder
// dropped), -1 when it cannot be read.
std::int64_t queryVideoMemoryMiB();
SystemFacts readSystemFacts();

// True when the machine meets the specification: a Windows version of 10 or
// more (other systems' versions, and an unreadable version, pass), at least
// 8 GiB of memory, at least 1023 MiB of video memory.
bool meetsSpecification(const SystemFacts& facts);

// Shows the warning (string 245 in the language) over the owner when the
// machine falls short; one box however many tests fail.
void runSystemCheck(Platform::Ui::Dialog& owner, int languageIndex, const SystemFacts& facts);

}  // namespace Tessaly
