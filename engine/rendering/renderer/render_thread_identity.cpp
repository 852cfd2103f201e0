// The render thread's identity and the pending-use wait.
#include "engine/rendering/renderer/render_thread_identity.h"

#include <atomic>

#include "platform/os/thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

// 0: no render thread.
std::atomic<std::uint32_t> g_renderThreadId{0};

}  // namespace

void setRenderThread() {
    g_renderThreadId.store(Platform::currentThreadId(), std::memory_order_release);
}

void clearRenderThread() {
    g_renderThreadId.store(0, std::memory_order_release);
}

bool isRenderThread() {
    std::uint32_t id = g_renderThreadId.load(std::memory_order_acquire);
    return id != 0 && id == Platform::currentThreadId();
}

void waitForPendingUses(const std::int32_t& counter) {
    if (isRenderThread()) {
        return;
    }
    // The render thread lowers the counter atomically; read it the same way.
    std::atomic_ref<std::int32_t> pending(const_cast<std::int32_t&>(counter));
    // A counter below 0 is a fault elsewhere; waiting on it would never end.
    while (pending.load(std::memory_order_acquire) > 0) {
        Platform::sleepMilliseconds(1);
    }
}

}  // namespace PRendering
}  // namespace Zizuz
