// Fuzz target of the endless dungeon's rewards: the input's first eight
// bytes set the game state the draws read (which reward battle, the first
// draws of a game, the gold pick, the layer and half, the material counts,
// the streams' seeds), the rest is read as t_infinity. Every battle reward
// kind is drawn, every lottery kind 0-17 with one to three tickets and all
// its results handed out, and the catalogue laid out in every column. A
// draw list longer than its tickets allow, a result past the list or a
// catalogue of a broken row layout shows here; nothing may be read past a
// row array and every loop must end.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr const char* kNames[] = {"t_infinity"};
constexpr std::size_t kStateBytes = 8;
constexpr std::uint16_t kStateFlags[] = {29267, 29269, 29276, 29277, 29283, 29284, 29285, 29286,
                                         769,   29351, 29295, 29287, 29435};

using FuzzSupport::fail;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzSupport::LinkedInputFolder folder("infinity_rewards_fuzz", kNames);
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), true);
    (void)started;
    if (size < kStateBytes || size > 1u << 18 ||
        !TblTool::writeFileBytes(folder.input, TblTool::Bytes(data + kStateBytes, data + size))) {
        return 0;
    }
    loadMemoryFile((folder.path / "t_infinity.tbl").string().c_str(), 0, 1);
    Infinity& mode = *app.getInfinity();
    mode.init(&app, nullptr);
    releaseMemoryFile("t_infinity.tbl");
    InfinityRun& run = *mode.getRun();

    const std::uint16_t flagBits = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    for (std::uint32_t n = 0; n < std::size(kStateFlags); ++n) {
        (flagBits >> n & 1) != 0 ? app.setFlag(kStateFlags[n]) : app.resetFlag(kStateFlags[n]);
    }
    run.layer = static_cast<std::int8_t>(static_cast<std::int32_t>(data[2] % 10) - 1);
    run.half = data[3] & 1;
    run.atLanding = (data[3] >> 1) & 1;
    app.setCurrentMapName((data[3] & 4) != 0 ? "d8071" : "i0101");
    for (std::uint32_t chara = 0; chara < 4; ++chara) {
        app.setWork(256 + chara, static_cast<std::int8_t>(data[4 + chara]));
    }
    for (std::uint32_t s = 0; s < Infinity::kStreamCount; ++s) {
        run.streams[s].seed(0x9E3779B9u * (s + 1) ^ data[5]);
        run.layerDrawOffsets[s % Infinity::kLayerCount] = data[6] * 977u;
    }

    for (int n = 0; n < 4; ++n) {
        std::uint16_t item = 0;
        std::uint32_t count = 0;
        mode.drawBattleReward(item, count, nullptr, nullptr);
        if (count == 0) {
            fail("a battle reward of no items");
        }
    }
    for (std::uint8_t kind = 0; kind <= 17; ++kind) {
        const std::uint32_t tickets = 1 + (data[7] + kind) % 3;
        mode.drawLottery(kind, tickets);
        const std::uint32_t most = kind <= 5 ? 10 * tickets : tickets;
        if (run.drawList.count() > most) {
            fail("a lottery drew more results than its tickets allow");
        }
        for (std::uint32_t n = 0; n <= run.drawList.count(); ++n) {
            mode.giveNextLotteryResult();
        }
        if (run.drawIndex != run.drawList.count()) {
            fail("the results were not handed out one by one to the end");
        }
        (void)mode.isLotteryAvailable(kind);
    }
    Zizuz::PArray<std::uint16_t> catalogue;
    for (std::uint32_t column = 0; column <= 6; ++column) {
        mode.listLotteryItems(column, catalogue, column % 5);
        const std::uint32_t width = column % 5;
        if (width != 0 && catalogue.count() % width != 0) {
            fail("the catalogue is not laid out in whole rows");
        }
    }
    return 0;
}
