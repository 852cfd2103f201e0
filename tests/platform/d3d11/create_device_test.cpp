/*
 * Checks which requests for a device succeed, how references to it, its context and its buffers
 * are counted, and which multisample counts it reports. Some tests call the null device's own
 * factory with a single feature level, others go through D3D11CreateDevice with its list of
 * levels. The lifetime tests run the same body on the null and the Vulkan device, so both must
 * give the same reference counts. Those tests use raw pointers where the counts matter, and there
 * the order of the Release calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d11/null_device.h"
#include "tests/platform/d3d11/both_devices_fixture.h"

namespace {

using D3D11Test::Ref;

struct LevelCase {
    D3D_FEATURE_LEVEL requested;
    HRESULT result;
};

class NullDeviceLevels : public testing::TestWithParam<LevelCase> {};

// A device must report exactly the level asked for, not the highest one it could offer. On failure
// both outputs must stay null, so that a caller never holds a context without a device.
TEST_P(NullDeviceLevels, ReportTheLevelAskedForUpTo11_0) {
    const LevelCase& c = GetParam();
    Ref<ID3D11Device> device;
    Ref<ID3D11DeviceContext> context;
    EXPECT_EQ(Platform::D3D11::createNullDevice(c.requested, device.put(), context.put()), c.result);
    if (SUCCEEDED(c.result)) {
        ASSERT_TRUE(device);
        ASSERT_TRUE(context);
        EXPECT_EQ(device->GetFeatureLevel(), c.requested);
    } else {
        EXPECT_FALSE(device);
        EXPECT_FALSE(context);
    }
}

// The two failures are kept apart: 11_1 is a real level above what the null device offers and is
// unsupported, while 0xb200 names no level at all and is an invalid argument.
INSTANTIATE_TEST_SUITE_P(CreateDevice, NullDeviceLevels,
                         testing::Values(LevelCase{D3D_FEATURE_LEVEL_11_0, S_OK}, LevelCase{D3D_FEATURE_LEVEL_10_1, S_OK},
                                         LevelCase{D3D_FEATURE_LEVEL_9_1, S_OK}, LevelCase{D3D_FEATURE_LEVEL_11_1, DXGI_ERROR_UNSUPPORTED},
                                         LevelCase{static_cast<D3D_FEATURE_LEVEL>(0xb200), E_INVALIDARG}));

TEST(CreateDevice, ProbeWithoutDeviceAnswersTheLevelOnly) {
    // Starts at a level other than the expected one, so the check below proves that the call wrote
    // it.
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_9_1;
    // With no level list and nowhere to put a device or context, the call only answers which level
    // it would give. S_FALSE still counts as success to SUCCEEDED, so success alone does not mean
    // that a device exists.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, nullptr, &level, nullptr),
              S_FALSE);
    EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
}

TEST(CreateDevice, TakesTheFirstSupportedLevelOfTheList) {
    // The order of the list decides, not the height of the level: 11_1 is passed over as
    // unsupported and 10_0 is taken next, though 11_0 follows it.
    const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_11_0};
    Ref<ID3D11Device> device;
    Ref<ID3D11DeviceContext> context;
    D3D_FEATURE_LEVEL level{};
    ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, levels, 3, D3D11_SDK_VERSION, device.put(), &level, context.put()),
              S_OK);
    EXPECT_EQ(level, D3D_FEATURE_LEVEL_10_0);
    EXPECT_EQ(device->GetFeatureLevel(), D3D_FEATURE_LEVEL_10_0);
}

TEST(CreateDevice, RefusesWrongArguments) {
    // One holder serves all the calls below, so the final check shows that none of them left a
    // device behind.
    Ref<ID3D11Device> device;
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    // Version 6 is passed where D3D11_SDK_VERSION is required; the other arguments are valid.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, 6, device.put(), nullptr, nullptr), E_INVALIDARG);
    // An unknown driver type is meant to go with an explicit adapter, and the adapter here is
    // null.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, &level, 1, D3D11_SDK_VERSION, device.put(), nullptr, nullptr),
              E_INVALIDARG);
    // The list pointer is valid but its count is 0, which differs from passing no list at all as
    // the probe above does.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 0, D3D11_SDK_VERSION, device.put(), nullptr, nullptr),
              E_INVALIDARG);
    // Asking for the debug layer has its own error code, so a caller can tell it from a wrong
    // argument and try again without the flag.
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_DEBUG, &level, 1, D3D11_SDK_VERSION,
                                device.put(), nullptr, nullptr),
              DXGI_ERROR_SDK_COMPONENT_MISSING);
    EXPECT_FALSE(device);
}

TEST(CreateDevice, ReleasingTheLastReferenceOfAnObjectFreesIt) {
    Ref<ID3D11Device> device;
    ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, device.put(), nullptr), S_OK);
    D3D11_BUFFER_DESC desc{64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    // A raw pointer is used because the test needs the values that AddRef and Release return.
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);  // the leak checker of the test run sees the memory go
}

TEST(CreateDevice, BoundObjectsAreHeldByTheContext) {
    Ref<ID3D11Device> device;
    Ref<ID3D11DeviceContext> context;
    ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, device.put(), context.put()), S_OK);
    D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    // Binding takes a reference of its own, so the Release below reports 1 and not 0. From then on
    // the context alone keeps the buffer alive.
    context->PSSetConstantBuffers(3, 1, &buffer);
    EXPECT_EQ(buffer->Release(), 1u);
    // Entry 1 of the stages is the pixel stage, and slot 3 is the one bound above.
    EXPECT_EQ(Platform::D3D11::nullPipelineState(context.get())->stages[1].constantBuffers[3], buffer);
    context->ClearState();
    // ClearState gave up the reference that kept the buffer alive, so the buffer pointer must not
    // be used from here on.
    EXPECT_EQ(Platform::D3D11::nullPipelineState(context.get())->stages[1].constantBuffers[3], nullptr);
}

// What both devices share: their reference counts, their immediate context
// and the lives of their children.
class DeviceLifetime : public testing::TestWithParam<const char*> {
protected:
    // Creates the device that the test parameter names, at level 11_0; any name but "vulkan" gives
    // the null device. The parameter is a C string, so it is wrapped in std::string to compare the
    // text and not the addresses. The software Vulkan choice is made before the device is created.
    HRESULT create(ID3D11Device** device, ID3D11DeviceContext** context) {
        if (std::string(GetParam()) == "vulkan") {
            D3D11Test::useSoftwareVulkan();
            return Platform::D3D11::createVulkanDevice(D3D_FEATURE_LEVEL_11_0, device, context);
        }
        return Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, device, context);
    }
};

TEST_P(DeviceLifetime, AnswersItsOwnInterfacesOnly) {
    Ref<ID3D11Device> device;
    Ref<ID3D11DeviceContext> context;
    ASSERT_EQ(create(device.put(), context.put()), S_OK);
    Ref<ID3D11Device> same;
    EXPECT_EQ(device->QueryInterface(IID_ID3D11Device, same.putVoid()), S_OK);
    EXPECT_EQ(same.get(), device.get());
    Ref<IUnknown> other;
    EXPECT_EQ(device->QueryInterface(IID_IDXGIFactory, other.putVoid()), E_NOINTERFACE);
    EXPECT_FALSE(other);
    // The context belongs to the device but must not answer for it: a caller gets from one to the
    // other through GetDevice, as checked below.
    EXPECT_EQ(context->QueryInterface(IID_ID3D11Device, other.putVoid()), E_NOINTERFACE);
    Ref<ID3D11DeviceChild> child;
    EXPECT_EQ(context->QueryInterface(IID_ID3D11DeviceChild, child.putVoid()), S_OK);
    Ref<ID3D11DeviceContext> immediate;
    device->GetImmediateContext(immediate.put());
    // There is one immediate context per device, so this must be the same object that creation
    // returned.
    EXPECT_EQ(immediate.get(), context.get());
    Ref<ID3D11Device> owner;
    context->GetDevice(owner.put());
    EXPECT_EQ(owner.get(), device.get());
    // Private data on the context is its own.
    const GUID key{0x1234, 0x5678, 0x9abc, {1, 2, 3, 4, 5, 6, 7, 8}};
    const std::uint32_t value = 0xC0FFEE;
    EXPECT_EQ(context->SetPrivateData(key, sizeof value, &value), S_OK);
    std::uint32_t read = 0;
    // The size goes in as the room available and comes back as the size of the data.
    UINT size = sizeof read;
    EXPECT_EQ(context->GetPrivateData(key, &size, &read), S_OK);
    EXPECT_EQ(read, value);
    Ref<ID3D11Buffer> buffer;
    D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, buffer.put()), S_OK);
    // The same key was set on the context only, so a buffer of the same device must not find it.
    EXPECT_EQ(buffer->GetPrivateData(key, &size, &read), DXGI_ERROR_NOT_FOUND);
}

TEST_P(DeviceLifetime, ChildrenKeepTheDeviceUsableAfterItsLastPublicRelease) {
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    ASSERT_EQ(create(&device, &context), S_OK);
    D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    // Leaves a binding in place on purpose, so that the device's last public Release has one to
    // drop.
    context->VSSetConstantBuffers(0, 1, &buffer);
    EXPECT_EQ(context->AddRef(), 2u);
    EXPECT_EQ(context->Release(), 1u);
    EXPECT_EQ(context->Release(), 0u);
    // The count reaches 0 although the buffer is still alive: children keep the device in
    // existence without showing in its public count.
    EXPECT_EQ(device->Release(), 0u);

    // The context's binding went with the device's last reference; the buffer itself lives on.
    ID3D11Device* again = nullptr;
    // The buffer can still reach its device and hands out a new public reference, which has to be
    // released again further down.
    buffer->GetDevice(&again);
    ASSERT_NE(again, nullptr);
    ID3D11Buffer* second = nullptr;
    // Creating another buffer shows that the device still works and is not just a valid pointer.
    EXPECT_EQ(again->CreateBuffer(&desc, nullptr, &second), S_OK);
    second->Release();
    // The immediate context comes back with the device.
    ID3D11DeviceContext* immediate = nullptr;
    again->GetImmediateContext(&immediate);
    ASSERT_NE(immediate, nullptr);
    immediate->VSSetConstantBuffers(0, 1, &buffer);
    // A result of 0 shows that the context came back with a single reference, the one
    // GetImmediateContext gave out.
    EXPECT_EQ(immediate->Release(), 0u);
    // The device goes back to no public references before the buffer does, so the buffer is the
    // last thing holding it.
    EXPECT_EQ(again->Release(), 0u);
    EXPECT_EQ(buffer->Release(), 0u);  // the leak checker of the test run sees the device go with it
}

INSTANTIATE_TEST_SUITE_P(CreateDevice, DeviceLifetime, testing::Values("null", "vulkan"), D3D11Test::deviceName);

// One question to CheckMultisampleQualityLevels, with the result and the number of quality levels
// expected. S_OK with 0 levels means that the question was valid but the combination is not
// supported.
struct MultisampleCase {
    DXGI_FORMAT format;
    UINT samples;
    HRESULT result;
    UINT levels;
};

class Multisampling : public D3D11Test::NullDeviceTest, public testing::WithParamInterface<MultisampleCase> {};

TEST_P(Multisampling, AnswersQualityLevelsPerFormatAndCount) {
    const MultisampleCase& c = GetParam();
    // No row expects 99, so the comparison also shows that the call writes the output, setting it
    // to 0 even when it returns an error.
    UINT levels = 99;
    EXPECT_EQ(m_device->CheckMultisampleQualityLevels(c.format, c.samples, &levels), c.result);
    EXPECT_EQ(levels, c.levels);
}

// Counts 3 and 16 are legal to ask about but unsupported, as is multisampling of a
// block-compressed format. Counts 0 and 64 fall outside D3D11's range of 1 to 32 and are errors,
// and so is an unknown format even with one sample.
INSTANTIATE_TEST_SUITE_P(CreateDevice, Multisampling,
                         testing::Values(MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 1, S_OK, 1}, MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 4, S_OK, 1},
                                         MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 8, S_OK, 1}, MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 3, S_OK, 0},
                                         MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 16, S_OK, 0}, MultisampleCase{DXGI_FORMAT_D24_UNORM_S8_UINT, 4, S_OK, 1},
                                         MultisampleCase{DXGI_FORMAT_BC1_UNORM, 4, S_OK, 0}, MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 0, E_INVALIDARG, 0},
                                         MultisampleCase{DXGI_FORMAT_R8G8B8A8_UNORM, 64, E_INVALIDARG, 0},
                                         MultisampleCase{DXGI_FORMAT_UNKNOWN, 1, E_INVALIDARG, 0}));

}  // namespace
