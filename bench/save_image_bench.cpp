// Building the save image (with its hash) from a field of 144 characters, a
// full inventory and a backlog, against a bare memcpy of the image's
// 1,720,032 bytes and a bare name hash over the same bytes, in one run.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "framework/core/name_hash.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/msg_log.h"
#include "tests/support/log_sinks.h"

namespace {

using ZizuzTest::QuietSink;

// Times three jobs over one shared Game: building the save image, copying it and hashing it, then
// prints the build's median as a multiple of the other two. The first benchmark to call game()
// makes the filled app and field, and the later ones reuse them. Only the build asks for a new
// image; the copy and the hash read what the app then holds, so registering the build first gives
// them a built one.
struct Game {
    Game() : field(0, &app) {
        app.m_currentScene = &field;
        for (std::uint16_t id = 0; id < kSavedCharacterMax; ++id) {
            CharWork* c = field.addCharacter(id);
            // Position and flag word follow the id, so the records differ: character 5 stands at
            // (5, 0, 2) with flag word 5.
            c->setPosition(Zizuz::Math::Vector3(1.0f * id, 0.0f, 2.0f));
            c->setCharFlagsWord(id);
        }
        field.setPlayerChr(3);
        field.createMinimapWork();
        MsgLog* log = field.createMessageLog();
        for (std::uint32_t n = 0; n < MsgLog::kEntryCount; ++n) {
            MsgLogEntry line;
            std::snprintf(line.text, 32, "line %u", n);
            log->append(&line);
        }
        for (std::uint16_t id = 0; id < 64; ++id) {
            (void)app.addPartyMember(id);
        }
        ItemList& inventory = app.getItemManager()->area().partyItems;
        for (std::uint32_t n = 0; n < kInventoryEntryMax; ++n) {
            (void)inventory.pushBack({static_cast<std::uint16_t>(n), 1, 0, 0});
        }
        for (std::uint16_t flag = 0; flag < KX3App::kFlagCount; flag += 3) {
            app.setFlag(flag);
        }
    }
    ~Game() { app.m_currentScene = nullptr; }
    // app has to stay above field: it is built first, since field takes its address, and destroyed
    // last, after ~Game has cleared its pointer to the field.
    KX3App app;
    FieldMap field;
};

Game& game() {
    static Game instance;
    return instance;
}

void BM_BuildSaveImage(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        g.app.buildSaveImage(0);
        benchmark::DoNotOptimize(g.app.getSaveImage()[12]);
    }
}

void BM_Memcpy(benchmark::State& state) {
    Game& g = game();
    // Made before the loop, so the vector's allocation and zero fill stay out of the timing.
    std::vector<std::uint8_t> copy(kSaveImageSize);
    for (auto _ : state) {
        std::memcpy(copy.data(), g.app.getSaveImage(), kSaveImageSize);
        benchmark::DoNotOptimize(copy.data());
        // Counts as a read of all memory, so the compiler has to keep the copy.
        benchmark::ClobberMemory();
    }
}

void BM_NameHash(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        // Start and length both move by the 16 header bytes, so the hash covers 1,720,016 of the
        // 1,720,032 bytes and stops at the image's end.
        benchmark::DoNotOptimize(nameHash(g.app.getSaveImage() + 16, kSaveImageSize - 16));
    }
}

BENCHMARK(BM_BuildSaveImage)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameHash)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double build = reporter.nanoseconds("BM_BuildSaveImage", "");
    const double copy = reporter.nanoseconds("BM_Memcpy", "");
    const double hash = reporter.nanoseconds("BM_NameHash", "");
    // Without three positive medians there is no ratio to give, and the divisions below would be
    // meaningless.
    if (build <= 0.0 || copy <= 0.0 || hash <= 0.0) {
        return;
    }
    std::printf("\nmedians: build %.3f ms, memcpy %.3f ms, name hash %.3f ms; the build takes %.2fx the memcpy and "
                "%.2fx the bare hash\n",
                build * 1e-6, copy * 1e-6, hash * 1e-6, build / copy, build / hash);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: buildSaveImage with its hash (144 characters, 64 party members, a "
                                      "full inventory, a full backlog) against memcpy of 1,720,032 bytes and a "
                                      "bare name hash of the image after its header.\n\n");
}
