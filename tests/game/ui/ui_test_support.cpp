/*
 * Builds the surroundings the widget tests draw in and reads sprite vertices back for them. SetUp
 * prepares the data reading and sprite buffers, creates the application through makeApp, points
 * system image slots 50, 51 and 53 at textures the fixture owns, and installs the draw recorder
 * last. TearDown detaches the recorder first and drops the application before the textures,
 * because the slots hold plain pointers to them.
 */
#include "tests/game/ui/ui_test_support.h"

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_services.h"
#include "tests/game/app/system_data.h"

namespace UITest {

std::unique_ptr<Zizuz::PRendering::PTexture2D> sizedTexture(std::uint32_t width, std::uint32_t height) {
    auto texture = std::make_unique<Zizuz::PRendering::PTexture2D>();
    texture->m_width = width;
    texture->m_height = height;
    return texture;
}

// Merges the first segment's separate vertex blocks into rows of nine floats: position in columns
// 0-2, texture coordinates in 3-4, colour in 5-8. A null sprite, a missing mesh or a mesh without
// segments gives an empty vector.
std::vector<float> spriteVertices(CustomSprite* sprite) {
    std::vector<float> out;
    if (sprite == nullptr || sprite->m_mesh == nullptr || sprite->m_mesh->m_meshSegments.count() == 0) {
        return out;
    }
    Zizuz::PGeometry::PMeshSegment& segment = sprite->m_mesh->m_meshSegments[0];
    for (Zizuz::PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
        Zizuz::PGeometry::PMappedRegion region;
        if (block.mapBufferForRead(block.m_currentBuffer, region) != Zizuz::ZE_RESULT_NO_ERROR ||
            region.m_data == nullptr) {
            continue;
        }
        const float* values = static_cast<const float*>(region.m_data);
        const std::uint32_t floats = block.m_stride / 4;
        // The output only grows, so blocks may come in any order. New floats start at zero, which
        // is what a column reads when no block supplies it.
        if (out.size() < block.m_elementCount * 9) {
            out.resize(block.m_elementCount * 9);
        }
        // Only the block's first stream decides the columns. An unrecognised type leaves width at
        // 0, so nothing is copied but the block is still unmapped below.
        const auto* type = block.m_streams.count() != 0 ? block.m_streams[0].m_renderDataType : nullptr;
        std::uint32_t at = 0;
        std::uint32_t width = 0;
        if (type == &Zizuz::PGeometry::g_renderDataTypeVertex) {
            at = 0;
            width = 3;
        } else if (type == &Zizuz::PGeometry::g_renderDataTypeST) {
            at = 3;
            width = 2;
        } else if (type == &Zizuz::PGeometry::g_renderDataTypeColor) {
            at = 5;
            width = 4;
        }
        for (std::uint32_t n = 0; n < block.m_elementCount && width != 0; ++n) {
            // The second bound keeps a narrow stride from reading into the next element. The first
            // colour float of vertex 2 lands at 2 * 9 + 5 = 23.
            for (std::uint32_t k = 0; k < width && k < floats; ++k) {
                out[n * 9 + at + k] = values[n * floats + k];
            }
        }
        block.unmapReadBuffer(block.m_currentBuffer);
    }
    return out;
}

WidgetTest::WidgetTest() = default;
WidgetTest::~WidgetTest() = default;

void WidgetTest::SetUp() {
    GameAppTest::startSystemDataReading();
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    m_app = makeApp();
    m_white = sizedTexture(256, 256);
    m_failCheck = sizedTexture(16, 16);
    m_window1 = sizedTexture(1024, 1024);
    const struct {
        std::int32_t slot;
        Zizuz::PRendering::PTexture2D* texture;
    } images[] = {{0, m_white.get()}, {1, m_failCheck.get()}, {3, m_window1.get()}};
    for (const auto& image : images) {
        KX3App::SystemImage* slot = m_app->getSystemTextureSlot(nullptr, 50 + image.slot);
        ASSERT_NE(slot, nullptr);
        *slot = KX3App::SystemImage{image.texture, static_cast<float>(image.texture->m_width),
                                    static_cast<float>(image.texture->m_height)};
    }
    UIDraw::setRecorder(&m_recorder);
}

std::unique_ptr<KX3App> WidgetTest::makeApp() { return std::make_unique<KX3App>(); }

void WidgetTest::TearDown() {
    // The recorder is a member of the fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    UIDraw::setRecorder(nullptr);
    UIServices::setCameraView(nullptr);
    m_app.reset();
    purgeDeferredReleases(true);
    terminateSpriteRenderer();
}

}  // namespace UITest
