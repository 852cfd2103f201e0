// The save menu's seal and check of a game payload (packImage into a fresh
// zero-filled 3 MiB buffer, then checkImage with its digest, CRC and the
// copy into the application's image) against the hashing the pair cannot
// do without: a bare SHA-1 of the key and payload plus the CRC over the
// same bytes, once for the check alone and once with the seal's SHA-1 too.
#include <crypto++/sha.h>

#include <cstdio>
#include <cstring>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "framework/core/name_hash.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/field_map.h"
#include "game/title/save_key.h"
#include "game/title/screens/save_menu.h"
#include "tests/support/log_sinks.h"
#include "tools/save/save_image_tool.h"

namespace {

using ZizuzTest::QuietSink;

// Times sealing a payload and checking the result through one SaveMenu, beside the bare hashing of
// the same payload done once and twice. All three benchmarks share a Game built on the first call
// to game(), whose payload is prepared there and then only read. The timed pair depends on its
// order: packImage makes the sealed image that checkImage then examines, and isIntact reports the
// verdict. printRatio sets the pair's median against both baselines.
struct Game {
    Game() : field(0, &app), menu(&field), payload(SaveTool::makePayload(SaveTool::PayloadKind::Game, 7, 8)) {
        app.m_currentScene = &field;
        // A map name the check takes.
        std::memcpy(payload.data() + SaveImage::kMapName.offset, "demo01", 7);
        // Comes after the map name is written, because the CRC has to match the payload's final
        // bytes.
        SaveTool::restoreCrc(payload);
    }
    ~Game() { app.m_currentScene = nullptr; }
    KX3App app;
    FieldMap field;
    SaveMenu menu;
    SaveTool::Bytes payload;
};

Game& game() {
    static Game instance;
    return instance;
}

void BM_PackAndCheckImage(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        const std::uint32_t length = g.menu.packImage(g.payload.data(), static_cast<std::uint32_t>(g.payload.size()));
        g.menu.checkImage(SaveSeal::kCheckGame);
        // A refused image would time a shorter path than a full check, so a zero length or a
        // failed verdict ends the benchmark with an error instead of a figure.
        if (length == 0 || !g.menu.isIntact()) {
            state.SkipWithError("the sealed image was refused");
            break;
        }
        benchmark::DoNotOptimize(g.app.getSaveImage()[12]);
    }
    // Outside the loop, so the release is not timed; the break above also arrives here.
    g.menu.freeImageBuffer();
}

// Feeds key and payload as two updates, which gives the same SHA-1 as one joined buffer without
// the cost of joining them. The key must go first, and digest needs room for 20 bytes.
void hashOnce(const SaveTool::Bytes& bytes, std::uint8_t* digest) {
    CryptoPP::SHA1 hash;
    hash.Update(SaveKey::bytes(), SaveKey::kLength);
    hash.Update(bytes.data(), bytes.size());
    hash.Final(digest);
}

void BM_Sha1AndCrc(benchmark::State& state) {
    Game& g = game();
    std::uint8_t digest[20];
    for (auto _ : state) {
        hashOnce(g.payload, digest);
        benchmark::DoNotOptimize(digest);
        benchmark::DoNotOptimize(nameHash(g.payload.data() + 16, static_cast<std::uint32_t>(g.payload.size() - 16)));
    }
}

void BM_TwoSha1AndCrc(benchmark::State& state) {
    Game& g = game();
    std::uint8_t digest[20];
    for (auto _ : state) {
        hashOnce(g.payload, digest);
        // Marks the first digest as used. The second call overwrites it with the same value, so
        // the compiler could otherwise drop one of the two hashes.
        benchmark::DoNotOptimize(digest);
        hashOnce(g.payload, digest);
        benchmark::DoNotOptimize(digest);
        benchmark::DoNotOptimize(nameHash(g.payload.data() + 16, static_cast<std::uint32_t>(g.payload.size() - 16)));
    }
}

BENCHMARK(BM_PackAndCheckImage)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha1AndCrc)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoSha1AndCrc)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double pair = reporter.nanoseconds("BM_PackAndCheckImage", "");
    const double one = reporter.nanoseconds("BM_Sha1AndCrc", "");
    const double two = reporter.nanoseconds("BM_TwoSha1AndCrc", "");
    if (pair <= 0.0 || one <= 0.0 || two <= 0.0) {
        return;
    }
    // With medians of 10, 4 and 8 ms this prints 2.50x and 1.25x; what the second ratio has above
    // 1 is the pair's time beyond its hashing.
    std::printf("\nmedians: packImage + checkImage %.3f ms, SHA-1 + CRC %.3f ms, two SHA-1 + CRC %.3f ms; the pair "
                "takes %.2fx the first and %.2fx the second\n",
                pair * 1e-6, one * 1e-6, two * 1e-6, pair / one, pair / two);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: SaveMenu::packImage then checkImage of a 1,720,032-byte game payload "
                                      "against a bare SHA-1 (key and payload) plus the CRC over the same bytes, and "
                                      "against two SHA-1 and the CRC (the hashing the seal and the check need).\n\n");
}
