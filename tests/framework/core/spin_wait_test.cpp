// The busy wait lasts at least what it was asked for.
#include "framework/core/spin_wait.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(SpinWait, LastsAtLeastItsMilliseconds) {
    spinWait(0);
    const auto start = std::chrono::steady_clock::now();
    spinWait(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}
