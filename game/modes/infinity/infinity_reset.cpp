// The maze reset of the home map and the reseeding of the mode's stream
// groups from the play time.
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/infinity_run_block.h"

namespace {

struct StreamGroup {
    const char* text;
    std::uint32_t first;
    std::uint32_t last;
};

constexpr StreamGroup kStreamGroups[] = {
    {"reset rand: ALL\n", 0, 47},
    {"reset rand: GACHA\n", 0, 21},
    {"reset rand: HILLS\n", 23, 30},
    {"reset rand: SRAID\n", 31, 47},
};
constexpr StreamGroup kMonsterHouses = {"reset rand: MONSHOUSE\n", 22, 22};

}  // namespace

void Infinity::resetMaze(std::int32_t argument) {
    if (m_run == nullptr || !isActive() || m_run->runRecord.resetCount != 0) {
        return;
    }
    if (isOnFloorMap()) {
        frameworkLog(1, "resetMaze only in homemap\n");
        return;
    }
    // Through the block: the rest of the run comes back as it was, the
    // dungeon start pending. The maze's record goes, so nothing of the old
    // maze is replayed.
    std::uint8_t scratch[InfinityRunBlock::kSize] = {};
    writeRunBlock(scratch);
    restoreRun(scratch);
    InfinityRunRecord& record = m_run->runRecord;
    const std::uint8_t pending = record.startPending;
    record.clear();
    record.startPending = pending;
    record.resetCount = argument + 1;
    KX3App* app = m_run->app;
    FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    if (field != nullptr) {
        field->storePlayerPosition();
        char map[InfinityRun::kNameLength] = {};
        (void)snprintf_s(map, sizeof map, "%s", app->getCurrentMapName());
        (void)app->requestMapChange(map, app->getEntryName(), 0, true, false);
    }
}

void Infinity::resetStreams(std::int32_t kind) {
    const StreamGroup& group = kind >= 0 && kind < 4 ? kStreamGroups[kind] : kMonsterHouses;
    frameworkLog(0, "%s", group.text);
    if (m_run == nullptr) {
        return;
    }
    for (std::uint32_t n = group.first; n <= group.last; ++n) {
        // Both sources are read again for every stream: no two get one seed.
        m_run->streams[n].seed(makeTimeSeed() + randomUint() + 88675123u);
    }
}

std::uint32_t Infinity::makeTimeSeed() const {
    const KX3App* app = m_run != nullptr ? m_run->app : nullptr;
    if (app == nullptr) {
        return 0;
    }
    std::int32_t h = 0, m = 0, s = 0;
    app->getPlayTime(&h, &m, &s);
    // A play time read from a save may be anything.
    const double time = app->getPlayTime();
    const double seconds = std::isfinite(time) && time > 0.0 ? time : 0.0;
    const auto fraction = static_cast<std::uint32_t>(std::fmod(std::floor(seconds * 10000.0), 16384.0));
    return (static_cast<std::uint32_t>(h % 64) << 26) + (static_cast<std::uint32_t>(m % 64) << 20) +
           (static_cast<std::uint32_t>(s % 64) << 14) + fraction;
}

bool Infinity::hasUnseededStream() const {
    if (m_run == nullptr) {
        return true;
    }
    for (const RandMgr& stream : m_run->streams) {
        if (stream.getSeed() == 0) {
            return true;
        }
    }
    return false;
}

void Infinity::setLayerDrawOffset(std::uint32_t layer, std::uint32_t value) {
    if (m_run != nullptr && layer < kLayerCount) {
        m_run->layerDrawOffsets[layer] = value;
    }
}

void Infinity::clearRaidHistory() {
    if (m_run != nullptr) {
        std::memset(m_run->layerHalfBytes, 0, sizeof m_run->layerHalfBytes);
    }
}
