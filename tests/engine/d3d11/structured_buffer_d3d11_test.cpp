#include "engine/d3d11/structured_buffer_d3d11.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

D3D11_BUFFER_DESC describe(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    return desc;
}

// A windowless device for each test, held under the device-context lock.
class StructuredBufferTest : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override { ASSERT_EQ(makeDevice(64, 64, 1, nullptr), ZE_RESULT_NO_ERROR); }
    PDeviceContextLockGuard m_lock;
};

TEST_F(StructuredBufferTest, NoElementsStoresTheDescriptionAndCreatesNothing) {
    PStructuredBuffer buffer;
    ASSERT_EQ(buffer.create(0, 16, 0, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(buffer.m_elementCount, 0u);
    EXPECT_EQ(buffer.m_elementSize, 16u);
    EXPECT_FALSE(buffer.isCreated());
    EXPECT_EQ(buffer.getBuffer(0)->m_buffer, nullptr);
}

TEST_F(StructuredBufferTest, TheFlagsDecideUsageAndViews) {
    const std::uint32_t data[64] = {7};
    struct Case {
        const char* m_name;
        std::uint32_t m_flags;
        bool m_withData;
        D3D11_USAGE m_usage;
        bool m_unorderedView;
        bool m_raw;
    };
    const Case cases[] = {
        {"CPU-written", 0x1, false, D3D11_USAGE_DYNAMIC, false, false},
        {"GPU-written", 0x0, false, D3D11_USAGE_DEFAULT, true, false},
        {"initial data only: immutable", 0x0, true, D3D11_USAGE_IMMUTABLE, false, false},
        {"an argument buffer keeps unordered access", 0x8, true, D3D11_USAGE_DEFAULT, true, false},
        {"raw words", 0x10, false, D3D11_USAGE_DEFAULT, true, true},
    };
    for (const Case& c : cases) {
        PStructuredBuffer buffer;
        ASSERT_EQ(buffer.create(16, 16, c.m_flags, c.m_withData ? data : nullptr), ZE_RESULT_NO_ERROR) << c.m_name;
        EXPECT_TRUE(buffer.isCreated()) << c.m_name;
        PStructuredBufferBufferD3D11* copy = buffer.getBuffer(0);
        const D3D11_BUFFER_DESC desc = describe(copy->m_buffer);
        EXPECT_EQ(desc.ByteWidth, 256u) << c.m_name;
        EXPECT_EQ(desc.Usage, c.m_usage) << c.m_name;
        EXPECT_NE(copy->m_shaderResourceView, nullptr) << c.m_name;
        EXPECT_EQ(copy->m_unorderedAccessView != nullptr, c.m_unorderedView) << c.m_name;
        EXPECT_EQ((desc.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) != 0, c.m_raw) << c.m_name;
        EXPECT_EQ(desc.StructureByteStride, c.m_raw ? 0u : 16u) << c.m_name;
        EXPECT_EQ(copy->m_uavInitialCount, PStructuredBufferD3D11::kCounterUnset) << c.m_name;
        EXPECT_EQ(copy->m_rawBuffer, nullptr) << c.m_name;
    }
    PStructuredBuffer companion;
    ASSERT_EQ(companion.create(4, 16, 0x20, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_NE(companion.getBuffer(0)->m_rawBuffer, nullptr);
    EXPECT_EQ(describe(companion.getBuffer(0)->m_rawBuffer).ByteWidth, 64u);
    EXPECT_NE(companion.getBuffer(0)->m_rawShaderResourceView, nullptr);
    companion.releaseResources();
    EXPECT_FALSE(companion.isCreated());
    EXPECT_EQ(companion.getBuffer(0)->m_rawBuffer, nullptr);
}

TEST_F(StructuredBufferTest, APaletteBufferHoldsMatricesInEightCpuWrittenCopies) {
    PStructuredBuffer* palette = createPaletteBuffer(40);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->getBufferCount(), 8u);
    EXPECT_EQ(palette->m_currentBuffer, 0u);
    EXPECT_EQ(palette->m_elementCount, 40u);
    EXPECT_EQ(palette->m_elementSize, 64u);
    EXPECT_EQ(palette->m_flags, PStructuredBufferBase::kFlagCpuWritten);
    for (std::uint32_t copy = 0; copy < 8; ++copy) {
        ASSERT_NE(palette->getBuffer(copy)->m_buffer, nullptr);
        EXPECT_EQ(describe(palette->getBuffer(copy)->m_buffer).Usage, D3D11_USAGE_DYNAMIC);
    }
    EXPECT_EQ(palette->setBufferCount(2), ZE_RESULT_ALREADY_SET) << "not while its copies exist";
    EXPECT_EQ(palette->setBufferCount(0), ZE_RESULT_INVALID_ARGUMENT);
    releasePaletteBuffer(palette);
}

TEST_F(StructuredBufferTest, IndirectArgumentBuffersHoldTheirKindsWords) {
    const std::uint32_t sizes[] = {0, 16, 20, 16, 20, 12, 0};
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(PIndirectArgsBufferBase::getArgumentSize(kind), sizes[kind]) << kind;
    }
    const std::uint32_t words[3] = {4, 5, 6};
    PIndirectArgsBuffer arguments;
    ASSERT_EQ(arguments.create(5, words), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(arguments.isCreated());
    EXPECT_EQ(arguments.m_argumentKind, 5u);
    EXPECT_EQ(arguments.m_hasArguments, 1u);
    EXPECT_NE(arguments.m_writeView, nullptr);
    EXPECT_NE(describe(arguments.m_buffer).MiscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS, 0u);
    PIndirectArgsBuffer none;
    ASSERT_EQ(none.create(9, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(none.isCreated()) << "a kind without arguments has no storage";
}

}  // namespace
