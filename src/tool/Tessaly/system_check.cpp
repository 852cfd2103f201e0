// The specification check of the settings tool.
#include "src/tool/Tessaly/system_check.h"

#include "platform/os/diagnostics.h"
#include "platform/ui/application.h"
#include "src/tool/Tessaly/tool_state.h"

namespace Tessaly {

std::int64_t queryVideoMemoryMiB() {
    std::uint64_t bytes = 0;
    if (!Platform::Ui::queryVideoMemory(bytes)) {
        return -1;
    }
    return static_cast<std::int64_t>(bytes / 1048576u);
}

SystemFacts readSystemFacts() {
    SystemFacts facts;
    facts.version = Platform::Ui::querySystemVersion();
    facts.memoryKnown = Platform::Ui::queryPhysicalMemory(facts.physicalMemory);
    facts.videoMemoryMiB = queryVideoMemoryMiB();
    return facts;
}

bool meetsSpecification(const SystemFacts& facts) {
    bool meets = true;
    // Only Windows version numbers compare with the requirement; a version
    // that cannot be read passes as well.
    if (facts.version.known && facts.version.windows && facts.version.major < 10) {
        meets = false;
    }
    // Memory that cannot be read passes, as an unreadable version does.
    if (facts.memoryKnown && facts.physicalMemory < 8589934592ull) {
        meets = false;
    }
    // Unknown video memory counts as enough: on this platform a machine
    // without a graphics driver that reports its memory (no Vulkan loader, or
    // no device) is common and says nothing about the hardware, so it must
    // not warn every player.
    if (facts.videoMemoryMiB >= 0 && facts.videoMemoryMiB < 1023) {
        meets = false;
    }
    return meets;
}

void runSystemCheck(Platform::Ui::Dialog& owner, int languageIndex, const SystemFacts& facts) {
    if (meetsSpecification(facts)) {
        return;
    }
    Platform::Ui::messageBox(&owner, localizedString(245, languageIndex), "", Platform::kMessageBoxOk);
}

}  // namespace Tessaly
