// Reading a large map description from memory (5,000 asset objects, 1,000
// lights, 500 entry boxes, written by tools/ops) against Expat with empty
// handlers on the same bytes, in one run: the reader's own cost over the
// bare parse.
#include <expat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/field/field_map.h"
#include "tests/support/log_sinks.h"
#include "tools/ops/ops_writer.h"

namespace {

using OpsTool::Element;
using OpsTool::Value;

// Generates one large description, keeps it as a string, and times two readers over those same
// bytes. One side builds a new map object from the text in each iteration, with construction and
// teardown outside the clock; the other runs a bare Expat parse, with its parser's creation and
// release inside the clock. The three counts set the size of the text, and two of them are also
// used to check that the map came out complete. The summary divides one median by the other.
constexpr int kObjects = 5000;
constexpr int kLights = 1000;
constexpr int kBoxes = 500;

using ZizuzTest::QuietSink;

// Every attribute the reader reads for each kind, so each value is parsed.
std::string largeDescription() {
    Element root = OpsTool::skeleton(1);
    // Each group is filled completely before the next one is added to the root, so no reference to
    // an earlier child is used after the root has grown.
    Element& objects = root.add({"MapObjects", {}, {}});
    // Asset names repeat every 97 objects, so objects 0 and 97 both use "m0", while object names
    // are unique. Every third object carries the extra flag bit. The middle rotation value runs
    // from 0 to 6.27, just under a full turn in radians, then starts again.
    for (int i = 0; i < kObjects; ++i) {
        objects.add({"AssetObject", {}, {}})
            .attr("asset", Value::of("m" + std::to_string(i % 97)))
            .attr("name", Value::of("object" + std::to_string(i)))
            .attr("flag", Value::hexValue(i % 3 == 0 ? 0x1001u : 0x1u))
            .attr("clipGroup", Value::integer(i % 8))
            .attr("clipFarDistance", Value::number(250.0))
            .attr("pos", Value::vector({i * 0.5, 1.25, -i * 0.25}))
            .attr("rot", Value::vector({0.0, 0.01 * (i % 628), 0.0}))
            .attr("scl", Value::vector({1.0, 1.0, 1.0}))
            .attr("skyboxFactor", Value::number(0.5))
            .attr("materialDiffuse", Value::vector({1.0, 0.9, 0.8, 1.0}))
            .attr("materialEmission", Value::vector({0.0, 0.1, 0.0}));
    }
    Element& lights = root.add({"Lights", {}, {}});
    // Positions differ from light to light, and the group number cycles through 0 to 15, so light
    // 17 is in group 1.
    for (int i = 0; i < kLights; ++i) {
        lights.add({"Light", {}, {}})
            .attr("group", Value::integer(i % 16))
            .attr("name", Value::of("light" + std::to_string(i)))
            .attr("type", Value::integer(1))
            .attr("flag", Value::hexValue(0x1))
            .attr("pos", Value::vector({i * 1.0, 3.0, -i * 1.0}))
            .attr("color", Value::vector({1.0, 0.8, 0.6, 1.0}))
            .attr("colorPower", Value::number(2.0))
            .attr("innerRange", Value::number(1.5))
            .attr("outerRange", Value::number(12.0));
    }
    Element& entries = root.add({"Entrys", {}, {}});
    // The two box types alternate, which gives 250 of each.
    for (int i = 0; i < kBoxes; ++i) {
        entries.add({"EntryBox", {}, {}})
            .attr("name", Value::of("EN_box" + std::to_string(i)))
            .attr("type", Value::of(i % 2 == 0 ? "EB_EVENT" : "EB_NORMAL"))
            .attr("flag", Value::hexValue(0x5))
            .attr("distance", Value::number(4.0))
            .attr("cameraDir", Value::number(90.0))
            .attr("markPos", Value::vector({0.0, 1.0, 0.0}))
            .attr("pos", Value::vector({i * 2.0, 0.0, i * -2.0, 0.0, 0.5, 0.0, 2.0, 2.0, 2.0}));
    }
    return OpsTool::writeDocument(root);
}

// Built on the first call and kept, so both benchmarks and the summary see identical bytes. Both
// benchmarks call it ahead of their loop, which keeps the generation out of the measured time.
const std::string& description() {
    static const std::string text = largeDescription();
    return text;
}

void BM_LoadMap(benchmark::State& state) {
    const std::string& text = description();
    std::uint64_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new map for each iteration, made while the clock is paused: reading into a used one
        // would add to the objects already there or measure something other than a first load.
        auto field = std::make_unique<FieldMap>(0, nullptr);
        state.ResumeTiming();
        const bool read = field->readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), false);
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        objects = field->getMapObjectList().count();
        // A reader that dropped elements would look faster than it is, so success alone is not
        // enough: 5,000 objects and 500 boxes must be present. The lights are not counted here.
        if (!read || objects != kObjects || field->getEntryBoxes().count() != kBoxes) {
            state.SkipWithError("the description did not read whole");
        }
        // The teardown runs with the clock still paused, and the scene is left before the map is
        // destroyed.
        field->exitScene();
        field.reset();
        state.ResumeTiming();
    }
    // Shows the object count of the last iteration beside the timing.
    state.counters["objects"] = static_cast<double>(objects);
}

// The handlers discard everything, but Expat must still tokenize the text and prepare the name and
// attribute array for each start call. That work is the floor the map reader is compared with.
void emptyStart(void*, const char*, const char**) {}
void emptyEnd(void*, const char*) {}

void BM_ExpatEmptyHandlers(benchmark::State& state) {
    const std::string& text = description();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, &emptyStart, &emptyEnd);
        // The last argument marks this as the final piece, so the whole document is parsed in one
        // call and an unclosed element counts as an error. The length parameter is an int, so the
        // description must stay below 2 GiB.
        const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
        // The status is a plain value and can still be tested after the parser is freed.
        if (status != XML_STATUS_OK) {
            state.SkipWithError("Expat refused the description");
        }
    }
}

BENCHMARK(BM_LoadMap)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatEmptyHandlers)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double load = reporter.nanoseconds("BM_LoadMap", "");
    const double expat = reporter.nanoseconds("BM_ExpatEmptyHandlers", "");
    // A median of 0 means that the benchmark did not deliver one, for example because a filter
    // left it out. Returning here avoids a division by zero, and also avoids generating the
    // description just to print its size.
    if (load <= 0 || expat <= 0) {
        return;
    }
    // The reporter gives nanoseconds whatever unit the console table uses, hence the division by
    // 1e6 for milliseconds.
    std::printf("\nMedians on %zu bytes: LoadMap %.3f ms, Expat with empty handlers %.3f ms, ratio %.2f (goal below 3)\n",
                description().size(), load / 1e6, expat / 1e6, load / expat);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: the map description reader building 5,000 asset objects, 1,000 "
                                      "lights and 500 entry boxes from memory, against Expat with empty handlers on "
                                      "the same bytes.\n\n");
}
