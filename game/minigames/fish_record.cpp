#include "game/minigames/fish_record.h"

#include "game/title/fish_record.h"

std::uint16_t getFishRecordTotal(const std::uint8_t* record) {
    return FishRecord(const_cast<std::uint8_t*>(record)).getTotal();
}

std::uint32_t countRecordedFish(const std::uint8_t* records) {
    std::uint32_t n = 0;
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        n += getFishRecordTotal(records + fish * kFishRecordSize) != 0 ? 1 : 0;
    }
    return n;
}

std::uint32_t caughtFishBits(std::uint32_t groupMask, bool allGroups) {
    std::uint32_t bits = 0x1;
    bits |= allGroups || (groupMask & 1) != 0 ? 0x200 : 0;
    bits |= allGroups || (groupMask & 2) != 0 ? 0x100 : 0;
    bits |= allGroups || (groupMask & 4) != 0 ? 0x400 : 0;
    return bits;
}

std::uint32_t countCaughtFishKinds(const std::uint8_t* records, const std::uint32_t counters[kFishRecordCount],
                                   const bool registered[kFishRecordCount], std::uint32_t bits) {
    std::uint32_t n = 0;
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        const bool caught = getFishRecordTotal(records + fish * kFishRecordSize) != 0 || (counters[fish] & bits) != 0;
        n += registered[fish] && caught ? 1 : 0;
    }
    return n;
}
