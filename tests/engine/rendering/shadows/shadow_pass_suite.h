// The set-up both shadow-pass test programs share: the rendering module and
// its classes, the worker pool, and a preprocess ring of their own when none
// is installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// Everything here is set up once per suite and outlives the single tests, so ring contents and
// registered classes carry over from one test to the next.
class ShadowPassSuite : public RendererFixture {
protected:
    static void SetUpTestSuite() {
        ensureReflectionStarted();
        ASSERT_EQ(Zizuz::PRendering::getUtilityRendering().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PRendering::registerRenderingClasses(), Zizuz::ZE_RESULT_NO_ERROR);
        ensureWorkerPoolStarted();
        Zizuz::PPreprocessRingBuffer& ring = Zizuz::getPreprocessRingBuffer();
        // Capacity zero means that no storage is installed. Only then is a block allocated, and a
        // non-null s_ringStorage afterwards marks it as this suite's own, so a ring set up
        // elsewhere is left alone by the teardown.
        if (ring.getCapacity() == 0) {
            s_ringStorage = Zizuz::memAlignedAlloc(kRingSize, 16);
            ASSERT_EQ(ring.setStorage(s_ringStorage, kRingSize), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    static void TearDownTestSuite() {
        if (s_ringStorage != nullptr) {
            Zizuz::PPreprocessRingBuffer& ring = Zizuz::getPreprocessRingBuffer();
            // The ring outlives the suite, so it is reclaimed and detached from the block before
            // the block is freed; otherwise it would keep a dangling pointer.
            ring.reclaim();
            EXPECT_EQ(ring.setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
            Zizuz::PMemoryBase::operator delete(s_ringStorage);
            s_ringStorage = nullptr;
        }
        Zizuz::PRendering::getUtilityRendering().terminate();
    }

    // 1u << 20 is 1,048,576 bytes.
    static constexpr std::uint32_t kRingSize = 1u << 20;
    static inline void* s_ringStorage = nullptr;
};

}  // namespace ZizuzTest
