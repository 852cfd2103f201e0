// A sprite collection drawn through the renderer on the Vulkan device
// (Mesa's software driver): rotated, tinted, mirrored and depth-sorted
// sprites in one instanced draw of the sprite module's quad, read back and
// compared with tests/data/golden/sprite_collection.png.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/scene/utility_sprite.h"
#include "engine/sprite/sprite_collection.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/cluster/sprite_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Zizuz::PSprite::PSpriteCollection;

constexpr std::uint32_t kImageSize = 64;
constexpr int kChannelTolerance = 8;

class SpriteDrawing : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::CubeDrawingFixture::SetUp();
        // The quad's stream names its meaning through the geometry module.
        PGeometry::getUtilityGeometry().initialize();
        PSprite::getUtilitySprite().initialize();
        // One world unit a pixel: x and y from -32 to 32, looking down -z.
        m_camera.m_projectionMatrix = Math::Matrix4::orthographic(-32.0f, 32.0f, -32.0f, 32.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::identity());
        m_renderer.setCamera(&m_camera, 0);
        ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, m_sprites, 4, 4));
        ASSERT_TRUE(ZizuzTools::attachSpritePrograms(m_sprites, m_spritePrograms));
        createQuadrantTexture(m_sprites.m_texture);
    }
    void TearDown() override {
        m_collection.reset();
        {
            PDeviceContextLockGuard lock;
            m_spritePrograms.m_vertex.releaseResources();
            m_spritePrograms.m_fragment.releaseResources();
        }
        PSprite::getUtilitySprite().terminate();
        ZizuzTest::CubeDrawingFixture::TearDown();
    }

    // White, red, green and blue quadrants (top left, top right, bottom
    // left, bottom right), so turns and mirrors show.
    void createQuadrantTexture(PTexture2D* texture) {
        std::uint8_t texels[4 * 4 * 4];
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                const bool right = x >= 2;
                const bool bottom = y >= 2;
                const std::uint8_t red = !bottom ? 255 : 0;
                const std::uint8_t green = (!right && !bottom) || (!right && bottom) ? 255 : 0;
                const std::uint8_t blue = (!right && !bottom) || (right && bottom) ? 255 : 0;
                const std::uint8_t texel[4] = {red, green, blue, 255};
                std::memcpy(texels + (y * 4 + x) * 4, texel, 4);
            }
        }
        PDeviceContextLockGuard lock;
        ASSERT_EQ(texture->create(texels, true, false, false), ZE_RESULT_NO_ERROR);
        m_textures.push_back(texture);
    }

    static std::uint32_t pixel(std::uint32_t x, std::uint32_t y) { return (y * kImageSize + x) * 3; }

    ZizuzTools::SpriteFixture m_sprites;
    ZizuzTools::SpriteFixturePrograms m_spritePrograms;
    std::unique_ptr<PSpriteCollection> m_collection;
};

TEST_F(SpriteDrawing, OneCollectionIsOneInstancedDrawOfItsSortedSprites) {
    PGeometry::PMesh* quad = PSprite::getSpriteQuadMesh();
    ASSERT_NE(quad, nullptr);
    m_collection = std::make_unique<PSpriteCollection>();
    PSpriteCollection& sprites = *m_collection;
    ASSERT_EQ(sprites.initialize(&m_cluster, 8, m_sprites.m_material, m_sprites.m_texture, quad, true), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.map(), ZE_RESULT_NO_ERROR);
    // Top left: the texture as it is.
    const std::int32_t plain = sprites.addSprite();
    ASSERT_EQ(sprites.setPosition(plain, -16.0f, 16.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setSpriteSize(plain, 24.0f, 24.0f), ZE_RESULT_NO_ERROR);
    // Top right: turned by 0.6 and tinted half red.
    const std::int32_t turned = sprites.addSprite();
    ASSERT_EQ(sprites.setPosition(turned, 16.0f, 16.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setSpriteSize(turned, 20.0f, 20.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setRotation(turned, 0.6f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setRGBA(turned, 1.0f, 0.5f, 0.5f, 1.0f), ZE_RESULT_NO_ERROR);
    // Bottom left: mirrored left to right.
    const std::int32_t mirrored = sprites.addSprite();
    ASSERT_EQ(sprites.setPosition(mirrored, -16.0f, -16.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setSpriteSize(mirrored, 24.0f, 24.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setSpriteTextureOriginNormalized(mirrored, 1.0f, 0.0f), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprites.setSpriteTextureSizeNormalized(mirrored, -1.0f, 1.0f), ZE_RESULT_NO_ERROR);
    // Bottom right: two overlapping sprites of the white quadrant, the nearer
    // (red, depth -3) stored first; sorted, it is drawn last and covers the
    // farther (blue, depth -9).
    const std::int32_t nearer = sprites.addSprite();
    const std::int32_t farther = sprites.addSprite();
    const struct {
        std::int32_t id;
        float x, y, depth, red, blue;
    } stacked[] = {{nearer, 12.0f, -12.0f, -3.0f, 1.0f, 0.2f}, {farther, 20.0f, -20.0f, -9.0f, 0.2f, 1.0f}};
    for (const auto& sprite : stacked) {
        ASSERT_EQ(sprites.setPosition(sprite.id, sprite.x, sprite.y), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sprites.setSpriteSize(sprite.id, 20.0f, 20.0f), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sprites.setDepth(sprite.id, sprite.depth), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sprites.setRGBA(sprite.id, sprite.red, 0.2f, sprite.blue, 1.0f), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sprites.setSpriteTextureSize(sprite.id, 1, 1), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sprites.setSpriteTextureOrigin(sprite.id, 0, 0), ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(sprites.unmap(), ZE_RESULT_NO_ERROR);

    std::uint32_t records = 0;
    std::uint32_t drawnInstances = 0;
    const ZizuzTest::DrawnImage image = drawFrame(kImageSize, [&] {
        EXPECT_EQ(renderMeshInstance(m_renderer, sprites.m_meshInstance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
        for (PRenderCommand* command : recordedInstances()) {
            ++records;
            drawnInstances = readRenderInstanceRecord(*command).m_instanceCount;
        }
    });
    EXPECT_EQ(records, 1u) << "one draw for the whole collection";
    EXPECT_EQ(drawnInstances, 5u);
    ASSERT_EQ(image.size(), kImageSize * kImageSize * 3);

    // Where the stacked sprites overlap, about (16, -16): the nearer, red one.
    const std::uint32_t overlap = pixel(48, 48);
    EXPECT_GT(image[overlap], 200) << "red of the nearer sprite";
    EXPECT_LT(image[overlap + 2], 100) << "blue of the farther sprite would show unsorted";
    // Only the farther one at (26, -26).
    const std::uint32_t farOnly = pixel(58, 58);
    EXPECT_GT(image[farOnly + 2], 200);
    EXPECT_LT(image[farOnly], 100);
    // The plain sprite's top-left texel is white, its top-right red; the
    // mirrored one shows the red quadrant on the left.
    EXPECT_GT(image[pixel(8, 8) + 1], 200);
    EXPECT_LT(image[pixel(24, 8) + 1], 60);
    EXPECT_GT(image[pixel(8, 40)], 200);
    EXPECT_LT(image[pixel(8, 40) + 1], 60);
    EXPECT_GT(image[pixel(24, 40) + 1], 200);
    // The background stays in the corners and between the sprites.
    for (const std::uint32_t at : {pixel(0, 0), pixel(32, 32), pixel(63, 0)}) {
        EXPECT_NEAR(image[at], ZizuzTest::kDrawingBackground[0], 2);
    }
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "sprite_collection", image, kImageSize,
                                   kChannelTolerance);
}

}  // namespace
