// Post effects drawn on the Vulkan device (Mesa's software driver) with the
// validation layer on: images uploaded into a target, the effect run, the
// result read back as RGBA rows (top row first) and kept as a PNG in the
// build folder. The validation layer must report nothing new.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tests/support/png_writer.h"

namespace ZizuzTest {

// The side of the square pictures the effects are drawn in.
constexpr std::uint32_t kSize = 64;

// RGBA rows, top row first.
struct Image {
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::vector<std::uint8_t> m_texels;

    Image() = default;
    Image(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height), m_texels(width * height * 4, 0) {}
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return &m_texels[(static_cast<std::size_t>(y) * m_width + x) * 4]; }
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
        return &m_texels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    }
    void set(std::uint32_t x, std::uint32_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        std::uint8_t* texel = at(x, y);
        texel[0] = r;
        texel[1] = g;
        texel[2] = b;
        texel[3] = a;
    }
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        for (std::uint32_t y = 0; y < m_height; ++y) {
            for (std::uint32_t x = 0; x < m_width; ++x) {
                set(x, y, r, g, b, a);
            }
        }
    }
};

class VulkanPostEffectFixture : public PostEffectFixture {
protected:
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        PostEffectFixture::SetUp();
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(renderInterface().m_device));
        // The render interface outlives devices: earlier tests' state
        // commands would still apply.
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterfaceLocked();
        const Zizuz::PRendering::PShaderPassStateD3D11 fresh;
        for (Zizuz::PRendering::PShaderPassStateD3D11* state : {&ri.m_requestedState, &ri.m_overrideState}) {
            state->m_rasterDesc = fresh.m_rasterDesc;
            state->m_depthDesc = fresh.m_depthDesc;
            state->m_blendDesc = fresh.m_blendDesc;
        }
    }
    void TearDown() override {
        PostEffectFixture::TearDown();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    // A target holding the image.
    Zizuz::PRendering::PRenderTarget* uploadTarget(const Image& image) {
        Zizuz::PRendering::PRenderTarget* target = makeTarget(image.m_width, image.m_height);
        if (target == nullptr) {
            return nullptr;
        }
        Zizuz::PDeviceContextLockGuard lock;
        EXPECT_EQ(Zizuz::PPostProcessing::getTargetTexture(target)->create(image.m_texels.data(), true, false, false),
                  Zizuz::ZE_RESULT_NO_ERROR);
        return target;
    }

    // Runs what was recorded and reads the target back.
    Image readBack(Zizuz::PRendering::PRenderTarget* target) {
        run();
        Image image;
        Zizuz::PRendering::PTexture2D* texture = Zizuz::PPostProcessing::getTargetTexture(target);
        if (texture == nullptr) {
            ADD_FAILURE() << "no texture to read";
            return image;
        }
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PTextureMapping mapping{};
        EXPECT_EQ(texture->mapForRead(0, mapping), Zizuz::ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
            image = Image(texture->m_width, texture->m_height);
            for (std::uint32_t y = 0; y < image.m_height; ++y) {
                std::memcpy(image.at(0, y), mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0],
                            image.m_width * 4);
            }
            EXPECT_EQ(texture->unmapAfterRead(0), Zizuz::ZE_RESULT_NO_ERROR);
        }
        return image;
    }

    // The image's colour as NAME.png beside the test program.
    static void keepPng(const std::string& name, const Image& image) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        std::vector<std::uint8_t> rgb;
        for (std::size_t at = 0; at < image.m_texels.size(); at += 4) {
            rgb.insert(rgb.end(), image.m_texels.begin() + at, image.m_texels.begin() + at + 3);
        }
        EXPECT_TRUE(writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/" + name + ".png", rgb.data(), image.m_width,
                                image.m_height));
    }

    std::uint64_t m_errorsBefore = 0;
};

}  // namespace ZizuzTest
