// The deferred lighters' null-device tests share the check of a G-buffer:
// each target there under its name, with its format, samples, resolve flag
// and size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/texture_format.h"

namespace ZizuzTest {

struct ExpectedGBufferTarget {
    Zizuz::PRendering::PRenderTarget* m_target;
    const char* m_name;
    const char* m_format;
    std::uint8_t m_samples;
    bool m_resolve;
    // 0: the size the lighter was set up with.
    std::uint32_t m_edge = 0;
};

inline void expectGBuffer(std::initializer_list<ExpectedGBufferTarget> targets, std::uint32_t width, std::uint32_t height) {
    for (const ExpectedGBufferTarget& expected : targets) {
        ASSERT_NE(expected.m_target, nullptr) << expected.m_name;
        EXPECT_STREQ(expected.m_target->m_name, expected.m_name);
        EXPECT_EQ(expected.m_target->m_msaaType, expected.m_samples) << expected.m_name;
        EXPECT_EQ(expected.m_target->resolves(), expected.m_resolve) << expected.m_name;
        const Zizuz::PRendering::PTexture2D* texture = Zizuz::PPostProcessing::getTargetTexture(expected.m_target);
        ASSERT_NE(texture, nullptr) << expected.m_name;
        EXPECT_EQ(texture->m_format, Zizuz::PRendering::findTextureFormat(expected.m_format)) << expected.m_name;
        EXPECT_EQ(texture->m_width, expected.m_edge != 0 ? expected.m_edge : width) << expected.m_name;
        EXPECT_EQ(texture->m_height, expected.m_edge != 0 ? expected.m_edge : height) << expected.m_name;
    }
}

}  // namespace ZizuzTest
