/*
 * Brings up the modules and the device that sprite tests need, and copies device buffers back to
 * memory for checking. Start-up has a part that runs once per process and a part that runs on each
 * call, repairing shared state that other tests may have torn down. Reading back relies on the
 * device created there, so ensureSpritesStarted has to come first.
 */
#include "tests/engine/sprite/sprite_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/scene/utility_sprite.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace SpriteTest {

void ensureSpritesStarted() {
    // A function-local static runs its initialiser once, so later calls skip this block and do not
    // restart a sprite module that a test has terminated.
    static const bool started = [] {
        Zizuz::PRendering::getUtilityRendering().initialize();
        Zizuz::PRendering::registerRenderingClasses();
        Zizuz::PGeometry::registerGeometryClasses();
        Zizuz::PGeometry::getUtilityGeometry().initialize();
        Zizuz::PSprite::getUtilitySprite().initialize();
        ZizuzTest::ensureReflectionStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return true;
    }();
    (void)started;
    // Another test of the program may have stopped the rendering module or
    // released the device since: both come back for the next sprite test.
    if (Zizuz::PRendering::findTextureFormat("UNKNOWN") != Zizuz::PRendering::getUnknownTextureFormat()) {
        // A failed ASSERT leaves only this function; when called from a fixture's SetUp,
        // GoogleTest then skips the test body.
        ASSERT_EQ(Zizuz::PRendering::getUtilityRendering().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterface();
    if (!renderInterface.hasDevice()) {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

// Returns an empty vector if the staging buffer cannot be created or mapped, so callers check the
// size first. The count must equal the source buffer's full size, since CopyResource needs both
// resources to match.
std::vector<std::uint8_t> readBuffer(void* buffer, std::uint32_t bytes) {
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterface();
    Zizuz::PDeviceContextLockGuard lock;
    D3D11_BUFFER_DESC desc{bytes, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ID3D11Buffer* staging = nullptr;
    if (renderInterface.m_device->CreateBuffer(&desc, nullptr, &staging) != S_OK || staging == nullptr) {
        return {};
    }
    renderInterface.m_context->CopyResource(staging, static_cast<ID3D11Buffer*>(buffer));
    D3D11_MAPPED_SUBRESOURCE mapped{};
    std::vector<std::uint8_t> result;
    // With no flags set, Map waits until the copy queued above has finished, so the bytes are
    // complete.
    if (renderInterface.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped) == S_OK && mapped.pData != nullptr) {
        result.resize(bytes);
        std::memcpy(result.data(), mapped.pData, bytes);
        renderInterface.m_context->Unmap(staging, 0);
    }
    staging->Release();
    return result;
}

}  // namespace SpriteTest
