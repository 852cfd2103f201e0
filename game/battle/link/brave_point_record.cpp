/*
 * Funnels each change to a single record through setBravePoints, which caps the amount at the
 * maximum of that moment and then chooses between the record's own value and the game data's mode
 * byte. Adding and subtracting read the present amount through the same choice first. Spreading
 * points over the modes goes round that path and writes the game-data bytes itself. When those
 * bytes are absent, reads give 0 and writes are dropped.
 */
#include "game/battle/link/brave_point_record.h"

#include <algorithm>

#include "game/battle/link/link_data_services.h"

namespace {

constexpr std::uint32_t kModeWork = 92;
constexpr std::uint32_t kVardanMaxWork = 120;
constexpr std::uint32_t kFiveBraveFlag = 1027;
constexpr std::uint32_t kEveryModeFlag = 1533;

// The game-data byte of the current mode.
std::uint8_t* modeByte() {
    LinkDataServices& services = getLinkDataServices();
    std::uint8_t* bytes = services.getModeBravePoints();
    if (bytes == nullptr) {
        return nullptr;
    }
    const std::int32_t mode = services.getWork(kModeWork);
    // Mode 4 takes byte 2 and mode 7 byte 1; addBravePointsToModes relies on the same order.
    return &bytes[mode == 1 ? 0 : mode == 4 ? 2 : 1];
}

}  // namespace

std::uint8_t getMaxBravePoints(const BravePointRecord& record) {
    const LinkDataServices& services = getLinkDataServices();
    if (services.isVardanBattle() || record.isLocal == 0) {
        return static_cast<std::uint8_t>(services.getWork(kVardanMaxWork));
    }
    return services.checkFlag(kFiveBraveFlag) ? 5 : 2;
}

std::uint8_t getBravePoints(const BravePointRecord& record) {
    if (record.isLocal != 0) {
        return record.value;
    }
    const std::uint8_t* byte = modeByte();
    return byte != nullptr ? *byte : 0;
}

void setBravePoints(BravePointRecord& record, std::uint32_t n) {
    // Just the low 8 bits of n count: 255 is cut to the maximum, but 256 is stored as 0.
    const auto stored = static_cast<std::uint8_t>(std::min<std::uint32_t>(n & 0xFF, getMaxBravePoints(record)));
    if (record.isLocal != 0) {
        record.value = stored;
    } else if (std::uint8_t* byte = modeByte()) {
        *byte = stored;
    }
}

void addBravePoints(BravePointRecord& record, std::uint32_t n) {
    // Capped before the call, since a sum such as 1 + 255 = 256 would be masked to 0 there.
    setBravePoints(record, std::min<std::uint32_t>(std::uint32_t{getBravePoints(record)} + (n & 0xFF),
                                                   getMaxBravePoints(record)));
}

void subBravePoints(BravePointRecord& record, std::uint32_t n) {
    const std::uint32_t current = getBravePoints(record);
    // The comparison keeps the unsigned difference from wrapping: 1 less 3 gives 0.
    setBravePoints(record, current >= (n & 0xFF) ? current - (n & 0xFF) : 0);
}

void addBravePointsToModes(const BravePointRecord& record, std::uint32_t n) {
    LinkDataServices& services = getLinkDataServices();
    std::uint8_t* bytes = services.getModeBravePoints();
    if (bytes == nullptr) {
        return;
    }
    const std::uint32_t modeFlags[3] = {29272, 29271, 29273};  // mode 1, other modes, mode 4
    const std::uint32_t maximum = getMaxBravePoints(record);
    const bool every = services.checkFlag(kEveryModeFlag);
    for (std::uint32_t n3 = 0; n3 < 3; ++n3) {
        if (every || services.checkFlag(modeFlags[n3])) {
            bytes[n3] = static_cast<std::uint8_t>(std::min<std::uint32_t>(std::uint32_t{bytes[n3]} + (n & 0xFF), maximum));
        }
    }
}
