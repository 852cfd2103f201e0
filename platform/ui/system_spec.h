// Facts about the machine that a settings program checks against a game's
// requirements: the system version, the physical memory and the video memory.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::Ui {

struct SystemVersion {
    bool known = false;
    // True when the version numbers are Windows version numbers; on other
    // systems they are that system's own (the kernel release here).
    bool windows = false;
    int major = 0;
    int minor = 0;
};

SystemVersion querySystemVersion();
// Total physical memory in bytes; false when it cannot be read.
bool queryPhysicalMemory(std::uint64_t& bytes);
// Video memory of the first graphics device in bytes; false when there is no
// device or the size cannot be read.
bool queryVideoMemory(std::uint64_t& bytes);

// The "MemTotal" line of /proc/meminfo-style text, in bytes.
bool parseMemTotal(const std::string& text, std::uint64_t& bytes);

}  // namespace Platform::Ui
