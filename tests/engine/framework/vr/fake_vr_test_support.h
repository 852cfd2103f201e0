// What the VR tests share: the fake runtime's control block, reached through
// the library the headset device loads, and matrices in the runtime's rows.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/vector_math.h"
#include "tests/engine/framework/vr/fake_vr_runtime.h"

namespace FakeVrTest {

// The same library, so the same block, as the device's.
inline FakeVr::Control& runtime() {
    static FakeVr::Control* control = [] {
        void* library = dlopen("libopenvr_api.so", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "The fake VR runtime cannot be loaded: %s\n", dlerror());
            std::abort();
        }
        auto get = reinterpret_cast<FakeVr::Control* (*)()>(dlsym(library, "fakeVrRuntime"));
        if (get == nullptr) {
            std::abort();
        }
        return get();
    }();
    return *control;
}

inline void resetRuntime() {
    runtime();
    void* library = dlopen("libopenvr_api.so", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    auto reset = reinterpret_cast<void (*)()>(dlsym(library, "resetFakeVrRuntime"));
    if (reset == nullptr) {
        std::abort();
    }
    reset();
    dlclose(library);
}

// Rows of four, the bottom row dropped.
inline Platform::Vr::Matrix34 toRuntime(const Zizuz::Math::Matrix4& m) {
    Platform::Vr::Matrix34 out{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            out.m[row][column] = m.getElem(column, row);
        }
    }
    return out;
}

inline void expectNear(const Zizuz::Math::Matrix4& actual, const Zizuz::Math::Matrix4& expected, const char* what) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-4f)
                << what << ": column " << column << ", row " << row;
        }
    }
}

}  // namespace FakeVrTest
