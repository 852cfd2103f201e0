// One frame's minimap icon pass (63 trail points, 128 queued monsters with
// their distance fade, the queue's sort, the instanced records) and the
// reveal search over a model of 200 areas, against plain loops over the
// same points (the same shading arithmetic, std::sort of 128 keys) and the
// same boxes (an inclusive box test of each), in one run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap_work.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/support/log_sinks.h"
#include "tools/cluster/minimap_model.h"

namespace {

using Zizuz::Math::Vector3;
using ZizuzTest::QuietSink;

constexpr std::uint32_t kAreas = 200;
// The monsters fill eight rows of 16. Together with kTrailCount this number also sizes the plain
// loop's entry vectors, which are written by index without a bounds check.
constexpr std::uint32_t kMonsters = 128;

struct Game {
    // field is handed the address of app, so app has to stay declared before it: it is then
    // constructed first and destroyed last.
    Game() : field(0, &app) {
        ZizuzTest::ensureDaeTestsStarted();
        app.m_currentScene = &field;
        installMinimapScreen();
        work = field.createMinimapWork();
        screen = dynamic_cast<MinimapScreen*>(work->getView());
        CharWork* player = field.addCharacter(field.getPlayerChrId());
        // runPlainIcons measures its distances from the origin and has no player of its own, so a
        // player placed elsewhere needs the same offset there.
        player->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        for (std::uint32_t n = 0; n < kMonsters; ++n) {
            CharWork* monster = field.addCharacter(static_cast<std::uint16_t>(300 + n));
            monster->m_characterRole = CharWork::kRoleMonster;
            // Monster 37 stands at x = 37 % 16 * 5 = 25, y = 37 % 5 = 2 and z = 37 / 16 * 5 = 10.
            // The spread in distance gives the fade and the sort real work.
            monster->setPosition(Vector3(static_cast<float>(n % 16) * 5.0f, static_cast<float>(n % 5), 
                                         static_cast<float>(n / 16) * 5.0f));
            positions.push_back(monster->getPosition());
        }
        for (std::uint32_t n = 0; n < MinimapWork::kTrailCount; ++n) {
            // Life falls by a hundredth a point, from 1 at the first to 0.38 at the 63rd, so it
            // stays positive.
            work->trail[n] = {Vector3(static_cast<float>(n) * 3.0f, 0.0f, 1.0f), 1.0f - 0.01f * n};
        }
        // 200 rooms of 4 x 2 x 4 in a 20 x 10 grid.
        names.resize(kAreas);
        std::vector<ZizuzTools::MinimapArea> areas(kAreas);
        for (std::uint32_t n = 0; n < kAreas; ++n) {
            // The areas point into these buffers, so names gets its full size before the loop and
            // must not grow while they are in use. Area 137 is called "room13737", nine characters
            // and the terminator in 16 bytes.
            std::snprintf(names[n].text, sizeof names[n].text, "room%03u%02u", n, n % 100);
            areas[n].m_name = names[n].text;
            areas[n].m_min[0] = static_cast<float>(n % 20) * 5.0f;
            areas[n].m_min[2] = static_cast<float>(n / 20) * 5.0f;
            areas[n].m_size[0] = 4.0f;
            areas[n].m_size[1] = 2.0f;
            areas[n].m_size[2] = 4.0f;
            // The same room for the plain loop. Area 27 is column 7, row 1, so it spans x 35 to 39
            // and z 5 to 9, with a gap of 1 before the next room.
            boxes.push_back({Vector3(areas[n].m_min[0], 0.0f, areas[n].m_min[2]),
                             Vector3(areas[n].m_min[0] + 4.0f, 2.0f, areas[n].m_min[2] + 4.0f)});
        }
        ZizuzTools::buildMinimapModel(source, fixture, areas.data(), kAreas);
        FDaeController* model = FDaeController::create(&source, &work->cluster, nullptr, 0, 1, 1, "bench_MI");
        work->addModel(model, Vector3::zero(), Vector3::zero());
        work->setupForMap(1.0f);
        // Written after setupForMap, so these two heights are the ones in force when the timed
        // passes begin.
        work->heightLow = 0.0f;
        work->heightHigh = 8.0f;
    }
    // This body runs before the members are destroyed, so the map is released while field is still
    // alive, and app drops its pointer to field before field goes.
    ~Game() {
        work->releaseMap();
        app.m_currentScene = nullptr;
    }
    struct Name {
        char text[16];
    };
    struct Box {
        Vector3 min, max;
    };
    KX3App app;
    FieldMap field;
    // Obtained from field and not deleted here; screen is the view of this same object.
    MinimapWork* work = nullptr;
    MinimapScreen* screen = nullptr;
    Zizuz::PCluster source;
    ZizuzTools::DrawFixture fixture;
    std::vector<Name> names;
    std::vector<Box> boxes;
    std::vector<Vector3> positions;
};

// Built on the first call. The benchmarks call this ahead of their timed loops, so the setup is
// never part of a measurement.
Game& game() {
    static Game instance;
    return instance;
}

// Points between the rooms: the search visits every area and finds none.
const Vector3 kBetween[] = {Vector3(4.5f, 1.0f, 2.0f), Vector3(54.5f, 1.0f, 22.0f), Vector3(99.5f, 1.0f, 47.0f)};

void BM_IconPass(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        g.screen->drawIcons(false);
        benchmark::DoNotOptimize(g.work->queuedCount);
    }
}

// One iteration is three searches, the same amount of work as one call of runPlainBoxes.
void BM_RevealSearch(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        for (const Vector3& at : kBetween) {
            benchmark::DoNotOptimize(g.work->revealAt(at));
        }
    }
}

// The plain loop's entries: a colour, a position and a sort key.
struct PlainEntry {
    float colour[4];
    float position[3];
    float key;
};

// Needs room for kTrailCount entries plus one for each monster position. Trail points go first and
// monsters after them, an order the sort at the end relies on.
void runPlainIcons(const Game& g, std::vector<PlainEntry>& entries) {
    std::size_t n = 0;
    for (const MinimapWork::TrailPoint& point : g.work->trail) {
        const float h = std::fabs(point.position.getY());
        const float c = std::clamp(1.0f - h / 25.0f, 0.5f, 1.0f);
        entries[n++] = {{c, c, c, std::max(0.0f, 1.0f - h / 8.0f) * point.life},
                        {point.position.getX(), point.position.getY() + 1.0f, point.position.getZ()},
                        0.0f};
    }
    for (const Vector3& at : g.positions) {
        const float d2 = at.getX() * at.getX() + at.getY() * at.getY() + at.getZ() * at.getZ();
        // Opaque up to a squared distance of 100, gone from 5725. The monster at (25, 2, 10) has
        // d2 = 729 and a fade of 1 - 629 / 5625, about 0.89; the last one, at (75, 2, 35), has
        // 6854 and is clamped to 0.
        const float fade = std::clamp(1.0f - (d2 - 100.0f) / 5625.0f, 0.0f, 1.0f);
        entries[n++] = {{1.0f, 1.0f, 1.0f, fade}, {at.getX(), at.getY() + 1.0f, at.getZ()}, -d2};
    }
    // The key is the negated squared distance, so ascending order puts the farthest monster first.
    // The trail points in front keep their order. Each call rewrites the entries, so the sort
    // starts from the same unsorted grid every time.
    std::sort(entries.begin() + MinimapWork::kTrailCount, entries.end(),
              [](const PlainEntry& a, const PlainEntry& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(entries.data());
    benchmark::ClobberMemory();
}

std::uint32_t runPlainBoxes(const Game& g) {
    std::uint32_t found = 0;
    for (const Vector3& at : kBetween) {
        for (const Game::Box& box : g.boxes) {
            // The height test is wider than the room: 1 below and 4 above, so a room from 0 to 2
            // accepts -1 to 6. The three points pass in height and, for one row, in z; it is x
            // that rejects them, as 4.5 lies between 4 and 5.
            found += at.getX() >= box.min.getX() && at.getX() <= box.max.getX() && at.getZ() >= box.min.getZ() &&
                             at.getZ() <= box.max.getZ() && at.getY() >= box.min.getY() - 1.0f &&
                             at.getY() <= box.max.getY() + 4.0f
                         ? 1
                         : 0;
        }
    }
    return found;
}

void BM_PlainIcons(benchmark::State& state) {
    Game& g = game();
    std::vector<PlainEntry> entries(MinimapWork::kTrailCount + kMonsters);
    for (auto _ : state) {
        runPlainIcons(g, entries);
    }
}

void BM_PlainBoxes(benchmark::State& state) {
    Game& g = game();
    for (auto _ : state) {
        benchmark::DoNotOptimize(runPlainBoxes(g));
    }
}

BENCHMARK(BM_IconPass)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainIcons)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevealSearch)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBoxes)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

constexpr std::uint32_t kRounds = 41;
constexpr std::uint32_t kFramesPerRound = 200;

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double icons = reporter.nanoseconds("BM_IconPass", "");
    const double plainIcons = reporter.nanoseconds("BM_PlainIcons", "");
    const double reveal = reporter.nanoseconds("BM_RevealSearch", "");
    const double plainBoxes = reporter.nanoseconds("BM_PlainBoxes", "");
    // Without four positive medians the summary is left out, which also keeps its divisions away
    // from zero.
    if (icons > 0.0 && plainIcons > 0.0 && reveal > 0.0 && plainBoxes > 0.0) {
        std::printf("\nmedians: icon pass %.2f us against %.2f us plain (%.2fx); reveal search %.2f us against %.2f "
                    "us plain (%.2fx); both %.2fx\n",
                    icons * 1e-3, plainIcons * 1e-3, icons / plainIcons, reveal * 1e-3, plainBoxes * 1e-3,
                    reveal / plainBoxes, (icons + reveal) / (plainIcons + plainBoxes));
    }
    // The benchmarks above run seconds apart, which on this machine can be
    // in different speed modes: the frame and its plain loops again, back to
    // back in the same rounds.
    Game& g = game();
    std::vector<PlainEntry> entries(MinimapWork::kTrailCount + kMonsters);
    const ZizuzBench::PairedRounds paired = ZizuzBench::pairedRounds(
        kRounds, kFramesPerRound,
        [&] {
            // The first callable is the measured side and the second the baseline. Both must cover
            // one whole frame, icons and all three points, for the ratio to mean anything.
            g.screen->drawIcons(false);
            for (const Vector3& at : kBetween) {
                benchmark::DoNotOptimize(g.work->revealAt(at));
            }
        },
        [&] {
            runPlainIcons(g, entries);
            benchmark::DoNotOptimize(runPlainBoxes(g));
        });
    std::printf("paired: icon pass and reveal search %.2f us against the plain loops %.2f us, ratio %.2f (goal at "
                "most 3; rounds of %u frames, %u of them, the two back to back)\n",
                paired.measured.median * 1e-3, paired.baseline.median * 1e-3, paired.ratio, kFramesPerRound,
                kRounds);
    std::printf("  quickest rounds: %.2f us against %.2f us, ratio %.2f\n", paired.measured.quickest * 1e-3,
                paired.baseline.quickest * 1e-3, paired.measured.quickest / paired.baseline.quickest);
}

}  // namespace

int main(int argc, char** argv) {
    // Static and set up before game() is first called, so it outlives the Game instance, whose
    // destructor runs after main returns.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: the minimap's icon pass (63 trail points, 128 monsters queued and "
                                      "sorted) and the reveal search over 200 areas at three points between them, "
                                      "against plain loops over the same points and boxes.\n\n");
}
