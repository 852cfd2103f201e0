// The slot of the script bridge's conversions.
#include "engine/core/script_hooks.h"

#include <atomic>

namespace Zizuz {
namespace {

constinit std::atomic<const PScriptHooks*> g_scriptHooks{nullptr};

}  // namespace

const PScriptHooks* getScriptHooks() {
    return g_scriptHooks.load(std::memory_order_acquire);
}

void installScriptHooks(const PScriptHooks* hooks) {
    g_scriptHooks.store(hooks, std::memory_order_release);
}

}  // namespace Zizuz
