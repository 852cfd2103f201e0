// Engine constant buffers on the null device: sizes, copies in main memory,
// the buffer count's rules, and releases that wait for the render thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

class ConstantBuffers : public D3D11EngineTest::RenderInterfaceTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on the
    // device.
    void SetUp() override { ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR); }
};

TEST_F(ConstantBuffers, SizesRoundToSixteenAndCopiesLieOneAfterAnother) {
    PConstantBuffer buffer;
    // Has to come before create, because the count is refused once resources exist.
    ASSERT_EQ(buffer.setBufferCount(3), ZE_RESULT_NO_ERROR);
    std::uint8_t data[20];
    // The bytes run from 1 to 20 and are never 0, which sets them apart from the zeros of the
    // rounding.
    for (std::uint8_t index = 0; index < 20; ++index) {
        data[index] = static_cast<std::uint8_t>(index + 1);
    }
    // Only 20 bytes are read from the caller; the rounding is zeros.
    ASSERT_EQ(buffer.create(20, data), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(buffer.m_size, 32u);
    for (std::uint32_t copy = 0; copy < 3; ++copy) {
        ASSERT_NE(buffer.getBuffer(copy)->m_buffer, nullptr);
        D3D11_BUFFER_DESC description{};
        buffer.getBuffer(copy)->m_buffer->GetDesc(&description);
        EXPECT_EQ(description.ByteWidth, 32u);
        EXPECT_EQ(description.Usage, D3D11_USAGE_DYNAMIC);
        EXPECT_EQ(description.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_WRITE));
    }
    void* copy2 = nullptr;
    ASSERT_EQ(buffer.map(2, &copy2), ZE_RESULT_NO_ERROR);
    // Copies follow each other at the rounded size, so copy 2 begins at 2 * 32 = 64 and not at 2 *
    // 20 = 40.
    EXPECT_EQ(copy2, buffer.m_mainMemory + 64);
    EXPECT_EQ(std::memcmp(copy2, data, 20), 0);
    EXPECT_EQ(static_cast<std::uint8_t*>(copy2)[20], 0);
    EXPECT_EQ(buffer.unmap(2), ZE_RESULT_NO_ERROR);
    // Unmapping marks the one copy that was mapped; copy 1 also shows that create itself leaves no
    // mark.
    EXPECT_EQ(buffer.getBuffer(2)->m_dirty, 1u);
    EXPECT_EQ(buffer.getBuffer(1)->m_dirty, 0u);

    void* ignored = nullptr;
    // With three copies the valid indices are 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(buffer.map(3, &ignored), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(buffer.unmap(3), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
}

TEST_F(ConstantBuffers, TheBufferCountFollowsItsRules) {
    PConstantBuffer buffer;
    // createResources takes the size from this member, while create gets it as an argument.
    buffer.m_size = 16;
    EXPECT_EQ(buffer.setBufferCount(0), ZE_RESULT_INVALID_ARGUMENT) << "every operation expects a copy 0";
    EXPECT_EQ(buffer.getBufferCount(), 1u);
    ASSERT_EQ(buffer.createResources(), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(buffer.isCreated());
    EXPECT_EQ(buffer.setBufferCount(2), ZE_RESULT_ALREADY_SET);
    ASSERT_EQ(buffer.releaseResources(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(buffer.isCreated());
    EXPECT_EQ(buffer.m_mainMemory, nullptr);
    EXPECT_EQ(buffer.getBuffer(0)->m_buffer, nullptr);
    // The count is free to change again now that the resources are released.
    EXPECT_EQ(buffer.setBufferCount(2), ZE_RESULT_NO_ERROR);
    void* data = nullptr;
    // Index 0 is within the count, so the error tells of missing memory and not of a bad index.
    EXPECT_EQ(buffer.map(0, &data), ZE_RESULT_NOT_INITIALIZED) << "no buffer yet";
}

TEST_F(ConstantBuffers, CreatingAgainReleasesWhatTheCopiesHeld) {
    PConstantBuffer buffer;
    ASSERT_EQ(buffer.create(16, nullptr), ZE_RESULT_NO_ERROR);
    ID3D11Buffer* first = buffer.getBuffer(0)->m_buffer;
    // The extra reference keeps the old buffer alive past create. Its address can then not be used
    // again for the new buffer, and the Release below can tell how many references are left.
    first->AddRef();
    ASSERT_EQ(buffer.create(48, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_NE(buffer.getBuffer(0)->m_buffer, first);
    EXPECT_EQ(first->Release(), 0u) << "the old buffer was released by create";

    // Above the device's 64 KiB nothing is allocated and the copies stay.
    ID3D11Buffer* kept = buffer.getBuffer(0)->m_buffer;
    std::uint8_t* memory = buffer.m_mainMemory;
    // 65537 is one byte past the limit. 0xFFFFFFFF would wrap to 0 when rounded up to 16 in 32
    // bits, so a check of the rounded value alone would let it through.
    for (std::uint32_t size : {65537u, 0xFFFFFFFFu}) {
        EXPECT_EQ(buffer.create(size, nullptr), ZE_RESULT_UNKNOWN_ERROR) << size;
        EXPECT_EQ(buffer.getBuffer(0)->m_buffer, kept);
        EXPECT_EQ(buffer.m_mainMemory, memory);
        EXPECT_EQ(buffer.m_size, 48u);
    }
    EXPECT_EQ(buffer.create(65536, nullptr), ZE_RESULT_NO_ERROR) << "the largest the device takes";
}

TEST_F(ConstantBuffers, WithoutADeviceNothingIsMade) {
    {
        // The lock covers the release of the device and is given back before the buffer is used.
        PDeviceContextLockGuard lock;
        ri().releaseDevice();
    }
    PConstantBuffer buffer;
    EXPECT_EQ(buffer.create(16, nullptr), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(buffer.m_mainMemory, nullptr);
    EXPECT_EQ(buffer.createResources(), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_FALSE(buffer.isCreated());
}

// releaseResources blocks until the render thread's use of a copy ends.
template <class Resource>
void expectReleaseWaits(Resource& resource, std::int32_t& uses) {
    // Stands for one use by the render thread, entered before that thread starts.
    uses = 1;
    std::atomic<bool> lowered{false};
    std::thread renderer([&] {
        // Gives releaseResources time to arrive first. If it did not wait, it would return while
        // lowered is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Set before the counter falls: whoever sees the 0 also sees true here. The other way
        // round, the check could fail although the release had waited.
        lowered = true;
        // The counter is a plain integer that the releasing thread reads meanwhile, so the store
        // goes through an atomic reference.
        std::atomic_ref<std::int32_t>(uses).store(0);
    });
    resource.releaseResources();
    EXPECT_TRUE(lowered) << "released only after the counter fell to 0";
    // The thread refers to locals of this function and must end before they do.
    renderer.join();
    EXPECT_FALSE(resource.isCreated());
}

TEST_F(ConstantBuffers, ReleasesWaitForAnotherThreadsUseOfACopy) {
    PConstantBuffer buffer;
    ASSERT_EQ(buffer.setBufferCount(2), ZE_RESULT_NO_ERROR);
    buffer.m_size = 16;
    ASSERT_EQ(buffer.createResources(), ZE_RESULT_NO_ERROR);
    // The use is on the last copy, so looking at copy 0 alone would not be enough.
    expectReleaseWaits(buffer, buffer.getBuffer(1)->m_useCount);
    EXPECT_EQ(buffer.getBuffer(1)->m_buffer, nullptr);

    PTexture2D texture;
    ASSERT_EQ(texture.m_buffers.setCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.setDimensions(4, 4, findBuiltInTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    expectReleaseWaits(texture, texture.getBuffer(1)->m_useCount);
    EXPECT_EQ(texture.getTexture(1), nullptr);
}

}  // namespace
