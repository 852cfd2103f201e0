/*
 * Checks that a debug name is built from a type name and its owner's address or from a printf
 * format, and that it is cut to 127 characters.
 */
#include "engine/d3d11/debug_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using D3D11EngineTest::debugNameOf;

TEST(DebugName, ObjectsAreNamedAfterTheirTypeAndOwner) {
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    if (!renderInterface.hasDevice()) {
        ASSERT_EQ(renderInterface.createDeviceAndSwapChain(16, 16, 1, true, false, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ID3D11Device* device = renderInterface.m_device;
    ASSERT_NE(device, nullptr);
    D3D11_BUFFER_DESC description{16, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&description, nullptr, &buffer), S_OK);
    int owner = 0;
    Zizuz::PRendering::setDebugName(buffer, "PDataBlock", &owner);
    char expected[64];
    // The address is padded to 16 upper-case digits, so an owner at 0x7ffe1234 gives
    // PDataBlock_000000007FFE1234.
    std::snprintf(expected, sizeof expected, "PDataBlock_%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&owner)));
    EXPECT_EQ(debugNameOf(buffer), expected);
    std::string longName(300, 'n');
    Zizuz::PRendering::setDebugObjectName(buffer, "%s", longName.c_str());
    EXPECT_EQ(debugNameOf(buffer), std::string(127, 'n')) << "cut to the buffer with its terminator";
    // A null object must be accepted; the test passes by getting beyond this call.
    Zizuz::PRendering::setDebugName(nullptr, "PDataBlock", &owner);
    buffer->Release();
    // The render interface is shared by the whole process, so the device is released before a
    // later test can find it.
    renderInterface.releaseDevice();
}

}  // namespace
