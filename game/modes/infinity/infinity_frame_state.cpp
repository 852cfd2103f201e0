// The run's part of a frame's recorded state, written only while the mode
// is on: where the party stands (layer, half, floor, at a landing, arrived
// by lift), the cells it has seen and the text of the floor it walks.
#include "game/app/frame_state_record.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"

namespace {

std::uint32_t foldBytes(const void* bytes, std::uint64_t size) {
    std::uint32_t hash = 2166136261u;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::uint64_t n = 0; n < size; ++n) {
        hash = (hash ^ p[n]) * 16777619u;
    }
    return hash;
}

}  // namespace

void Infinity::writeFrameState(FrameStateWriter& w) const {
    if (m_run == nullptr || !isActive()) {
        return;
    }
    const InfinityRun& run = *m_run;
    w.addU32("dungeonPosition", static_cast<std::uint32_t>(static_cast<std::uint8_t>(run.layer)) << 16 |
                                    static_cast<std::uint32_t>(run.half) << 8 |
                                    static_cast<std::uint8_t>(run.floor));
    w.addU32("dungeonAtLanding", run.atLanding);
    w.addU32("dungeonArrivedByLift", run.arrivedByLift);
    w.addU32("dungeonVisited", foldBytes(run.visitedCells, sizeof run.visitedCells));
    const MazeTextBuffer& text = run.maker.textBuffer;
    w.addU32("dungeonFloorText", text.text != nullptr ? foldBytes(text.text, text.length) : 0u);
}
