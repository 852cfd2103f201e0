// Instanced sprite-mesh batches: how adds fill and drop batches, how the
// instances are packed for the device and uploaded into each batch's three
// buffers, and the frame's draw through the sprite renderer on the Vulkan
// device.
#include "game/draw/instance_draw_mesh_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/geometry/data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "game/draw/custom_mesh.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

// Made-up addresses that serve only as distinct batch keys. Nothing may draw a record that holds
// one: the tests using them flush only while the batches are empty.
auto* const kMeshA = reinterpret_cast<Zizuz::PRendering::PMeshInstance*>(0x1000);
auto* const kMeshB = reinterpret_cast<Zizuz::PRendering::PMeshInstance*>(0x2000);

// Makes a white instance at x with no specular and no texture, covering the rectangle (0, 0, 1,
// v1). Changing v1 alone is enough to give it another batch key.
InstanceDrawRecord record(Zizuz::PRendering::PMeshInstance* mesh, float v1 = 1.0f, float x = 0.0f) {
    InstanceDrawRecord r{};
    SpriteMatrix::translation(r.world, x, 0.0f, 0.0f);
    for (float& c : r.colour) {
        c = 1.0f;
    }
    r.meshInstance = mesh;
    r.rect[2] = 1.0f;
    r.rect[3] = v1;
    return r;
}

// init() leaves the manager disabled, and a disabled manager refuses adds, so both calls are
// needed before the first record.
std::unique_ptr<InstanceDrawMeshMgr> enabledManager() {
    auto manager = std::make_unique<InstanceDrawMeshMgr>();
    manager->init();
    manager->setEnabled(true);
    return manager;
}

// Follows one manager from its first record to its last free batch. The batch numbers build on the
// adds before them, so an add put in the middle shifts the later expectations.
TEST(InstanceDrawMeshMgr, AddsFillBatchesOfAHundredByKey) {
    auto mgr = enabledManager();
    InstanceDrawRecord* records = nullptr;
    ASSERT_TRUE(mgr->add(record(kMeshA, 1.0f, 0.0f), &records));
    EXPECT_EQ(records, mgr->getBatch(0).records) << "the first record hands out its batch";
    for (int n = 1; n < 150; ++n) {
        InstanceDrawRecord* untouched = nullptr;
        ASSERT_TRUE(mgr->add(record(kMeshA, 1.0f, static_cast<float>(n)), &untouched)) << n;
        // The pointer is written only when a record opens a batch. Records 0 to 99 fill batch 0,
        // so n = 100 opens batch 1 and receives its array; the other adds leave the null in place.
        EXPECT_EQ(untouched, n == 100 ? mgr->getBatch(1).records : nullptr) << n;
    }
    EXPECT_EQ(mgr->getBatch(0).count, 100u);
    EXPECT_EQ(mgr->getBatch(1).count, 50u);
    // Record 149 is the fiftieth in batch 1, at index 149 - 100 = 49, and world[12] holds its x
    // translation.
    EXPECT_EQ(mgr->getBatch(1).records[49].world[12], 149.0f) << "each instance keeps its own matrix";
    EXPECT_EQ(mgr->getBatch(2).count, 0u);

    // The fourth rectangle value alone makes another key.
    ASSERT_TRUE(mgr->add(record(kMeshA, 0.5f), nullptr));
    EXPECT_EQ(mgr->getBatch(2).count, 1u);
    ASSERT_TRUE(mgr->add(record(kMeshB), nullptr));
    EXPECT_EQ(mgr->getBatch(3).count, 1u);
    ASSERT_TRUE(mgr->add(record(kMeshA, 0.5f), nullptr));
    EXPECT_EQ(mgr->getBatch(2).count, 2u);

    // Up to twenty keys; the twenty-first is dropped and counted, quietly.
    ZizuzTest::RecordingSink log;
    // Batches 0 to 3 are taken, two of them by the same key. The sixteen heights from 1/4 to 1/19
    // all differ from each other and from 1, so each opens a batch and 4 to 19 are filled.
    for (int n = 4; n < 20; ++n) {
        ASSERT_TRUE(mgr->add(record(kMeshB, 1.0f / static_cast<float>(n)), nullptr)) << n;
    }
    EXPECT_FALSE(mgr->add(record(kMeshB, 0.001f), nullptr));
    EXPECT_FALSE(mgr->add(record(kMeshB, 0.002f), nullptr));
    EXPECT_EQ(mgr->getDroppedCount(), 2u);
    // This key opened batch 3, which holds a single record so far, so the add needs no new batch.
    EXPECT_TRUE(mgr->add(record(kMeshB), nullptr)) << "a known key still finds its batch";
    EXPECT_TRUE(log.lines().empty());

    mgr->reset();
    EXPECT_EQ(mgr->getDroppedCount(), 0u);
    for (std::uint32_t n = 0; n < InstanceDrawMeshMgr::kBatchCount; ++n) {
        EXPECT_EQ(mgr->getBatch(n).count, 0u) << n;
    }
}

TEST(InstanceDrawMeshMgr, AddsFailWhenDisabledOrAfterTheFlush) {
    ZizuzTest::RecordingSink log;
    InstanceDrawMeshMgr mgr;
    // Enabling is left out here on purpose of the check below: after init() alone an add is
    // refused and logged.
    mgr.init();
    EXPECT_FALSE(mgr.add(record(kMeshA), nullptr)) << "not enabled";
    EXPECT_TRUE(log.contains(2, "InstanceDrawMeshMgr::add() is failed\n"));
    mgr.setEnabled(true);
    // Flushing empty batches draws nothing and still locks.
    mgr.flush(false);
    EXPECT_TRUE(mgr.isLocked());
    log.clear();
    EXPECT_FALSE(mgr.add(record(kMeshA), nullptr));
    EXPECT_TRUE(log.contains(2, "InstanceDrawMeshMgr::add() is failed\n"));
    EXPECT_EQ(mgr.getDroppedCount(), 0u) << "a refused add is not a dropped one";
    // reset() lifts the lock but leaves the manager enabled, so the next add succeeds without
    // another setEnabled(true).
    mgr.reset();
    EXPECT_TRUE(mgr.add(record(kMeshA), nullptr));
    mgr.terminate();
    EXPECT_FALSE(mgr.isEnabled());
    EXPECT_EQ(mgr.getBatch(0).count, 0u);
    EXPECT_EQ(mgr.getBatch(0).dataBlock(), nullptr);
}

// Packs a record into sixteen floats: twelve for the matrix and four that each carry a colour
// channel together with its specular.
TEST(InstanceDrawMeshMgr, AnInstanceIsThreeMatrixColumnsAndPackedColours) {
    InstanceDrawRecord r{};
    for (int n = 0; n < 16; ++n) {
        // Numbering the elements 1 to 16 shows where each one goes. The fourth column (4, 8, 12,
        // 16) is not packed, and the translation 13, 14, 15 ends up last in each group of four.
        r.world[n] = static_cast<float>(n + 1);
    }
    const float colours[4] = {1.0f, 0.5f, 0.0f, 0.25f};
    const float speculars[4] = {0.5f, 0.0f, 0.9f, 0.1f};
    for (int n = 0; n < 4; ++n) {
        r.colour[n] = colours[n];
        r.specular[n] = speculars[n];
    }
    float out[16];
    InstanceDrawMeshMgr::packElement(r, out);
    // Columns of the row-vector matrix: (m00, m10, m20, m30), ...
    const float columns[12] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(out[n], columns[n]) << n;
    }
    // Each value is colour * 100000 + specular * 0.1. For the last channel, 0.25 gives 25000 and
    // 0.1 gives 0.01, together 25000.01.
    const float packed[4] = {100000.05f, 50000.0f, 0.09f, 25000.01f};
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(out[12 + n], packed[n]) << n;
        // The specular part stays below 1 for these inputs, so floor() removes it and the division
        // returns the colour.
        EXPECT_NEAR(std::floor(out[12 + n]) / 100000.0, colours[n], 1e-5) << "the colour comes back";
    }
}

class InstanceDrawMeshMgrVulkan : public DrawTest::SpriteVulkanFixture {};

TEST_F(InstanceDrawMeshMgrVulkan, BatchesUploadIntoTheirBuffersAndDrawOncePerFrame) {
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* quad = nullptr;
    ASSERT_TRUE(CustomMesh::CreateMesh_Rect(&mesh, &quad, -0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1));
    auto mgr = enabledManager();

    // A batch of three, then a single red instance drawn over it in the
    // middle.
    for (int n = 0; n < 3; ++n) {
        InstanceDrawRecord many = record(quad, 1.0f, 0.1f * static_cast<float>(n));
        many.texture = m_white;
        // The single instance below keeps 0 here, so this value puts the three in a batch of their
        // own although mesh and texture are the same.
        many.rect[0] = 0.25f;
        ASSERT_TRUE(mgr->add(many, nullptr));
    }
    InstanceDrawRecord single = record(quad);
    single.colour[1] = single.colour[2] = 0.0f;
    single.texture = m_white;
    ASSERT_TRUE(mgr->add(single, nullptr));
    // Each upload writes the next of the three buffers.
    const std::uint32_t expectedIndex[4] = {1, 2, 0, 1};
    for (std::uint32_t frame = 0; frame < 4; ++frame) {
        mgr->upload();
        EXPECT_EQ(mgr->getUploadedCount(), 1u) << "a batch of one is drawn as it is";
        const InstanceDrawMeshMgr::Batch& batch = mgr->getBatch(0);
        ASSERT_EQ(batch.uploaded, 1);
        ASSERT_NE(batch.dataBlock(), nullptr);
        EXPECT_EQ(batch.dataBlock()->m_elementCount, 3u);
        EXPECT_EQ(batch.writeIndex, expectedIndex[frame]) << frame;
        EXPECT_EQ(batch.dataBlock()->m_currentBuffer, batch.writeIndex);
        EXPECT_EQ(mgr->getBatch(1).uploaded, 0);
    }
    const Image image = drawFrame([&] { mgr->flush(false); });
    EXPECT_EQ(mgr->getBatch(0).drawn, 1);
    EXPECT_EQ(mgr->getBatch(1).drawn, 1);
    EXPECT_TRUE(mgr->isLocked());
    ASSERT_FALSE(image.empty());

    // The white quads reach 0.5 to each side of x = 0, 0.1 and 0.2, so all three cover the centre
    // too. Red there shows that batch 1 was drawn after batch 0.
    EXPECT_TRUE(near(pixelAt(image, 960, 540), 255, 0, 0)) << "the single instance with its own colour";

    // Without force the drawn batch is not drawn again; with it, it is.
    const Image nothing = drawFrame([&] { mgr->flush(false); });
    // The grey 40 is what the frame shows where nothing was drawn.
    EXPECT_TRUE(near(pixelAt(nothing, 960, 540), 40, 40, 40));
    const Image forced = drawFrame([&] { mgr->flush(true); });
    EXPECT_TRUE(near(pixelAt(forced, 960, 540), 255, 0, 0));
    // The records still point at the quad, so the manager is closed before the mesh is destroyed.
    mgr->terminate();
    destroySpriteMesh(mesh, quad);
}

// Gives each instance a different place and colour, so a matrix or colour read from the wrong
// instance shows up in the sampled pixels.
TEST_F(InstanceDrawMeshMgrVulkan, EachInstanceOfABatchDrawsAtItsOwnPlaceInItsOwnColour) {
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* quad = nullptr;
    ASSERT_TRUE(CustomMesh::CreateMesh_Rect(&mesh, &quad, -0.4f, -0.4f, 0.4f, 0.4f, 0, 0, 1, 1));
    auto mgr = enabledManager();
    // Three small quads left, middle and right; the right one also adds a
    // specular. The frame's camera shows four units across half the width.
    const float places[3] = {-2.0f, 0.0f, 2.0f};
    const float colours[3][4] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f}};
    for (int n = 0; n < 3; ++n) {
        InstanceDrawRecord many = record(quad, 1.0f, places[n]);
        std::memcpy(many.colour, colours[n], sizeof many.colour);
        if (n == 2) {
            // Red comes only from the specular and blue only from the colour, so the pixel checks
            // both halves of the packed value: 0.5 * 255 is about 128 in each.
            many.specular[0] = 0.5f;
        }
        many.texture = m_white;
        ASSERT_TRUE(mgr->add(many, nullptr));
    }
    mgr->upload();
    ASSERT_EQ(mgr->getUploadedCount(), 1u);
    const Image image = drawFrame([&] { mgr->flush(false); });
    ASSERT_FALSE(image.empty());
    expectMatchesGolden("instanced_sprite_batch", image);
    // Two units left and right are 480 and 1440 on the virtual screen.
    EXPECT_TRUE(near(pixelAt(image, 480, 540), 255, 0, 0)) << "the first instance, red";
    EXPECT_TRUE(near(pixelAt(image, 960, 540), 0, 255, 0)) << "the second instance, green";
    EXPECT_TRUE(near(pixelAt(image, 1440, 540), 128, 0, 128, 10)) << "the third: half blue plus its red specular";
    // One unit is 960 / 4 = 240 pixels, so a quad reaches 96 pixels from its centre. The left one
    // ends at 576 and the middle one starts at 864, leaving 720 uncovered.
    EXPECT_TRUE(near(pixelAt(image, 720, 540), 40, 40, 40)) << "nothing between them";

    // The same mesh drawn on its own afterwards takes the shader without
    // instances again: one white quad in the middle.
    mgr->reset();
    InstanceDrawRecord single = record(quad);
    single.texture = m_white;
    ASSERT_TRUE(mgr->add(single, nullptr));
    mgr->upload();
    const Image alone = drawFrame([&] { mgr->flush(false); });
    ASSERT_FALSE(alone.empty());
    EXPECT_TRUE(near(pixelAt(alone, 960, 540), 255, 255, 255));
    // Background where the red instance stood shows that the earlier batch's records are not drawn
    // again.
    EXPECT_TRUE(near(pixelAt(alone, 480, 540), 40, 40, 40));
    mgr->terminate();
    destroySpriteMesh(mesh, quad);
}

}  // namespace
