// Commands per second of the script machine on a loop script (set_int_var,
// if, jump; 10^6 rounds, resumed until it ends), against a plain C++ switch
// over the same bytes, in one run.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/support/log_sinks.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Runs one counting loop script in two ways, on the script machine and through a small
// hand-written switch, and prints both speeds. loop() assembles and loads the script once, and
// both benchmarks use that loaded image. The machine counts in the script's own variable 0, while
// the switch counts in a local array, so neither disturbs the other.
constexpr std::int32_t kRounds = 1000000;
constexpr double kCommands = 3.0 * kRounds + 1;

// The limit in the text is kRounds written out by hand, so the two must change together. Each
// round adds 1 to variable 0, and the jump is taken while the result is below the limit.
const char* kLoop = R"(
.function Loop
Loop:
  set_int_var 0 [ 1 + ]
  if [ var:0 1000000 < ] @done
  jump @Loop
done:
  end
)";

using ZizuzTest::QuietSink;

struct LoopScript {
    LoopScript() {
        ScriptTool::assemble(kLoop, bytes, nullptr);
        // The process id in the name keeps two runs at once from sharing a file, which exists only
        // to pass the bytes to Script::Load.
        path = (std::filesystem::temp_directory_path() / ("script_bench_" + std::to_string(::getpid()) + ".dat")).string();
        TblTool::writeFileBytes(path, bytes);
        Script::Load(&script, path.c_str(), 2, true);
        std::filesystem::remove(path);
    }
    ScriptTool::Bytes bytes;
    std::string path;
    ScriptScn script;
};

LoopScript& loop() {
    static LoopScript instance;
    return instance;
}

void BM_ScriptMachine(benchmark::State& state) {
    LoopScript& l = loop();
    for (auto _ : state) {
        // The script outlives the iteration and its variable ends at 1,000,000; without this reset
        // the next run would stop in its first round.
        l.script.setVar(0, 0);
        ScriptScnThread thread;
        thread.init();
        startScriptFunction(&l.script, &thread, "Loop", false, true, false, true);
        // One update need not reach the end of the script, so it is resumed until the thread
        // stops.
        while (thread.isRunning()) {
            thread.update(1.0f / 60.0f);
        }
        benchmark::DoNotOptimize(l.script.getVar(0));
    }
    state.counters["commands/s"] = benchmark::Counter(kCommands, benchmark::Counter::kIsIterationInvariantRate);
}

std::int32_t readI32(const std::uint8_t* p) {
    // Operands follow single opcode bytes and can lie at any address, so they are copied out
    // instead of read through a cast pointer.
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The same bytes through one switch: only the opcodes and expression bytes
// the loop uses, no bounds, no tables, no thread.
std::int32_t evalPlain(const std::uint8_t* image, std::uint32_t& pos, std::int32_t seed, const std::int32_t* vars) {
    // A postfix evaluator: slot 0 holds the seed and top is the slot last filled. For [ 1 + ] with
    // seed 7 it pushes 1 into slot 1, adds it into slot 0 and returns 8. pos is the caller's own
    // and ends just past the closing byte.
    std::int32_t stack[100];
    int top = 0;
    stack[0] = seed;
    for (;;) {
        const std::uint8_t byte = image[pos++];
        switch (byte) {
            case 0: stack[++top] = readI32(image + pos); pos += 4; break;
            case 1: return stack[top];
            // The left operand is the lower slot: with 5 below 1000000 the result is 1.
            case 4: --top; stack[top] = stack[top] < stack[top + 1]; break;
            case 12: --top; stack[top] += stack[top + 1]; break;
            case 31: stack[++top] = vars[image[pos++]]; break;
            default: break;
        }
    }
}

void BM_PlainSwitch(benchmark::State& state) {
    LoopScript& l = loop();
    const std::uint8_t* image = l.script.m_image;
    // Kept as an offset from the image's start, because the jump targets read below are offsets of
    // that kind too.
    const std::uint32_t start = static_cast<std::uint32_t>(l.script.findFunction("Loop") - image);
    for (auto _ : state) {
        std::int32_t vars[64] = {};
        std::uint32_t pos = start;
        bool running = true;
        while (running) {
            const std::uint8_t opcode = image[pos];
            switch (opcode) {
                case 10: {
                    const std::uint8_t index = image[pos + 5];
                    pos += 6;
                    // The variable's old value is the seed, which is how [ 1 + ] becomes an
                    // increment.
                    vars[index] = evalPlain(image, pos, vars[index], vars);
                    break;
                }
                case 5: {
                    pos += 5;
                    const std::int32_t value = evalPlain(image, pos, 0, vars);
                    // evalPlain has left pos on the 4-byte target. A non-zero value steps over it
                    // into the body; zero goes to the target, here the done label.
                    pos = value != 0 ? pos + 4 : static_cast<std::uint32_t>(readI32(image + pos));
                    break;
                }
                case 3: pos = static_cast<std::uint32_t>(readI32(image + pos + 5)); break;
                // The script's end command lands here, as would an opcode without a case.
                default: running = false; break;
            }
        }
        benchmark::DoNotOptimize(vars[0]);
    }
    state.counters["commands/s"] = benchmark::Counter(kCommands, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ScriptMachine)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSwitch)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double machine = reporter.nanoseconds("BM_ScriptMachine", "");
    const double plain = reporter.nanoseconds("BM_PlainSwitch", "");
    if (machine <= 0.0 || plain <= 0.0) {
        return;
    }
    // Medians are nanoseconds for a whole run of the script, so 50 ms gives about 6e7 commands per
    // second.
    std::printf("\nmedian commands per second: script machine %.3g, plain switch %.3g; the machine takes %.2fx the "
                "switch's time\n",
                kCommands / (machine * 1e-9), kCommands / (plain * 1e-9), machine / plain);
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    static KX3App app;
    // Done before the run, since the first benchmark to call loop() loads the script.
    KX3Script::CommonInit();
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: 3,000,001 commands of a set_int_var/if/jump loop script (10^6 "
                                      "rounds, resumed until it ends) on the script machine, against a plain C++ "
                                      "switch over the same bytes.\n\n");
}
