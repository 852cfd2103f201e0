// FXAA's pixels on the Vulkan device: a flat image passes unchanged, a hard
// diagonal edge is softened on the edge only, the pre-pass keeps the luma in
// alpha, and the inverted technique mirrors the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/lighting/post_processing/fxaa.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;
using ZizuzTest::kStoredInverted;

class FxaaPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::fxaaEffectDescription());
        ASSERT_NE(variant, nullptr);
        ASSERT_EQ(m_fxaa.createLuminanceTarget(&m_cluster, kSize, kSize), ZE_RESULT_NO_ERROR);
        m_textures.push_back(getTargetTexture(m_fxaa.getLuminanceTarget()));
        ASSERT_EQ(m_fxaa.setEffect(&m_cluster, variant), ZE_RESULT_NO_ERROR);
        m_output = makeTarget(kSize, kSize);
        ASSERT_NE(m_output, nullptr);
    }
    void TearDown() override {
        // What was recorded holds the targets until it has run.
        run();
        m_fxaa.releaseLuminanceTarget();
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    Image filter(const Image& image, bool luma = true, PRenderTarget** input = nullptr) {
        PRenderTarget* source = uploadTarget(image);
        if (input != nullptr) {
            *input = source;
        }
        if (input != nullptr && *input != nullptr) {
            (*input)->m_renderTargetFlags |= m_inputFlags;
        }
        EXPECT_EQ(m_fxaa.renderFXAA(m_renderer, m_output, source, luma), ZE_RESULT_NO_ERROR);
        return readBack(m_output);
    }

    PFXAA m_fxaa;
    PRenderTarget* m_output = nullptr;
    std::int32_t m_inputFlags = 0;
};

int largestDifference(const Image& a, const Image& b, std::uint32_t x, std::uint32_t y, std::uint32_t bx, std::uint32_t by) {
    int largest = 0;
    for (std::uint32_t c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(bx, by)[c]));
    }
    return largest;
}

Image diagonalEdge() {
    Image image(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            if (x > y) {
                image.set(x, y, 240, 240, 240);
            } else {
                image.set(x, y, 20, 20, 20);
            }
        }
    }
    return image;
}

TEST_F(FxaaPixels, AFlatImagePassesUnchanged) {
    Image flat(kSize, kSize);
    flat.fill(90, 160, 210);
    for (bool luma : {true, false}) {
        SCOPED_TRACE(luma ? "luma in alpha" : "green as luma");
        const Image result = filter(flat, luma);
        ASSERT_EQ(result.m_width, kSize);
        keepPng(luma ? "fxaa_flat" : "fxaa_flat_green", result);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                ASSERT_LE(largestDifference(result, flat, x, y, x, y), 1) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(FxaaPixels, AHardDiagonalEdgeIsSoftenedOnTheEdgeOnly) {
    const Image edge = diagonalEdge();
    const Image result = filter(edge);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("fxaa_diagonal_edge", result);
    std::uint32_t softened = 0;
    for (std::uint32_t y = 1; y + 1 < kSize; ++y) {
        for (std::uint32_t x = 1; x + 1 < kSize; ++x) {
            const int distance = std::abs(static_cast<int>(x) - static_cast<int>(y));
            if (distance > 2) {
                ASSERT_LE(largestDifference(result, edge, x, y, x, y), 1) << "away from the edge at " << x << ", " << y;
            } else {
                const int value = result.at(x, y)[0];
                softened += value > 30 && value < 230 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(softened, kSize) << "pixels along the edge take in-between values";
}

TEST_F(FxaaPixels, ThePrePassWritesTheLumaIntoAlpha) {
    Image image(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            image.set(x, y, static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(255 - x * 2));
        }
    }
    (void)filter(image);
    const Image rgbl = readBack(m_fxaa.getLuminanceTarget());
    ASSERT_EQ(rgbl.m_width, kSize);
    keepPng("fxaa_rgbl", rgbl);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint8_t* texel = image.at(x, y);
            const double luma = 0.299 * texel[0] + 0.587 * texel[1] + 0.114 * texel[2];
            ASSERT_NEAR(rgbl.at(x, y)[3], luma, 1.0) << "at " << x << ", " << y;
            ASSERT_LE(largestDifference(rgbl, image, x, y, x, y), 1);
        }
    }
}

TEST_F(FxaaPixels, TheInvertedTechniqueMirrorsThePicture) {
    // Four flat bands from top to bottom, no two alike.
    Image bands(kSize, kSize);
    const std::uint8_t colours[4][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint8_t* colour = colours[y / (kSize / 4)];
            bands.set(x, y, colour[0], colour[1], colour[2]);
        }
    }
    const Image plain = filter(bands);
    keepPng("fxaa_bands_plain", plain);
    m_inputFlags = kStoredInverted;
    PRenderTarget* input = nullptr;
    const Image mirrored = filter(bands, true, &input);
    keepPng("fxaa_bands_inverted", mirrored);
    ASSERT_EQ(plain.m_width, kSize);
    ASSERT_EQ(mirrored.m_width, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        // Rows beside a band boundary may be filtered; the band middles not.
        if (y % (kSize / 4) < 2 || y % (kSize / 4) >= kSize / 4 - 2) {
            continue;
        }
        for (std::uint32_t x = 0; x < kSize; ++x) {
            ASSERT_LE(largestDifference(plain, bands, x, y, x, y), 1) << "plain keeps row " << y;
            ASSERT_LE(largestDifference(mirrored, bands, x, y, x, kSize - 1 - y), 1) << "inverted mirrors row " << y;
        }
    }
}

}  // namespace
