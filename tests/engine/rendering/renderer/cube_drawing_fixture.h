// Cubes drawn on the Vulkan device: the drawing fixture's programs and
// textures, the cube's geometry bound for a mesh's segments, instances lit
// white, and frames drawn into a square target and read back as RGB rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/rendering/renderer/vulkan_drawing_fixture.h"

namespace ZizuzTest {

constexpr std::uint8_t kDrawingBackground[3] = {26, 26, 26};

using DrawnImage = std::vector<std::uint8_t>;

// The engine's names are brought in here only, not where the header goes.
namespace CubeDrawing {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;

class CubeDrawingFixture : public VulkanDrawingFixture {
protected:
    void TearDown() override {
        if (m_renderer.isInsideScene()) {
            (void)m_renderer.endScene();
        }
        run();
        {
            PDeviceContextLockGuard lock;
            for (PGeometry::PMesh* mesh : m_bound) {
                for (PGeometry::PMeshSegment& segment : mesh->m_meshSegments) {
                    (void)segment.m_vertexData[0].unbind();
                    (void)segment.m_indexData.unbind();
                }
            }
            for (PTexture2D* texture : m_textures) {
                texture->releaseResources();
            }
            for (ZizuzTools::DrawFixturePrograms* programs : {&m_programs, &m_extraPrograms[0], &m_extraPrograms[1]}) {
                programs->m_vertex.releaseResources();
                programs->m_fragment.releaseResources();
            }
        }
        // The fixture's tear-down begins no scene: it only ends one.
        VulkanDrawingFixture::TearDown();
    }

    // The pass's programs: the plain cube's or those for one or two bones.
    void attachPrograms(std::uint32_t bones) { ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_fixture, m_programs, bones)); }

    // A light frame around a darker centre, so each face's edges show.
    void createFrameTexture(PTexture2D* texture) {
        std::uint8_t texels[4 * 4 * 4];
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                const bool frame = x == 0 || y == 0 || x == 3 || y == 3;
                const std::uint8_t texel[4] = {255, static_cast<std::uint8_t>(frame ? 255 : 96), static_cast<std::uint8_t>(frame ? 255 : 32),
                                               255};
                std::memcpy(texels + (y * 4 + x) * 4, texel, 4);
            }
        }
        PDeviceContextLockGuard lock;
        ASSERT_EQ(texture->create(texels, true, false, false), ZE_RESULT_NO_ERROR);
        m_textures.push_back(texture);
    }

    // Gives every segment of the mesh the cube's geometry on the device.
    void bindCubeGeometry(PGeometry::PMesh* mesh) {
        std::vector<std::uint8_t> vertices(ZizuzTools::kDrawFixtureVertexStride * ZizuzTools::kDrawFixtureCubeVertices);
        std::vector<std::uint16_t> indices(ZizuzTools::kDrawFixtureCubeIndices);
        ZizuzTools::writeCubeGeometry(vertices.data(), indices.data());
        PDeviceContextLockGuard lock;
        for (PGeometry::PMeshSegment& segment : mesh->m_meshSegments) {
            ASSERT_EQ(segment.m_vertexData[0].bind(vertices.data()), ZE_RESULT_NO_ERROR);
            ASSERT_EQ(segment.m_indexData.bind(reinterpret_cast<const std::uint8_t*>(indices.data())), ZE_RESULT_NO_ERROR);
        }
        m_bound.push_back(mesh);
    }

    // An instance of the mesh under a white ambient light, turned so three
    // faces of a cube show.
    PMeshInstance* placeInstance(PGeometry::PMesh* mesh, const Matrix4& placement) {
        PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh);
        if (instance == nullptr || instance->m_segmentContext.resize(mesh->m_meshSegments.count()) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
        for (PMeshInstanceSegmentContext& context : instance->m_segmentContext) {
            context.m_ambientColour[0] = 1.0f;
            context.m_ambientColour[1] = 1.0f;
            context.m_ambientColour[2] = 1.0f;
        }
        instance->m_localToWorldMatrix->setMatrix(placement);
        return instance;
    }

    // One frame into a size x size colour target with its depth target,
    // cleared to the background: the image's rows top first, red, green, blue.
    DrawnImage drawFrame(std::uint32_t size, const std::function<void()>& draw) {
        DrawnImage image;
        PTexture2D colour;
        EXPECT_EQ(colour.setDimensions(size, size, findTextureFormat("RGBA8"), 0), ZE_RESULT_NO_ERROR);
        PRenderTarget colourTarget(&colour);
        PRenderTarget* depthTarget = createShadowTarget(&m_cluster, size);
        EXPECT_NE(depthTarget, nullptr);
        if (depthTarget == nullptr) {
            return image;
        }
        PRenderTargetBindingRecord colourBinding;
        PRenderTargetBindingRecord depthBinding;
        initRenderTargetBinding(colourBinding, &colourTarget, 0);
        initRenderTargetBinding(depthBinding, depthTarget, 0);
        EXPECT_EQ(m_renderer.setColourTarget(&colourBinding, 0), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setDepthTarget(&depthBinding), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setClearColour(kDrawingBackground[0] / 255.0f, kDrawingBackground[1] / 255.0f, kDrawingBackground[2] / 255.0f, 1.0f),
                  ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setClearDepth(1.0f), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.beginScene(kClearColourAndDepth), ZE_RESULT_NO_ERROR);
        draw();
        EXPECT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setColourTarget(nullptr, 0), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setDepthTarget(nullptr), ZE_RESULT_NO_ERROR);
        run();

        PDeviceContextLockGuard lock;
        PTextureMapping mapping{};
        EXPECT_EQ(colour.mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
            image.resize(size * size * 3);
            for (std::uint32_t y = 0; y < size; ++y) {
                const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
                for (std::uint32_t x = 0; x < size; ++x) {
                    std::memcpy(&image[(y * size + x) * 3], row + x * 4, 3);
                }
            }
            EXPECT_EQ(colour.unmapAfterRead(0), ZE_RESULT_NO_ERROR);
        }
        colour.releaseResources();
        return image;
    }

    static constexpr std::uint32_t kClearColourAndDepth = 0x1 | 0x2;

    ZizuzTools::DrawFixturePrograms m_programs;
    ZizuzTools::DrawFixturePrograms m_extraPrograms[2];
    std::vector<PTexture2D*> m_textures;
    std::vector<PGeometry::PMesh*> m_bound;
};

}  // namespace CubeDrawing

using CubeDrawing::CubeDrawingFixture;

}  // namespace ZizuzTest
