// The field's clipping step over 500 characters and 3,500 map objects
// against a plain loop computing the same objects' squared distances to the
// camera: what the decisions, the fades and the list cost over the
// distances alone.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/support/log_sinks.h"
#include "tools/ops/ops_writer.h"

namespace {

constexpr int kCharacters = 500;
constexpr int kObjects = 3500;

using ZizuzTest::QuietSink;

// Spread over a square 240 units wide around the camera, so some are
// beyond the 100 units of the default clip and some are near.
Zizuz::Math::Vector3 spot(int i) {
    return Zizuz::Math::Vector3(static_cast<float>((i * 37) % 240) - 120.0f, 0.0f,
                                static_cast<float>((i * 91) % 240) - 120.0f);
}

std::unique_ptr<FieldMap> makeField() {
    auto field = std::make_unique<FieldMap>(0, nullptr);
    for (int i = 0; i < kCharacters; ++i) {
        CharWork* c = field->addCharacter(static_cast<std::uint16_t>(i));
        c->setCollisionRadius(0.4f);
        c->setPosition(spot(i));
    }
    // The map objects as a description brings them, in groups of eight.
    OpsTool::Element root = OpsTool::skeleton(1);
    OpsTool::Element& objects = root.add({"MapObjects", {}, {}});
    for (int i = 0; i < kObjects; ++i) {
        const Zizuz::Math::Vector3 p = spot(i + kCharacters);
        objects.add({"AssetObject", {}, {}})
            .attr("asset", OpsTool::Value::of("m_box"))
            .attr("name", OpsTool::Value::of("box" + std::to_string(i)))
            .attr("flag", OpsTool::Value::hexValue(0x81u))
            .attr("clipGroup", OpsTool::Value::integer(i % 8))
            .attr("pos", OpsTool::Value::vector({p.getX(), p.getY(), p.getZ()}));
    }
    const std::string text = OpsTool::writeDocument(root);
    (void)field->readDescription(nullptr, text.data(), static_cast<std::uint32_t>(text.size()), false);
    // Without a model a map object is left out of the decision: give each one.
    for (ObjectWork* object : field->getMapObjectList()) {
        (void)object->createEmptyModel(object->getName());
    }
    field->m_clipDistance = -1.0f;
    return field;
}

void BM_UpdateClipping(benchmark::State& state) {
    std::unique_ptr<FieldMap> field = makeField();
    if (field->getCharacterCount() != kCharacters || field->getMapObjectList().count() != kObjects) {
        state.SkipWithError("the field was not filled");
        return;
    }
    for (auto _ : state) {
        field->updateClipping();
        benchmark::ClobberMemory();
    }
    (void)field->exitScene();
}

// The same objects' squared distances to the camera and a state each.
void BM_PlainDistances(benchmark::State& state) {
    std::unique_ptr<FieldMap> field = makeField();
    const Zizuz::Math::Vector3 eye = field->getCameraMngr().getEye();
    std::vector<std::uint8_t> states(kCharacters + kObjects);
    for (auto _ : state) {
        std::size_t n = 0;
        for (std::uint32_t k = 0; k < field->getCharacterCount(); ++k) {
            const Zizuz::Math::Vector3 d = field->getCharacter(k)->getPosition() - eye;
            states[n++] = Zizuz::Math::dot(d, d) > 10000.0f ? 2 : 1;
        }
        for (const ObjectWork* object : field->getMapObjectList()) {
            const Zizuz::Math::Vector3 d = object->getPosition() - eye;
            states[n++] = Zizuz::Math::dot(d, d) > 10000.0f ? 2 : 1;
        }
        benchmark::DoNotOptimize(states.data());
        benchmark::ClobberMemory();
    }
    (void)field->exitScene();
}

BENCHMARK(BM_UpdateClipping)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainDistances)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double clipping = reporter.nanoseconds("BM_UpdateClipping", "");
    const double plain = reporter.nanoseconds("BM_PlainDistances", "");
    if (clipping <= 0 || plain <= 0) {
        return;
    }
    std::printf("\nMedians: updateClipping %.2f us, plain distances %.2f us, ratio %.2f (goal below 4)\n",
                clipping / 1e3, plain / 1e3, clipping / plain);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: the field's clipping step over 500 characters and 3,500 map "
                                      "objects, against a plain loop of the same squared distances.\n\n");
}
