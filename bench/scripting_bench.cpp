// The script bridge's cost per call: a script calling a reflected native
// method in a loop (looked up by name each time, and through a closure kept
// in a local), against the same loop calling a plain registered C function.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"

namespace {

// Times three Lua loops of 1,000 additions per iteration and counts each addition as an item, so
// the rates compare call against call. The fixture registers the native class once per process,
// then gives each benchmark a fresh script context holding a counter object, a C function and the
// three loop functions. run() picks a loop by its global name and calls it protected. The
// reflected loops add to the counter object's own total, the plain one to a file-level total.
class PBenchCounter : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::int32_t add(std::int32_t amount) {
        m_total += amount;
        return m_total;
    }

    std::int32_t m_total = 0;
};

}  // namespace

ZIZUZ_DEFINE_CLASS(PBenchCounter, PClassDescriptorConcrete, Zizuz::PBase, "PBenchCounter")
void PBenchCounter::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBenchCounter, m_total, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "add", &PBenchCounter::add);
}

namespace {

constexpr int kCallsPerRun = 1000;

std::int32_t g_plainTotal = 0;

// The same work as the reflected method, reading its argument as a C function does.
int plainAdd(lua_State* context) {
    // The script calls f(c, 1), so index 1 holds the counter, unused here, and the amount is at
    // index 2.
    g_plainTotal += static_cast<std::int32_t>(lua_tonumber(context, 2));
    lua_pushnumber(context, static_cast<float>(g_plainTotal));
    return 1;
}

class PScriptBench {
public:
    PScriptBench() {
        // A local static runs this once however many fixtures are built. The base classes are set
        // up first, then this class, and finishTypeSystem() comes after both.
        static const bool started = [] {
            Zizuz::initializeObjectModelClasses();
            PBenchCounter::getStaticClassDescriptor()->initializeClass();
            return Zizuz::finishTypeSystem() == Zizuz::ZE_RESULT_NO_ERROR;
        }();
        (void)started;
        m_context = Zizuz::PScripting::createScriptContext();
        Zizuz::PScripting::pushZizuzObject(m_context, static_cast<Zizuz::PBase*>(&m_counter),
                                           PBenchCounter::getStaticClassDescriptor());
        lua_setglobal(m_context, "counter");
        lua_register(m_context, "plainAdd", &plainAdd);
        // Running the chunk only defines the functions. Each copies its globals to locals before
        // looping, so byName repeats just the method lookup and byClosure does that lookup once.
        luaL_dostring(m_context,
                      "function byName(n) local c = counter for i = 1, n do c:add(1) end end "
                      "function byClosure(n) local c = counter local add = c.add for i = 1, n do add(c, 1) end end "
                      "function plain(n) local c = counter local f = plainAdd for i = 1, n do f(c, 1) end end");
    }
    // Runs before the members are destroyed, so the context is gone before the counter it was
    // given.
    ~PScriptBench() { Zizuz::PScripting::destroyScriptContext(m_context); }
    PScriptBench(const PScriptBench&) = delete;
    PScriptBench& operator=(const PScriptBench&) = delete;

    void run(benchmark::State& state, const char* function) {
        for (auto _ : state) {
            lua_getglobal(m_context, function);
            lua_pushinteger(m_context, kCallsPerRun);
            // One argument and no results leave the stack level after each pass; a failure leaves
            // its message on top, read just below.
            if (lua_pcall(m_context, 1, 0, 0) != LUA_OK) {
                state.SkipWithError(lua_tostring(m_context, -1));
                return;
            }
        }
        state.SetItemsProcessed(state.iterations() * kCallsPerRun);
        benchmark::DoNotOptimize(m_counter.m_total);
    }

    lua_State* m_context;
    PBenchCounter m_counter;
};

void BM_ReflectedMethodByName(benchmark::State& state) {
    PScriptBench bench;
    bench.run(state, "byName");
}
BENCHMARK(BM_ReflectedMethodByName);

void BM_ReflectedMethodThroughClosure(benchmark::State& state) {
    PScriptBench bench;
    bench.run(state, "byClosure");
}
BENCHMARK(BM_ReflectedMethodThroughClosure);

void BM_PlainCFunction(benchmark::State& state) {
    PScriptBench bench;
    bench.run(state, "plain");
}
BENCHMARK(BM_PlainCFunction);

}  // namespace

BENCHMARK_MAIN();
