// MazeOPS::writeDocument of the longest floor of four generated layers
// against the same elements formatted with one snprintf each into a plain
// buffer (the map objects from their values, every other line copied as it
// stands), in one run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/modes/infinity/maze_ops.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/maze_half.h"
#include "tests/support/log_sinks.h"

namespace {

using ZizuzTest::QuietSink;

// One map object of the written text with its values, or a line kept whole.
struct Element {
    // When false, only the line is used, and the value fields may be partly filled by a scan that
    // stopped early.
    bool object = false;
    char asset[32] = {};
    char name[32] = {};
    unsigned flags = 0;
    float pos[3] = {};
    float rot[3] = {};
    float scl[3] = {};
    std::string line;
};

// Prepares both sides of the comparison from one document: fills the table, generates four layers,
// finds the floor with the longest text and cuts that text into elements. The order matters, since
// building a layer reads the table and splitting needs the finished document.
struct Bench {
    Bench() {
        for (std::uint32_t layer = 0; layer < rig.table.layers.count(); ++layer) {
            InfinityLayerData& row = rig.table.layers[layer];
            // Gives varied but fixed pairs: the first runs from 9 to 13 and the second from 11 to
            // 14, so entry 7 becomes 11 and 14.
            for (std::uint32_t n = 0; n < 10; ++n) {
                row.pairA[n] = static_cast<std::uint8_t>(9 + n % 5);
                row.pairB[n] = static_cast<std::uint8_t>(11 + n % 4);
            }
            row.countA = 5;
            row.countB = 5;
            for (std::uint32_t k = 0; k < 61; ++k) {
                // Every slot gets its own short name, such as "O_MZ2_17", which fits the 31
                // characters that split can read back.
                const std::string asset = "O_MZ" + std::to_string(layer) + "_" + std::to_string(k);
                (void)rig.table.assets[0][layer][k].assign(asset.c_str());
            }
        }
        MazeMaker& maker = *rig.maker;
        for (std::int32_t layer = 0; layer < 4; ++layer) {
            RandMgr stream;
            // Each layer starts a new stream from its own constant seed, so every run of the
            // program measures the same floors.
            stream.seed(0x0B5E0000u + static_cast<std::uint32_t>(layer));
            maker.layers[layer].build(&maker, layer, &stream, &rig.table);
        }
        std::uint64_t longest = 0;
        for (std::int32_t layer = 0; layer < 4; ++layer) {
            for (std::int32_t floor = 0; floor < 10; ++floor) {
                std::uint64_t length = 0;
                (void)maker.writeFloorOps(false, layer, floor, &length);
                // The strict comparison keeps the first of several equally long floors.
                if (length > longest) {
                    longest = length;
                    bestLayer = layer;
                    bestFloor = floor;
                }
            }
        }
        std::uint64_t length = 0;
        // The search kept only lengths, so the chosen floor is written once more. The text is
        // copied into document, which no longer depends on what the maker does with its own
        // buffer.
        const char* text = maker.writeFloorOps(false, bestLayer, bestFloor, &length);
        document.assign(text, length);
        split();
        // Sized once to the same capacity the writer is told about. Both benchmarks write into
        // this buffer, so neither pays for an allocation of it.
        buffer.assign(MazeTextBuffer::kCapacity, '\0');
    }

    // The document cut into its lines, the AssetObject lines read back into
    // their values.
    void split() {
        std::size_t at = 0;
        while (at < document.size()) {
            // Without a further newline, find returns the largest possible value and the minimum
            // falls back to the last character. "ab\ncd" is cut into "ab\n" and "cd", and the loop
            // still ends.
            const std::size_t end = std::min(document.find('\n', at), document.size() - 1);
            Element e;
            e.line = document.substr(at, end + 1 - at);
            // Twelve conversions are two names, the flags and nine floats. An object line with
            // another clipGroup or clipFarDistance, or with an empty name, stops the scan early
            // and is kept as a plain line. Nothing after the twelfth value is checked.
            e.object = std::sscanf(e.line.c_str(),
                                   "<AssetObject asset=\"%31[^\"]\" name=\"%31[^\"]\" flag=\"0x%x\" clipGroup=\"0\" "
                                   "clipFarDistance=\"-1\" pos=\"%f, %f, %f\" rot=\"%f, %f, %f\" scl=\"%f, %f, %f\"",
                                   e.asset, e.name, &e.flags, &e.pos[0], &e.pos[1], &e.pos[2], &e.rot[0], &e.rot[1],
                                   &e.rot[2], &e.scl[0], &e.scl[1], &e.scl[2]) == 12;
            objects += e.object ? 1 : 0;
            elements.push_back(std::move(e));
            at = end + 1;
        }
    }

    MazeTest::MazeRig rig;
    std::int32_t bestLayer = 0;
    std::int32_t bestFloor = 0;
    std::string document;
    std::vector<Element> elements;
    std::uint32_t objects = 0;
    std::vector<char> buffer;
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_WriteDocument(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        // Pointer and length are handed over by address, so both are set again in each iteration
        // and every document begins at the start of the buffer.
        char* text = b.buffer.data();
        std::uint64_t length = 0;
        MazeOPS writer(b.rig.maker, &text, &length, MazeTextBuffer::kCapacity);
        writer.writeDocument(false, static_cast<std::uint8_t>(b.bestLayer), static_cast<std::uint8_t>(b.bestFloor));
        benchmark::DoNotOptimize(length);
    }
}

// Rebuilds the document element by element in the shared buffer. Objects are formatted from their
// numbers, with the attributes that split does not read written as constants; the rest goes
// through a plain copy.
void BM_PlainSnprintf(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        char* out = b.buffer.data();
        std::size_t length = 0;
        const std::size_t capacity = b.buffer.size();
        for (const Element& e : b.elements) {
            int written = 0;
            if (e.object) {
                written = std::snprintf(out + length, capacity - length,
                                        "<AssetObject asset=\"%s\" name=\"%s\" flag=\"0x%08x\" clipGroup=\"0\" "
                                        "clipFarDistance=\"-1\" pos=\"%f, %f, %f\" rot=\"%f, %f, %f\" "
                                        "scl=\"%f, %f, %f\" skyboxFactor=\"0\" materialDiffuse=\"1, 1, 1, 1\" "
                                        "materialEmission=\"0, 0, 0\" />\n",
                                        e.asset, e.name, e.flags, e.pos[0], e.pos[1], e.pos[2], e.rot[0], e.rot[1],
                                        e.rot[2], e.scl[0], e.scl[1], e.scl[2]);
            } else {
                // The line is passed as an argument and not as the format, so a percent sign in it
                // would be copied as it is.
                written = std::snprintf(out + length, capacity - length, "%s", e.line.c_str());
            }
            // snprintf returns the length it wanted, not what fitted, and a negative value on
            // failure. With a capacity of 100 and 90 used, a line of 20 returns 20 and the sum of
            // 110 is cut to 99. The position thus stays inside the buffer, with room for the
            // terminator.
            length = std::min(length + static_cast<std::size_t>(std::max(written, 0)), capacity - 1);
        }
        benchmark::DoNotOptimize(length);
    }
}

BENCHMARK(BM_WriteDocument)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSnprintf)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double writer = reporter.nanoseconds("BM_WriteDocument", "");
    const double plain = reporter.nanoseconds("BM_PlainSnprintf", "");
    Bench& b = bench();
    // The floor is shown by its zero-based layer and floor indexes, and this line appears whether
    // or not the medians exist.
    std::printf("\nfloor %d-%d: %zu bytes, %u map objects of %zu lines\n", b.bestLayer, b.bestFloor, b.document.size(),
                b.objects, b.elements.size());
    if (writer > 0 && plain > 0) {
        std::printf("writeDocument %.1f us, one snprintf an element %.1f us: ratio %.2f (goal at most 1.5)\n",
                    writer / 1e3, plain / 1e3, writer / plain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: MazeOPS::writeDocument of the longest floor of four generated "
                                      "layers against the same elements formatted with one snprintf each into a "
                                      "plain buffer.\n\n");
}
