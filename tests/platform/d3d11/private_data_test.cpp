/*
 * Checks that named data attached to null device objects can be stored, read, replaced and
 * removed, on a buffer, a sampler, the context and a DXGI factory. Reads follow the two-call
 * pattern of the interface: a call without a buffer asks for the size, and a second one fetches
 * the bytes. The size argument goes both ways, as capacity in and stored size out, so the tests
 * set it again before each new read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;

using PrivateData = NullDeviceTest;

std::string nameOf(ID3D11DeviceChild* object) {
    UINT size = 0;
    // A null buffer asks only for the size. Any result but S_OK is taken as having no name, so the
    // tests can compare plain strings.
    if (object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, nullptr) != S_OK) {
        return "<none>";
    }
    std::string name(size, '\0');
    EXPECT_EQ(object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, name.data()), S_OK);
    return name;
}

TEST_F(PrivateData, DebugNamesAreKeptReplacedAndCleared) {
    D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER);
    Ref<ID3D11Buffer> constants;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, constants.put()), S_OK);
    EXPECT_EQ(nameOf(constants.get()), "<none>");

    const char first[] = "PConstantBuffer_0000abcd";
    // The terminating zero is left out because nameOf compares by the stored size; with it, the
    // string would be 25 characters long instead of 24.
    ASSERT_EQ(constants->SetPrivateData(WKPDID_D3DDebugObjectName, sizeof first - 1, first), S_OK);
    EXPECT_EQ(nameOf(constants.get()), "PConstantBuffer_0000abcd");
    // Clearing first and naming again, as the engine names its objects.
    ASSERT_EQ(constants->SetPrivateData(WKPDID_D3DDebugObjectName, 0, nullptr), S_OK);
    EXPECT_EQ(nameOf(constants.get()), "<none>");
    // Shorter than the first name, 12 characters against 24, so a leftover tail or a stale size
    // would show.
    const char second[] = "PDataBlock_1";
    ASSERT_EQ(constants->SetPrivateData(WKPDID_D3DDebugObjectName, sizeof second - 1, second), S_OK);
    EXPECT_EQ(nameOf(constants.get()), "PDataBlock_1");
}

TEST_F(PrivateData, ReadsAnswerTheSizeAndRefuseShortBuffers) {
    Ref<ID3D11SamplerState> sampler;
    const D3D11_SAMPLER_DESC desc{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP,
                                  D3D11_TEXTURE_ADDRESS_CLAMP,    0.0f, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0.0f, 1.0f};
    ASSERT_EQ(m_device->CreateSamplerState(&desc, sampler.put()), S_OK);
    const GUID custom = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    const std::uint32_t value = 0xdeadbeef;
    ASSERT_EQ(sampler->SetPrivateData(custom, sizeof value, &value), S_OK);

    // Two bytes are too few for the stored four: the call must report the size needed and leave
    // the destination untouched, hence the check that it is still 0.
    UINT size = 2;
    std::uint32_t read = 0;
    EXPECT_EQ(sampler->GetPrivateData(custom, &size, &read), DXGI_ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(read, 0u);
    size = 4;
    EXPECT_EQ(sampler->GetPrivateData(custom, &size, &read), S_OK);
    EXPECT_EQ(read, value);
    size = 4;
    EXPECT_EQ(sampler->GetPrivateData(WKPDID_D3DDebugObjectName, &size, &read), DXGI_ERROR_NOT_FOUND);
    EXPECT_EQ(size, 0u);
    // Null data is an error only together with a size; with size 0 it is the clearing call.
    EXPECT_EQ(sampler->SetPrivateData(custom, 4, nullptr), E_INVALIDARG);
    EXPECT_EQ(sampler->GetPrivateData(custom, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(PrivateData, ContextAndDxgiObjectsKeepNamesToo) {
    const char name[] = "immediate";
    // Here the terminating zero is stored too, so the bytes read back form a C string.
    ASSERT_EQ(m_context->SetPrivateData(WKPDID_D3DDebugObjectName, sizeof name, name), S_OK);
    char read[16] = {};
    UINT size = sizeof read;
    ASSERT_EQ(m_context->GetPrivateData(WKPDID_D3DDebugObjectName, &size, read), S_OK);
    EXPECT_STREQ(read, "immediate");

    Ref<IDXGIFactory1> factory;
    ASSERT_EQ(Platform::D3D11::createNullFactory(factory.put()), S_OK);
    ASSERT_EQ(factory->SetPrivateData(WKPDID_D3DDebugObjectName, sizeof name, name), S_OK);
    size = sizeof read;
    // Wiped so that the text read from the context cannot satisfy the factory's check.
    std::memset(read, 0, sizeof read);
    ASSERT_EQ(factory->GetPrivateData(WKPDID_D3DDebugObjectName, &size, read), S_OK);
    EXPECT_STREQ(read, "immediate");
}

}  // namespace
