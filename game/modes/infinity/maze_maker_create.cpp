// The run's creation: every layer generated in one pass from the maze
// stream (a new seed for a new run, the recorded ones on a replay), the
// boxes' contents drawn, the boxes fitted into their alcoves, the lights
// set and floor 4 of every layer placed again from its saved seed.
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Creates a whole run's maze in a fixed order: seeds, lotteries, cleared tables, layers, box
// contents, fitting and lights, then the hills floors and their own content pass. One random
// stream is shared by the layers, so the order of steps and the number of draws decide the result.
// A replay skips the new seed, the scramble-raid reset and the first content pass, so recorded
// items and box states stay. Box records are tied to the item and state arrays by index during the
// content passes.
constexpr std::uint16_t kEightLayers = 29435;
constexpr std::uint16_t kLotterySeeded = 29257;
constexpr std::uint16_t kCreationFlags[] = {29266, 29267, 29268, 29269};
constexpr std::uint32_t kSeedBase = 521285629u;

KX3App* appOfRun(const MazeMaker& maker) {
    InfinityRun* run = maker.owner != nullptr ? maker.owner->getRun() : nullptr;
    return run != nullptr ? run->app : nullptr;
}

bool runFlag(const KX3App* app, std::uint16_t flag) { return app != nullptr && app->checkFlag(flag); }

}  // namespace

std::uint32_t MazeMaker::newRunSeed() const {
    const std::int32_t resets = runRecord != nullptr ? runRecord->resetCount : 0;
    // Counts of 0 and 1 ask for a time seed; others give a fixed seed, so 2 gives 0 and 5 gives 3.
    if (resets != 0 && resets != 1) {
        return static_cast<std::uint32_t>(resets) - 2u;
    }
    const std::uint32_t time = owner != nullptr ? owner->makeTimeSeed() : 0u;
    const std::uint32_t seed = time + randomUint() + kSeedBase;
    // The unsigned sum may wrap round to 0; the random part is then left out.
    return seed != 0 ? seed : time + kSeedBase;
}

std::uint32_t MazeMaker::layerCountOfRun() const { return runFlag(appOfRun(*this), kEightLayers) ? 8u : 4u; }

void MazeMaker::createMaze() {
    KX3App* app = appOfRun(*this);
    replay = runRecord != nullptr ? runRecord->startPending : 0;
    changed = 0;
    if (replay == 0) {
        stream.seed(newRunSeed());
        resetScrambleRaid(false);
    }
    if (app != nullptr) {
        for (const std::uint16_t flag : kCreationFlags) {
            app->resetFlag(flag);
        }
    }
    // Roles are counted over one creation, so both start from zero before the layers are built.
    roleCount = 0;
    usedRoles = 0;

    const bool seeded = runFlag(app, kLotterySeeded);
    const bool unseeded = seeded && owner != nullptr && owner->hasUnseededStream();
    if (unseeded) {
        frameworkLog(1, "Gacha Rand == 0\n");
    }
    // The lotteries are seeded once and the flag remembers it. They are seeded again when a stream
    // turns out unseeded although the flag is set.
    if (!seeded || unseeded) {
        if (owner != nullptr) {
            for (std::uint32_t layer = 0; layer < kLayerCount; ++layer) {
                owner->setLayerDrawOffset(layer, randomUint());
            }
            owner->resetStreams(0);
            owner->clearRaidHistory();
        }
        if (app != nullptr) {
            // The market's bargain slots and the dungeon's lottery records
            // drawn again for the new lotteries.
            app->rollMarketStock();
            app->setFlag(kLotterySeeded);
        }
    }

    // Emptied before the layers are built so that box ids start from 0 again.
    boxes.reset();
    const std::uint32_t layerCount = layerCountOfRun();
    // All eight layers are cleared even when four are built, so nothing stays from an earlier run
    // with more.
    for (std::uint32_t layer = 0; layer < kLayerCount; ++layer) {
        layers[layer].clear(this);
    }
    for (std::uint32_t layer = 0; layer < layerCount; ++layer) {
        layers[layer].build(this, static_cast<std::int32_t>(layer), &stream, table);
    }
    if (replay == 0) {
        frameworkLog(2, "Create Maze Tbox\n");
        // Skipped on a replay, since pass 0 wipes the items and states of the whole table.
        drawAllBoxContents(0, kLayerCount);
    }
    for (std::uint32_t layer = 0; layer < layerCount; ++layer) {
        MazeLayer& built = layers[layer];
        built.fitBoxChips();
        for (MazeFloor& floor : built.floors) {
            floor.buildPointLights();
        }
    }
    for (std::uint32_t layer = 0; layer < layerCount; ++layer) {
        // Seeds are stored ten to a layer, by floor: floor 4 of layer 2 is slot 24. A seed of 0
        // means there is nothing to place again.
        const std::uint32_t slot = layer * 10 + MazeLayer::kHillsFloor;
        const std::uint32_t seed = runRecord != nullptr ? runRecord->floorSeed[slot] : 0u;
        if (seed == 0) {
            continue;
        }
        MazeLayer& header = layers[layer];
        header.maker = this;
        header.layerIndex = static_cast<std::int32_t>(layer);
        header.stream = &stream;
        header.layerRow = table != nullptr && layer < table->layers.count() ? &table->layers[layer] : nullptr;
        // Reseeding makes the floor's points independent of how many values the other floors have
        // drawn.
        stream.seed(seed);
        header.floors[MazeLayer::kHillsFloor].allocateMonsterPoints(&stream);
        header.floors[MazeLayer::kHillsFloor].addLayerBoxes();
    }
    drawAllBoxContents(1, layerCount);
    if (changed != 0) {
        frameworkLog(0, "Maze Changed! (recreate/table_flag changed)\n");
    }
    frameworkLog(2, "Maze Create Finish\n");
}

void MazeMaker::drawAllBoxContents(std::uint32_t pass, std::uint32_t layerCount) {
    if (pass == 0) {
        for (std::uint32_t n = 0; n < kBoxCapacity; ++n) {
            boxItems[n] = kNoItem;
            boxStates[n] = 0;
        }
    }
    Zizuz::PArray<TboxRecord*> byLayer[kLayerCount];
    for (std::uint32_t n = 0; n < boxes.count() && n < kBoxCapacity; ++n) {
        TboxRecord& box = boxes[n];
        // The slots point into the maker's fixed arrays, so a write through the record lands in
        // the run's table. Both passes set them again, which also covers a replay without pass 0.
        box.itemSlot = &boxItems[n];
        box.stateSlot = &boxStates[n];
        // Pass 1 resets the redrawn boxes alone; the states of the others, opened ones included,
        // must survive it.
        if (pass == 0 || box.redraw != 0) {
            boxStates[n] = box.kind;
        }
        if (box.layerIndex < kLayerCount) {
            (void)byLayer[box.layerIndex].pushBack(&box);
        }
    }
    // One list is passed through the layers in turn and starts empty in each pass.
    Zizuz::PArray<std::uint16_t> featured;
    for (std::uint32_t layer = 0; layer < layerCount && layer < kLayerCount; ++layer) {
        layers[layer].drawBoxContents(&stream, byLayer[layer], featured, pass);
    }
}
