// The scene-constant pool: blocks shared while camera, viewport and
// settings stay, the ring that never rebuilds a block still in use, the
// values at their layout offsets and the constant buffer's bytes.
#include "engine/rendering/renderer/scene_constants.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Takes scene-constant blocks for a hand-set camera and settings and checks what the pool put into
// them. The tests work on the one pool that getSceneConstantPool returns, so block indices are
// compared relative to the block taken first, never as fixed numbers. Values are read back along
// two paths: valueIn looks a name up in the scene-wide definitions and copies from that offset in
// the block, while the constant-buffer test uploads a copy and reads the device's bytes at literal
// offsets. The last test plays the consumer itself by setting a block's reference count.
const PShaderParameterDefinition* definitionNamed(const char* name) {
    for (const PShaderParameterDefinition& definition : getSceneWideDefinitions()) {
        if (definition.getName() != nullptr && std::strcmp(definition.getName(), name) == 0) {
            return &definition;
        }
    }
    return nullptr;
}

template <class T>
T valueIn(const PSceneWideParameterBuffer* block, const char* name) {
    // Value-initialised, so an unknown name gives a recorded failure and a zero instead of a read
    // through null. EXPECT is used because ASSERT cannot return from a function with a result.
    T value{};
    const PShaderParameterDefinition* definition = definitionNamed(name);
    EXPECT_NE(definition, nullptr) << name;
    if (definition != nullptr) {
        // The offset counts bytes from the start of the block, header included, hence the byte
        // pointer.
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(block) + definition->m_bufferLoc.m_offset, sizeof value);
    }
    return value;
}

class SceneConstants : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        ZizuzTest::RenderingModuleFixture::SetUp();
        // Near 0.5 and far 200 give results that are easy to tell apart: product 100, difference
        // 199.5.
        m_camera.m_nearPlane = 0.5f;
        m_camera.m_farPlane = 200.0f;
        m_camera.m_projectionMatrix = Math::Matrix4(Math::Vector4(1.0f, 0, 0, 0), Math::Vector4(0, 1.5f, 0, 0),
                                                    Math::Vector4(0, 0, -1.0f, -1.0f), Math::Vector4(0, 0, -1.0f, 0));
        m_placement.setMatrix(Math::Matrix4::translation(Math::Vector3(4.0f, 5.0f, 6.0f)));
        m_camera.m_localToWorldMatrix = &m_placement;
        // The view matrix is set by hand and has to stay the inverse of m_placement: a translation
        // by (4, 5, 6) there means (-4, -5, -6) here. The tests check both directions, so change
        // the two together.
        m_camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(-4.0f, -5.0f, -6.0f)));
        m_settings.m_checkerBoardId = 0x1234;
        m_settings.m_totalTime = 2.5f;
    }

    // Uses the variant that does not wait, so the result is null while the next block of the ring
    // is still referenced.
    PSceneWideParameterBuffer* take() { return getSceneConstants(getSceneConstantPool(), m_camera, m_settings, m_renderer); }
    // Blocks lie m_blockSize bytes apart, which is not the size of the C++ type, so the index
    // comes from a byte distance and not from pointer subtraction on the block type.
    std::uint32_t indexOf(const PSceneWideParameterBuffer* block) {
        const PSceneConstantPool& pool = getSceneConstantPool();
        return static_cast<std::uint32_t>((reinterpret_cast<const std::uint8_t*>(block) - pool.m_blocks) / pool.m_blockSize);
    }

    PCamera m_camera;
    PWorldMatrix m_placement;
    PRendererSettings m_settings;
};

TEST_F(SceneConstants, ThePoolHoldsAnEvenNumberOfAlignedZeroedBlocks) {
    PSceneConstantPool& pool = getSceneConstantPool();
    EXPECT_EQ(pool.m_blockCount, 96u) << "the module's start-up count";
    EXPECT_EQ(getSceneWideDefinitions().count(), PSceneConstantPool::kDefinitionCount);
    EXPECT_EQ(pool.m_blockSize % 16, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool.m_blocks) % 16, 0u) << "blocks hold pointers and matrices";
    // A parameter has to start behind the block's header and end within the block; otherwise
    // writing it would damage the header or the neighbouring block.
    for (const PShaderParameterDefinition& definition : getSceneWideDefinitions()) {
        EXPECT_GE(definition.m_bufferLoc.m_offset, PSceneConstantPool::kStartOffset) << definition.getName();
        EXPECT_LE(definition.m_bufferLoc.m_offset + definition.m_bufferLoc.size(), pool.m_blockSize) << definition.getName();
    }
    // Odd counts are rounded up to even ones: 95 becomes 96, and 3 below becomes 4. The reference
    // taken above still names the same pool, so its fields show the new counts.
    ASSERT_EQ(initSceneConstantPool(95), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pool.m_blockCount, 96u);
    EXPECT_EQ(pool.m_sceneWideBuffers.count(), 96u);
    EXPECT_EQ(pool.m_multiSliceBuffers.count(), 96u);
    const std::vector<std::uint8_t> zero(pool.m_blockSize, 0);
    // Index 95 is the block that exists only because of the rounding, so it is the one to look at
    // for missing memory or missing zeroing.
    EXPECT_EQ(std::memcmp(pool.block(95), zero.data(), zero.size()), 0);
    ASSERT_EQ(initSceneConstantPool(3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pool.m_blockCount, 4u);
}

TEST_F(SceneConstants, DrawsShareABlockUntilTheViewportChanges) {
    PSceneWideParameterBuffer* first = take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(take(), first);
    // Only the light 1 position is not part of what identifies a block.
    m_settings.m_light1Position[0] = 99.0f;
    EXPECT_EQ(take(), first);
    ASSERT_EQ(m_renderer.setViewport(0, 0, 640, 360), ZE_RESULT_NO_ERROR);
    PSceneWideParameterBuffer* second = take();
    ASSERT_NE(second, nullptr);
    // The modulo covers the wrap: with 96 blocks, the one after index 95 is index 0.
    EXPECT_EQ(indexOf(second), (indexOf(first) + 1) % getSceneConstantPool().m_blockCount);
    const float viewport[2] = {640.0f, 360.0f};
    const auto stored = valueIn<std::array<float, 2>>(second, "ViewportWidthHeight");
    EXPECT_EQ(stored[0], viewport[0]);
    EXPECT_EQ(stored[1], viewport[1]);
    run();
}

TEST_F(SceneConstants, TheValuesLieAtTheirLayoutOffsets) {
    PSceneWideParameterBuffer* block = take();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_parameterBufferSize, getSceneConstantPool().m_blockSize);
    // 0.6666667 is 1.0 / 1.5, the projection's x scale over its y scale.
    EXPECT_FLOAT_EQ(valueIn<float>(block, "AspectRatio"), 0.6666667f);
    EXPECT_EQ(valueIn<std::uint32_t>(block, "CheckerBoardID"), 0x1234u);
    EXPECT_EQ(valueIn<float>(block, "Time"), 2.5f);
    EXPECT_EQ(valueIn<float>(block, "NearTimesFarPlane"), 100.0f);
    const auto eye = valueIn<std::array<float, 4>>(block, "EyePosWS");
    EXPECT_EQ(eye[0], 4.0f);
    EXPECT_EQ(eye[2], 6.0f);
    EXPECT_EQ(eye[3], 1.0f);
    const auto fog = valueIn<std::array<float, 4>>(block, "FogRangeParameters");
    EXPECT_EQ(fog[1], 1000.0f) << "the settings' default fog range";
    // The block's own constant buffers are named by their records.
    const auto record = valueIn<PShaderParameterCaptureConstantBuffer>(block, "SceneWideParameterConstantBuffer");
    // The pool's buffer array runs parallel to its blocks: block i has to name buffer i, or draws
    // would read another block's constants.
    EXPECT_EQ(record.m_constantBuffer, getSceneConstantPool().m_sceneWideBuffers[indexOf(block)]);
}

TEST_F(SceneConstants, TheConstantBufferHoldsTheTransposedMatricesAtItsOffsets) {
    PSceneWideParameterBuffer* block = take();
    ASSERT_NE(block, nullptr);
    PConstantBuffer* buffer = getSceneConstantPool().m_sceneWideBuffers[indexOf(block)];
    ASSERT_NE(buffer, nullptr);
    // The copy index is read once and used for both upload and readback, so the bytes examined
    // belong to the copy that was uploaded.
    const std::uint32_t copy = buffer->m_currentBuffer;
    buffer->uploadIfDirty(copy);
    ASSERT_NE(buffer->getBuffer(copy), nullptr);
    const std::vector<std::uint8_t> bytes = ZizuzTest::readDeviceBuffer(buffer->getBuffer(copy)->m_buffer);
    // An ASSERT, because the reads below index the bytes at fixed offsets without a bounds check
    // of their own.
    ASSERT_EQ(bytes.size(), PSceneConstantPool::kSceneWideBufferBytes);
    auto floatAt = [&](std::uint32_t offset) {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    };
    // The view matrix at 128, transposed: its translation is the last row's
    // first three floats in memory order 3, 7 and 11.
    EXPECT_EQ(floatAt(128 + 4 * 3), -4.0f);
    EXPECT_EQ(floatAt(128 + 4 * 7), -5.0f);
    EXPECT_EQ(floatAt(128 + 4 * 11), -6.0f);
    // Float 12 is where an untransposed matrix would keep its x translation, -4. Zero here shows
    // that the transposition took place.
    EXPECT_EQ(floatAt(128 + 4 * 12), 0.0f);
    // The inverse view at 256.
    EXPECT_EQ(floatAt(256 + 4 * 3), 4.0f);
    EXPECT_EQ(floatAt(384), 4.0f) << "the eye position";
    // Byte 396 is 384 + 12, directly behind the three floats of the eye position.
    EXPECT_EQ(floatAt(396), 100.0f) << "far times near";
    EXPECT_EQ(floatAt(400), 199.5f) << "far minus near";
    EXPECT_EQ(floatAt(404), 2.5f);
    EXPECT_EQ(floatAt(408), 0.5f);
    EXPECT_EQ(floatAt(412), 200.0f);
    EXPECT_EQ(floatAt(416), static_cast<float>(ZizuzTest::kBackBufferWidth));
    EXPECT_EQ(floatAt(432), static_cast<float>(ZizuzTest::kBackBufferWidth));
    // Read as an integer, since floatAt would interpret the bits of 0x1234 as a float.
    std::uint32_t checker = 0;
    std::memcpy(&checker, bytes.data() + 456, sizeof checker);
    EXPECT_EQ(checker, 0x1234u);
}

TEST_F(SceneConstants, ABlockStillInUseIsNotRebuilt) {
    PSceneWideParameterBuffer* first = take();
    ASSERT_NE(first, nullptr);
    PSceneConstantPool& pool = getSceneConstantPool();
    PSceneWideParameterBuffer* next = pool.block((indexOf(first) + 1) % pool.m_blockCount);
    auto* counter = reinterpret_cast<std::int32_t*>(&next->m_fifoReferenceCount);
    // A count other than zero marks the block as in use, as a pending draw would.
    __atomic_store_n(counter, 1, __ATOMIC_RELEASE);
    // The total time is part of what identifies a block. Without this change take() would hand out
    // the first block again and never reach the one held here.
    m_settings.m_totalTime = 3.0f;
    // The pool does not skip ahead to a free block; the ring order is kept and the call gives
    // null.
    EXPECT_EQ(take(), nullptr) << "the caller kicks and goes on without";
    std::thread releaser([counter] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        __atomic_store_n(counter, 0, __ATOMIC_RELEASE);
    });
    // The clock starts after the thread does, so part of its 50 ms sleep may already be over. The
    // 40 ms bound below leaves room for that.
    const auto start = std::chrono::steady_clock::now();
    PSceneWideParameterBuffer* waited = getSceneConstantsBlocking(pool, m_camera, m_settings, m_renderer);
    const auto waitedFor = std::chrono::steady_clock::now() - start;
    releaser.join();
    EXPECT_EQ(waited, next);
    EXPECT_GE(waitedFor, std::chrono::milliseconds(40));
    // The time 3.0 shows that the block was filled after its release, not merely handed back with
    // old contents.
    EXPECT_EQ(valueIn<float>(waited, "Time"), 3.0f);
}

}  // namespace
