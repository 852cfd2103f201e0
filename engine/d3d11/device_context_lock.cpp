// The device-context lock.
#include "engine/d3d11/device_context_lock.h"

#include <atomic>

#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace {

// Guards the immediate context with one recursive mutex. A waiting thread runs the registered pump
// after each failed try. The outermost lock and unlock both call getRenderInterface while the
// mutex is held.
constexpr std::uint32_t kTryMilliseconds = 1000;

std::atomic<PMessagePumpCallback> g_pump{nullptr};
std::atomic<void*> g_pumpArgument{nullptr};

}  // namespace

PMutex& getDeviceContextLock() {
    static PMutex lock;
    // The static's initializer makes initialize run once, even when threads race here.
    static const bool initialized = (lock.initialize(), true);
    (void)initialized;
    return lock;
}

void lockDeviceContext() {
    PMutex& lock = getDeviceContextLock();
    while (!lock.tryLock(kTryMilliseconds)) {
        if (PMessagePumpCallback pump = g_pump.load()) {
            pump(g_pumpArgument.load());
        }
    }
    if (lock.getRecursionCount() == 1) {
        PRendering::getRenderInterface();
    }
}

void unlockDeviceContext() {
    PMutex& lock = getDeviceContextLock();
    if (lock.getRecursionCount() == 1) {
        PRendering::getRenderInterface();
    }
    lock.unlock();
}

void setMessagePumpCallback(PMessagePumpCallback callback, void* argument) {
    // Stored first, so a thread that loads the new callback finds its argument in place.
    g_pumpArgument.store(argument);
    g_pump.store(callback);
}

void terminateDeviceContextLock() {
    getDeviceContextLock().terminate();
}

}  // namespace Zizuz
