/*
 * Exercises the recursive lock around the device context: nested holds by one thread, an unlock
 * without a hold, and a waiter that runs the message pump callback.
 */
#include "engine/d3d11/device_context_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/d3d11/render_interface.h"

namespace {

std::atomic<int> g_pumps{0};

void countPump(void* argument) {
    ++g_pumps;
    static_cast<std::atomic<bool>*>(argument)->store(true);
}

TEST(DeviceContextLock, TheHolderTakesItAgainAndTheRenderInterfaceExists) {
    Zizuz::lockDeviceContext();
    Zizuz::lockDeviceContext();
    EXPECT_EQ(Zizuz::getDeviceContextLock().getRecursionCount(), 2u);
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    EXPECT_FALSE(renderInterface.hasDevice()) << "the interface exists; its device comes with createDeviceAndSwapChain";
    EXPECT_EQ(&renderInterface, &Zizuz::PRendering::getRenderInterface());
    Zizuz::unlockDeviceContext();
    Zizuz::unlockDeviceContext();
    EXPECT_EQ(Zizuz::getDeviceContextLock().getRecursionCount(), 0u);
    // The count is already 0 here, and one more unlock must leave it there.
    Zizuz::unlockDeviceContext();
    EXPECT_EQ(Zizuz::getDeviceContextLock().getRecursionCount(), 0u) << "a thread without a hold releases nothing";
}

TEST(DeviceContextLock, AWaitingThreadPumpsMessagesBetweenTries) {
    std::atomic<bool> pumped{false};
    g_pumps = 0;
    Zizuz::setMessagePumpCallback(&countPump, &pumped);
    std::atomic<bool> held{false};
    std::thread holder([&] {
        Zizuz::PDeviceContextLockGuard lock;
        held = true;
        // Held past one try of the waiter, until it has pumped once.
        while (!pumped.load()) {
            std::this_thread::yield();
        }
    });
    // The main thread must not try the lock before the holder has it. It would get a free lock
    // without pumping, and the holder would then wait for the pump forever.
    while (!held.load()) {
        std::this_thread::yield();
    }
    Zizuz::lockDeviceContext();
    EXPECT_GE(g_pumps.load(), 1);
    Zizuz::unlockDeviceContext();
    holder.join();
    // The callback's argument points to a local of this test, so it is removed before that local
    // goes away.
    Zizuz::setMessagePumpCallback(nullptr, nullptr);
    g_pumps = 0;
    Zizuz::PDeviceContextLockGuard lock;
    EXPECT_EQ(g_pumps.load(), 0) << "a free lock is taken without pumping";
}

}  // namespace
